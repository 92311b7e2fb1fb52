#pragma once

#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/tools/splitting/KEPPolyTrianglePartitionDefiners.h"

#include <span>

/// Cuts a mesh into connected sub-meshes of one partition value each, and finds the split edges: the chains of vertices
/// along which two sub-meshes meet. The mesh and the definer must outlive it; results last until the next Run.
class KEP_EXPORT KEPPolySurfaceSubdividor {
public:
    class SubMeshIterator;
    class SplitEdgeIterator;
    class SplitVertexIterator;

    KEPPolySurfaceSubdividor(KEPIPolyMesh& mesh, const KEPPolyTrianglePartitionDefiner& definer)
        : _mesh(mesh), _definer(definer)
    {}

    /// A body, when one is given, gets a face for each sub-mesh and an edge for each split edge, or two when that ends
    /// where it starts. The borders of the mesh get no edges, and a mesh that is not manifold has no split edges.
    KEPStatus Run(KEPPolyBody* body);

    int GetNbSubMeshes() const { return static_cast<int>(_pieces.size()); }
    int GetNbSplitEdges() const { return static_cast<int>(_splitEdges.size()); }
    /// False when two triangles run along one bar in the same direction.
    bool IsMeshManifold() const { return _isManifold; }
    KEPIPolyMesh& GetInputPolyMesh() const { return _mesh; }

private:
    /// From one vertex to another.
    using Bar = std::pair<int, int>;

    struct Triangle {
        std::array<Bar, 3> GetBars() const
        {
            return {{{corners[0], corners[1]}, {corners[1], corners[2]}, {corners[2], corners[0]}}};
        }

        std::array<int, 3> corners{};
        int value = 0;
        int piece = -1;
    };

    struct Piece {
        KEPRef<KEPPolySubMesh> subMesh;
        int value;
    };

    /// The triangles of the left piece run the way of the vertices.
    struct SplitEdge {
        std::vector<int> vertices;
        int leftPiece;
        int rightPiece;
    };

    class BodyMaker;

    void Clean();
    KEPStatus ComputeBarsAndTrianglesData();
    void SubdivideMesh();
    void GrowPiece(int seed);
    void ComputeOutputSplitEdges();
    KEPStatus FillBody(KEPPolyBody& body) const;

    KEPIPolyMesh& _mesh;
    const KEPPolyTrianglePartitionDefiner& _definer;
    KEPHashMap<int, Triangle> _triangles;
    KEPMapOfIntIntToInt _triangleOfBar; ///< 0 for a bar that several triangles hold.
    std::vector<Bar> _splitBars;        ///< Each from its smaller vertex.
    std::vector<Piece> _pieces;
    std::vector<SplitEdge> _splitEdges;
    bool _isManifold = true;
};

class KEP_EXPORT KEPPolySurfaceSubdividor::SubMeshIterator {
public:
    explicit SubMeshIterator(const KEPPolySurfaceSubdividor& subdividor) : _pieces(subdividor._pieces) {}

    void Begin() { _position = 0; }
    bool End() const { return _position >= _pieces.size(); }
    void operator++() { ++_position; }

    /// With a reference for the caller; null at the end.
    KEPPolySubMesh* GetSubMesh() const;
    int GetPartitionValue() const { return End() ? 0 : _pieces[_position].value; }

private:
    const std::vector<Piece>& _pieces;
    std::size_t _position = 0;
};

class KEP_EXPORT KEPPolySurfaceSubdividor::SplitEdgeIterator {
public:
    explicit SplitEdgeIterator(const KEPPolySurfaceSubdividor& subdividor) : _subdividor(subdividor) {}

    void Begin() { _position = 0; }
    bool End() const { return _position >= _subdividor._splitEdges.size(); }
    void operator++() { ++_position; }

    int GetNbVertices() const { return static_cast<int>(GetVertices().size()); }
    /// Both are lent; null at the end.
    KEPPolySubMesh* GetLeftSubMesh() const { return GetSubMesh(&SplitEdge::leftPiece); }
    KEPPolySubMesh* GetRightSubMesh() const { return GetSubMesh(&SplitEdge::rightPiece); }

private:
    friend class SplitVertexIterator;

    std::span<const int> GetVertices() const;
    KEPPolySubMesh* GetSubMesh(int SplitEdge::*side) const;

    const KEPPolySurfaceSubdividor& _subdividor;
    std::size_t _position = 0;
};

/// Walks the vertices of the split edge on which an edge iterator stands.
class KEP_EXPORT KEPPolySurfaceSubdividor::SplitVertexIterator final : public KEPIPolySurfaceVertexIterator {
public:
    explicit SplitVertexIterator(const SplitEdgeIterator& edge) : _edge(edge) {}

    void Begin() override { _position = 0; }
    bool End() const override { return _position >= _edge.GetVertices().size(); }
    int Get() const override { return End() ? 0 : _edge.GetVertices()[_position]; }
    void operator++() override { ++_position; }

    /// The triangles on the left and on the right of the bar that led here. S_FALSE, with zeros, at the first vertex.
    KEPStatus GetTriangles(int& first, int& second) const;

private:
    const SplitEdgeIterator& _edge;
    std::size_t _position = 0;
};

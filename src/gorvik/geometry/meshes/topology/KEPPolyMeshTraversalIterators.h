#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

class KEPPolyManifoldFaceData;
class KEPPolySurfaceFacetSupportLayer;

// Walks over any mesh. None holds a reference on the mesh.

/// Walks the triangles around a bar, which it asks of the neighbourhood when it was lent one, else of the mesh.
class KEP_EXPORT KEPPolyMeshVertexVertexTriangleIterator {
public:
    explicit KEPPolyMeshVertexVertexTriangleIterator(
        const KEPIPolyMesh& mesh, const KEPIPolySurfaceVertexFacetNeighborhood* neighborhood = nullptr)
        : _mesh(&mesh), _neighborhood(neighborhood)
    {}
    KEPPolyMeshVertexVertexTriangleIterator(const KEPIPolyMesh& mesh, int a, int b) : _mesh(&mesh) { Begin(a, b); }

    KEPPolyMeshVertexVertexTriangleIterator& Begin(int a, int b);
    KEPPolyMeshVertexVertexTriangleIterator& Begin();
    KEPPolyMeshVertexVertexTriangleIterator& operator++();
    bool End() const { return _position > _triangles.Size(); }
    int Get() const { return _triangles[_position]; }
    int operator*() const { return Get(); }
    int operator->() const { return Get(); }

private:
    void KeepTrianglesOf(int vertex);

    const KEPIPolyMesh* _mesh;
    const KEPIPolySurfaceVertexFacetNeighborhood* _neighborhood = nullptr;
    KEPRawCollint _triangles;
    int _position = 1;
};

/// Walks the vertices on the borders of holes, among all or among those of an iterator, which a copy shares.
class KEP_EXPORT KEPPolyMeshHoleVertexIterator : public KEPIPolySurfaceVertexIterator {
public:
    explicit KEPPolyMeshHoleVertexIterator(const KEPIPolyMesh& mesh);
    KEPPolyMeshHoleVertexIterator(const KEPIPolyMesh& mesh, KEPIPolySurfaceVertexIterator& vertices);

    void Begin() override;
    bool End() const override { return !_vertices || !_neighborhood || _vertices->End(); }
    int Get() const override { return End() ? 0 : _vertices->Get(); }
    void operator++() override;

private:
    void SkipInnerVertices();

    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> _neighborhood;
    KEPRef<KEPIPolySurfaceVertexIterator> _vertices;
};

/// The triangles of the face on which a KEPPolyMeshManifoldFaceIterator stands, from the next one not yet walked. It
/// shares the walk with the face iterator and with the other iterators of the face: a step of one is a step of all.
class KEP_EXPORT KEPPolyManifoldFaceTriangleIterator final : public KEPIPolyMeshTriangleIterator {
public:
    explicit KEPPolyManifoldFaceTriangleIterator(KEPPolyManifoldFaceData& walk);
    ~KEPPolyManifoldFaceTriangleIterator() override;

    /// The walk cannot be restarted: this does nothing.
    void Begin() override {}
    bool End() const override;
    int Get() const override;
    void operator++() override;

private:
    KEPRef<KEPPolyManifoldFaceData> _walk;
};

/// Walks the faces of a mesh: the groups of triangles that are joined through bars of exactly two triangles and, when a
/// layer is lent, have one support id. It starts on the first face.
class KEP_EXPORT KEPPolyMeshManifoldFaceIterator {
public:
    explicit KEPPolyMeshManifoldFaceIterator(const KEPIPolyMesh& mesh,
                                             const KEPPolySurfaceFacetSupportLayer* supports = nullptr);
    ~KEPPolyMeshManifoldFaceIterator();
    KEPPolyMeshManifoldFaceIterator(const KEPPolyMeshManifoldFaceIterator&) = delete;
    KEPPolyMeshManifoldFaceIterator& operator=(const KEPPolyMeshManifoldFaceIterator&) = delete;

    bool End() const { return !_Data; }
    /// A KEPPolyManifoldFaceTriangleIterator on the face, for the caller to release.
    KEPIPolyMeshTriangleIterator* Get() const;
    /// Stays on the face until all its triangles have been walked.
    KEPPolyMeshManifoldFaceIterator& operator++();

private:
    KEPRef<KEPIPolyMeshTriangleIterator> _seeds;
    KEPRef<KEPPolyManifoldFaceData> _Data;
};

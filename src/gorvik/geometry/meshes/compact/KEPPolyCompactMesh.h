#pragma once

#include "gorvik/geometry/layers/KEPPolyLayerObserverContainer.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshBase.h"

/// A mesh that is built once and then mostly read. Vertices and triangles are only appended, to flat arrays that are
/// sized ahead and doubled when full; removals are refused with E_FAIL.
class KEP_EXPORT KEPPolyCompactMesh : public KEPPolyCompactMeshBase<KEPPolyMeshBase> {
public:
    /// An empty mesh with room for the counts: 0 stands for 32 vertices, and for two triangles a vertex.
    /// Null when a count is negative or too large.
    static KEPPolyCompactMesh* New(PrecisionVertexPosition precision, int nbVertices, int nbTriangles, bool withNormals,
                                   bool withUVs);
    static KEPPolyCompactMesh* New(int nbVertices, int nbTriangles, bool withNormals, bool withUVs,
                                   PrecisionVertexPosition precision = eFloatPrecision);
    /// A copy of the positions and triangles, numbered in the order of the source's iterators, without the triangles
    /// that repeat a vertex. Null when the source cannot be read.
    static KEPPolyCompactMesh* New(const KEPIPolyMesh& source);

    /// Null when the surface is null or of another class.
    static KEPPolyCompactMesh* Cast(KEPIPolySurface* surface);
    static const KEPPolyCompactMesh* Cast(const KEPIPolySurface* surface);

    KEPStatus AddVertex(int& vertex) final { return AppendVertex(nullptr, vertex); }
    /// Observers hear of the position before they hear of the vertex.
    KEPStatus AddVertex(const KEPMathPoint& position, int& vertex) final { return AppendVertex(&position, vertex); }
    KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) final;
    /// For the position layer: tells the mesh, and through it the observers, that a vertex has moved.
    void ReactToSetVertexPosition(int vertex, const KEPMathPoint& position);

    using KEPIPolyMesh::AddTriangle;
    /// S_FALSE when the vertices are not defined or not all different.
    KEPStatus AddTriangle(const int vertices[3], int& triangle) final;
    /// Not announced. E_FAIL when the triangle or a vertex is not defined.
    KEPStatus UpdateTriangle(int triangle, const int vertices[3]) final;

    using KEPIPolyMesh::Compact;
    KEPStatus Compact(KEPMapOfIntToInt&, KEPMapOfIntToInt&) final { return S_OK; }
    KEPStatus Compact() final { return S_OK; }
    /// Sets the capacities exactly. S_FALSE, with nothing changed, when either is below its count; so 0, which only an
    /// empty count allows, leaves that capacity as it is.
    KEPStatus Reserve(int nbVertices, int nbTriangles) final;
    int GetNbAllocatedVertices() const { return _storage.VertexCapacity(); }
    /// The bytes of the mesh and its arrays, without the added layers.
    unsigned int SizeOf() const;

    /// Zero normals, or one that all vertices share. S_FALSE when the mesh already has normals.
    KEPStatus AddVertexNormalLayer(bool unique);
    /// Adds a float layer with one coordinate for dimension 1, and else with two.
    KEPStatus AddVertexTextureCoordLayer(int dimension, const KEPUnicodeString& name);

    using KEPPolyCompactMeshBase::GetVertexNormalLayer;
    using KEPPolyCompactMeshBase::GetVertexPositionLayer;
    using KEPPolyCompactMeshBase::GetVertexTextureCoordLayer;
    using KEPPolyCompactMeshBase::GetVertexUVLayer;
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer) final;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer) final;
    /// This view keeps the mesh alive.
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const final;
    KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVLayer*& layer) final;
    KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordLayer*& layer) final;
    using KEPIPolyMesh::DummyGetVertexCellLayer;
    KEPStatus DummyGetVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) const final;

    KEPStatus SetSupport(KEPIPolySurfaceSupport* support) final;
    KEPStatus RegisterObserver(KEPIPolySurfaceObserver& observer) final { return _observers.Add(nullptr, &observer); }
    /// S_OK even when the observer was not registered.
    /// Removes the observer's oldest registration, if any; S_OK.
    KEPStatus UnregisterObserver(KEPIPolySurfaceObserver& observer) final;
    const KEPPolyLayerObserverContainer& GetObservers() const { return _observers; }

    KEPStatus Accept(KEPIPolySurface& surface, KEPPolySurfaceVisitor& visitor) final;
    KEPStatus Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const final;
    const KEPIPolySurfaceTools* GetTools() final;

protected:
    KEPPolyCompactMesh() = default;
    ~KEPPolyCompactMesh() override;

private:
    friend class KEPPolyCompactMeshConst;

    KEPStatus Allocate(PrecisionVertexPosition precision, int nbVertices, int nbTriangles, bool withNormals,
                       bool withUVs);
    KEPStatus CopyVertices(const KEPIPolyMesh& source, KEPMapOfIntToInt& newIds, KEPMathBox& box);
    KEPStatus CopyTriangles(const KEPIPolyMesh& source, const KEPMapOfIntToInt& newIds);
    KEPStatus AppendVertex(const KEPMathPoint* position, int& vertex);
    KEPStatus ReallocateVertices(int capacity);
    void ReallocateVertexTextureCoords();
    KEPStatus ReallocateTriangles(int capacity);
    bool AreVerticesDefined(const int vertices[3]) const;

    int _triangleCapacity = 0;
    KEPPolyLayerObserverContainer _observers;
};

/// The class of every compact mesh, under the name that tells how it is meant to be made.
class KEP_EXPORT KEPPolyPreAllocatedMesh final : public KEPPolyCompactMesh {
public:
    /// In single precision. The last argument is not used.
    static KEPPolyPreAllocatedMesh* New(int nbVertices, int nbTriangles, bool withNormals, bool withUVs, bool = false)
    {
        return static_cast<KEPPolyPreAllocatedMesh*>(
            KEPPolyCompactMesh::New(nbVertices, nbTriangles, withNormals, withUVs));
    }
    static KEPPolyPreAllocatedMesh* New(const KEPIPolyMesh& source)
    {
        return static_cast<KEPPolyPreAllocatedMesh*>(KEPPolyCompactMesh::New(source));
    }
    static KEPPolyPreAllocatedMesh* Cast(KEPIPolySurface* surface)
    {
        return static_cast<KEPPolyPreAllocatedMesh*>(KEPPolyCompactMesh::Cast(surface));
    }

private:
    friend class KEPPolyCompactMesh;

    KEPPolyPreAllocatedMesh() = default;
    ~KEPPolyPreAllocatedMesh() override = default;
};

#pragma once

#include "gorvik/geometry/meshes/topology/KEPPolyNeighborhoodCache.h"
#include "gorvik/geometry/meshes/views/KEPPolyMeshView.h"

/// A view of some triangles of a mesh and of the vertices they use, walked in the order they were added.
/// It refuses edits with E_FAIL and does not follow those of its parent. Several threads may read it at once.
/// Its iterators must not outlive it, nor a change of its triangles.
class KEP_EXPORT KEPPolySubMesh : public KEPPolyMeshView<KEPPolyMeshBase> {
public:
    /// A view without triangles; null for a null mesh.
    static KEPPolySubMesh* New(KEPIPolyMesh& parent) { return new KEPPolySubMesh(parent); }
    static KEPPolySubMesh* New(KEPIPolyMesh* parent) { return parent ? New(*parent) : nullptr; }

    /// Null when the surface is null or of another class.
    static KEPPolySubMesh* Cast(KEPIPolySurface* surface);
    static const KEPPolySubMesh* Cast(const KEPIPolySurface* surface);

    /// One for the whole class. It guards the making of neighbourhoods.
    static KEPMutex& GetMutex();

    /// Always S_OK: the parent is not asked whether it has the triangle.
    KEPStatus AddParentTriangle(int triangle);
    /// S_FALSE when the triangle is not in the view, and the parent's failure when that does not have it.
    KEPStatus RemoveParentTriangle(int triangle);
    KEPStatus Empty();
    /// Makes room for that many triangles.
    void ReserveParentTriangles(int count) { _triangles.Reserve(count); }
    bool IsParentTriangleIn(int triangle) const { return _triangles.Contains(triangle); }
    /// The parent triangles in the order of the triangle iterator, read in place: valid until they change.
    const KEPSetOfInt& GetParentTriangles() const { return _triangles; }
    bool IsParentVertexIn(int vertex) const { return Vertices().Contains(vertex); }

    // Restricted to the view.

    int GetNbVertices() const override;
    int GetNbTriangles() const override { return _triangles.Size(); }
    KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const override;
    /// A triangle that the parent lacks gives the parent's failure and three zeros.
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const override;
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const override;
    KEPStatus GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const override;
    /// S_OK even when the box is empty.
    KEPStatus GetBoundingBox(KEPMathBox& box) const override;

    bool IsVertexDefined(int vertex) const override;
    bool IsVertexReferenced(int vertex) const override;
    bool IsBarValid(int a, int b) const override;
    bool IsTriangleDefined(int triangle) const override;
    /// All the parent's neighbours of a vertex of the view. Any other vertex gives S_OK and leaves the list as it is.
    KEPStatus GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const override;
    KEPStatus GetTriangleNeighborsOfVertex(int vertex, KEPRawCollint& triangles) const override;
    KEPStatus GetTriangleNeighborsOfBar(int a, int b, KEPRawCollint& triangles) const override;
    KEPStatus GetTriangleNeighborsOfBar(int a, int b, int& first, int& second) const override;
    KEPStatus GetTriangleNeighborsOfTriangle(int triangle, int neighbors[3]) const override;

    // The parent's answers, whether the view has the triangle or not.

    KEPStatus GetTriangle(int triangle, int vertices[3]) const override
    {
        return Parent().GetTriangle(triangle, vertices);
    }
    KEPStatus GetTriangle(int triangle, int vertices[3], int neighbors[3]) const override
    {
        return Parent().GetTriangle(triangle, vertices, neighbors);
    }
    KEPStatus GetBar(int first, int second, int& a, int& b, int& found) const override
    {
        return Parent().GetBar(first, second, a, b, found);
    }
    KEPStatus GetSupport(KEPIPolySurfaceSupport*& support) const override { return Parent().GetSupport(support); }
    KEPStatus SetSupport(KEPIPolySurfaceSupport*) override { return E_FAIL; }

    using KEPPolyMeshView::GetOrientedBarTangentLayer;
    using KEPPolyMeshView::GetVertexPositionLayer;
    using KEPPolyMeshView::GetVertexTextureCoordLayer;
    using KEPPolyMeshView::GetVertexUVLayer;
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer) override;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer) override;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const override;
    KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVLayer*& layer) override;
    KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordLayer*& layer) override;
    KEPStatus GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentLayer*& layer) override;

    using KEPIPolyMesh::Accept;
    KEPStatus Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const override;
    const KEPIPolySurfaceConstTools* GetConstTools() const override;

protected:
    explicit KEPPolySubMesh(KEPIPolyMesh& parent) : KEPPolyMeshView(parent) {}

private:
    const KEPSetOfInt& Vertices() const;
    void EnsureVertexSetValid() const;
    int CountVerticesInPlace() const;
    void DropCaches();
    int KeepIfIn(int triangle) const { return IsParentTriangleIn(triangle) ? triangle : 0; }
    KEPStatus KeepThoseIn(KEPStatus status, KEPRawCollint& triangles) const;

    /// Ahead of the sets, beside the parent: a writer that only counts the vertices reads the fewest lines of memory.
    mutable std::atomic<bool> _isVertexSetValid = false;
    KEPSetOfInt _triangles;
    mutable KEPSetOfInt _vertices;
    mutable KEPMutex _vertexSetMutex; ///< Its own, so that the leaves of a hierarchy do not wait for each other.
    KEPPolyNeighborhoodCache _neighborhood;
};

#pragma once

#include "gorvik/geometry/meshes/views/KEPPolyMeshView.h"

/// A read-only stand-in for a mesh, which may show it with the opposite orientation. It copies nothing.
/// Reversal shows in the corners of triangles, the support and GetVertexNormalLayer, but not in GetLayer.
class KEP_EXPORT KEPPolyProxyMesh final : public KEPPolyMeshView<KEPPolyMeshBaseConst> {
public:
    /// A proxy with the parent's orientation; null for a null mesh.
    static KEPPolyProxyMesh* New(KEPIPolyMesh& parent) { return new KEPPolyProxyMesh(parent); }
    static KEPPolyProxyMesh* New(KEPIPolyMesh* parent) { return parent ? New(*parent) : nullptr; }
    KEPPolyProxyMesh(const KEPPolyProxyMesh& other);

    /// Null when the surface is null or of another class.
    static KEPPolyProxyMesh* Cast(KEPIPolySurface* surface);
    static const KEPPolyProxyMesh* Cast(const KEPIPolySurface* surface);

    /// The normals are only ever inverted along with the orientation. What was handed out before stays as it was.
    void SetOrientation(bool asParent, bool normalsAlsoInverted);
    bool GetOrientation() const { return _isAsParent; }
    bool AreNormalsAlsoInverted() const { return _areNormalsAlsoInverted; }
    bool HasOppositeNormals() const { return !_isAsParent && _areNormalsAlsoInverted; }

    int GetNbVertices() const override { return Parent().GetNbVertices(); }
    KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const override
    {
        return Parent().GetVertexIterator(iterator);
    }
    KEPStatus GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const override
    {
        return Parent().GetVertexFacetNeighborhood(neighborhood);
    }
    KEPStatus GetBoundingBox(KEPMathBox& box) const override { return Parent().GetBoundingBox(box); }

    int GetNbTriangles() const override { return Parent().GetNbTriangles(); }
    using KEPIPolyMesh::GetTriangle;
    KEPStatus GetTriangle(int triangle, int vertices[3]) const override;
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const override;
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const override
    {
        return Parent().GetTriangleIterator(iterator);
    }

    using KEPIPolyMesh::GetVertexNormalLayer;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const override;
    /// The math surface support that the tools give for the proxy, or else the parent's support.
    KEPStatus GetSupport(KEPIPolySurfaceSupport*& support) const override;

    using KEPIPolyMesh::Accept;
    KEPStatus Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const override;
    const KEPIPolySurfaceConstTools* GetConstTools() const override;

private:
    explicit KEPPolyProxyMesh(KEPIPolyMesh& parent) : KEPPolyMeshView(parent) {}

    bool _isAsParent = true;
    bool _areNormalsAlsoInverted = true;
};

#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

/// Answers what lies around the vertices, bars and facets of a surface. It holds no reference on the surface.
class KEP_EXPORT KEPIPolySurfaceVertexFacetNeighborhood : public KEPPolyRefCounted {
public:
    virtual KEPStatus GetFacetNeighborsOfVertex(int vertex, KEPRawCollint& facets) const = 0;
    /// The facet across each bar, in bar order; 0 where there is none.
    virtual KEPStatus GetFacetNeighborsOfFacet(int facet, KEPRawCollint& facets) const = 0;
    virtual KEPStatus GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const = 0;
    virtual bool IsBar(int a, int b) const = 0;
    virtual bool IsVertexManifold(int vertex) const = 0;
    virtual bool IsBarManifold(int a, int b) const = 0;
    virtual bool IsBoundaryVertex(int vertex) const = 0;
    virtual bool IsBoundaryBar(int a, int b) const = 0;
};

/// Facets over shared vertices. Ids are never 0; they may be negative and need not be consecutive.
/// By default a surface has no layer and no support, refuses edits with E_FAIL, and takes no observer (S_FALSE).
class KEP_EXPORT KEPIPolySurface : public KEPIPolyObject {
public:
    KEPIPolySurface* CastToPolySurface() override { return this; }
    const KEPIPolySurface* CastToPolySurface() const override { return this; }
    virtual KEPIPolyMesh* CastToTriMesh() { return nullptr; }
    virtual const KEPIPolyMesh* CastToTriMesh() const { return nullptr; }
    virtual KEPIPolyTriQuadMesh* CastToTriQuadMesh() { return nullptr; }
    virtual const KEPIPolyTriQuadMesh* CastToTriQuadMesh() const { return nullptr; }

    virtual int GetNbVertices() const = 0;
    virtual KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const = 0;
    virtual KEPStatus GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const = 0;

    /// Adds a vertex at the origin.
    virtual KEPStatus AddVertex(int& vertex) { return KEPRefuseAddition(vertex, E_FAIL); }
    virtual KEPStatus RemoveVertex(int /*vertex*/) { return E_FAIL; }
    virtual KEPStatus SplitBar(int /*start*/, int /*end*/, int& newVertex)
    {
        return KEPRefuseAddition(newVertex, E_FAIL);
    }
    virtual KEPStatus MergeVertices(int /*kept*/, int /*removed*/) { return E_FAIL; }

    virtual KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer)
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer)
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVLayer*& layer) { return KEPHandOutNothing(layer); }
    virtual KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVConstLayer*& layer) const
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordLayer*& layer)
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentLayer*& layer)
    {
        return KEPHandOutNothing(layer);
    }
    virtual KEPStatus GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentConstLayer*& layer) const
    {
        return KEPHandOutNothing(layer);
    }

    /// Keeps the layer, and the optional observer through which it follows the edits.
    virtual KEPStatus AddLayer(KEPIPolyLayer& /*layer*/, KEPIPolySurfaceObserver* /*observer*/) { return S_FALSE; }
    virtual KEPStatus RemoveLayer(KEPIPolyLayer& /*layer*/) { return S_FALSE; }
    /// By default these four know the position, normal, UV and texture-coordinate layers of the const getters.
    virtual KEPStatus GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const;
    virtual bool HasLayer(const _GUID& classID) const;
    virtual KEPStatus GetLayerIterator(KEPIPolyLayerIterator*& iterator) const;
    virtual KEPStatus GetLayerIterator(const _GUID& classID, KEPIPolyLayerIterator*& iterator) const;

    virtual KEPStatus GetSupport(KEPIPolySurfaceSupport*& support) const { return KEPHandOutNothing(support); }
    virtual KEPStatus SetSupport(KEPIPolySurfaceSupport* /*support*/) { return S_FALSE; }

    virtual int GetNbFacets() const = 0;
    virtual int GetMaxFacetSize() const = 0;
    virtual KEPStatus GetFacetIterator(KEPIPolySurfaceFacetIterator*& iterator) const = 0;
    virtual KEPStatus GetFacet(int facet, KEPRawCollint& vertices) const = 0;

    virtual KEPStatus RegisterObserver(KEPIPolySurfaceObserver& /*observer*/) { return S_FALSE; }
    virtual KEPStatus UnregisterObserver(KEPIPolySurfaceObserver& /*observer*/) { return S_FALSE; }

    /// Calls the visitor's VisitConcrete for this class; by default its VisitDefault for the nearest interface.
    virtual KEPStatus Accept(KEPIPolySurface& surface, KEPPolySurfaceVisitor& visitor);
    virtual KEPStatus Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const;

    /// Tools are shared and never released. They may be null.
    virtual const KEPIPolySurfaceConstTools* GetConstTools() const { return nullptr; }
    virtual const KEPIPolySurfaceTools* GetTools() { return nullptr; }

    /// The vertex cell layer of the body face that lies on this surface. A surface overrides the Dummy forms.
    virtual KEPStatus GetVertexCellLayer(KEPIPolySurfaceVertexCellLayer*& layer)
    {
        return DummyGetVertexCellLayer(layer);
    }
    virtual KEPStatus GetVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) const
    {
        return DummyGetVertexCellLayer(layer);
    }
    /// By default the const form's layer, when that is writable.
    virtual KEPStatus DummyGetVertexCellLayer(KEPIPolySurfaceVertexCellLayer*& layer);
    virtual KEPStatus DummyGetVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) const
    {
        return KEPHandOutNothing(layer);
    }
};

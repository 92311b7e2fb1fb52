#pragma once

#include "gorvik/geometry/meshes/compact/KEPPolyCompactStorage.h"
#include "gorvik/geometry/meshes/topology/KEPPolyNeighborhoodCache.h"

/// The queries and the added layers of both compact meshes. Ids run from 1 to their count; any other gives E_FAIL.
/// Several threads may read at once. Iterators, neighbourhoods and layer views must not outlive the mesh.
template <class Base>
class KEP_EXPORT KEPPolyCompactMeshBase : public Base {
public:
    /// The bit of the mesh's flags that says that all vertices share one normal.
    static constexpr unsigned int eUniqueNormalFlag = 8;

    /// One for the whole class. It guards the making of what readers cache.
    static KEPMutex& GetMutex();

    int GetNbVertices() const final { return FinalGetNbVertices(); }
    int FinalGetNbVertices() const { return _storage.NbVertices(); }
    int GetMinVertexIndex() const final { return 1; }
    int GetMaxVertexIndex() const final { return GetNbVertices(); }
    bool IsVertexDefined(int vertex) const final { return FinalIsVertexDefined(vertex); }
    bool FinalIsVertexDefined(int vertex) const { return _storage.HasVertex(vertex); }
    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const final;
    KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const final;

    int GetNbTriangles() const final { return static_cast<int>(_storage.triangles.size()); }
    int GetMinTriangleIndex() const final { return 1; }
    int GetMaxTriangleIndex() const final { return GetNbTriangles(); }
    bool IsTriangleDefined(int triangle) const final { return triangle >= 1 && triangle <= GetNbTriangles(); }
    using Base::GetTriangle;
    KEPStatus GetTriangle(int triangle, int vertices[3]) const final;
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const final;
    KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const final;

    KEPStatus GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const final;
    /// The box of the triangles, kept from one call to the next; S_OK even when it is empty.
    KEPStatus GetBoundingBox(KEPMathBox& box) const final;

    using Base::GetVertexNormalLayer;
    using Base::GetVertexPositionLayer;
    using Base::GetVertexTextureCoordLayer;
    using Base::GetVertexUVLayer;
    /// E_OUTOFMEMORY when the mesh has no storage: before it is finalized, or once it has given its own away.
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const final;
    /// Only a mesh in single precision has this one.
    KEPStatus GetVertexPositionLayer(KEPIPolyVertexFloatPositionConstLayer*& layer) const;
    KEPStatus GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const override;
    KEPStatus GetVertexNormalLayer(KEPIPolyVertexFloatNormalConstLayer*& layer) const;
    KEPStatus GetVertexUVLayer(KEPIPolySurfaceVertexUVConstLayer*& layer) const final;
    /// A view of the oldest added float texture-coordinate layer.
    KEPStatus GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const final;

    bool HasVertexNormalLayer() const { return _storage.normalKind != KEPPolyCompactStorage::eNoNormals; }
    /// eUniqueNormalFlag when all vertices share one normal, else 0.
    unsigned int HasUniqueVertexNormal() const
    {
        return _storage.normalKind == KEPPolyCompactStorage::eUniqueNormal ? eUniqueNormalFlag : 0;
    }
    bool HasVertexTextureCoordLayer() const { return FindTextureCoords() != nullptr; }

    /// The observer is registered on its own, and stays when the layer is removed.
    KEPStatus AddLayer(KEPIPolyLayer& layer, KEPIPolySurfaceObserver* observer) final;
    KEPStatus RemoveLayer(KEPIPolyLayer& layer) final;
    /// An added layer hides a built-in one of its class. Iterators give positions, normals and UVs first.
    KEPStatus GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const final;
    KEPStatus GetLayerIterator(KEPIPolyLayerIterator*& iterator) const final;
    KEPStatus GetLayerIterator(const _GUID& classID, KEPIPolyLayerIterator*& iterator) const final;

    KEPStatus GetSupport(KEPIPolySurfaceSupport*& support) const final { return KEPHandOut(_storage.support, support); }
    /// Lends the support.
    KEPIPolySurfaceSupport* GetNativeSupport() const { return _storage.support.Get(); }
    const KEPIPolySurfaceConstTools* GetConstTools() const final;

protected:
    KEPPolyCompactMeshBase() = default;

    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> MakeTextureCoordView() const;
    void CacheBox(const KEPMathBox& box) const;
    void ForgetBox() { _isBoxValid.store(false, std::memory_order_relaxed); }

    KEPPolyCompactStorage _storage;
    KEPPolyNeighborhoodCache _neighborhood;
    mutable KEPMathBox _box;
    mutable std::atomic<bool> _isBoxValid = true;

private:
    KEPIPolySurfaceVertexDataLayer* FindTextureCoords() const;
    KEPRef<KEPPolyLayerListIterator> ListLayers(const _GUID* classID) const;
};

extern template class KEPPolyCompactMeshBase<KEPPolyMeshBase>;
extern template class KEPPolyCompactMeshBase<KEPPolyMeshBaseConst>;

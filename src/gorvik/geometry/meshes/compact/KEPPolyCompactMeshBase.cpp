/*
 * Answers the read side of compact meshes, for both the writable and the constant base, from the
 * arrays in _storage. Positions are handed out as the stored layer itself, while normals, UVs and
 * texture coordinates get a view made for the request. Layers added by callers sit in a container
 * that is created on first use, and ListLayers joins them with the built-in ones. The bounding box
 * is computed on demand and cached under a mutex, so concurrent readers can share it.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshBase.h"

#include "gorvik/geometry/layers/data/KEPPolySurfaceDataTextureCoordLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactViews.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/geometry/tools/surface/KEPPolySurfaceVolumes.h"

template <class Base>
KEPMutex& KEPPolyCompactMeshBase<Base>::GetMutex()
{
    // One mutex for each instantiation, shared by its meshes rather than held by each of them.
    // Work done under it makes other meshes wait, so it should stay short.
    static KEPMutex mutex;
    return mutex;
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetVertexPosition(int vertex, KEPMathPoint& position) const
{
    return _storage.positions ? _storage.positions->Get(vertex, position) : E_FAIL;
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const
{
    return KEPHandOut(KEPMake<KEPPolyCompactVertexIterator>(_storage), iterator);
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetTriangle(int triangle, int vertices[3]) const
{
    // An undefined triangle gives no record, and the caller's array is then left untouched.
    const auto* corners = KEPPolyFindRecord(_storage.triangles, triangle);
    if (!corners)
        return E_FAIL;
    for (int corner = 0; corner < 3; ++corner)
        vertices[corner] = (*corners)[corner];
    return S_OK;
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const
{
    return KEPHandOut(KEPMake<KEPPolyCompactTriangleVertexIterator>(*this), iterator);
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const
{
    return KEPHandOut(KEPMake<KEPPolyCompactFacetIterator>(_storage), iterator);
}

template <class Base>
KEPStatus
KEPPolyCompactMeshBase<Base>::GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const
{
    // The mutex goes along because this const call may fill the cache while other threads read.
    // The writable mesh drops the cache when its triangles change.
    return _neighborhood.Get(*this, GetMutex(), neighborhood);
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetBoundingBox(KEPMathBox& box) const
{
    // The acquire pairs with the release in CacheBox: a thread that sees true also sees the
    // complete box, without taking the mutex.
    if (_isBoxValid.load(std::memory_order_acquire)) {
        box = _box;
        return S_OK;
    }
    // Runs outside the mutex, so two threads may both compute; each returns its own result and the
    // first to reach CacheBox stores it. A failure caches nothing.
    KEP_TRY(KEPPolyDefaultComputeBoundingBox(*this, box, nullptr));
    CacheBox(box);
    return S_OK;
}

template <class Base>
void KEPPolyCompactMeshBase<Base>::CacheBox(const KEPMathBox& box) const
{
    const KEPLock lock(GetMutex());
    // A box that is already valid is not written again, since other threads may be reading it
    // without the mutex. Relaxed order is enough here because the mutex orders the writers.
    if (!_isBoxValid.load(std::memory_order_relaxed)) {
        _box = box;
        _isBoxValid.store(true, std::memory_order_release);
    }
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const
{
    return KEPHandOut(_storage.positions, layer) == S_OK ? S_OK : E_OUTOFMEMORY;
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetVertexPositionLayer(KEPIPolyVertexFloatPositionConstLayer*& layer) const
{
    // There is no conversion: a mesh in double precision hands out nothing, and the caller has to
    // use the general position layer.
    if (!_storage.positions || !_storage.positions->IsFloat())
        return KEPHandOutNothing(layer);
    return KEPHandOut(KEPMake<KEPPolyCompactVertexFloatPositionConstLayer>(*_storage.positions), layer);
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const
{
    return KEPHandOut(HasVertexNormalLayer() ? KEPMake<KEPPolyCompactConstVertexNormalConstLayer>(_storage) : nullptr,
                      layer);
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetVertexNormalLayer(KEPIPolyVertexFloatNormalConstLayer*& layer) const
{
    return KEPHandOut(HasVertexNormalLayer() ? KEPMake<KEPPolyCompactVertexFloatNormalConstLayer>(_storage) : nullptr,
                      layer);
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetVertexUVLayer(KEPIPolySurfaceVertexUVConstLayer*& layer) const
{
    return KEPHandOut(_storage.hasUVs ? KEPMake<KEPPolyCompactVertexUVConstLayer>(_storage) : nullptr, layer);
}

template <class Base>
KEPStatus
KEPPolyCompactMeshBase<Base>::GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const
{
    return KEPHandOut(MakeTextureCoordView(), layer);
}

template <class Base>
KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> KEPPolyCompactMeshBase<Base>::MakeTextureCoordView() const
{
    KEPIPolySurfaceVertexDataLayer* coords = FindTextureCoords();
    // Adopt takes over the reference that New returns. Without coordinates the result is null, and
    // the callers hand out nothing.
    return KEPAdopt(coords ? KEPPolySurfaceDataTextureCoordLayer::New(*coords) : nullptr);
}

template <class Base>
KEPIPolySurfaceVertexDataLayer* KEPPolyCompactMeshBase<Base>::FindTextureCoords() const
{
    // The first float coordinate layer in the container's order wins; further ones can be reached
    // through the layer iterators.
    for (unsigned int index = 0; _storage.layers && index < _storage.layers->Size(); ++index) {
        if (KEPIPolyLayer* layer = (*_storage.layers)[index]; KEPPolyIsFloatTexCoordLayer(*layer))
            return layer->CastAsSurfaceVertexDataLayer();
    }
    return nullptr;
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::AddLayer(KEPIPolyLayer& layer, KEPIPolySurfaceObserver* observer)
{
    // Created on the first addition, which is why the other methods test the container for null.
    if (!_storage.layers)
        _storage.layers = KEPMake<KEPPolyLayerContainer>();
    if (observer)
        this->RegisterObserver(*observer);
    return _storage.layers->AddLayer(&layer);
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::RemoveLayer(KEPIPolyLayer& layer)
{
    return _storage.layers ? _storage.layers->RemoveLayer(&layer) : S_FALSE;
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const
{
    // Added layers are asked first, so one of them takes precedence over a built-in layer that
    // answers to the same class.
    if (_storage.layers && _storage.layers->GetLayer(classID, layer) == S_OK)
        return S_OK;
    // Hands out the layer at which the fresh, filtered list stands. The temporary list lives until
    // the end of the statement, and so holds the layer during the call.
    return KEPHandOut(**ListLayers(&classID), layer);
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetLayerIterator(KEPIPolyLayerIterator*& iterator) const
{
    return KEPHandOut(ListLayers(nullptr), iterator);
}

template <class Base>
KEPStatus KEPPolyCompactMeshBase<Base>::GetLayerIterator(const _GUID& classID, KEPIPolyLayerIterator*& iterator) const
{
    return KEPHandOut(ListLayers(&classID), iterator);
}

template <class Base>
KEPRef<KEPPolyLayerListIterator> KEPPolyCompactMeshBase<Base>::ListLayers(const _GUID* classID) const
{
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    KEPRef<KEPIPolySurfaceVertexUVConstLayer> uvs;
    // These calls are virtual, so a KEPPolyCompactMesh supplies its own normal view, the one that
    // keeps the mesh alive. Their answers can be ignored, as the references stay null when there
    // is no such layer.
    GetVertexNormalLayer(normals.Out());
    GetVertexUVLayer(uvs.Out());

    auto layers = KEPMake<KEPPolyCompactLayerIterator>();
    // Fixes the order of iteration: positions, normals, UVs, then the added layers. A null classID
    // stands for no filter.
    layers->Add(_storage.positions.Get(), classID);
    layers->Add(normals.Get(), classID);
    layers->Add(uvs.Get(), classID);
    if (_storage.layers)
        _storage.layers->AddLayersTo(*layers, classID);
    return layers;
}

template <class Base>
const KEPIPolySurfaceConstTools* KEPPolyCompactMeshBase<Base>::GetConstTools() const
{
    return KEPPolyDelegatingSurfaceConstTools::GetInstance();
}

// The member definitions are visible only in this source, so a further base class needs its own
// instantiation here to link.
template class KEPPolyCompactMeshBase<KEPPolyMeshBase>;
template class KEPPolyCompactMeshBase<KEPPolyMeshBaseConst>;

/*
 * Gives access to the layers of the mesh and registers observers. Positions, normals and UVs are
 * members of the mesh, while texture coordinates, bar tangents and layers added from outside sit
 * in the container and are found by class id. Searches by class id and listings cover both places.
 * Observers share that container with the layers, and an added layer can bring its own observer.
 */
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/editable/internal/KEPPolyMeshImplOptionalLayers.h"

namespace {

/// The newest layer of the interface's class id, lent.
template <class Interface>
Interface* FindLayer(const KEPPolyLayerObserverContainer& container)
{
    // The cast gives null both when nothing was found and when the layer found does not implement
    // the interface.
    return dynamic_cast<Interface*>(container.FindLayer(Interface::ClassID()));
}

template <class ConstInterface, class Interface>
KEPStatus HandOutWritable(const KEPPolyLayerObserverContainer& container, Interface*& layer)
{
    // The search uses the class id of the const interface even for a writable layer; the writable
    // side is then reached from the layer found.
    auto* found = FindLayer<ConstInterface>(container);
    return KEPHandOut(found ? found->NonConstCast() : nullptr, layer);
}

} // namespace

KEPStatus KEPPolyMeshImpl::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer)
{
    return KEPHandOut(_positions, layer);
}

KEPStatus KEPPolyMeshImpl::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const
{
    return KEPHandOut(_positions, layer);
}

KEPStatus KEPPolyMeshImpl::GetVertexPositionLayer(KEPIPolyVertexFloatPositionConstLayer*& layer) const
{
    // A float view is offered only when the positions are stored as floats, so callers must be
    // ready to get nothing and use the general layer.
    if (!_positions || _positions->IsDoublePrecision())
        return KEPHandOutNothing(layer);
    // The view is a new object on each call, built around the same position layer.
    return KEPHandOut(KEPMake<KEPPolyMeshImplFloatPositionConstLayer>(_positions), layer);
}

bool KEPPolyMeshImpl::HasDoublePrecisionVertexLayers() const
{
    // Only the positions decide this; without a position layer the answer is false.
    return _positions && _positions->IsDoublePrecision();
}

KEPStatus KEPPolyMeshImpl::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer)
{
    return KEPHandOut(_normals, layer);
}

KEPStatus KEPPolyMeshImpl::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const
{
    return KEPHandOut(_normals, layer);
}

KEPStatus KEPPolyMeshImpl::GetVertexNormalLayer(KEPIPolyVertexFloatNormalConstLayer*& layer) const
{
    return _normals ? KEPHandOut(KEPMake<KEPPolyMeshImplFloatNormalConstLayer>(_normals), layer)
                    : KEPHandOutNothing(layer);
}

KEPStatus KEPPolyMeshImpl::AddVertexNormalLayer()
{
    // Existing normals are kept, and S_FALSE tells the caller that nothing was added.
    if (_normals)
        return S_FALSE;
    _normals = KEPMake<KEPPolyMeshImplNormalLayer>(*this);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetVertexUVLayer(KEPIPolySurfaceVertexUVLayer*& layer)
{
    return KEPHandOut(_uvs, layer);
}

KEPStatus KEPPolyMeshImpl::GetVertexUVLayer(KEPIPolySurfaceVertexUVConstLayer*& layer) const
{
    return KEPHandOut(_uvs, layer);
}

KEPStatus KEPPolyMeshImpl::GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordLayer*& layer)
{
    // Asking for the writable layer creates it when it is missing; if there is one already, this
    // call changes nothing. The const overload below only looks and may hand out nothing.
    AddVertexTextureCoordLayer(KEPPolyDefaultTextureSet);
    return HandOutWritable<KEPIPolySurfaceVertexTextureCoordConstLayer>(_container, layer);
}

KEPStatus KEPPolyMeshImpl::GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const
{
    return KEPHandOut(FindLayer<KEPIPolySurfaceVertexTextureCoordConstLayer>(_container), layer);
}

bool KEPPolyMeshImpl::HasVertexTextureCoordLayer() const
{
    return _container.HasLayer(KEPIPolySurfaceVertexTextureCoordConstLayer::ClassID());
}

KEPStatus KEPPolyMeshImpl::AddVertexTextureCoordLayer(const KEPUnicodeString& name)
{
    // A layer under any name blocks a second one, so the name matters only for the first.
    return HasVertexTextureCoordLayer() ? S_FALSE : AddLayer(*KEPMake<KEPPolyMeshImplTextureCoordLayer>(name), nullptr);
}

KEPStatus KEPPolyMeshImpl::GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentLayer*& layer)
{
    // Created on first demand, like the texture coordinates, so a caller that only wants to look
    // should use the const overload.
    if (!_container.HasLayer(KEPIPolySurfaceOrientedBarTangentConstLayer::ClassID()))
        AddLayer(*KEPMake<KEPPolyMeshImplOrientedBarTangentLayer>(), nullptr);
    return HandOutWritable<KEPIPolySurfaceOrientedBarTangentConstLayer>(_container, layer);
}

KEPStatus KEPPolyMeshImpl::GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentConstLayer*& layer) const
{
    return KEPHandOut(FindLayer<KEPIPolySurfaceOrientedBarTangentConstLayer>(_container), layer);
}

KEPStatus KEPPolyMeshImpl::DummyGetVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) const
{
    // Cleared first, so the caller does not keep an old pointer when there is no face surface to
    // ask.
    layer = nullptr;
    KEPIPolyFaceSurface* face = _container.FindFaceSurface();
    return face ? face->GetSurfaceVertexCellLayer(layer) : S_FALSE;
}

KEPStatus KEPPolyMeshImpl::AddLayer(KEPIPolyLayer& layer, KEPIPolySurfaceObserver* observer)
{
    // The observer may be null, as it is for the layers this class adds itself.
    return _container.Add(&layer, observer);
}

KEPStatus KEPPolyMeshImpl::RemoveLayer(KEPIPolyLayer& layer)
{
    return _container.Remove(&layer);
}

KEPStatus KEPPolyMeshImpl::GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const
{
    // The container comes first, so a layer added there wins over a member with the same class id.
    // The members are candidates whatever was asked for, which is why the loop compares class ids
    // and skips those that are null.
    KEPIPolyLayer* const candidates[] = {_container.FindLayer(classID), _positions.Get(), _normals.Get(), _uvs.Get()};
    for (KEPIPolyLayer* candidate : candidates) {
        if (candidate && candidate->GetClassID() == classID)
            return KEPHandOut(candidate, layer);
    }
    return KEPHandOutNothing(layer);
}

KEPStatus KEPPolyMeshImpl::GetLayerIterator(KEPIPolyLayerIterator*& iterator) const
{
    // Null stands for no filter, so layers of any class are listed.
    return ListLayers(nullptr, iterator);
}

KEPStatus KEPPolyMeshImpl::GetLayerIterator(const _GUID& classID, KEPIPolyLayerIterator*& iterator) const
{
    return ListLayers(&classID, iterator);
}

KEPStatus KEPPolyMeshImpl::ListLayers(const _GUID* classID, KEPIPolyLayerIterator*& iterator) const
{
    // Filled once, here: positions, normals, UVs, then the container's layers. A layer added later
    // does not appear in a list already handed out.
    const auto layers = KEPMake<KEPPolyLayerListIterator>();
    layers->Add(_positions.Get(), classID);
    layers->Add(_normals.Get(), classID);
    layers->Add(_uvs.Get(), classID);
    _container.AddLayersTo(*layers, classID);
    return KEPHandOut(layers, iterator);
}

KEPStatus KEPPolyMeshImpl::RegisterObserver(KEPIPolySurfaceObserver& observer)
{
    // A face surface receives a new cell layer before it joins the container, so the layer is in
    // place by the time DummyGetVertexCellLayer can find that face and ask for it. Other observers
    // are simply added.
    if (KEPIPolyFaceSurface* face = observer.CastAsPolyFaceSurface())
        face->SetSurfaceVertexCellLayer(KEPMake<KEPPolyMeshImplVertexCellLayer>().Get());
    // The observer is added without a layer of its own, hence the null.
    return _container.Add(nullptr, &observer);
}

KEPStatus KEPPolyMeshImpl::UnregisterObserver(KEPIPolySurfaceObserver& observer)
{
    return _container.Remove(&observer);
}

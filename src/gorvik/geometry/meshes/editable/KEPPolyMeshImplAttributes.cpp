/*
 * Looks up and adds the vertex normal attribute in the layer container. Both adding methods search
 * by class id first and decline when one is already there.
 */
#include "gorvik/geometry/layers/keyed/KEPPolyAttributeVertexNormal.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

namespace {

KEPPolyAttributeVertexNormal* FindNormalAttribute(const KEPPolyLayerObserverContainer& container)
{
    return KEPPolyAttributeVertexNormal::Cast(container.FindLayer(KEPPolyAttributeVertexNormal::ClassID()));
}

} // namespace

KEPStatus KEPPolyMeshImpl::RegisterVertexAttribute(KEPPolyAttribute* attribute)
{
    // Only a normal attribute blocks the call; the class of the incoming one is not checked.
    return FindNormalAttribute(_container) ? S_FALSE : _container.Add(attribute, nullptr);
}

KEPPolyAttribute* KEPPolyMeshImpl::GetVertexAttribute(int) const
{
    // The index is ignored, so 0 and 5 give the same attribute, or null.
    return FindNormalAttribute(_container);
}

KEPStatus KEPPolyMeshImpl::AddNewVertexNNormalsLayer(KEPPolySurfaceVertexNNormalsLayer*& layer)
{
    if (FindNormalAttribute(_container))
        return KEPHandOutNothing(layer);
    const auto normals = KEPMake<KEPPolySurfaceVertexNNormalsLayer>(*this);
    // The container gets the attribute, not the bare layer, because the lookup searches for the
    // attribute's class id.
    _container.Add(KEPMake<KEPPolyAttributeVertexNormal>(normals.Get()).Get(), nullptr);
    return KEPHandOut(normals, layer);
}

KEPStatus KEPPolyMeshImpl::GetVertexNNormalsLayer(KEPPolySurfaceVertexNNormalsLayer*& layer) const
{
    KEPPolyAttributeVertexNormal* attribute = FindNormalAttribute(_container);
    return KEPHandOut(attribute ? &attribute->GetNormalLayer() : nullptr, layer);
}

/*
 * Supplies a surface's default layer queries and visitor dispatch. The layer queries share one
 * helper, which gathers what the four const getters hand out, so a surface that overrides such a
 * getter also changes what these queries see. GetLayer takes the first entry of that list, and
 * HasLayer relies on GetLayer.
 */
#include "gorvik/platform/interfaces/KEPIPolySurface.h"

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPIPolyTriQuadMesh.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

namespace {

// A null classID lists the layers of every class. The getters' statuses are not read, since a
// missing layer shows as a null pointer.
KEPStatus ListStandardLayers(const KEPIPolySurface& surface, const _GUID* classID, KEPIPolyLayerIterator*& iterator)
{
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    KEPRef<KEPIPolySurfaceVertexUVConstLayer> uvs;
    KEPRef<KEPIPolySurfaceVertexTextureCoordConstLayer> textureCoords;
    surface.GetVertexPositionLayer(positions.Out());
    surface.GetVertexNormalLayer(normals.Out());
    surface.GetVertexUVLayer(uvs.Out());
    surface.GetVertexTextureCoordLayer(textureCoords.Out());

    const auto layers = KEPMake<KEPPolyLayerListIterator>();
    layers->Add(positions.Get(), classID);
    layers->Add(normals.Get(), classID);
    layers->Add(uvs.Get(), classID);
    layers->Add(textureCoords.Get(), classID);
    return KEPHandOut(layers, iterator);
}

// One template serves the const and the editable forms. The static type of the argument picks the
// VisitDefault overload, hence the casts before falling back to the plain surface.
template <class Surface, class Visitor>
KEPStatus VisitNearestInterface(Surface& surface, Visitor& visitor)
{
    if (auto* mesh = surface.CastToTriMesh())
        return visitor.VisitDefault(*mesh);
    if (auto* mesh = surface.CastToTriQuadMesh())
        return visitor.VisitDefault(*mesh);
    return visitor.VisitDefault(surface);
}

} // namespace

KEPStatus KEPIPolySurface::GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const
{
    KEPRef<KEPIPolyLayerIterator> found;
    ListStandardLayers(*this, &classID, found.Out());
    return KEPHandOut(**found, layer);
}

bool KEPIPolySurface::HasLayer(const _GUID& classID) const
{
    KEPRef<KEPIPolyLayer> layer;
    // The pointer is tested too, because a missing layer comes back as S_FALSE, which is not a
    // failure.
    return KEPSucceeded(GetLayer(classID, layer.Out())) && layer;
}

KEPStatus KEPIPolySurface::GetLayerIterator(KEPIPolyLayerIterator*& iterator) const
{
    return ListStandardLayers(*this, nullptr, iterator);
}

KEPStatus KEPIPolySurface::GetLayerIterator(const _GUID& classID, KEPIPolyLayerIterator*& iterator) const
{
    return ListStandardLayers(*this, &classID, iterator);
}

KEPStatus KEPIPolySurface::Accept(KEPIPolySurface& surface, KEPPolySurfaceVisitor& visitor)
{
    return VisitNearestInterface(surface, visitor);
}

KEPStatus KEPIPolySurface::Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const
{
    return VisitNearestInterface(surface, visitor);
}

KEPStatus KEPIPolySurface::DummyGetVertexCellLayer(KEPIPolySurfaceVertexCellLayer*& layer)
{
    // Cleared first, since KEP_TRY may return before anything is handed out.
    layer = nullptr;
    KEPRef<KEPIPolySurfaceVertexCellConstLayer> found;
    // The type of the out-parameter selects the const form, so this does not call itself.
    KEP_TRY(DummyGetVertexCellLayer(found.Out()));
    return KEPHandOut(found ? found->NonConstCast() : nullptr, layer);
}

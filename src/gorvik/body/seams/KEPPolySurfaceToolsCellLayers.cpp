/*
 * Makes the layer that ties a surface's vertices to the cells of a face. The default tools build
 * the read-only layer directly, while the delegating tools let a visitor choose by the kind of
 * surface.
 */
#include "gorvik/body/cells/KEPPolySurfaceVertexCellLayers.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/geometry/tools/surface/KEPPolySurfaceQueryVisitors.h"

KEPStatus KEPPolyDefaultSurfaceConstTools::MakeVertexCellLayer(const KEPIPolySurface&, KEPPolyFace& face,
                                                               KEPIPolySurfaceVertexCellConstLayer*& layer) const
{
    layer = KEPPolySurfaceVertexCellConstLayer::NewForFace(face);
    return S_OK;
}

KEPStatus KEPPolyDelegatingSurfaceConstTools::MakeVertexCellLayer(const KEPIPolySurface& surface, KEPPolyFace& face,
                                                                  KEPIPolySurfaceVertexCellConstLayer*& layer) const
{
    // Cleared first, because the visitor's default case writes a layer only when it has a face.
    layer = nullptr;
    return KEPPolySurfaceVertexCellLayerVisitor(&face, &layer).Visit(surface);
}

KEPStatus KEPPolySurfaceVertexCellLayerVisitor::VisitDefault(const KEPIPolySurface&)
{
    if (_face && _layer)
        *_layer = KEPPolySurfaceVertexCellLayer::New(*_face);
    return S_OK;
}

#include "gorvik/body/cells/KEPPolySurfaceVertexCellLayers.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"

KEPStatus KEPPolyDefaultSurfaceConstTools::MakeVertexCellLayer(const KEPIPolySurface&, KEPPolyFace& face,
                                                               KEPIPolySurfaceVertexCellConstLayer*& layer) const
{
    layer = KEPPolySurfaceVertexCellConstLayer::NewForFace(face);
    return S_OK;
}

KEPStatus KEPPolyDelegatingSurfaceConstTools::MakeVertexCellLayer(const KEPIPolySurface&, KEPPolyFace& face,
                                                                  KEPIPolySurfaceVertexCellConstLayer*& layer) const
{
    layer = KEPPolySurfaceVertexCellLayer::New(face);
    return S_OK;
}

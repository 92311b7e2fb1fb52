/*
 * Gives curves their default visitor dispatch, which prefers the surface vertex line overload, a
 * test of the mesh they lie on, and a way to append a vertex with its position.
 */
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

KEPStatus KEPIPolyCurve::Accept(KEPIPolyCurve& curve, KEPPolyCurveVisitor& visitor)
{
    KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine();
    return line ? visitor.VisitDefault(*line) : visitor.VisitDefault(curve);
}

KEPStatus KEPIPolyCurve::Accept(const KEPIPolyCurve& curve, KEPPolyCurveConstVisitor& visitor) const
{
    const KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine();
    return line ? visitor.VisitDefault(*line) : visitor.VisitDefault(curve);
}

bool KEPIPolyMeshCurve::IsLyingOn(const KEPIPolySurface& surface) const
{
    // Compares addresses, so an equal copy of the mesh does not count.
    return GetMesh() == &surface;
}

KEPStatus KEPPolySurfaceVertexLineBase::AppendVertex(const KEPMathPoint& position, int& vertex)
{
    const KEPStatus status = AppendVertex(vertex);
    // S_FALSE also returns here, before any position is set.
    return status == S_OK ? SetVertexPosition(vertex, position) : status;
}

/*
 * Keeps the points of a vertex together when one of them moves, and picks the points that the
 * vertex must observe itself.
 */
#include "gorvik/body/cells/KEPPolyVertex.h"

#include "gorvik/body/cells/internal/KEPPolyFans.h"

namespace {

bool NeedsObserver(const KEPIPolyPoint& point)
{
    return !point.CastToSurfaceVertex() && !point.CastToCurveVertex();
}

} // namespace

KEPStatus KEPPolyVertexPoint::ReactToPointMoved(const KEPIPolyPoint& point, const KEPMathPoint& position)
{
    return _vertex.ReactToPointMoved(point, position);
}

KEPStatus KEPPolyVertex::AddPseudoManifoldVertex(KEPPolyDart& dart)
{
    // This goes first, so that a dart it refuses is not listed as a fan.
    KEP_TRY(dart.SetVertex(*this));
    return AddDart(dart);
}

KEPStatus KEPPolyVertex::ReactToPointMoved(const KEPIPolyPoint& point, const KEPMathPoint& position)
{
    // The test compares points, not darts, so all darts sharing the moved point are skipped.
    KEPPolyFans::MovePoints(*this, position, [&](const KEPPolyDart& dart) { return dart.GetPoint() != &point; });
    return S_OK;
}

void KEPPolyVertex::StartObserving(KEPIPolyPoint& point)
{
    if (NeedsObserver(point))
        point.RegisterObserver(GetVertexPoint());
}

void KEPPolyVertex::StopObserving(KEPIPolyPoint& point)
{
    // The same test as in StartObserving, so that registering and unregistering stay paired.
    if (NeedsObserver(point))
        point.UnregisterObserver(GetVertexPoint());
}

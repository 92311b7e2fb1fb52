/*
 * Reads an edge's ends from its first dart, and keeps the points at those ends together when one
 * of its curves moves. A curve reports a moved vertex to the edge's observer, which hands it to
 * the edge; if it is an end, the fans of the body vertex there move the other points. Starting and
 * stopping must be paired on the same curve, since both pick their branch from the curve itself.
 */
#include "gorvik/body/cells/KEPPolyEdge.h"

#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/platform/interfaces/KEPIPolyTools.h"

namespace {

const KEPIPolyCurve* FirstCurveOf(const KEPPolyEdge& edge)
{
    return edge.HasDarts() ? edge.GetVeryFirstDart()->GetCurve() : nullptr;
}

const KEPIPolyCurveTools* LineToolsOf(KEPIPolyCurve& curve)
{
    return curve.CastToSurfaceVertexLine() ? curve.GetTools() : nullptr;
}

} // namespace

KEPStatus KEPPolyEdgeCurve::ReactToCurveVertexMoved(const KEPIPolyCurve& curve, int vertex,
                                                    const KEPMathPoint& position)
{
    return _edge.ReactToCurveVertexMoved(curve, vertex, position);
}

int KEPPolyEdge::GetStartPoint() const
{
    const KEPIPolyCurve* curve = FirstCurveOf(*this);
    return curve ? curve->GetStartVertex() : 0;
}

int KEPPolyEdge::GetEndPoint() const
{
    const KEPIPolyCurve* curve = FirstCurveOf(*this);
    return curve ? curve->GetEndVertex() : 0;
}

bool KEPPolyEdge::HasIncidentFaces() const
{
    return !KEPPolyEdgeFaceIterator(*this).End();
}

KEPStatus KEPPolyEdge::AddManifoldEdge(KEPPolyDart& dart)
{
    // The dart takes the edge first, so that a dart that is refused adds no orbit.
    KEP_TRY(dart.SetEdge(*this));
    return AddDart(dart);
}

KEPStatus KEPPolyEdge::AppendManifoldEdge(KEPPolyDart& dart)
{
    KEP_TRY(dart.SetEdge(*this));
    return AppendDart(dart);
}

KEPStatus KEPPolyEdge::ReactToCurveVertexMoved(const KEPIPolyCurve& curve, int vertex, const KEPMathPoint& position)
{
    KEPPolyVertex* end = nullptr;
    if (vertex == curve.GetStartVertex())
        end = GetStartVertex();
    else if (vertex == curve.GetEndVertex())
        end = GetEndVertex();
    // An inner vertex, or an edge without darts, leaves this null and moves nothing. The filter
    // passes over darts on the reporting curve.
    if (end)
        KEPPolyFans::MovePoints(*end, position, [&](const KEPPolyDart& dart) { return dart.GetCurve() != &curve; });
    return S_OK;
}

void KEPPolyEdge::StartObserving(KEPIPolyCurve& curve)
{
    if (const KEPIPolyCurveTools* tools = LineToolsOf(curve))
        tools->DisableSurfaceObserver(curve);
    else
        curve.RegisterObserver(_observer);
}

void KEPPolyEdge::StopObserving(KEPIPolyCurve& curve)
{
    if (const KEPIPolyCurveTools* tools = LineToolsOf(curve))
        tools->EnableSurfaceObserver(curve);
    else
        curve.UnregisterObserver(_observer);
}

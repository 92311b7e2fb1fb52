/*
 * Reads and moves one vertex of a curve through the curve itself, with no position stored here.
 * The start and end tests compare the index with the curve's present ends at each call, and give
 * the curve on a match and null otherwise.
 */
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"

#include "gorvik/platform/interfaces/KEPIPolyCurve.h"

KEPPolyCurveVertex* KEPPolyCurveVertex::New(KEPIPolyCurve& curve, int vertex)
{
    // Index 0 means no vertex. One neighbour is enough, which lets in the ends of an open curve;
    // the public constructor makes no such test.
    if (vertex == 0 || (curve.GetPrevVertex(vertex) == 0 && curve.GetNextVertex(vertex) == 0))
        return nullptr;
    return new KEPPolyCurveVertex(curve, vertex);
}

KEPPolyCurveVertex::KEPPolyCurveVertex(KEPIPolyCurve& curve, int vertex) : _curve(KEPShare(&curve)), _vertex(vertex) {}

KEPPolyCurveVertex::~KEPPolyCurveVertex() = default;

bool KEPPolyCurveVertex::IsLyingOn(const KEPIPolySurface& surface) const
{
    return _curve->IsLyingOn(surface);
}

const KEPIPolyCurve* KEPPolyCurveVertex::IsStartVertex() const
{
    return CurveIfAt(_curve->GetStartVertex());
}

KEPIPolyCurve* KEPPolyCurveVertex::IsStartVertex()
{
    return CurveIfAt(_curve->GetStartVertex());
}

const KEPIPolyCurve* KEPPolyCurveVertex::IsEndVertex() const
{
    return CurveIfAt(_curve->GetEndVertex());
}

KEPIPolyCurve* KEPPolyCurveVertex::IsEndVertex()
{
    return CurveIfAt(_curve->GetEndVertex());
}

KEPStatus KEPPolyCurveVertex::GetPosition(KEPMathPoint& position) const
{
    return _curve->GetVertexPosition(_vertex, position);
}

KEPStatus KEPPolyCurveVertex::SetPosition(const KEPMathPoint& position)
{
    const KEPStatus status = _curve->SetVertexPosition(_vertex, position);
    // Only S_OK itself reaches the observer; another success code, such as S_FALSE, goes back
    // without telling it.
    return status == S_OK ? TellMoved(position) : status;
}

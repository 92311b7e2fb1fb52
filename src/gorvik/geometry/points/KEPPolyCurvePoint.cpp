/*
 * Places a point on the bar between a vertex and the next one by weighting their two positions.
 * SetCurvePoint does all the reading that can fail before Place writes the three fields together,
 * and GetPosition then returns the stored result without asking the curve.
 */
#include "gorvik/geometry/points/KEPPolyCurvePoint.h"

#include "gorvik/platform/interfaces/KEPIPolyCurve.h"

KEPPolyCurvePoint* KEPPolyCurvePoint::New(const KEPIPolyCurve& curve)
{
    return new KEPPolyCurvePoint(curve);
}

KEPPolyCurvePoint::KEPPolyCurvePoint(const KEPIPolyCurve& curve) : _curve(KEPShare(&curve)) {}

KEPPolyCurvePoint::~KEPPolyCurvePoint() = default;

KEPStatus KEPPolyCurvePoint::GetPosition(KEPMathPoint& position) const
{
    position = _position;
    return S_OK;
}

int KEPPolyCurvePoint::GetVertex(unsigned int end) const
{
    // The second end is looked up at each call, so it follows a change of the curve's order while
    // the stored position does not.
    return end == 0 ? _vertex : _curve->GetNextVertex(_vertex);
}

KEPStatus KEPPolyCurvePoint::SetCurvePoint(int vertex, double weight)
{
    KEPRef<KEPIPolyCurveVertexPositionConstLayer> positions;
    if (const KEPStatus status = _curve->GetVertexPositionLayer(positions.Out()); !positions)
        return status;

    KEPMathPoint here;
    KEP_TRY(positions->Get(vertex, here));
    // The end vertex is told through the bar before it: if 7 precedes the end vertex 9, placing at
    // 9 with weight 1 stores vertex 7 with weight 0, and the second end then weighs 1 - 0 = 1.
    if (vertex == _curve->GetEndVertex())
        return weight == 1 ? Place(_curve->GetPrevVertex(vertex), 0, here) : E_FAIL;

    KEPMathPoint next;
    KEP_TRY(positions->Get(_curve->GetNextVertex(vertex), next));
    return Place(vertex, weight, KEPMathPoint(here.ToVector() * weight + next.ToVector() * (1 - weight)));
}

KEPStatus KEPPolyCurvePoint::Place(int vertex, double weight, const KEPMathPoint& position)
{
    _vertex = vertex;
    _weight = weight;
    _position = position;
    return S_OK;
}

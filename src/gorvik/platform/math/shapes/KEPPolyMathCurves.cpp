/*
 * Evaluates circles and Bezier bars and measures the distance from a point to a segment. A bar's
 * shape is settled at construction, where InnerControl turns each end tangent into a control
 * point.
 */
#include "gorvik/platform/math/shapes/KEPPolyMathCurves.h"

#include <algorithm>
#include <cmath>

namespace {

KEPMathPoint InnerControl(const KEPMathPoint& end, const KEPMathPoint& otherEnd, KEPMathVector tangent)
{
    // The chord leads from this end to the other, so both inner controls lie towards the inside.
    // For ends (0, 0, 0) and (6, 0, 0), a tangent (0, 5, 0) at the first gives (0, 2, 0).
    const KEPMathVector chord = otherEnd - end;
    return end + (tangent.Normalize() ? tangent * chord.Norm() : chord) / 3;
}

} // namespace

KEPMathPoint KEPPolyMathCircle::Evaluate(double t) const
{
    return _center + (_u * std::cos(t) + _v * std::sin(t)) * _radius;
}

KEPPolyMathCubicBezierCurve::KEPPolyMathCubicBezierCurve(const KEPMathPoint& start, const KEPMathPoint& end,
                                                         const KEPMathVector& startTangent,
                                                         const KEPMathVector& endTangent)
    : _controls{start, InnerControl(start, end, startTangent), InnerControl(end, start, endTangent), end}
{}

KEPMathPoint KEPPolyMathCubicBezierCurve::Evaluate(double t) const
{
    const double s = 1 - t;
    return KEPMathPoint(_controls[0].ToVector() * (s * s * s) + _controls[1].ToVector() * (3 * s * s * t) +
                        _controls[2].ToVector() * (3 * s * t * t) + _controls[3].ToVector() * (t * t * t));
}

double KEPPolyMathGeoUtil::ComputeSquareDistance(const KEPMathPoint& point, const KEPMathPoint& start,
                                                 const KEPMathPoint& end)
{
    const KEPMathVector along = end - start;
    const double squareLength = along.SquareNorm();
    // Clamping keeps the nearest point on the segment, and one without length counts as its start.
    // From (0, 0, 0) to (4, 0, 0), the point (6, 3, 0) gives 1.5, clamped to 1, and a square
    // distance of 13.
    const double t = squareLength > 0 ? std::clamp((point - start).Dot(along) / squareLength, 0.0, 1.0) : 0;
    return point.SquareDistanceTo(start + along * t);
}

/*
 * Intersects rays with boxes and triangles, and line spans with each other. The box test clips the
 * ray against three slabs; the other two solve with cross products and divide only after ruling
 * out near-parallel directions. Those two fill their results only when they return true.
 */
#include "gorvik/platform/spatial/KEPPolyRayIntersectors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double ParallelSine = KEPGetDefaultTolerance().EpsilonForAngleTest();

} // namespace

KEPPolyRayAABBIntersector::KEPPolyRayAABBIntersector(double tolerance, double modelSize)
    : _margin(std::max(tolerance, 0.0) + KEPEpsg * std::max(modelSize, 1.0))
{}

KEPStatus KEPPolyRayAABBIntersector::Run(const KEPMathPoint& origin, const KEPMathVector& direction,
                                         const KEPMathBox& box, Result& result) const
{
    result = {};
    // One sum checks all six numbers, since an infinity or a NaN survives addition and opposite
    // infinities give NaN.
    if (!std::isfinite(origin.x + origin.y + origin.z + direction.x + direction.y + direction.z))
        return E_FAIL;
    if (box.IsEmpty())
        return S_OK;

    double entry = 0;
    double exit = KEPdoubleMax;
    for (int axis = 0; axis < 3; ++axis) {
        const double toLow = box.GetLow()[axis] - origin[axis] - _margin;
        const double toHigh = box.GetHigh()[axis] - origin[axis] + _margin;
        const double speed = direction[axis];
        // A zero speed must stay out of the divisions, where 0 / 0 would give NaN.
        if (speed != 0) {
            // With origin 0, speed 2 and sides at 4 and 6, leaving out the margin, the ray is
            // inside from 2 to 3.
            entry = std::max(entry, (speed > 0 ? toLow : toHigh) / speed);
            exit = std::min(exit, (speed > 0 ? toHigh : toLow) / speed);
        } else if (toLow > 0 || toHigh < 0) {
            return S_OK;
        }
    }
    if (entry <= exit)
        result = {true, entry};
    return S_OK;
}

bool KEPPolyRayTriangleIntersector::Run(const KEPMathPoint& origin, const KEPMathDirection& direction,
                                        const KEPMathPoint& p1, const KEPMathPoint& p2, const KEPMathPoint& p3,
                                        Result& result, bool& isParallel)
{
    const KEPMathVector side2 = p2 - p1;
    const KEPMathVector side3 = p3 - p1;
    const KEPMathVector normal = side2.Cross(side3);
    const double approach = normal.Dot(direction);
    // A triangle without area has a zero normal and counts as parallel too, so a zero approach
    // never reaches the divisions.
    isParallel = approach * approach <= ParallelSine * ParallelSine * normal.SquareNorm();
    if (isParallel)
        return false;

    const KEPMathVector toCorner = p1 - origin;
    const KEPMathVector moment = toCorner.Cross(direction);
    const double u = side3.Dot(moment) / approach;
    const double v = -side2.Dot(moment) / approach;
    // The margin keeps a ray from slipping between two triangles that share a side.
    if (!(u >= -KEPEpsg && v >= -KEPEpsg && u + v <= 1 + KEPEpsg))
        return false;
    result = {normal.Dot(toCorner) / approach, u, v};
    return true;
}

bool KEPIntersect(const KEPMathLineSpan& first, const KEPMathLineSpan& second, double tolerance, double& onFirst,
                  double& onSecond)
{
    const KEPMathVector across = first.direction.Cross(second.direction);
    const double squareSine = across.SquareNorm();
    const KEPMathVector between = second.origin - first.origin;
    // The dot product over the length of across is the gap between the lines; multiplying the
    // tolerance instead saves the division.
    if (!(squareSine > ParallelSine * ParallelSine) ||
        std::abs(between.Dot(across)) > (tolerance + KEPEpsg) * std::sqrt(squareSine))
        return false;

    // For lines along x from (0, 0, 0) and along y from (3, -2, 0), this gives t1 = 3 and t2 = 2.
    const double t1 = between.Cross(second.direction).Dot(across) / squareSine;
    const double t2 = between.Cross(first.direction).Dot(across) / squareSine;
    if (!(t1 >= first.start && t1 <= first.end && t2 >= second.start && t2 <= second.end))
        return false;
    onFirst = t1;
    onSecond = t2;
    return true;
}

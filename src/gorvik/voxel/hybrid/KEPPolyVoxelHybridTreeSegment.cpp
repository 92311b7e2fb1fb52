/*
 * Tests a finite segment against another segment or a triangle, allowing the tolerance past both
 * ends. The triangle test asks the ray intersector first and turns to the triangle's sides only
 * when that finds no hit and reports a parallel ray. Such a segment can still cross the triangle
 * edge-on, and the nearest side crossed then gives the hit.
 */
#include "gorvik/voxel/hybrid/KEPPolyVoxelHybridTree.h"

#include <algorithm>
#include <cmath>

namespace {

using Segment = KEPPolyVoxelHybridTree::Segment;
using Hit = KEPPolyRayTriangleIntersector::Result;

/// Where a segment that runs along the plane of a triangle first crosses one of its sides.
std::optional<Hit> FindFirstSideCrossed(const Segment& segment, const std::array<KEPMathPoint, 3>& corners,
                                        double tolerance)
{
    const KEPMathVector normal = (corners[1] - corners[0]).Cross(corners[2] - corners[0]).Normalized();
    // The caller has found the segment parallel to the plane, so the distance of its origin stands
    // for that of all its points.
    if (std::abs(normal.Dot(segment.origin - corners[0])) > tolerance + KEPEpsg)
        return std::nullopt;

    std::optional<Hit> first;
    for (int from = 0; from < 3; ++from) {
        const int to = (from + 1) % 3;
        const Segment side(corners[from], corners[to] - corners[from], corners[from].DistanceTo(corners[to]));
        double distance = 0;
        double onSide = 0;
        // Skipping sides no longer than the tolerance also keeps the divisor below from being
        // zero. Of equally near sides the first stays.
        if (side.length <= tolerance || !segment.IsIntersectingWithAnotherSegment(side, tolerance, distance, onSide) ||
            (first && first->distance <= distance))
            continue;
        KEPMathVector weights;
        // The tolerance lets onSide run slightly past either corner, hence the clamp. A crossing
        // at 1 on a side of length 4 weighs `to` 0.25 and `from` 0.75.
        weights[to] = std::clamp(onSide / side.length, 0.0, 1.0);
        weights[from] = 1 - weights[to];
        first = {distance, weights[1], weights[2]};
    }
    return first;
}

} // namespace

bool KEPPolyVoxelHybridTree::Segment::IsIntersectingWithAnotherSegment(const Segment& other, double tolerance,
                                                                       double& onThis, double& onOther) const
{
    return KEPIntersect({origin, direction, -tolerance, tolerance + length},
                        {other.origin, other.direction, -tolerance, tolerance + other.length}, tolerance, onThis,
                        onOther);
}

bool KEPPolyVoxelHybridTree::Segment::IsIntersectingWithTriangle(const KEPMathPoint& p1, const KEPMathPoint& p2,
                                                                 const KEPMathPoint& p3, double tolerance, Hit& result,
                                                                 unsigned char& atOrigin) const
{
    atOrigin = 0;
    bool isParallel = false;
    if (KEPPolyRayTriangleIntersector::Run(origin, direction, p1, p2, p3, result, isParallel)) {
        atOrigin = std::abs(result.distance) < tolerance;
        return atOrigin || (result.distance > 0 && result.distance < tolerance + length);
    }
    const std::optional<Hit> crossing =
        isParallel ? FindFirstSideCrossed(*this, {p1, p2, p3}, tolerance) : std::nullopt;
    if (!crossing)
        return false;
    result = *crossing;
    // The range tested starts at -tolerance, so a slightly negative distance counts as at the
    // origin too.
    atOrigin = result.distance < tolerance;
    return true;
}

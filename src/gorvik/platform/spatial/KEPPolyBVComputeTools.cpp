/*
 * Fits boxes and spheres around points that are read from an iterator, placed, and handed to a
 * small visitor. The oriented box is found by fitting one along the principal axes of the points
 * and comparing it with the axis-aligned box. Everything starts from that axis-aligned box, which
 * also tells whether there was a point at all.
 */
#include "gorvik/platform/spatial/KEPPolyBVComputeTools.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Restarts the iterator on each call, so a caller can make several passes. A point that cannot be
// read ends the pass at once, after the earlier points have already been visited.
template <class Visit>
KEPStatus ForEachPoint(KEPPolyBVComputeTools::VertexCoordIterator& points, const KEPMathTransformation* placement,
                       Visit visit)
{
    for (points.Begin(); !points.End(); ++points) {
        KEPMathPoint point;
        KEP_TRY(points.Get(point));
        visit(KEPPlace(placement, point));
    }
    return S_OK;
}

/// The directions in which the points spread most, less and least. The origin should lie among them, for accuracy.
KEPMath3x3Matrix FindPrincipalAxes(std::span<const KEPMathPoint> points, const KEPMathPoint& origin)
{
    // Collects sums in one pass and moves them to the mean afterwards. For offsets -1, 0 and 4
    // along one axis, the sum is 3, the mean 1 and the squares give 17; 17 - 3 * 1 = 14, which
    // equals 4 + 1 + 9 taken about the mean. Dividing by the count would not change the axes.
    // There must be at least one point.
    KEPMathVector sum;
    KEPMathVector products[3];
    for (const KEPMathPoint& point : points) {
        const KEPMathVector offset = point - origin;
        sum += offset;
        products[0] += offset * offset.x;
        products[1] += offset * offset.y;
        products[2] += offset * offset.z;
    }
    const KEPMathVector mean = sum / static_cast<double>(points.size());
    return KEPMath3x3Matrix(products[0] - sum * mean.x, products[1] - sum * mean.y, products[2] - sum * mean.z)
        .GetEigenvectors();
}

KEPMathOBB FitAlong(const KEPMath3x3Matrix& axes, std::span<const KEPMathPoint> points, const KEPMathPoint& origin)
{
    // The transpose serves as the inverse, which holds only while the axes are perpendicular and
    // of unit length.
    const KEPMath3x3Matrix toLocal = axes.Transposed();
    KEPMathBox local;
    for (const KEPMathPoint& point : points)
        local.AddInside(KEPMathPoint(toLocal * (point - origin)));
    // The local box is rarely centered on `origin`. Limits of -1 and 3 along an axis give a half
    // size of 2 and move the center by 1 along that axis.
    return {axes.Column(0), axes.Column(1), axes.Column(2), local.GetSize() * 0.5,
            origin + axes * local.GetBoxCenter().ToVector()};
}

/// Grows with the surface of the box and, unlike the volume, still ranks flat and thin boxes.
double Bulk(const KEPMathOBB& box)
{
    // Sizes 1, 1, 0 give 1 and sizes 1.4, 0, 0 give 0, although both volumes are 0.
    const KEPMathVector& size = box.Diagonal();
    return size.x * size.y + size.y * size.z + size.z * size.x;
}

} // namespace

KEPStatus KEPPolyBVComputeTools::ComputeAABB(VertexCoordIterator& points, const KEPMathTransformation* placement,
                                             KEPPolyAABB& aabb)
{
    KEPMathBox box;
    KEP_TRY(ForEachPoint(points, placement, [&](const KEPMathPoint& point) { box.AddInside(point); }));
    aabb.SetMathBox(box);
    return box.IsEmpty() ? S_FALSE : S_OK;
}

KEPStatus KEPPolyBVComputeTools::ComputeSphere(VertexCoordIterator& points, const KEPMathTransformation* placement,
                                               KEPPolyBoundingSphere& sphere)
{
    KEPMathBox box;
    KEP_TRY(ForEachPoint(points, placement, [&](const KEPMathPoint& point) { box.AddInside(point); }));
    sphere = {};
    if (box.IsEmpty())
        return S_FALSE;

    // The center is that of the box, so the sphere holds every point but need not be the smallest.
    // For (0, 0, 0), (4, 0, 0) and (2, 1, 0) the center is (2, 0.5, 0) and the radius about 2.06,
    // where 2 would do.
    const KEPMathPoint center = box.GetBoxCenter();
    double squareRadius = 0;
    KEP_TRY(ForEachPoint(points, placement, [&](const KEPMathPoint& point) {
        squareRadius = std::max(squareRadius, center.SquareDistanceTo(point));
    }));
    sphere = {center, std::sqrt(squareRadius)};
    return S_OK;
}

KEPStatus KEPPolyBVComputeTools::ComputeOBB(VertexCoordIterator& points, const KEPMathTransformation* placement,
                                            KEPPolyOBB& obb, KEPPolyAABB* aabb)
{
    // The fit goes over the points several times, so they are read and placed once. If reading
    // fails, neither output has been touched.
    std::vector<KEPMathPoint> placed;
    KEP_TRY(ForEachPoint(points, placement, [&](const KEPMathPoint& point) { placed.push_back(point); }));
    return ComputeOBB(placed, obb, aabb);
}

KEPStatus KEPPolyBVComputeTools::ComputeOBB(std::span<const KEPMathPoint> points, KEPPolyOBB& obb, KEPPolyAABB* aabb)
{
    KEPMathBox box;
    for (const KEPMathPoint& point : points)
        box.AddInside(point);
    if (aabb)
        aabb->SetMathBox(box);
    // The axis-aligned box is the starting candidate and wins a tie. It is set before the test for
    // emptiness, so the output never keeps an earlier value.
    obb = KEPMathOBB(box);
    if (box.IsEmpty())
        return S_FALSE;

    const KEPMathPoint origin = box.GetBoxCenter();
    const KEPMathOBB principal = FitAlong(FindPrincipalAxes(points, origin), points, origin);
    if (Bulk(principal) < Bulk(obb))
        obb = principal;

    // Rounding must not leave a point outside.
    const double magnitude = box.GetLow().ToVector().Norm() + box.GetHigh().ToVector().Norm();
    // The margin follows the distance from the world's origin, as rounding errors do. Corners at
    // distances 5 and 10 give a magnitude of 15 and a margin of about 5e-14.
    obb.Inflate(16 * std::numeric_limits<double>::epsilon() * magnitude);
    return S_OK;
}

KEPStatus KEPPolyBVComputeTools::ComputeSphereFromBox(const KEPMathBox& box, KEPPolyBoundingSphere& sphere,
                                                      const KEPMathTransformation* placement)
{
    sphere = {};
    if (box.IsEmpty())
        return S_FALSE;
    const KEPMathPoint center = KEPPlace(placement, box.GetBoxCenter());
    double radius = 0;
    // Each corner is measured after placement, because a placement that scales unevenly changes
    // their distances differently. Half sizes 1, 2 and 2 under a placement that keeps lengths give
    // a radius of 3.
    for (int corner = 0; corner < 8; ++corner)
        radius = std::max(radius, center.DistanceTo(KEPPlace(placement, box.GetCorner(corner))));
    sphere = {center, radius};
    return S_OK;
}

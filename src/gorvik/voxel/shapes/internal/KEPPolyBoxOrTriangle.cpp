/*
 * Narrows an element's box to a tree's and tells which slices of a voxel the element crosses. A
 * segment or triangle keeps a clipper beside its box: the clipper gives the reach of the shape
 * itself, and the box, as cut by ClipTo, bounds that reach.
 */
#include "gorvik/voxel/shapes/internal/KEPPolyBoxOrTriangle.h"

KEPPolyBoxOrTriangle::KEPPolyBoxOrTriangle(const double* coordinates, int nbCorners)
{
    std::array<KEPMathPoint, 3> corners;
    for (int i = 0; i < nbCorners; ++i, coordinates += 3)
        corners[i] = {coordinates[0], coordinates[1], coordinates[2]};
    _shape.emplace(std::span(corners).first(nbCorners));
    _low = _shape->GetBox().GetLow();
    _high = _shape->GetBox().GetHigh();
}

bool KEPPolyBoxOrTriangle::ClipTo(const KEPMathBox& box)
{
    for (int axis = 0; axis < 3; ++axis) {
        const double low = std::max(_low[axis], box.GetLow()[axis]);
        const double high = std::min(_high[axis], box.GetHigh()[axis]);
        // The negated test also rejects a NaN difference.
        if (!(low - high <= KEPEpsg))
            return false;
        // Within the tolerance low may exceed high, so the two are swapped: std::clamp in
        // GiveRangeOfTriangleCutSlices needs _low <= _high.
        _low[axis] = std::min(low, high);
        _high[axis] = std::max(low, high);
    }
    return true;
}

KEPPolyBoxOrTriangle::SliceRange
KEPPolyBoxOrTriangle::GiveRangeOfTriangleCutSlices(int axis, int count, const KEPPolyVoxelRegion& region) const
{
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): only called for a triangle, which has its clipper.
    const auto reach = _shape->GetReach(axis, region.low, region.low + region.size);
    if (!reach)
        return {};
    const auto withinBox = [&](double coordinate) { return std::clamp(coordinate, _low[axis], _high[axis]); };
    return SlicesOf({withinBox(reach->low), withinBox(reach->high)}, axis, count, region);
}

#pragma once

#include "gorvik/voxel/shapes/internal/KEPPolyShapeClipper.h"

#include <algorithm>

/// The space of one voxel, or of some of its slices.
struct KEPPolyVoxelRegion {
    KEPMathPoint low;
    KEPMathVector size;

    /// The slice of that rank, from 1, among slices of that width along the axis.
    KEPPolyVoxelRegion Slice(int axis, int rank, double width) const
    {
        KEPPolyVoxelRegion slice = *this;
        slice.low[axis] += (rank - 1) * width;
        slice.size[axis] = width;
        return slice;
    }
};

/// The element that a voxel tree is placing or looking up: a box, a segment or a triangle.
class KEPPolyBoxOrTriangle {
public:
    /// Ranks from 1, both included.
    struct SliceRange {
        int first = 1;
        int last = 0;
    };

    explicit KEPPolyBoxOrTriangle(const KEPMathBox& box) : _low(box.GetLow()), _high(box.GetHigh()) {}
    static KEPPolyBoxOrTriangle FromSegment(const double* ends) { return {ends, 2}; }
    static KEPPolyBoxOrTriangle FromTriangle(const double* corners) { return {corners, 3}; }

    /// Cuts the element's box down to the tree's. False when they are apart by more than the tolerance.
    bool ClipTo(const KEPMathBox& box);

    /// Which of that many slices along the axis the element touches, in a region that its box touches.
    /// A face that lies on a cut reaches into the slice beyond it.
    SliceRange GetCutSlices(int axis, int count, const KEPPolyVoxelRegion& region) const
    {
        if (!(region.size[axis] > KEPEpsg))
            return {1, count};
        return _shape ? GiveRangeOfTriangleCutSlices(axis, count, region)
                      : SlicesOf({_low[axis], _high[axis]}, axis, count, region);
    }

private:
    KEPPolyBoxOrTriangle(const double* coordinates, int nbCorners);

    SliceRange GiveRangeOfTriangleCutSlices(int axis, int count, const KEPPolyVoxelRegion& region) const;

    /// Never empty: what the voxel above has accepted must not be lost to rounding at the border of this one.
    static SliceRange SlicesOf(KEPPolyShapeClipper::Interval reach, int axis, int count,
                               const KEPPolyVoxelRegion& region)
    {
        const double scale = count / region.size[axis];
        const auto inSlices = [&](double coordinate) {
            const double position = (coordinate - region.low[axis]) * scale;
            return position > 0 ? std::min(position, count - 0.5) : 0;
        };
        const double from = inSlices(reach.low);
        const double to = inSlices(reach.high);
        const int first = static_cast<int>(from) + 1;
        const int last = static_cast<int>(to) + 1;
        return {first > 1 && from - (first - 1) < KEPEpsg ? first - 1 : first, last - to < KEPEpsg ? last + 1 : last};
    }

    KEPMathPoint _low;
    KEPMathPoint _high;
    std::optional<KEPPolyShapeClipper> _shape;
};

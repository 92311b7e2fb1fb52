/*
 * Lays a grid of cubic voxels over a box and converts between points, voxel indices and voxel
 * numbers. Both constructors choose the counts per axis and the voxel size, then leave it to
 * CoverBox to set box, size and counts together or to keep their initial zeros. The conversions
 * work from those three fields and so must cope with a grid that has no voxels.
 */
#include "gorvik/voxel/grid/KEPPolyVoxelPartition.h"

#include "gorvik/voxel/grid/internal/KEPPolyGridCounts.h"

#include <cmath>

namespace {

/// The largest count whose power does not exceed the whole part of the quotient: 1 when that is 0, else at least 2.
double RootOf(double quotient, int power)
{
    if (quotient < 1)
        return 1;
    // Rounding keeps an inexact pow from losing a step, as when the cube root of 64 comes out just
    // under 4. For 20 it gives 3, but 27 exceeds 20, so 2 is taken.
    const double root = std::round(std::pow(quotient, 1.0 / power));
    return std::max(std::pow(root, power) > quotient ? root - 1 : root, 2.0);
}

/// The counts that bring the voxels nearest to cubes, in as many dimensions as the box has room for.
KEPMathVector PlanCounts(const KEPMathVector& extents, double count)
{
    std::array<int, 3> axes = {2, 1, 0};
    std::ranges::stable_sort(axes, {}, [&](int axis) { return extents[axis]; });
    const double small = extents[axes[0]];
    const double middle = extents[axes[1]];
    const double large = extents[axes[2]];

    KEPMathVector counts(1, 1, 1);
    // The quotient is the cube of the number of voxels that would fit on the short side; under 1,
    // the box is thinner than a cubic voxel and that axis keeps one layer. A box of 1 x 2 x 4 with
    // a count of 64 gives 8, 64 and 512, hence 2 x 4 x 8 voxels.
    if (small != 0 && small * small * count / (middle * large) >= 1) {
        counts[axes[0]] = RootOf(small * small * count / (middle * large), 3);
        counts[axes[1]] = RootOf(middle * middle * count / (large * small), 3);
        counts[axes[2]] = RootOf(large * large * count / (middle * small), 3);
    } else if (middle != 0 && middle * count / large >= 1) {
        counts[axes[1]] = RootOf(middle * count / large, 2);
        counts[axes[2]] = RootOf(large * count / middle, 2);
    } else {
        counts[axes[2]] = count;
    }
    return counts;
}

/// A little more than the size that just covers the box, so that no side of the box lies on the grid's border.
double PlanVoxelSize(const KEPMathVector& extents, const KEPMathVector& counts)
{
    constexpr double ShortAxisAllowance = 1.1;
    constexpr double ShareOfMargin = 0.005;
    const double tight = std::max({extents.x / counts.x, extents.y / counts.y, extents.z / counts.z});
    const auto loose = [&](int axis, double forShortAxis) {
        return counts[axis] > 2 ? extents[axis] / (counts[axis] - 2) : forShortAxis;
    };
    const double limit =
        std::min({loose(0, ShortAxisAllowance * tight), loose(1, ShortAxisAllowance * tight), loose(2, KEPdoubleMax)});
    // A cube of side 10 with 10 voxels a side has tight 1 and limit 10 / 8 = 1.25, which gives
    // 1.00125. An axis with slack can put limit below tight, and the absolute value then still
    // makes the voxels grow.
    return tight + ShareOfMargin * std::abs(limit - tight);
}

} // namespace

KEPPolyVoxelPartition::KEPPolyVoxelPartition(const KEPMathBox& box, unsigned count)
{
    if (count == 0)
        return;
    const KEPMathVector counts = PlanCounts(box.GetSize(), count);
    CoverBox(box, counts, PlanVoxelSize(box.GetSize(), counts));
}

KEPPolyVoxelPartition::KEPPolyVoxelPartition(const KEPMathBox& box, double voxelSize)
{
    const KEPMathVector counts = box.GetSize() / voxelSize;
    CoverBox(box, {std::ceil(counts.x), std::ceil(counts.y), std::ceil(counts.z)}, voxelSize);
}

void KEPPolyVoxelPartition::CoverBox(const KEPMathBox& box, const KEPMathVector& counts, double voxelSize)
{
    // The negated comparison also turns away a size of NaN.
    if (box.IsEmpty() || !(voxelSize > 0) || !std::isfinite(voxelSize))
        return;
    const auto checked = KEPCheckedGridCounts(counts);
    if (!checked)
        return;

    // With voxels of size 3, a box 10 long gets 4 of them, so the grid extends 1 beyond it at both
    // ends. Rounding may leave a difference just below 0, which must not shrink the grid.
    KEPMathVector margin = (counts * voxelSize - box.GetSize()) / 2;
    for (int axis = 0; axis < 3; ++axis)
        margin[axis] = std::max(margin[axis], 0.0);
    _box = {box.GetLow() - margin, box.GetHigh() + margin};
    _voxelSize = voxelSize;
    _counts = *checked;
}

double KEPPolyVoxelPartition::GetLimit(unsigned axis, double index) const
{
    return axis < 3 ? index * _voxelSize + _box.GetLow()[static_cast<int>(axis)] : 0;
}

void KEPPolyVoxelPartition::GetBoundingBox(int first, int last, KEPMathBox& box) const
{
    int low[3];
    int high[3];
    ConvertIndex(first, low[0], low[1], low[2]);
    ConvertIndex(last, high[0], high[1], high[2]);
    GetBoundingBox(low[0], high[0], low[1], high[1], low[2], high[2], box);
}

void KEPPolyVoxelPartition::GetBoundingBox(int i1, int i2, int j1, int j2, int k1, int k2, KEPMathBox& box) const
{
    box.SetExtremities(GetLimit(0, i1), GetLimit(0, i2 + 1.0), GetLimit(1, j1), GetLimit(1, j2 + 1.0), GetLimit(2, k1),
                       GetLimit(2, k2 + 1.0));
}

void KEPPolyVoxelPartition::ConvertIndex(unsigned voxel, int& i, int& j, int& k) const
{
    i = j = k = 0;
    if (GetNbVoxels() == 0)
        return;
    // In a grid of 4 x 3 x 2, voxel 23 gives i = 3, j = 5 % 3 = 2 and k = 5 / 3 = 1. Nothing wraps
    // k, so a number past the end gives a k outside the grid.
    i = static_cast<int>(voxel % _counts[0]);
    j = static_cast<int>(voxel / _counts[0] % _counts[1]);
    k = static_cast<int>(voxel / _counts[0] / _counts[1]);
}

int KEPPolyVoxelPartition::GetVoxel(const KEPMathPoint& point, unsigned axis) const
{
    // Floor, unlike a cast, sends -0.3 to -1 and so keeps a point just below the grid out of voxel
    // 0. The clamp comes before the cast because converting a double that an int cannot hold is
    // undefined.
    const double index = std::floor(GetVoxelCoord(point, axis));
    return std::isnan(index) ? -1 : static_cast<int>(std::clamp<double>(index, INT_MIN, INT_MAX));
}

void KEPPolyVoxelPartition::GetVoxel(const KEPMathPoint& point, int& i, int& j, int& k) const
{
    i = GetVoxel(point, 0);
    j = GetVoxel(point, 1);
    k = GetVoxel(point, 2);
}

unsigned KEPPolyVoxelPartition::GetVoxel(const KEPMathPoint& point) const
{
    // To learn whether the point is inside, check the three indices, not this number: in a grid 4
    // wide, (-1, 1, 0) yields 3, which is also voxel (3, 0, 0).
    return ConvertIndex(GetVoxel(point, 0), GetVoxel(point, 1), GetVoxel(point, 2));
}

void KEPPolyVoxelPartition::GetVoxelCenter(int i, int j, int k, KEPMathPoint& center) const
{
    center = {GetVoxelCenter(i, 0), GetVoxelCenter(j, 1), GetVoxelCenter(k, 2)};
}

void KEPPolyVoxelPartition::GetVoxelCenter(unsigned voxel, KEPMathPoint& center) const
{
    int indices[3];
    ConvertIndex(voxel, indices[0], indices[1], indices[2]);
    GetVoxelCenter(indices[0], indices[1], indices[2], center);
}

KEPMathPoint KEPPolyVoxelPartition::GetVoxelCoord(const KEPMathPoint& point) const
{
    return {GetVoxelCoord(point, 0), GetVoxelCoord(point, 1), GetVoxelCoord(point, 2)};
}

double KEPPolyVoxelPartition::GetVoxelCoord(const KEPMathPoint& point, unsigned axis) const
{
    return axis < 3 && _voxelSize > 0 ? (point - _box.GetLow())[static_cast<int>(axis)] / _voxelSize : 0;
}

bool KEPPolyVoxelPartition::IsVoxelInPartition(int i, int j, int k) const
{
    // As unsigned, a negative index exceeds any count, since CoverBox accepts none above INT_MAX.
    return static_cast<unsigned>(i) < _counts[0] && static_cast<unsigned>(j) < _counts[1] &&
           static_cast<unsigned>(k) < _counts[2];
}

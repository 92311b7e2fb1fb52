/*
 * Works out voxel sizes and cutting limits by repeated division of the box, depth 1 being the
 * whole box.
 */
#include "gorvik/voxel/tree/internal/KEPPolyVoxelGeometry.h"

#include <algorithm>
#include <bit>

KEPPolyVoxelGeometry KEPPolyVoxelGeometry::FittedOverGrid(const KEPMathBox& gridBox, const KEPPolyVoxelTriple& nbCells)
{
    // One power of two serves all three axes, so the box outgrows the grid: cells {3, 5, 2} give
    // side 8, depth majorant 4 and an x extent of 8/3 of the grid's.
    const unsigned side = std::bit_ceil(static_cast<unsigned>(std::ranges::max(nbCells)));
    KEPMathPoint high = gridBox.GetLow();
    for (int axis = 0; axis < 3; ++axis)
        high[axis] += gridBox.GetSize()[axis] / nbCells[axis] * side;
    return {{gridBox.GetLow(), high}, Octree, std::countr_zero(side) + 1};
}

bool KEPPolyVoxelGeometry::IsPosition(const KEPPolyVoxelTriple& position) const
{
    return std::ranges::equal(position, counts, [](int rank, int count) { return rank >= 1 && rank <= count; });
}

KEPMathVector KEPPolyVoxelGeometry::GetVoxelSize(int depth) const
{
    KEPMathVector size = box.GetSize();
    for (int level = 1; level < depth; ++level)
        size = {size.x / counts[0], size.y / counts[1], size.z / counts[2]};
    return size;
}

int KEPPolyVoxelGeometry::FindDisabledCut(int axis) const
{
    double extent = box.GetSize()[axis];
    if (extent < KEPEpsg)
        return 1;
    // An axis with a count of 1 never gets thinner, so it has no such depth.
    for (int depth = 1; depth < depthMajorant && counts[axis] > 1; ++depth) {
        extent /= counts[axis];
        if (extent < KEPEpsg)
            return depth;
    }
    return 0;
}

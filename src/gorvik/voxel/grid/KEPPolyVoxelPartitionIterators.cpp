/*
 * Finds the voxels of a partition that a point or a triangle touches. The constructors do the
 * whole search, so Begin, End and Next just step through a stored result. A triangle is scanned by
 * three nested loops, one per axis, each narrowed to what the triangle reaches in the current
 * block. Touches must accept a shape before NearestIndex is used on it.
 */
#include "gorvik/voxel/grid/KEPPolyVoxelPartitionIterators.h"

#include "gorvik/voxel/shapes/internal/KEPPolyShapeClipper.h"

#include <algorithm>
#include <cmath>

namespace {

using Indices = std::array<int, 3>;

/// The index of the voxel nearest to the coordinate. The grid's upper border belongs to its last voxel.
int NearestIndex(const KEPPolyVoxelPartition& partition, int axis, double coordinate)
{
    const int index = partition.GetVoxel({coordinate, coordinate, coordinate}, axis);
    // With 4 unit voxels from 0, coordinate 4 has index 4, which becomes 3. Without voxels the
    // upper bound would be -1, below the lower one, which std::clamp does not allow; Touches rules
    // that out.
    return std::clamp(index, 0, static_cast<int>(partition.GetNbVoxels(axis)) - 1);
}

Indices NearestIndices(const KEPPolyVoxelPartition& partition, const KEPMathPoint& point)
{
    return {NearestIndex(partition, 0, point.x), NearestIndex(partition, 1, point.y),
            NearestIndex(partition, 2, point.z)};
}

bool Touches(const KEPPolyVoxelPartition& partition, const KEPMathBox& box)
{
    KEPMathBox grid;
    partition.GetBoundingBox(grid);
    return partition.GetNbVoxels() != 0 && grid.IsIntersecting(box);
}

/// The axes of a scan from the outermost loop in: those of the middle, smallest and largest component of the normal.
Indices ScanOrder(const KEPMathPoint* corners)
{
    const KEPMathVector normal = (corners[1] - corners[0]).Cross(corners[2] - corners[1]);
    const double x = std::abs(normal.x);
    const double y = std::abs(normal.y);
    const double z = std::abs(normal.z);
    // The innermost loop runs along the axis that the triangle faces most, where a column of
    // voxels meets it in few places. A triangle flat in z has a normal along z and gets the order
    // y, x, z; a degenerate one, with a zero normal, gets the same.
    if (x > y)
        return y > z ? Indices{1, 2, 0} : x > z ? Indices{2, 1, 0} : Indices{0, 1, 2};
    return x > z ? Indices{0, 2, 1} : y > z ? Indices{2, 0, 1} : Indices{1, 0, 2};
}

/// Narrows a block of voxels one axis at a time to what a triangle reaches, so that only touched rows are visited.
class TriangleScan {
public:
    TriangleScan(const KEPPolyVoxelPartition& partition, const KEPMathPoint* corners, std::vector<unsigned>& voxels)
        : _partition(partition), _triangle({corners, 3}), _axes(ScanOrder(corners)), _voxels(voxels)
    {}

    void Run()
    {
        const KEPMathBox& box = _triangle.GetBox();
        if (Touches(_partition, box))
            Scan(0, NearestIndices(_partition, box.GetLow()), NearestIndices(_partition, box.GetHigh()));
    }

private:
    void Scan(int loop, Indices first, Indices last)
    {
        if (loop == 3)
            return _voxels.push_back(_partition.ConvertIndex(first[0], first[1], first[2]));

        const int axis = _axes[loop];
        KEPMathBox block;
        _partition.GetBoundingBox(first[0], last[0], first[1], last[1], first[2], last[2], block);
        const auto reach = _triangle.GetReach(axis, block.GetLow(), block.GetHigh());
        if (!reach)
            return;
        // Taken before the loop, whose body overwrites last[axis]. In unit voxels from 0, a reach
        // from 0.5 to 2.2 allows indices 0, 1 and 2.
        const int end = std::min(last[axis], NearestIndex(_partition, axis, reach->high));
        for (int index = std::max(first[axis], NearestIndex(_partition, axis, reach->low)); index <= end; ++index) {
            // The block is now one voxel thick on this axis. Both arrays are copies, so the
            // caller's ranges stay intact, and as an index is taken once per loop, no voxel is
            // listed twice.
            first[axis] = last[axis] = index;
            Scan(loop + 1, first, last);
        }
    }

    const KEPPolyVoxelPartition& _partition;
    KEPPolyShapeClipper _triangle;
    Indices _axes;
    std::vector<unsigned>& _voxels;
};

} // namespace

void KEPPolyVoxelPartitionIterator::GetVoxel(unsigned& i, unsigned& j, unsigned& k) const
{
    Indices indices;
    // At the end the number equals the count of voxels, which converts to (0, 0, nz), just outside
    // the grid.
    _partition.ConvertIndex(GetVoxel(), indices[0], indices[1], indices[2]);
    i = indices[0];
    j = indices[1];
    k = indices[2];
}

KEPPolyVoxelPartitionIteratorPoint::KEPPolyVoxelPartitionIteratorPoint(const KEPPolyVoxelPartition& partition,
                                                                       const KEPMathPoint& point)
    : KEPPolyVoxelPartitionIterator(partition)
{
    // Without this test, NearestIndices would move a point outside the grid to a border voxel.
    // When it fails, _voxel stays unset and End holds from the start.
    if (Touches(partition, {point, point})) {
        const auto [i, j, k] = NearestIndices(partition, point);
        _voxel = partition.ConvertIndex(i, j, k);
    }
}

KEPPolyVoxelPartitionIteratorTriangle::KEPPolyVoxelPartitionIteratorTriangle(const KEPPolyVoxelPartition& partition,
                                                                             const KEPMathPoint* corners)
    : KEPPolyVoxelPartitionIterator(partition)
{
    TriangleScan(partition, corners, _voxels).Run();
}

#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

/// Gathers the voxels around a centre by shifting the path that leads to it.
class KEPPolyVoxelTreeImp::NeighborIterator {
public:
    NeighborIterator(KEPPolyVoxelTreeImp& tree, const int* reach) : _tree(tree), _reach(reach) {}

    std::vector<int> ComputeNeighborList(int center, bool includeCenter)
    {
        Path path;
        for (int voxel = center; _tree.GetFatherVoxelNumber(voxel) != 0; voxel = _tree.At(voxel).father)
            path.push_back(_tree.PositionOf(voxel));
        if (path.empty())
            return includeCenter && !_tree.IsVoxelEmpty(center) ? std::vector{center} : std::vector<int>();

        constexpr int NbDirections = 27;
        for (int code = 0; code < NbDirections; ++code) {
            const Triple direction = {code / 9 - 1, code / 3 % 3 - 1, code % 3 - 1};
            // NOLINTNEXTLINE(readability-container-size-empty): the zero direction, not an empty array.
            if (direction != Triple())
                Sweep(path, direction, 0);
            else if (includeCenter)
                List(center);
        }
        return std::move(_found);
    }

private:
    /// The positions from a voxel up to a child of the root.
    using Path = std::vector<Triple>;

    /// Moves the path one voxel along the axis, with a carry between levels. False when it leaves the tree.
    bool Shift(Path& path, int axis, int step) const
    {
        const int count = _tree._geometry.counts[axis];
        for (Triple& position : path) {
            if (position[axis] != (step > 0 ? count : 1)) {
                position[axis] += step;
                return true;
            }
            position[axis] = step > 0 ? 1 : count;
        }
        return false;
    }

    /// Gathers at every number of steps in the direction along this axis and the later ones.
    void Sweep(Path path, const Triple& direction, int axis)
    {
        if (axis == 3)
            return Gather(path);
        if (direction[axis] == 0)
            return Sweep(std::move(path), direction, axis + 1);
        for (int nbSteps = 0; nbSteps < _reach[axis] && Shift(path, axis, direction[axis]); ++nbSteps)
            Sweep(path, direction, axis + 1);
    }

    void Gather(const Path& path)
    {
        const auto listIfFilled = [&](int voxel, int) {
            if (!_tree.IsVoxelEmpty(voxel))
                List(voxel);
        };
        int voxel = _tree._root;
        for (auto position = path.rbegin(); position != path.rend() && voxel != 0; ++position) {
            listIfFilled(voxel, 0);
            voxel = _tree.FindChild(voxel, *position);
        }
        _tree.ForEachInSubtree(voxel, listIfFilled);
    }

    void List(int voxel)
    {
        if (_listed.Insert(voxel) == S_OK)
            _found.push_back(voxel);
    }

    KEPPolyVoxelTreeImp& _tree;
    const int* _reach;
    KEPSetOfInt _listed;
    std::vector<int> _found;
};

int KEPPolyVoxelTreeImp::NextNeighbor(int center, const int* iDelta, void*& iterator, bool excludeCenter)
{
    if (!iterator)
        iterator = new VoxelCollector{NeighborIterator(*this, iDelta).ComputeNeighborList(center, !excludeCenter)};
    return HandOutNext(iterator);
}

int KEPPolyVoxelTreeImp::NextNeighbor(int center, int iDelta, void*& iterator, bool excludeCenter)
{
    const Triple reach = {iDelta, iDelta, iDelta};
    return NextNeighbor(center, reach.data(), iterator, excludeCenter);
}

int KEPPolyVoxelTreeImp::GetNeighborVoxel(int voxel, const int* delta, bool sameDepthOnly)
{
    if (!IsVoxel(voxel))
        return 0;
    if (delta[0] == 0 && delta[1] == 0 && delta[2] == 0)
        return voxel;

    // A box that fits in the neighbour but in none of its children.
    const KEPPolyVoxelRegion region = RegionOf(voxel);
    KEPMathPoint target = region.low;
    KEPMathVector half;
    for (int axis = 0; axis < 3; ++axis) {
        const int count = _geometry.counts[axis];
        target[axis] += (delta[axis] + 0.5) * region.size[axis];
        half[axis] = region.size[axis] * (count - 1) / count / 2;
    }
    if (!_geometry.box.IsContaining(target))
        return 0;

    const int found = GetOwningVoxelNumber({target - half, target + half}, nullptr, nullptr, nullptr);
    if (found == 0 || GetDepth(found - 1) == GetDepth(voxel - 1))
        return found;
    return sameDepthOnly || (IsVoxelEmpty(found) && IsASubVoxelOf(found, voxel)) ? 0 : found;
}

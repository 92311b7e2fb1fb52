/*
 * Walks a hybrid tree best first: boxes that the filter accepts wait in a queue, and the nearest
 * is opened next. Opening a voxel queues its children and either lists its elements at once or
 * queues its groups; opening a group lists its elements. Begin must run first, since a new
 * iterator stands at its end. The order follows the distances of voxels and groups, not of single
 * elements, so the first element need not be the nearest.
 */
#include "gorvik/voxel/hybrid/KEPPolyVoxelHybridTree.h"

#include <queue>

namespace {

using VoxelFilter = KEPPolyVoxelHybridTree::VoxelFilter;

class SegmentVoxelFilter final : public VoxelFilter {
public:
    SegmentVoxelFilter(const KEPPolyVoxelHybridTree::Segment& segment, double tolerance, double modelSize)
        : _segment(segment), _tolerance(tolerance), _intersector(tolerance, modelSize)
    {}

    bool Test(const KEPMathBox& box, double& distance) override
    {
        KEPPolyRayAABBIntersector::Result result;
        if (KEPFailed(_intersector.Run(_segment.origin, _segment.direction, box, result)))
            return false;
        distance = result.parameter;
        // With a length of 10 and a tolerance of 0.1, a box met at 10.05 is accepted and one at
        // 10.2 is not.
        return result.hit && distance <= _tolerance + _segment.length;
    }

private:
    KEPPolyVoxelHybridTree::Segment _segment;
    double _tolerance;
    KEPPolyRayAABBIntersector _intersector;
};

/// A best-first walk over the voxels and groups that the filter accepts.
class FilteredIteratorImp final : public KEPPolyVoxelHybridTree::FilteredIterator {
public:
    FilteredIteratorImp(const KEPPolyVoxelHybridTree& tree, VoxelFilter& filter, bool ownsFilter)
        : _tree(tree), _filter(filter), _ownedFilter(ownsFilter ? &filter : nullptr)
    {}

    void Begin() override
    {
        _queue = {};
        _elements.RemoveAll();
        PushVoxel(_tree.GetRootVoxelNumber());
        // _position needs no reset: the list is empty, so any position from 1 up is past its end
        // and Next goes straight to the queue.
        Next();
    }

    bool End() const override { return _position > _elements.Size(); }
    int GetElement() const override { return End() ? 0 : _elements[_position]; }
    // The count belongs to the filter: Begin does not reset it, and iterators that share a filter
    // add to one total.
    unsigned GetNbCallsToFilter() const override { return _filter.ForDebug__NbCallsToFilter; }

    void Next() override
    {
        ++_position;
        // Opening a voxel may yield nothing but new queue entries, so the loop goes on until there
        // are elements or the queue is empty.
        while (End() && !_queue.empty()) {
            const Entry nearest = _queue.top();
            _queue.pop();
            _elements.RemoveAll();
            _position = 1;
            if (nearest.group) {
                for (const int element : nearest.group->elements)
                    _elements.Append(element);
            } else {
                OpenVoxel(nearest.voxel);
            }
        }
    }

private:
    /// A voxel or a group. Of two at one distance, the one queued first comes first.
    struct Entry {
        bool operator>(const Entry& other) const
        {
            return std::pair(distance, rank) > std::pair(other.distance, other.rank);
        }

        double distance;
        unsigned rank;
        int voxel;
        const KEPPolyVoxelStradlersGroup* group;
    };

    void Push(const KEPMathBox& box, int voxel, const KEPPolyVoxelStradlersGroup* group)
    {
        // A filter that accepts a box without setting the distance has it queued at 0.
        if (double distance = 0; _filter.IsVoxelOfInterest(box, distance))
            _queue.push({distance, _nbQueued++, voxel, group});
    }

    void PushVoxel(int voxel)
    {
        KEPMathBox box;
        _tree.GetVoxelBox(voxel, box);
        Push(box, voxel, nullptr);
    }

    int NextChild(int father, int previous) const
    {
        return _tree.GetVoxelTree().NextChildNumber(father, previous, nullptr, nullptr, nullptr, nullptr);
    }

    /// The first voxel, going down, that holds elements or branches.
    int SkipEmptyChain(int voxel) const
    {
        // Saves filter calls on voxels that lead to just one other. If 7 is empty with 12 as its
        // sole child, and 12 is empty with 30 as its sole child, 30 is queued in place of 7. An
        // empty voxel with no child, or with several, ends the descent.
        while (_tree.IsVoxelEmpty(voxel)) {
            const int child = NextChild(voxel, 0);
            if (child == 0 || NextChild(voxel, child) != 0)
                break;
            voxel = child;
        }
        return voxel;
    }

    void OpenVoxel(int voxel)
    {
        // The children wait in the queue: elements that the voxel lists at once, below, are given
        // out before any child is opened.
        for (int child = NextChild(voxel, 0); child != 0; child = NextChild(voxel, child))
            PushVoxel(SkipEmptyChain(child));

        const KEPPolyMapVoxelToStradlersSet* sets = _tree.GetMapOfVoxelToStradlersSet();
        const KEPPolyVoxelStradlersSet* set = sets ? sets->Find(voxel) : nullptr;
        if (!set)
            return _tree.GetElementsInVoxel(voxel, _elements);
        // The entries point to groups that the tree owns, so the tree must outlive the walk.
        for (const KEPPolyVoxelStradlersGroup& group : set->groups)
            Push(group.box, voxel, &group);
    }

    const KEPPolyVoxelHybridTree& _tree;
    VoxelFilter& _filter;
    std::unique_ptr<VoxelFilter> _ownedFilter;
    // std::greater turns the queue round, so that the smallest distance is on top.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> _queue;
    unsigned _nbQueued = 0;
    KEPRawCollint _elements; ///< Of the entry that left the queue last.
    int _position = 1;
};

} // namespace

KEPPolyVoxelHybridTree::FilteredIterator* KEPPolyVoxelHybridTree::GetFilteredIterator(VoxelFilter* filter,
                                                                                      bool ownsFilter) const
{
    // The iterator deletes a filter that it owns; one that is lent must outlive it, as it is held
    // by reference.
    return filter ? new FilteredIteratorImp(*this, *filter, ownsFilter) : nullptr;
}

KEPPolyVoxelHybridTree::FilteredIterator* KEPPolyVoxelHybridTree::GetSegmentFilteredIterator(const Segment& segment,
                                                                                             double tolerance) const
{
    return GetFilteredIterator(new SegmentVoxelFilter(segment, tolerance, _modelSize), true);
}

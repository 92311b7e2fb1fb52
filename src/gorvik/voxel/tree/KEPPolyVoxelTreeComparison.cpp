/*
 * Counts the voxels in which two trees differ by walking both at once from their roots. Two voxels
 * match when their ids agree under the chosen mode, and only then are their children paired by
 * position, so everything below a mismatch counts as different. Each tree is held by a guard
 * object that changes the tree's dump and iteration state for the length of the walk and puts it
 * back at the end. Empty trees, and trees with another box or subdivision, are answered from their
 * sizes alone, before any state is touched.
 */
#include "gorvik/voxel/tree/KEPPolyVoxelTree.h"
#include "gorvik/voxel/tree/internal/KEPPolyVoxelTreeImp.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

/// One of the two trees. While it is compared, its dumps leave out the numbers that its voxels had in a text;
/// afterwards its caller's iteration over ids goes on where it was.
class Side {
public:
    struct Child {
        std::array<int, 3> position;
        int voxel;
    };

    // Members are initialised in the order of their declaration, so each pointer must stay
    // declared before the saved value that is read through it. A tree that is not a
    // KEPPolyVoxelTreeImp has no iteration to save, and one that gives no pointer keeps its last
    // handled number untouched.
    explicit Side(KEPPolyVoxelTree& tree)
        : _tree(tree),
          _lastHandled(tree.GetLastIVNumHandledInIdRef()),
          _savedLastHandled(_lastHandled ? std::exchange(*_lastHandled, -1) : 0),
          _ownTree(dynamic_cast<KEPPolyVoxelTreeImp*>(&tree)),
          _savedIteration(_ownTree ? _ownTree->GetIdIteration() : KEPPolyVoxelTreeImp::IdIteration())
    {}
    // A copy would write the saved state back a second time, when the tree may have moved on.
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;
    ~Side()
    {
        if (_lastHandled)
            *_lastHandled = _savedLastHandled;
        if (_ownTree)
            _ownTree->SetIdIteration(_savedIteration);
    }

    KEPPolyVoxelTree* operator->() const { return &_tree; }

    /// In the order of their positions.
    std::vector<Child> GetChildren(int voxel) const
    {
        std::vector<Child> children;
        Child child = {};
        // Voxel number 0 both starts the iteration and ends it. The position is filled by the same
        // call, so each push takes a matching pair of number and position.
        while (
            (child.voxel = _tree.NextChildNumber(voxel, child.voxel, child.position.data(), nullptr, nullptr, nullptr)))
            children.push_back(child);
        // Positions compare axis by axis, so (0,1,0) comes before (1,0,0). The binary search in
        // CountDifferences relies on this order.
        std::ranges::sort(children, {}, &Child::position);
        return children;
    }

    /// Copies, so that both sides may be one tree. An id that has no dump is compared by its bytes.
    std::vector<std::string> GetIds(int voxel, bool asDumps) const
    {
        std::vector<std::string> ids;
        int cursor = 0;
        int length = 0;
        // The length goes along with the pointer because an id is raw bytes and may contain zeros.
        while (const char* id = _tree.NextElementId(voxel, cursor, &length, true, true, nullptr))
            ids.emplace_back(id, length);
        // When no dumps are wanted the span has length 0 and the loop does not run. Dumps are made
        // only after the iteration over the ids has ended.
        for (std::string& id : std::span(ids).first(asDumps ? ids.size() : 0)) {
            char* text = nullptr;
            _tree.DumpIdInString(id.data(), static_cast<int>(id.size()), voxel, text);
            // The dump is an array that this function must free. The text is copied into the id
            // before the pointer goes out of scope, and a null dump leaves the bytes as they are.
            if (const std::unique_ptr<char[]> dump{text})
                id = text;
        }
        return ids;
    }

private:
    KEPPolyVoxelTree& _tree;
    int* _lastHandled;
    int _savedLastHandled;
    KEPPolyVoxelTreeImp* _ownTree;
    KEPPolyVoxelTreeImp::IdIteration _savedIteration;
};

class Comparison {
public:
    Comparison(KEPPolyVoxelTree& first, KEPPolyVoxelTree& second, int mode, KEPPolyVoxelTree::IdComparer compare,
               void* context)
        : _first(first), _second(second), _mode(mode), _compare(compare), _context(context)
    {}

    /// The number of voxels of both trees that have no match in the other.
    int CountDifferences() const
    {
        int nbMatches = 0;
        // An explicit stack keeps deep trees from using up the call stack. Both numbers of a pair
        // refer to voxels at the same place in their trees.
        std::vector<std::pair<int, int>> pending = {{_first->GetRootVoxelNumber(), _second->GetRootVoxelNumber()}};
        while (!pending.empty()) {
            const auto [voxel, counterpart] = pending.back();
            pending.pop_back();
            // The children of a mismatched pair are never pushed, so both subtrees stay unmatched
            // as a whole.
            if (!HaveSameIds(voxel, counterpart))
                continue;
            ++nbMatches;
            const std::vector<Side::Child> others = _second.GetChildren(counterpart);
            for (const Side::Child& child : _first.GetChildren(voxel)) {
                // The search gives the first position that is not smaller, which may be a
                // different one, hence the test for equality on the next line.
                const auto other = std::ranges::lower_bound(others, child.position, {}, &Side::Child::position);
                if (other != others.end() && other->position == child.position)
                    pending.emplace_back(child.voxel, other->voxel);
            }
        }
        // A match takes one voxel from each tree. With 5 and 4 voxels and 3 matches, 5 + 4 - 6
        // leaves 3: two in the first tree and one in the second.
        return _first->GetVTreeSize() + _second->GetVTreeSize() - 2 * nbMatches;
    }

private:
    using Ids = std::vector<std::string>;

    bool HaveSameIds(int voxel, int counterpart) const
    {
        // Any other mode compares the shape alone, so two voxels at the same place match whatever
        // they hold.
        if (_mode != KEPPolyVoxelTree::eCompareIdSets && _mode != KEPPolyVoxelTree::eCompareIdSequences)
            return true;
        // Dumps are used only if both trees can make them, as a text on one side would not equal
        // bytes on the other. A comparer is given the raw bytes.
        const bool asDumps = !_compare && _first->HasDumpElementMethod() && _second->HasDumpElementMethod();
        Ids ids = _first.GetIds(voxel, asDumps);
        Ids others = _second.GetIds(counterpart, asDumps);
        if (ids.size() != others.size())
            return false;
        // Equal order settles both modes in one pass. The lists a,b and b,a go on to AreSameSet,
        // and match only in set mode.
        if (std::ranges::equal(ids, others, [&](auto& id, auto& other) { return CompareTwoIds(id, other); }))
            return true;
        return _mode == KEPPolyVoxelTree::eCompareIdSets && AreSameSet(ids, others);
    }

    // Reorders and shortens both lists in place, so the caller must not need their order
    // afterwards.
    bool AreSameSet(Ids& ids, Ids& others) const
    {
        if (!_compare) {
            for (Ids* list : {&ids, &others}) {
                std::ranges::sort(*list);
                list->erase(std::unique(list->begin(), list->end()), list->end());
            }
            return ids == others;
        }
        // A comparer tells only whether two ids are equal and gives no order to sort by, so each
        // id is tried against the other list. Both directions are needed: every id of a,a is found
        // in a,b, but b is not found in a,a.
        const auto isAmongOthers = [&](std::string& id) {
            return std::ranges::any_of(others, [&](std::string& other) { return CompareTwoIds(id, other); });
        };
        const auto isAmongIds = [&](std::string& other) {
            return std::ranges::any_of(ids, [&](std::string& id) { return CompareTwoIds(id, other); });
        };
        return std::ranges::all_of(ids, isAmongOthers) && std::ranges::all_of(others, isAmongIds);
    }

    // The id of the first tree is passed first in every call, so a comparer may treat its two
    // sides differently. Its answer is nonzero for equal ids, the reverse of strcmp.
    bool CompareTwoIds(std::string& id, std::string& other) const
    {
        if (!_compare)
            return id == other;
        return _compare(id.data(), static_cast<int>(id.size()), other.data(), static_cast<int>(other.size()),
                        _context) != 0;
    }

    // Destruction runs in reverse, which matters when both sides are one tree: _second saved the
    // -1 that _first had set and puts it back, then _first restores the caller's number.
    Side _first;
    Side _second;
    int _mode;
    KEPPolyVoxelTree::IdComparer _compare;
    void* _context;
};

// A position names the same region in both trees only if box and subdivision agree, so without
// this the pairing of children would mean nothing.
bool AreCutAlike(const KEPPolyVoxelTree& first, const KEPPolyVoxelTree& second)
{
    KEPMathBox firstBox;
    KEPMathBox secondBox;
    first.GetDefinitionBox(firstBox);
    second.GetDefinitionBox(secondBox);
    return firstBox == secondBox && std::ranges::all_of(std::array{0, 1, 2}, [&](int axis) {
               return first.GetNSub(axis) == second.GetNSub(axis);
           });
}

} // namespace

int KEPPolyVoxelTree::CompareWithTree(KEPPolyVoxelTree* other, int mode, IdComparer compare, void* context)
{
    // A null tree counts as an empty one, so comparing 5 voxels with null gives 5. The size test
    // also stands before AreCutAlike to keep the null pointer from being dereferenced.
    const int otherSize = other ? other->GetVTreeSize() : 0;
    if (GetVTreeSize() == 0 || otherSize == 0 || !AreCutAlike(*this, *other))
        return GetVTreeSize() + otherSize;
    return Comparison(*this, *other, mode, compare, context).CountDifferences();
}

/*
 * Builds a full tree over a voxel grid up front, then fills and prunes it. Build splits the grid
 * down to one leaf per voxel and records each leaf under its voxel number, so AddElement reaches
 * leaves without walking the tree. Finalize drops empty leaves and collapses inner nodes left with
 * a single child, after which nothing more can be added. Inner nodes own their children, while
 * _leaves only points at nodes of the tree.
 */
#include "gorvik/voxel/grid/KEPPolyVoxelOctree.h"

#include <algorithm>

class KEPPolyVoxelOctreeLeafNode final : public KEPPolyVoxelOctreeNode {
public:
    explicit KEPPolyVoxelOctreeLeafNode(const KEPMathBox& box) : KEPPolyVoxelOctreeNode(box) {}

    KEPStatus GetElements(const int*& elements, unsigned& count) const override
    {
        elements = IsEmpty() ? nullptr : _elements.data();
        count = static_cast<unsigned>(_elements.size());
        return IsEmpty() ? E_FAIL : S_OK;
    }

    KEPStatus GetChildren(KEPPolyVoxelOctreeNode* const*& children) const override
    {
        children = nullptr;
        return E_FAIL;
    }

    bool IsLeaf() const override { return true; }
    KEPPolyVoxelOctreeNode* Finalize() override { return IsEmpty() ? nullptr : this; }
    bool IsEmpty() const { return _elements.empty(); }

    KEPStatus AddElement(int id)
    {
        // Only the last id is compared, so a repeat is noticed when it directly follows the same
        // id.
        if (!IsEmpty() && _elements.back() == id)
            return E_FAIL;
        _elements.push_back(id);
        return S_OK;
    }

private:
    std::vector<int> _elements;
};

namespace {

using NodePtr = std::unique_ptr<KEPPolyVoxelOctreeNode>;

/// The children are held as plain pointers, since they are lent out as an array of those.
class KEPPolyVoxelOctreeInnerNode final : public KEPPolyVoxelOctreeNode {
public:
    explicit KEPPolyVoxelOctreeInnerNode(const KEPMathBox& box) : KEPPolyVoxelOctreeNode(box) {}
    ~KEPPolyVoxelOctreeInnerNode() override
    {
        for (KEPPolyVoxelOctreeNode* child : _children)
            delete child;
    }

    KEPStatus GetElements(const int*& elements, unsigned& count) const override
    {
        elements = nullptr;
        count = 0;
        return E_FAIL;
    }

    KEPStatus GetChildren(KEPPolyVoxelOctreeNode* const*& children) const override
    {
        children = _children.data();
        return S_OK;
    }

    bool IsLeaf() const override { return false; }

    // Returns the node that takes this one's place: null when no child is left, the child when
    // just one is, otherwise this node. The caller owns the result and deletes this node if it was
    // replaced.
    KEPPolyVoxelOctreeNode* Finalize() override
    {
        for (auto child = _children.begin(); child != _children.end() && *child;) {
            KEPPolyVoxelOctreeNode* kept = (*child)->Finalize();
            if (kept != *child)
                delete std::exchange(*child, kept);
            if (kept)
                ++child;
            else // the later children move up, and the one that takes this entry is finalized next
                *std::shift_left(child, _children.end(), 1) = nullptr;
        }
        if (!_children[0])
            return nullptr;
        // Clearing the entry keeps the destructor of this node from deleting the child handed up.
        return _children[1] ? this : std::exchange(_children[0], nullptr);
    }

    /// Null adds nothing.
    void AddChild(NodePtr child) { *std::ranges::find(_children, nullptr) = child.release(); }

private:
    // Filled from the front with nulls behind, which AddChild and Finalize rely on. Build adds at
    // most 2 * 2 * 2 = 8.
    std::array<KEPPolyVoxelOctreeNode*, MaxNbChildren> _children = {};
};

/// Consecutive voxel indices along one axis.
struct Run {
    int Last() const { return first + count - 1; }

    int first;
    int count;
};
using Block = std::array<Run, 3>;

/// The two halves of an axis that is about as long as the longest; any other axis stays whole, with an empty rest.
std::array<Run, 2> Halve(const Block& block, int axis)
{
    constexpr long long LongEnoughTenths = 7;
    const auto [first, count] = block[axis];
    const int longest = std::max({block[0].count, block[1].count, block[2].count});
    // With a longest axis of 8 the limit is 56 / 10 = 5, so a count of 6 is halved and 5 stays
    // whole. An odd count of 7 splits into 4 and 3.
    const int rest = count > LongEnoughTenths * longest / 10 ? count / 2 : 0;
    return {Run{first, count - rest}, Run{first + count - rest, rest}};
}

NodePtr Build(const KEPPolyVoxelPartition& partition, const Block& block,
              std::vector<KEPPolyVoxelOctreeLeafNode*>& leaves)
{
    const auto& [x, y, z] = block;
    // Empty halves end here, as does a grid without voxels, which leaves the root null.
    if (x.count == 0 || y.count == 0 || z.count == 0)
        return nullptr;
    KEPMathBox box;
    partition.GetBoundingBox(x.first, x.Last(), y.first, y.Last(), z.first, z.Last(), box);
    if (x.count * y.count * z.count == 1) {
        auto leaf = std::make_unique<KEPPolyVoxelOctreeLeafNode>(box);
        leaves[partition.ConvertIndex(x.first, y.first, z.first)] = leaf.get();
        return leaf;
    }

    auto node = std::make_unique<KEPPolyVoxelOctreeInnerNode>(box);
    for (const Run xHalf : Halve(block, 0)) {
        for (const Run yHalf : Halve(block, 1)) {
            for (const Run zHalf : Halve(block, 2))
                node->AddChild(Build(partition, {xHalf, yHalf, zHalf}, leaves));
        }
    }
    return node;
}

/// 0 when that many voxels cannot be counted.
unsigned NbVoxelsForDepth(unsigned depth)
{
    constexpr unsigned DeepestCounted = 10;
    // Each level adds three bits: depth 2 gives 64 and depth 10 gives 2^30, while depth 11 would
    // need a shift by 33, too far for a 32-bit unsigned.
    return depth <= DeepestCounted ? 1U << 3 * depth : 0;
}

} // namespace

// _partition must be initialized before _leaves, which takes its size from it.
KEPPolyVoxelOctree::KEPPolyVoxelOctree(const KEPMathBox& box, unsigned depth)
    : _partition(KEPMake<KEPPolyVoxelPartition>(box, NbVoxelsForDepth(depth))), _leaves(_partition->GetNbVoxels())
{
    const auto whole = [&](unsigned axis) { return Run{0, static_cast<int>(_partition->GetNbVoxels(axis))}; };
    _root = Build(*_partition, {whole(0), whole(1), whole(2)}, _leaves);
}

KEPPolyVoxelOctree::~KEPPolyVoxelOctree() = default;

KEPStatus KEPPolyVoxelOctree::AddElement(int id, KEPPolyVoxelPartitionIterator* voxels)
{
    if (_leaves.empty() || !voxels)
        return E_FAIL;
    for (voxels->Begin(); !voxels->End(); voxels->Next()) {
        const unsigned voxel = voxels->GetVoxel();
        // Leaves reached before a failure keep the id.
        KEP_TRY(voxel < _leaves.size() ? _leaves[voxel]->AddElement(id) : E_FAIL);
    }
    return S_OK;
}

KEPStatus KEPPolyVoxelOctree::Finalize()
{
    if (!_root)
        return E_FAIL;
    // Pruning deletes empty leaves, so the pointers to them are dropped first. The empty list then
    // makes AddElement fail.
    _leaves = decltype(_leaves)();
    // The old root has already let go of the node it returned, so reset deletes only what was
    // replaced. A tree without elements ends with a null root, and a further call then fails.
    if (KEPPolyVoxelOctreeNode* kept = _root->Finalize(); kept != _root.get())
        _root.reset(kept);
    return S_OK;
}

KEPStatus KEPPolyVoxelOctree::GetBoundingBox(KEPMathBox& box) const
{
    // This is the partition's box, whatever nodes Finalize has removed.
    _partition->GetBoundingBox(box);
    return S_OK;
}

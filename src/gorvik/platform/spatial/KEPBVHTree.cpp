/*
 * Builds a binary hierarchy from the top down over leaves taken from an iterator. Run wraps each
 * node with its box, center and arrival rank, then BuildSubtree halves the array in place, moving
 * the nodes out at the bottom of the recursion. With spatial grouping, each span is partitioned
 * around its median before it is halved.
 */
#include "gorvik/platform/spatial/KEPBVHTree.h"

#include "gorvik/platform/base/KEPEach.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

struct Leaf {
    std::unique_ptr<KEPBVHNode> node;
    KEPMathBox box;
    KEPMathPoint center;
    std::size_t rank = 0;
};

Leaf MakeLeaf(std::unique_ptr<KEPBVHNode> node, std::size_t rank)
{
    KEPMathBox box;
    if (const KEPPolyBoundingVolume* volume = node->GetBoundingVolume())
        box = volume->GetMathBox();
    KEPMathPoint center = box.GetBoxCenter();
    // The center of an unbounded box can be NaN, which would break the ordering that nth_element
    // relies on. Such a leaf is sorted as if it lay at the origin, but keeps its real box for its
    // parents.
    if (!std::isfinite(center.x + center.y + center.z))
        center = {};
    return {std::move(node), box, center, rank};
}

/// Puts in the first half the leaves that come first along the axis on which their centers spread most.
void SplitAtMedian(std::span<Leaf> leaves)
{
    KEPMathBox centers;
    for (const Leaf& leaf : leaves)
        centers.AddInside(leaf.center);
    const KEPMathVector spread = centers.GetSize();
    const int axis = spread.x >= std::max(spread.y, spread.z) ? 0 : (spread.y >= spread.z ? 1 : 2);
    // Centers at 7, 1 and 4 split into {1} and {4, 7}. The rank settles equal centers, so which
    // leaves go to which half does not depend on the library's handling of ties.
    std::nth_element(leaves.begin(), leaves.begin() + std::ssize(leaves) / 2, leaves.end(),
                     [axis](const Leaf& left, const Leaf& right) {
                         return std::pair(left.center[axis], left.rank) < std::pair(right.center[axis], right.rank);
                     });
}

// Needs at least one leaf, since an empty span would recurse without end. From two leaves on,
// neither half is empty: five split into two and three.
std::unique_ptr<KEPBVHNode> BuildSubtree(std::span<Leaf> leaves, bool groupNeighbors)
{
    if (leaves.size() == 1)
        return std::move(leaves.front().node);

    KEPMathBox box;
    for (const Leaf& leaf : leaves)
        box.AddInside(leaf.box);
    if (groupNeighbors)
        SplitAtMedian(leaves);
    auto node = std::make_unique<KEPBVHNode>(std::make_unique<KEPPolyAABB>(box));
    node->AddChild(BuildSubtree(leaves.first(leaves.size() / 2), groupNeighbors));
    node->AddChild(BuildSubtree(leaves.subspan(leaves.size() / 2), groupNeighbors));
    return node;
}

} // namespace

KEPStatus KEPBVHTreeBuilder::Run(KEPBVHNodeIterator& leaves, KEPBVHTree*& tree) const
{
    tree = nullptr;
    std::vector<Leaf> taken;
    for (KEPBVHNode* node : KEPEach(leaves)) {
        if (node)
            taken.push_back(MakeLeaf(std::unique_ptr<KEPBVHNode>(node), taken.size()));
    }
    if (taken.empty())
        return S_FALSE;
    tree = new KEPBVHTree(BuildSubtree(taken, _optimization != eNoOptimization));
    return S_OK;
}

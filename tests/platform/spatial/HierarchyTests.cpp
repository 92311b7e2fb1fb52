/*
 * Builds bounding-volume trees from generated leaves and checks their shape, then shares one tree
 * between two ids of a tree set. RandomLeaves feeds the builder through the iterator interface,
 * BuildTree wraps that run, and CheckAndCountLeaves walks the result from the root. The set is
 * then checked for its statuses, its walk and the references it holds.
 */
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/spatial/KEPBVHTreeSet.h"

#include <gtest/gtest.h>

#include <random>

namespace {

/// Makes spheres, with now and then a null, a plane or a twin of the previous one.
class RandomLeaves final : public KEPBVHNodeIterator {
public:
    explicit RandomLeaves(int count) : _count(count) {}

    void Begin() override { _index = 0; }
    bool End() const override { return _index == _count; }
    void operator++() override { ++_index; }
    // Each call makes a new node and may draw new numbers, so calling twice at one index does not
    // give the same leaf twice. Index 9 gives null; index 3 keeps the centre drawn at index 2 and
    // so makes its twin.
    KEPBVHNode* operator*() override
    {
        if (_index % 10 == 9)
            return nullptr;
        if (_index == 50)
            return new KEPBVHNode(std::make_unique<KEPPolyBoundingPlane>(KEPMathVector(0, 0, 1), KEPMathPoint(), 0));
        if (_index % 3 != 0)
            _center = {_coordinate(_random), _coordinate(_random), _coordinate(_random)};
        return new KEPBVHNode(std::make_unique<KEPPolyBoundingSphere>(_center, 1));
    }

private:
    int _count;
    int _index = 0;
    KEPMathPoint _center;
    // Left at its default seed, so each run produces the same leaves.
    std::mt19937 _random;
    std::uniform_real_distribution<double> _coordinate{-100, 100};
};

KEPRef<KEPBVHTree> BuildTree(int count)
{
    RandomLeaves leaves(count);
    KEPRef<KEPBVHTree> tree;
    KEPBVHTreeBuilder(KEPBVHTreeBuilder::eSpatialOptimization).Run(leaves, tree.Out());
    return tree;
}

// Checks on the way down that each node's box holds its children's boxes and that no path is
// longer than the given depth, and returns the number of leaves.
int CheckAndCountLeaves(const KEPBVHNodeConst& node, int depthLeft)
{
    EXPECT_GE(depthLeft, 0);
    int count = 0;
    for (const KEPBVHNodeConst* child : node.GetChildren()) {
        EXPECT_TRUE(node.GetBoundingVolume()->GetMathBox().IsContaining(child->GetBoundingVolume()->GetMathBox()));
        count += CheckAndCountLeaves(*child, depthLeft - 1);
    }
    // A node without children has counted 0 and stands for one leaf.
    return std::max(count, 1);
}

TEST(TreeBuilder, MakesABalancedTreeWhoseNodesHoldTheirChildren)
{
    // Of 1000 positions, the 100 whose index ends in 9 are null and are left out, which leaves
    // 900. Ten levels of halving have room for 1024.
    EXPECT_EQ(CheckAndCountLeaves(*BuildTree(1000)->GetRoot(), 10), 900);
    EXPECT_EQ(BuildTree(1)->GetRoot()->GetBoundingVolume()->GetTypeID(), KEPPolyBoundingVolume::eSphere);
    EXPECT_FALSE(BuildTree(0));
}

TEST(TreeSet, SharesATreeBetweenPlacedIds)
{
    const KEPRef<KEPBVHTree> tree = BuildTree(1);
    const auto shift = KEPMathTransformation::Translation({5, 0, 0});
    KEPBVHTreeSet set(KEPBVHTreeBuilder::eSpatialOptimization, KEPPolyBoundingVolume::eAABB,
                      KEPBVHTreeSet::eUnrecorded);
    EXPECT_EQ(set.AddTree(7, tree.Get(), &shift), S_OK);
    EXPECT_EQ(set.AddTree(-1, tree.Get(), nullptr), S_OK);
    // The id is already taken, and a different placement does not make it a new entry.
    EXPECT_EQ(set.AddTree(7, tree.Get(), nullptr), E_INVALIDARG);
    EXPECT_EQ(set.DesactivateTree(-1), S_OK);
    EXPECT_EQ(set.ActivateTree(3), E_INVALIDARG);

    std::vector<std::pair<double, bool>> walked;
    for (const KEPBVHNode* node : KEPEach(set))
        walked.emplace_back(node->GetBoundingVolume()->GetMathBox().GetBoxCenter().x, KEPBVHTreeSet::IsActivated(node));
    EXPECT_EQ(walked, (std::vector<std::pair<double, bool>>{{5, true}, {0, false}}));

    EXPECT_EQ(set.RemoveTree(7), S_OK);
    // What remains is the reference held by this test and the one for id -1, which deactivation
    // did not drop.
    EXPECT_EQ(tree->GetRefCount(), 2);
}

} // namespace

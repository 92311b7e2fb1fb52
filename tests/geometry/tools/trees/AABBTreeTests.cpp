/*
 * Links three nodes by hand and checks which links they accept and which attributes the tree
 * deletes.
 */
#include "gorvik/geometry/tools/trees/KEPPolyAABBTree.h"

#include <gtest/gtest.h>

namespace {

TEST(AABBTree, SetsEachLinkOnceAndOwnsItsNodes)
{
    const KEPMathBox box({0, 0, 0}, {1, 1, 1});
    auto *root = new KEPPolyAABBTreeNode(box), *left = new KEPPolyAABBTreeNode(box),
         *right = new KEPPolyAABBTreeNode(box);
    KEPPolyAABBTree tree(root, {root, left, right});
    EXPECT_EQ(root->SetLeftChild(nullptr), E_FAIL);
    EXPECT_EQ(root->SetLeftChild(left), S_OK);
    EXPECT_EQ(root->SetLeftChild(right), E_FAIL);
    EXPECT_EQ(right->GetParent(), nullptr);

    // The call fails because left already has a parent, yet right keeps left as its child.
    EXPECT_EQ(right->SetRightChild(left), E_FAIL);
    EXPECT_EQ(right->GetRightChild(), left);
    EXPECT_EQ(left->GetParent(), root);

    // kept is on the stack and dies before tree, so destroying the tree must not delete an
    // attribute that is still attached.
    KEPPolyAABBTreeNodeAttribute kept;
    left->SetAttribute(new KEPPolyAABBTreeNodeAttribute());
    tree.DeleteAttributes();
    EXPECT_EQ(left->GetAttribute(), nullptr);
    left->SetAttribute(&kept);
}

} // namespace

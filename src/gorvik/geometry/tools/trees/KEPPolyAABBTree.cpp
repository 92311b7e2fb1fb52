/*
 * Links boxes into a binary tree whose links can be filled only once, and keeps the nodes alive
 * through the tree object. Callers link the nodes first, then hand them all to the tree.
 */
#include "gorvik/geometry/tools/trees/KEPPolyAABBTree.h"

namespace {

KEPStatus SetOnce(KEPPolyAABBTreeNode*& link, KEPPolyAABBTreeNode* node)
{
    // Setting null on an empty link succeeds and leaves it open.
    if (link)
        return E_FAIL;
    link = node;
    return S_OK;
}

} // namespace

KEPStatus KEPPolyAABBTreeNode::SetParent(KEPPolyAABBTreeNode* parent)
{
    return SetOnce(_parent, parent);
}

KEPStatus KEPPolyAABBTreeNode::SetLeftChild(KEPPolyAABBTreeNode* child)
{
    return SetChild(_left, child);
}

KEPStatus KEPPolyAABBTreeNode::SetRightChild(KEPPolyAABBTreeNode* child)
{
    return SetChild(_right, child);
}

KEPStatus KEPPolyAABBTreeNode::SetChild(KEPPolyAABBTreeNode*& link, KEPPolyAABBTreeNode* child)
{
    if (!child)
        return E_FAIL;
    // A slot already taken fails here, before the child's parent is touched.
    KEP_TRY(SetOnce(link, child));
    return child->SetParent(this);
}

KEPStatus KEPPolyAABBTreeNodePair::SetNode1(KEPPolyAABBTreeNode* node)
{
    return SetOnce(_node1, node);
}

KEPStatus KEPPolyAABBTreeNodePair::SetNode2(KEPPolyAABBTreeNode* node)
{
    return SetOnce(_node2, node);
}

KEPPolyAABBTree::KEPPolyAABBTree(KEPPolyAABBTreeNode* root, const KEPListPtrKEPPolyAABBTreeNode& nodes)
    : _root(root), _nodes(nodes.begin(), nodes.end())
{}

void KEPPolyAABBTree::DeleteAttributes()
{
    for (const auto& node : _nodes) {
        if (node) {
            // The pointer is cleared after the delete, so a second call does no harm. Two nodes
            // must not share one attribute.
            delete node->GetAttribute();
            node->SetAttribute(nullptr);
        }
    }
}

#pragma once

#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

/// Whatever a caller hangs on a node.
class KEP_EXPORT KEPPolyAABBTreeNodeAttribute {
public:
    virtual ~KEPPolyAABBTreeNodeAttribute() = default;
};

/// A node of a binary tree of boxes. It owns nothing. A link is set once: a second setting gives E_FAIL.
class KEP_EXPORT KEPPolyAABBTreeNode final : public KEPPolyAABB {
public:
    explicit KEPPolyAABBTreeNode(const KEPMathBox& box) : KEPPolyAABB(box) {}

    const KEPPolyAABB& GetAABB() const { return *this; }
    KEPPolyAABBTreeNode* GetParent() const { return _parent; }
    KEPPolyAABBTreeNode* GetLeftChild() const { return _left; }
    KEPPolyAABBTreeNode* GetRightChild() const { return _right; }
    KEPPolyAABBTreeNodeAttribute* GetAttribute() const { return _attribute; }

    KEPStatus SetParent(KEPPolyAABBTreeNode* parent);
    /// Both also set the child's parent. When it has one already they give E_FAIL, yet keep the child.
    KEPStatus SetLeftChild(KEPPolyAABBTreeNode* child);
    KEPStatus SetRightChild(KEPPolyAABBTreeNode* child);
    void SetAttribute(KEPPolyAABBTreeNodeAttribute* attribute) { _attribute = attribute; }

private:
    KEPStatus SetChild(KEPPolyAABBTreeNode*& link, KEPPolyAABBTreeNode* child);

    KEPPolyAABBTreeNode* _parent = nullptr;
    KEPPolyAABBTreeNode* _left = nullptr;
    KEPPolyAABBTreeNode* _right = nullptr;
    KEPPolyAABBTreeNodeAttribute* _attribute = nullptr;
};

/// Two nodes, which it does not own. Each is set once: a second setting gives E_FAIL.
class KEP_EXPORT KEPPolyAABBTreeNodePair {
public:
    KEPPolyAABBTreeNodePair(KEPPolyAABBTreeNode* node1, KEPPolyAABBTreeNode* node2) : _node1(node1), _node2(node2) {}

    KEPPolyAABBTreeNode* GetNode1() const { return _node1; }
    KEPPolyAABBTreeNode* GetNode2() const { return _node2; }
    KEPStatus SetNode1(KEPPolyAABBTreeNode* node);
    KEPStatus SetNode2(KEPPolyAABBTreeNode* node);

private:
    KEPPolyAABBTreeNode* _node1;
    KEPPolyAABBTreeNode* _node2;
};

using KEPListPtrKEPPolyAABBTreeNode = KEPListPtr<KEPPolyAABBTreeNode>;
using KEPListPtrKEPPolyAABBTreeNodePair = KEPListPtr<KEPPolyAABBTreeNodePair>;

/// Owns the nodes of a tree that its caller has linked, but not their attributes.
class KEP_EXPORT KEPPolyAABBTree {
public:
    /// The list names every node once, the root included.
    KEPPolyAABBTree(KEPPolyAABBTreeNode* root, const KEPListPtrKEPPolyAABBTreeNode& nodes);
    virtual ~KEPPolyAABBTree() = default;
    KEPPolyAABBTree(const KEPPolyAABBTree&) = delete;
    KEPPolyAABBTree& operator=(const KEPPolyAABBTree&) = delete;

    KEPPolyAABBTreeNode* GetRoot() const { return _root; }
    void DeleteAttributes();

private:
    KEPPolyAABBTreeNode* _root;
    std::vector<std::unique_ptr<KEPPolyAABBTreeNode>> _nodes;
};

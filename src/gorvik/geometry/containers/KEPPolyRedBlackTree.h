/*
 * Keeps int keys in a balanced search tree whose links are plain pointers into a paged array,
 * which works because records there never move. Insert and Erase find their place through
 * LowerBound, change the links, then recolour and rotate until no red node has a red child and all
 * paths down from the root pass equally many black nodes. Erased nodes go to a pool that is used
 * before the array grows.
 */
#pragma once

#include "gorvik/geometry/containers/KEPPolyPagedArray.h"

/// An ordered map from int to Value whose nodes come from a paged array and are used again after an erasure.
template <class Value>
class KEPPolyRedBlackTree {
    struct Node;

public:
    /// Designates an entry, or the end. An erasure invalidates it.
    class Iterator {
    public:
        bool End() const { return _node == nullptr; }
        int GetKey() const { return _node->key; }
        Value& GetValue() const { return _node->value; }
        /// Goes to the next larger key.
        void operator++() { _node = Successor(_node); }

    private:
        friend class KEPPolyRedBlackTree;
        explicit Iterator(Node* node) : _node(node) {}

        Node* _node;
    };

    KEPPolyRedBlackTree() = default;
    KEPPolyRedBlackTree(const KEPPolyRedBlackTree& other) { *this = other; }
    KEPPolyRedBlackTree& operator=(const KEPPolyRedBlackTree& other)
    {
        if (this != &other) {
            Clear();
            // The links point into the source's own pages, so entries are inserted anew instead of
            // copying nodes. The copy may have another shape.
            for (Iterator entry = other.Begin(); !entry.End(); ++entry)
                Insert(entry.GetKey(), entry.GetValue());
        }
        return *this;
    }

    int Size() const { return _count; }
    Iterator Begin() const { return Iterator(Leftmost(_root)); }
    Iterator Find(int key) const
    {
        Node* node = LowerBound(key);
        return Iterator(node && node->key == key ? node : nullptr);
    }

    /// When the key is present it keeps its value: S_FALSE if that is the same one, else E_FAIL.
    KEPStatus Insert(int key, const Value& value)
    {
        Node* parent = LowerBound(key);
        if (parent && parent->key == key)
            return parent->value == value ? S_FALSE : E_FAIL;
        Node* node = PopFreeNode();
        if (!node)
            return E_FAIL;
        *node = {true, key, value, parent, {}};
        (parent ? parent->children[parent->key < key ? Right : Left] : _root) = node;
        // The new leaf is red, which leaves the black counts alone; only a red parent or a red
        // root remains to be put right.
        InsertFixup(node);
        return S_OK;
    }

    /// S_FALSE when the key is absent.
    KEPStatus Erase(int key)
    {
        Node* node = Find(key)._node;
        if (!node)
            return S_FALSE;
        // A node with two children takes the entry of its successor, which has no left child, and
        // the successor's node is unlinked instead. An iterator on the successor's key is thus
        // invalidated too, though that key stays in the map.
        if (node->children[Left] && node->children[Right]) {
            Node* successor = Successor(node);
            node->key = successor->key;
            node->value = successor->value;
            node = successor;
        }
        // An only child is red under a black node; a black leaf leaves its side one black node short.
        Node* child = node->children[node->children[Left] ? Left : Right];
        if (child)
            child->isRed = false;
        else if (!node->isRed)
            EraseFixup(node);
        // Unlinking comes after the fix-up, which needs the node's parent and side and may rotate
        // the nodes around it.
        Replace(node, child);
        PushFreeNode(*node);
        return S_OK;
    }

    /// Always frees the storage, whatever the argument.
    KEPStatus Clear(bool = true)
    {
        _root = _pool = nullptr;
        _count = 0;
        return _nodes.Truncate(0);
    }

    /// The number of nodes on the longest path from the root.
    int GetHeight() const { return HeightOf(_root); }

private:
    static constexpr int Left = 0;
    static constexpr int Right = 1;

    struct Node {
        bool isRed;
        int key;
        Value value;
        Node* parent;
        Node* children[2];
    };

    static bool IsRed(const Node* node) { return node && node->isRed; }
    // The node must have a parent.
    static int SideOf(const Node* node) { return node == node->parent->children[Left] ? Left : Right; }

    static int HeightOf(const Node* node)
    {
        return node ? 1 + std::max(HeightOf(node->children[Left]), HeightOf(node->children[Right])) : 0;
    }

    static Node* Leftmost(Node* node)
    {
        while (node && node->children[Left])
            node = node->children[Left];
        return node;
    }

    static Node* Successor(Node* node)
    {
        if (node->children[Right])
            return Leftmost(node->children[Right]);
        // Climbs until it leaves a left subtree; that parent has the next larger key. From the
        // largest key it ends on null.
        while (node->parent && SideOf(node) == Right)
            node = node->parent;
        return node->parent;
    }

    /// The node of the key, or else the one below which it belongs.
    Node* LowerBound(int key) const
    {
        // With 20 above 10 and 30, key 25 ends on 30 but 15 ends on 10, so callers must compare
        // the key. Null means an empty tree.
        Node* last = nullptr;
        for (Node* node = _root; node; node = node->children[node->key < key ? Right : Left]) {
            last = node;
            if (node->key == key)
                break;
        }
        return last;
    }

    void Replace(const Node* node, Node* replacement)
    {
        (node->parent ? node->parent->children[SideOf(node)] : _root) = replacement;
        if (replacement)
            replacement->parent = node->parent;
    }

    /// Lowers the node to that side of the child that takes its place.
    void Rotate(Node* node, int side)
    {
        Node* raised = node->children[1 - side];
        Node* moved = raised->children[side];
        node->children[1 - side] = moved;
        if (moved)
            moved->parent = node;
        // Replace reads the node's old parent, so it must run before that link is overwritten
        // below.
        Replace(node, raised);
        raised->children[side] = node;
        node->parent = raised;
    }

    void InsertFixup(Node* node)
    {
        while (IsRed(node->parent)) {
            Node* parent = node->parent;
            // A red parent is never the root, which is kept black, so the grandparent exists.
            Node* grandparent = parent->parent;
            const int side = SideOf(parent);
            grandparent->isRed = true;
            // With a red uncle, recolouring is enough here, but the grandparent is now red and may
            // clash with its own parent.
            if (Node* uncle = grandparent->children[1 - side]; IsRed(uncle)) {
                parent->isRed = uncle->isRed = false;
                node = grandparent;
                continue;
            }
            // An inner node is first turned outwards. Inserting 10, 30, 20 puts 20 left of 30; the
            // first rotation makes the chain 10, 20, 30, and the second leaves black 20 above red
            // 10 and 30.
            if (SideOf(node) != side) {
                Rotate(parent, side);
                parent = node;
            }
            parent->isRed = false;
            Rotate(grandparent, 1 - side);
            break;
        }
        _root->isRed = false;
    }

    void EraseFixup(Node* node)
    {
        // On each pass the node's side is one black node short, so the sibling's side holds at
        // least one and the sibling is not null.
        while (node != _root && !node->isRed) {
            Node* parent = node->parent;
            const int side = SideOf(node);
            // Lifting a red sibling gives the node a black one, which the cases below rely on.
            if (Node* redSibling = parent->children[1 - side]; redSibling->isRed) {
                std::swap(redSibling->isRed, parent->isRed);
                Rotate(parent, side);
            }
            Node* sibling = parent->children[1 - side];
            // Reddening the sibling evens out the two sides but leaves the whole subtree short, so
            // the parent is next. If it is red, the loop ends and it turns black.
            if (!IsRed(sibling->children[Left]) && !IsRed(sibling->children[Right])) {
                sibling->isRed = true;
                node = parent;
                continue;
            }
            // Only the near child is red: this rotation puts a red node on the far side, as the
            // last step needs.
            if (!IsRed(sibling->children[1 - side])) {
                std::swap(sibling->isRed, sibling->children[side]->isRed);
                Rotate(sibling, 1 - side);
                sibling = sibling->parent;
            }
            // The sibling takes the parent's place and colour, and the black parent makes up for
            // the missing node. Going to the root ends the loop.
            sibling->isRed = parent->isRed;
            parent->isRed = sibling->children[1 - side]->isRed = false;
            Rotate(parent, side);
            node = _root;
        }
        node->isRed = false;
    }

    Node* PopFreeNode()
    {
        // Null comes back only when the pool is empty and the array has no id left.
        Node* node = _pool;
        if (node)
            _pool = node->children[Left];
        else if (const int id = _nodes.PushBack(); id != 0)
            node = &_nodes[id - 1];
        _count += node ? 1 : 0;
        return node;
    }

    void PushFreeNode(Node& node)
    {
        // Only the left link is overwritten; the value stays in the pooled node until Insert
        // reuses it or Clear drops it.
        node.children[Left] = std::exchange(_pool, &node);
        --_count;
    }

    KEPPolyPagedArray<Node> _nodes;
    Node* _root = nullptr;
    Node* _pool = nullptr; ///< Chained through the left children.
    int _count = 0;
};

using KEPPolyIntIntRedBlackTree = KEPPolyRedBlackTree<int>;

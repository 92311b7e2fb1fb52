#pragma once

#include "gorvik/geometry/containers/KEPPolyPagedArray.h"
#include "gorvik/platform/interfaces/KEPPolyMeshPointDef.h"

/// A sequence whose elements keep their 1-based position whatever is inserted or erased around them; 0 means none.
/// Erased positions are used again, the last erased first. A copy has the same positions as its source.
template <class T>
class KEPPolyDoublyLinkedList {
public:
    KEPPolyDoublyLinkedList() = default;
    KEPPolyDoublyLinkedList(const KEPPolyDoublyLinkedList&) = default;
    KEPPolyDoublyLinkedList(KEPPolyDoublyLinkedList&& other) noexcept
        : _nodes(std::move(other._nodes)), _ends(std::exchange(other._ends, {}))
    {}
    KEPPolyDoublyLinkedList& operator=(KEPPolyDoublyLinkedList other) noexcept
    {
        _nodes = std::move(other._nodes);
        _ends = other._ends;
        return *this;
    }

    int Size() const { return _ends.count; }
    /// The largest position ever handed out.
    int Capacity() const { return _nodes.Size(); }
    /// Whether the position holds an element. Only the operations that say so accept one that does not.
    bool Contains(int position) const
    {
        return _nodes.HasId(position) && (At(position).prev != 0 || position == _ends.head);
    }

    int Begin() const { return _ends.head; }
    int RBegin() const { return _ends.tail; }
    int Next(int position) const { return At(position).next; }
    int Prev(int position) const { return At(position).prev; }

    T& operator[](int position) { return At(position).value; }
    const T& operator[](int position) const { return At(position).value; }
    T& Front() { return (*this)[_ends.head]; }
    const T& Front() const { return (*this)[_ends.head]; }
    T& Back() { return (*this)[_ends.tail]; }
    const T& Back() const { return (*this)[_ends.tail]; }

    /// Inserts in front of a position, or at the end for 0, and answers the new position; 0 for any other "before".
    int Insert(int before, const T& value)
    {
        if (before != 0 && !Contains(before))
            return 0;
        const int position = _ends.free != 0 ? std::exchange(_ends.free, At(_ends.free).next) : _nodes.PushBack();
        if (position == 0)
            return 0;
        At(position).value = value;
        Attach(position, before);
        ++_ends.count;
        return position;
    }

    int PushBack(const T& value) { return Insert(0, value); }

    /// Answers the first position afterwards; 0, with nothing changed, for a position that holds no element.
    int Erase(int position)
    {
        if (!Contains(position))
            return 0;
        Node& node = At(position);
        Detach(node);
        node.prev = 0;
        node.next = std::exchange(_ends.free, position);
        --_ends.count;
        return _ends.head;
    }

    /// Moves an element in front of another, or to the end for 0. E_FAIL for positions that do not allow it.
    KEPStatus Move(int position, int before)
    {
        if (!Contains(position) || position == before || (before != 0 && !Contains(before)))
            return E_FAIL;
        Detach(At(position));
        Attach(position, before);
        return S_OK;
    }

    /// Always frees the storage, whatever the argument.
    KEPStatus Clear(bool = true)
    {
        _ends = {};
        return _nodes.Truncate(0);
    }

private:
    /// An erased node has no previous one, and its next is the node erased before it.
    struct Node {
        T value{};
        int next = 0;
        int prev = 0;
    };

    struct Ends {
        int count = 0;
        int head = 0;
        int tail = 0;
        int free = 0;
    };

    Node& At(int position) { return _nodes[position - 1]; }
    const Node& At(int position) const { return _nodes[position - 1]; }
    int& LinkAfter(int position) { return position != 0 ? At(position).next : _ends.head; }
    int& LinkBefore(int position) { return position != 0 ? At(position).prev : _ends.tail; }

    void Attach(int position, int before)
    {
        Node& node = At(position);
        node.next = before;
        node.prev = std::exchange(LinkBefore(before), position);
        LinkAfter(node.prev) = position;
    }

    void Detach(const Node& node)
    {
        LinkAfter(node.prev) = node.next;
        LinkBefore(node.next) = node.prev;
    }

    KEPPolyPagedArray<Node> _nodes;
    Ends _ends;
};

using KEPPolyIntDoublyLinkedList = KEPPolyDoublyLinkedList<int>;
using KEPPolyDoubleDoublyLinkedList = KEPPolyDoublyLinkedList<double>;
using KEPPolyVector3dDoublyLinkedList = KEPPolyDoublyLinkedList<KEPPolyVector3d>;
using KEPPolyMeshPointDoublyLinkedList = KEPPolyDoublyLinkedList<KEPPolyMeshPointDef>;

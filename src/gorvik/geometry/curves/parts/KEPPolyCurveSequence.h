#pragma once

#include "gorvik/geometry/containers/KEPPolyDoublyLinkedList.h"
#include "gorvik/platform/base/KEPHashTable.h"

#include <algorithm>
#include <optional>
#include <vector>

/// An optional value for each vertex of a curve, by 1-based id. Ids are not checked.
template <class Value>
class KEPPolyCurveColumn {
public:
    using Stored = Value;

    explicit KEPPolyCurveColumn(bool exists = false) : _exists(exists) {}

    bool Exists() const { return _exists; }
    Value& operator[](int vertex) { return _values[vertex - 1]; }
    const Value& operator[](int vertex) const { return _values[vertex - 1]; }

    void Reserve(int capacity)
    {
        if (_exists)
            _values.reserve(capacity);
    }

    /// Gives a new vertex, whose id is an old one or the next, the value zero.
    void Open(int vertex)
    {
        if (!_exists)
            return;
        if (static_cast<std::size_t>(vertex) > _values.size())
            _values.emplace_back();
        else
            (*this)[vertex] = Value();
    }

private:
    std::vector<Value> _values;
    bool _exists;
};

/// The vertices that hold each element of a sequence, as a line knows where each of its surface vertices stands.
/// An element that several vertices hold is rare, and its vertices come in no order.
class KEPPolyElementIndex {
public:
    void Add(int element, int vertex)
    {
        if (!_first.FindOrInsert(element, vertex).second)
            _others[element].push_back(vertex);
    }

    /// The vertex must hold the element.
    void Remove(int element, int vertex)
    {
        int& first = *_first.Find(element);
        std::vector<int>* others = _others.Find(element);
        if (!others) {
            _first.Remove(element);
            return;
        }
        if (first == vertex)
            first = others->back();
        else
            *std::ranges::find(*others, vertex) = others->back();
        others->pop_back();
        if (others->empty())
            _others.Remove(element);
    }

    /// The one vertex that holds the element, 0 when none does, and nothing when several do.
    std::optional<int> OnlyVertexOf(int element) const
    {
        if (_others.Contains(element))
            return std::nullopt;
        return _first.GetOr(element, 0);
    }

private:
    KEPHashMap<int, int> _first;
    KEPHashMap<int, std::vector<int>> _others;
};

/// The vertices of a curve that can be split and merged: an element for each, and optionally a W value and a tangent.
/// Ids are stable while their vertex lives, and are used again afterwards. An indexed sequence of ids knows which
/// vertices hold each id.
template <class Element, bool IsIndexed = false>
class KEPPolyLinkedSequence {
public:
    explicit KEPPolyLinkedSequence(bool withW = false, bool withTangents = false) : w(withW), tangents(withTangents) {}

    int Size() const { return _elements.Size(); }
    bool Contains(int vertex) const { return _elements.Contains(vertex); }
    int Start() const { return _elements.Begin(); }
    int End() const { return _elements.RBegin(); }
    /// Both answer 0 at the ends and for what is not a vertex.
    int Next(int vertex) const { return Contains(vertex) ? _elements.Next(vertex) : 0; }
    int Prev(int vertex) const { return Contains(vertex) ? _elements.Prev(vertex) : 0; }

    /// Of two vertices that follow each other, in either order, the later one; 0 when they make no bar.
    int LaterOf(int first, int second) const
    {
        if (Next(first) == second)
            return second;
        return Next(second) == first ? first : 0;
    }

    /// The vertex must exist.
    const Element& operator[](int vertex) const { return _elements[vertex]; }

    /// E_FAIL for what is not a vertex.
    KEPStatus Get(int vertex, Element& element) const
    {
        if (!Contains(vertex))
            return E_FAIL;
        element = _elements[vertex];
        return S_OK;
    }

    KEPStatus Set(int vertex, const Element& element)
    {
        if (!Contains(vertex))
            return E_FAIL;
        if constexpr (IsIndexed) {
            _index.Add(element, vertex);
            _index.Remove(_elements[vertex], vertex);
        }
        _elements[vertex] = element;
        return S_OK;
    }

    /// Adds a vertex in front of another, or at the end for 0. E_FAIL and 0 when that other is not a vertex.
    KEPStatus Insert(int before, const Element& element, int& vertex)
    {
        vertex = _elements.Insert(before, element);
        if (vertex == 0)
            return E_FAIL;
        if constexpr (IsIndexed) {
            try {
                _index.Add(element, vertex);
            } catch (...) {
                _elements.Erase(vertex);
                throw;
            }
        }
        w.Open(vertex);
        tangents.Open(vertex);
        return S_OK;
    }

    KEPStatus Append(const Element& element, int& vertex) { return Insert(0, element, vertex); }

    void Erase(int vertex)
    {
        if (!Contains(vertex))
            return;
        if constexpr (IsIndexed)
            _index.Remove(_elements[vertex], vertex);
        _elements.Erase(vertex);
    }

    /// The one vertex that holds the element, 0 when none does, and nothing when several do or the sequence does not
    /// know.
    std::optional<int> OnlyVertexOf(const Element& element) const
    {
        if constexpr (IsIndexed)
            return _index.OnlyVertexOf(element);
        else
            return std::nullopt;
    }

    /// Adds a vertex with a default element inside a bar. S_FALSE and 0 when the two make no bar.
    KEPStatus Split(int first, int second, int& vertex)
    {
        const int later = LaterOf(first, second);
        return later != 0 ? Insert(later, Element(), vertex) : KEPRefuseAddition(vertex, S_FALSE);
    }

    /// Drops one end of a bar. S_FALSE when the two make no bar.
    KEPStatus Merge(int kept, int removed)
    {
        if (LaterOf(kept, removed) == 0)
            return S_FALSE;
        Erase(removed);
        return S_OK;
    }

    KEPPolyCurveColumn<double> w;
    KEPPolyCurveColumn<KEPMathVector> tangents;
    bool closed = false;

private:
    struct Unindexed {};

    KEPPolyDoublyLinkedList<Element> _elements;
    [[no_unique_address]] std::conditional_t<IsIndexed, KEPPolyElementIndex, Unindexed> _index;
};

/// The vertices 1 to Size of a compact line, up to a fixed capacity: a surface vertex for each, and optionally a W
/// value and a tangent in single precision.
class KEPPolyCompactSequence {
public:
    struct Tangent {
        Tangent() = default;
        explicit Tangent(const KEPMathVector& vector) : tip(KEPMathPoint(vector)) {}
        operator KEPMathVector() const { return KEPMathPoint(tip).ToVector(); }

        KEPMathPointf tip;
    };

    KEPPolyCompactSequence() = default;
    KEPPolyCompactSequence(int capacity, bool withW, bool withTangents)
        : w(withW), tangents(withTangents), _capacity(capacity)
    {
        _surfaceVertices.reserve(capacity);
        w.Reserve(capacity);
        tangents.Reserve(capacity);
    }

    int Size() const { return static_cast<int>(_surfaceVertices.size()); }
    int Capacity() const { return _capacity; }
    bool IsFull() const { return Size() >= _capacity; }
    bool Contains(int vertex) const { return vertex >= 1 && vertex <= Size(); }
    /// 1 even when there is no vertex.
    int Start() const { return 1; }
    int End() const { return Size(); }
    int Next(int vertex) const { return vertex >= 1 && vertex < Size() ? vertex + 1 : 0; }
    int Prev(int vertex) const { return Contains(vertex) ? vertex - 1 : 0; }

    /// The vertex must exist.
    int operator[](int vertex) const { return _surfaceVertices[vertex - 1]; }

    /// Nothing: the sequence does not know.
    static std::optional<int> OnlyVertexOf(int) { return std::nullopt; }

    /// E_FAIL and 0 when the sequence is full.
    KEPStatus Append(int surfaceVertex, int& vertex)
    {
        if (IsFull())
            return KEPRefuseAddition(vertex, E_FAIL);
        _surfaceVertices.push_back(surfaceVertex);
        vertex = Size();
        w.Open(vertex);
        tangents.Open(vertex);
        return S_OK;
    }

    KEPPolyCurveColumn<double> w;
    KEPPolyCurveColumn<Tangent> tangents;
    bool closed = false;

private:
    std::vector<int> _surfaceVertices;
    int _capacity = 0;
};

#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <cstddef>
#include <span>

/// A vertex of an editable mesh, as the list of the facets that use it. The six of a regular vertex need no allocation.
/// The order shows in the results of queries and edits: a facet is added last, and the last one fills a gap.
/// Each facet keeps its place in the lists of its corners, so that it leaves a list of any length in one step.
class KEP_EXPORT KEPPolyVertexRecord {
public:
    KEPPolyVertexRecord() = default;
    KEPPolyVertexRecord(KEPPolyVertexRecord&& other) noexcept { TakeFrom(other); }
    KEPPolyVertexRecord& operator=(KEPPolyVertexRecord&& other) noexcept
    {
        if (this != &other) {
            ReleaseArray();
            TakeFrom(other);
        }
        return *this;
    }
    ~KEPPolyVertexRecord() { ReleaseArray(); }

    bool IsDefined() const { return _capacity != 0; }
    int NextFree() const { return _storage.nextFree; }
    void Free(int nextFree)
    {
        ReleaseArray();
        _count = _capacity = 0;
        _storage.nextFree = nextFree;
    }

    std::span<const int> Facets() const { return {IsOnHeap() ? _storage.array : _storage.few, _count}; }
    std::span<int> Facets() { return {IsOnHeap() ? _storage.array : _storage.few, _count}; }

    /// Lists the facet last, and answers its place.
    int Add(int facet)
    {
        if (_count == _capacity)
            Grow();
        ++_count;
        Facets().back() = facet;
        return static_cast<int>(_count - 1);
    }

    /// Takes out the facet at that place, which must be listed. The last facet fills the gap: it is answered, so
    /// that its owner can note its new place, and 0 when the place was the last one.
    int RemoveAt(int place)
    {
        const std::span<int> facets = Facets();
        const int last = facets.back();
        --_count;
        if (static_cast<unsigned int>(place) == _count)
            return 0;
        facets[static_cast<std::size_t>(place)] = last;
        return last;
    }

private:
    static constexpr unsigned int InlineCapacity = 6;

    bool IsOnHeap() const { return _capacity > InlineCapacity; }
    void Grow();

    void ReleaseArray()
    {
        if (IsOnHeap())
            delete[] _storage.array;
    }

    void TakeFrom(KEPPolyVertexRecord& other)
    {
        _count = other._count;
        _capacity = other._capacity;
        _storage = other._storage;
        other._count = 0;
        other._capacity = InlineCapacity;
    }

    unsigned int _count = 0;
    unsigned int _capacity = InlineCapacity; ///< 0 while the id is free.
    union {
        int few[InlineCapacity];
        int* array;
        int nextFree;
    } _storage = {};
};

#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <span>

/// A vertex of an editable mesh, as the list of the facets that use it. The six of a regular vertex need no allocation.
/// The order shows in the results of queries and edits: a facet is added last, and the last one fills a gap.
/// A long list also keeps where each facet stands in it, so that taking one out costs the same at any length.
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

    std::span<const int> Facets() const { return {IsOnHeap() ? _storage.heap.array : _storage.few, _count}; }

    void Add(int facet)
    {
        if (_count == _capacity)
            Grow();
        if (IsIndexed())
            NotePlace(facet, _count);
        MutableFacets()[_count++] = facet;
    }

    /// Nothing happens when the facet is not listed.
    void Remove(int facet)
    {
        if (IsIndexed()) {
            RemoveIndexed(facet);
            return;
        }
        const std::span<int> facets = MutableFacets().first(_count);
        for (auto entry = facets.rbegin(); entry != facets.rend(); ++entry) {
            if (*entry == facet) {
                *entry = facets.back();
                --_count;
                return;
            }
        }
    }

    /// Gives each facet its new id: newIds[old id], which must not be 0.
    void Renumber(std::span<const int> newIds);

private:
    struct Places;

    static constexpr unsigned int InlineCapacity = 6;
    /// A list with room for this many facets or fewer is searched; a larger one keeps the place of each facet.
    static constexpr unsigned int MaxUnindexed = 32;

    std::span<int> MutableFacets() { return {IsOnHeap() ? _storage.heap.array : _storage.few, _capacity}; }
    bool IsOnHeap() const { return _capacity > InlineCapacity; }
    bool IsIndexed() const { return _capacity > MaxUnindexed; }
    /// Makes room for more facets, and starts to keep their places when the room becomes large.
    void Grow();
    void NotePlace(int facet, unsigned int place);
    void RemoveIndexed(int facet);

    void ReleaseArray()
    {
        if (IsOnHeap())
            ReleaseHeap();
    }
    void ReleaseHeap();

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
        struct {
            int* array;
            Places* places; ///< Null while the list is not indexed.
        } heap;
        int nextFree;
    } _storage = {};
};

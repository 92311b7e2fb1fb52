#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <cstddef>
#include <span>

/// A vertex of an editable mesh, as the list of the facets that use it. The six of a regular vertex need no allocation.
/// The order shows in the results of queries and edits: a facet is added last, and the last one fills a gap.
/// A long list also keeps where each facet stands in it, so that taking one out costs the same at any length. It lets
/// that go once it is short again, well below the length at which it began, so that a list that swings about one length
/// does not make it again each time.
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
        MutableFacets()[_count] = facet;
        if (IsIndexed())
            NotePlace(_count);
        if (++_count > MaxUnindexed && !IsIndexed())
            Index();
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

    /// The heap bytes that the list holds.
    std::size_t SizeOf() const;

    /// Gives each facet its new id: newIds[old id], which must not be 0. The room left over is given back. It throws
    /// nothing: what memory it cannot have, the list goes without.
    void Renumber(std::span<const int> newIds);

private:
    struct Places;

    static constexpr unsigned int InlineCapacity = 6;
    /// A list that grows longer than this starts to keep the place of each facet; a shorter one is searched.
    static constexpr unsigned int MaxUnindexed = 32;
    /// A list that keeps places lets them go when it shrinks to this length. The lengths between the two bounds make
    /// each new table cost no more than the edits since the last one was let go.
    static constexpr unsigned int MinIndexed = 8;

    std::span<int> MutableFacets() { return {IsOnHeap() ? _storage.heap.array : _storage.few, _capacity}; }
    bool IsOnHeap() const { return _capacity > InlineCapacity; }
    bool IsIndexed() const { return IsOnHeap() && _storage.heap.places != nullptr; }
    /// Makes room for more facets.
    void Grow();
    /// Starts to keep the place of each facet, or keeps them anew in a table of the list's room; without memory for
    /// it, the list goes on being searched.
    void Index();
    void DropIndex();
    /// Files the facet at that place in the table.
    void NotePlace(unsigned int place);
    void RemoveIndexed(int facet);
    /// The slot of the table that holds the facet, or the free one where it would go.
    std::size_t SlotOf(const Places& places, int facet) const;
    /// Frees a slot and moves back those that probed past it.
    void Vacate(Places& places, std::size_t slot);
    /// Leaves the list with no more room than it uses.
    void Shrink();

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

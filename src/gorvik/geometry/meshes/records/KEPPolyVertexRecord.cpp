#include "gorvik/geometry/meshes/records/KEPPolyVertexRecord.h"

#include "gorvik/platform/base/KEPHashTable.h"

#include <algorithm>
#include <memory>
#include <utility>

/// The place of each facet in a long list.
struct KEPPolyVertexRecord::Places {
    KEPMapOfIntToInt of;
};

void KEPPolyVertexRecord::Grow()
{
    const unsigned int capacity = _capacity + _capacity / 2 + 1;
    std::unique_ptr<int[]> array(new int[capacity]);
    std::ranges::copy(Facets(), array.get());
    Places* const places = IsIndexed() ? std::exchange(_storage.heap.places, nullptr) : nullptr;
    ReleaseArray();
    _storage.heap = {array.release(), places};
    _capacity = capacity;
}

void KEPPolyVertexRecord::Index()
{
    auto places = std::make_unique<Places>();
    places->of.Reserve(static_cast<int>(_capacity));
    const std::span<const int> facets = Facets();
    for (std::size_t place = 0; place < facets.size(); ++place)
        places->of.Insert(facets[place], static_cast<int>(place));
    DropIndex();
    _storage.heap.places = places.release();
}

void KEPPolyVertexRecord::DropIndex()
{
    if (IsIndexed())
        delete std::exchange(_storage.heap.places, nullptr);
}

void KEPPolyVertexRecord::NotePlace(int facet, unsigned int place)
{
    _storage.heap.places->of.Insert(facet, static_cast<int>(place));
}

void KEPPolyVertexRecord::RemoveIndexed(int facet)
{
    KEPMapOfIntToInt& places = _storage.heap.places->of;
    const int* const found = places.Find(facet);
    if (!found)
        return;
    const int place = *found;
    const unsigned int last = _count - 1;
    if (static_cast<unsigned int>(place) != last) {
        const int moved = _storage.heap.array[last];
        _storage.heap.array[place] = moved;
        places[moved] = place;
    }
    places.Remove(facet);
    _count = last;
    if (_count <= MinIndexed)
        DropIndex();
}

std::size_t KEPPolyVertexRecord::SizeOf() const
{
    if (!IsOnHeap())
        return 0;
    const std::size_t arrayBytes = std::size_t{_capacity} * sizeof(int);
    return IsIndexed() ? arrayBytes + sizeof(Places) + _storage.heap.places->of.SizeOf() : arrayBytes;
}

void KEPPolyVertexRecord::Renumber(std::span<const int> newIds)
{
    for (int& facet : MutableFacets().first(_count))
        facet = newIds[static_cast<std::size_t>(facet)];
    Shrink();
    // The keys of a table are the old ids, and it may have been made for a longer list: a list past the upper bound
    // gets a new one of its size, and any other starts again as a short list, whose next table is paid for by the
    // compaction.
    if (_count > MaxUnindexed)
        Index();
    else
        DropIndex();
}

void KEPPolyVertexRecord::Shrink()
{
    if (!IsOnHeap() || _capacity == _count)
        return;
    if (_count <= InlineCapacity) {
        int few[InlineCapacity] = {};
        std::ranges::copy(Facets(), few);
        ReleaseHeap();
        _storage = {};
        std::ranges::copy(few, _storage.few);
        _capacity = InlineCapacity;
        return;
    }
    std::unique_ptr<int[]> array(new int[_count]);
    std::ranges::copy(Facets(), array.get());
    delete[] std::exchange(_storage.heap.array, array.release());
    _capacity = _count;
}

void KEPPolyVertexRecord::ReleaseHeap()
{
    delete[] _storage.heap.array;
    delete _storage.heap.places;
}

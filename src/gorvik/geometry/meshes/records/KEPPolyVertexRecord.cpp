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
    std::unique_ptr<Places> places(IsIndexed() ? std::exchange(_storage.heap.places, nullptr) : nullptr);
    if (!places && capacity > MaxUnindexed) {
        places = std::make_unique<Places>();
        places->of.Reserve(static_cast<int>(capacity));
        for (unsigned int listed = 0; listed < _count; ++listed)
            places->of.Insert(array[listed], static_cast<int>(listed));
    }
    ReleaseArray();
    _storage.heap = {array.release(), places.release()};
    _capacity = capacity;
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
}

void KEPPolyVertexRecord::Renumber(std::span<const int> newIds)
{
    const std::span<int> facets = MutableFacets().first(_count);
    for (int& facet : facets)
        facet = newIds[static_cast<std::size_t>(facet)];
    if (!IsIndexed())
        return;
    KEPMapOfIntToInt& places = _storage.heap.places->of;
    places.RemoveAll();
    for (std::size_t place = 0; place < facets.size(); ++place)
        places.Insert(facets[place], static_cast<int>(place));
}

void KEPPolyVertexRecord::ReleaseHeap()
{
    delete[] _storage.heap.array;
    delete _storage.heap.places;
}

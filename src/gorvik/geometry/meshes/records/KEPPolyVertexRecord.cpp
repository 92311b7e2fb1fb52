#include "gorvik/geometry/meshes/records/KEPPolyVertexRecord.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

/// Where each facet of a long list stands: an index probed linearly from the facet's home, whose slots hold a place
/// plus one, or 0 when free. A slot's facet is read from the list itself, so that the index costs a few bytes a facet.
/// It has at least half as many slots again as the list has room, so that a probe is short and always ends.
struct KEPPolyVertexRecord::Places {
    /// Null when the memory is refused: a list without its table is still whole, only slower to take facets out of,
    /// and a compaction must not stop half way.
    static std::unique_ptr<Places> Make(unsigned int capacity)
    {
        const std::size_t size = SizeFor(capacity);
        std::unique_ptr<std::uint32_t[]> slots(new (std::nothrow) std::uint32_t[size]());
        std::unique_ptr<Places> places(slots ? new (std::nothrow) Places{std::countr_zero(size), nullptr} : nullptr);
        if (places)
            places->slots = std::move(slots);
        return places;
    }

    static std::size_t SizeFor(unsigned int capacity)
    {
        return std::bit_ceil(std::size_t{capacity} + capacity / 2 + 1);
    }
    std::size_t Size() const { return std::size_t{1} << bits; }
    std::size_t Mask() const { return Size() - 1; }
    /// Fibonacci hashing spreads the ids of neighbouring facets, which often follow each other, over the slots.
    std::size_t Home(int facet) const
    {
        return static_cast<std::uint32_t>(static_cast<std::uint32_t>(facet) * 0x9E3779B9u) >> (32 - bits);
    }

    /// The slot that holds that place of the facet, which must be filed there.
    std::size_t SlotOfPlace(int facet, unsigned int place) const
    {
        std::size_t slot = Home(facet);
        while (slots[slot] != place + 1)
            slot = (slot + 1) & Mask();
        return slot;
    }

    int bits = 0;
    std::unique_ptr<std::uint32_t[]> slots;
};

void KEPPolyVertexRecord::Grow()
{
    const unsigned int capacity = _capacity + _capacity / 2 + 1;
    std::unique_ptr<int[]> array(new int[capacity]);
    std::ranges::copy(Facets(), array.get());
    // The table is made again when the room outgrows it.
    const bool isIndexed = IsIndexed();
    const bool isOutgrown = isIndexed && Places::SizeFor(capacity) > _storage.heap.places->Size();
    std::unique_ptr<Places> places = isOutgrown ? Places::Make(capacity) : nullptr;
    if (isIndexed && !isOutgrown)
        places.reset(std::exchange(_storage.heap.places, nullptr));
    ReleaseArray();
    _storage.heap = {array.release(), places.release()};
    _capacity = capacity;
    if (isOutgrown && IsIndexed()) {
        for (unsigned int place = 0; place < _count; ++place)
            NotePlace(place);
    }
}

void KEPPolyVertexRecord::Index()
{
    std::unique_ptr<Places> places = Places::Make(_capacity);
    DropIndex();
    if (!places)
        return;
    _storage.heap.places = places.release();
    for (unsigned int place = 0; place < _count; ++place)
        NotePlace(place);
}

void KEPPolyVertexRecord::DropIndex()
{
    if (IsIndexed())
        delete std::exchange(_storage.heap.places, nullptr);
}

void KEPPolyVertexRecord::NotePlace(unsigned int place)
{
    Places& places = *_storage.heap.places;
    std::size_t slot = places.Home(_storage.heap.array[place]);
    while (places.slots[slot] != 0)
        slot = (slot + 1) & places.Mask();
    places.slots[slot] = place + 1;
}

std::size_t KEPPolyVertexRecord::SlotOf(const Places& places, int facet) const
{
    for (std::size_t slot = places.Home(facet);; slot = (slot + 1) & places.Mask()) {
        const std::uint32_t held = places.slots[slot];
        if (held == 0 || _storage.heap.array[held - 1] == facet)
            return slot;
    }
}

void KEPPolyVertexRecord::Vacate(Places& places, std::size_t hole)
{
    const std::size_t mask = places.Mask();
    for (std::size_t slot = (hole + 1) & mask; places.slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t home = places.Home(_storage.heap.array[places.slots[slot] - 1]);
        if (((slot - home) & mask) >= ((slot - hole) & mask)) {
            places.slots[hole] = places.slots[slot];
            hole = slot;
        }
    }
    places.slots[hole] = 0;
}

void KEPPolyVertexRecord::RemoveIndexed(int facet)
{
    Places& places = *_storage.heap.places;
    const std::size_t slot = SlotOf(places, facet);
    if (places.slots[slot] == 0)
        return;
    const unsigned int place = places.slots[slot] - 1;
    const unsigned int last = _count - 1;
    // The slots are read through the list, so the facet leaves the table before the list changes.
    Vacate(places, slot);
    if (place != last) {
        const int moved = _storage.heap.array[last];
        places.slots[places.SlotOfPlace(moved, last)] = place + 1;
        _storage.heap.array[place] = moved;
    }
    _count = last;
    if (_count <= MinIndexed)
        DropIndex();
}

std::size_t KEPPolyVertexRecord::SizeOf() const
{
    if (!IsOnHeap())
        return 0;
    const std::size_t arrayBytes = std::size_t{_capacity} * sizeof(int);
    if (!IsIndexed())
        return arrayBytes;
    return arrayBytes + sizeof(Places) + _storage.heap.places->Size() * sizeof(std::uint32_t);
}

void KEPPolyVertexRecord::Renumber(std::span<const int> newIds)
{
    for (int& facet : MutableFacets().first(_count))
        facet = newIds[static_cast<std::size_t>(facet)];
    Shrink();
    // The slots were placed by the old ids, and may be many more than the list needs: a list past the upper bound gets
    // a new table of its size, and any other starts again as a short list, whose next table the compaction pays for.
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
    std::unique_ptr<int[]> array(new (std::nothrow) int[_count]);
    if (!array)
        return;
    std::ranges::copy(Facets(), array.get());
    delete[] std::exchange(_storage.heap.array, array.release());
    _capacity = _count;
}

void KEPPolyVertexRecord::ReleaseHeap()
{
    delete[] _storage.heap.array;
    delete _storage.heap.places;
}

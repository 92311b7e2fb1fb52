#pragma once

#include "gorvik/platform/base/KEPStatus.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

// Sizing of the flat per-vertex and per-triangle arrays, whose counts may come from outside. A count that is negative,
// too large or cannot be allocated gives E_OUTOFMEMORY and leaves the array as it was.

/// The most records of a flat array: an int can still index three values for each.
inline constexpr int KEPPolyMaxFlatCount = std::numeric_limits<int>::max() / 3;

/// Gives the array room for exactly that many records, and drops those beyond.
template <class Record>
KEPStatus KEPPolySetCapacity(std::vector<Record>& records, std::int64_t capacity)
{
    if (capacity < 0 || capacity > KEPPolyMaxFlatCount)
        return E_OUTOFMEMORY;
    try {
        std::vector<Record> resized;
        resized.reserve(capacity);
        resized.assign(records.begin(), records.begin() + std::min<std::int64_t>(capacity, std::ssize(records)));
        records.swap(resized);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

/// Appends zeroed records until the array has that many. The room grows geometrically.
template <class Record>
KEPStatus KEPPolyGrowTo(std::vector<Record>& records, std::int64_t size)
{
    if (size > static_cast<std::int64_t>(records.capacity()))
        KEP_TRY(KEPPolySetCapacity(
            records, std::max(size, std::min<std::int64_t>(2 * std::ssize(records), KEPPolyMaxFlatCount))));
    if (size > std::ssize(records))
        records.resize(size);
    return S_OK;
}

/// The record of a 1-based id, null when the array has none.
template <class Records>
auto* KEPPolyFindRecord(Records& records, std::int64_t id)
{
    return static_cast<std::size_t>(id - 1) < records.size() ? &records[id - 1] : nullptr;
}

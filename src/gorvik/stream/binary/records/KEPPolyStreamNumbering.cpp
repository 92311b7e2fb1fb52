/*
 * Finds the rank of an id in one of three ways, chosen once from the ids: by subtraction for 1, 2,
 * 3..., by an array when they lie close together, else by a hash table.
 */
#include "gorvik/stream/binary/records/KEPPolyStreamNumbering.h"

#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>
#include <ranges>

namespace {

/// Up to this spread, an array takes no more memory than a hash table.
constexpr std::int64_t MaxSlotsPerId = 4;

} // namespace

KEPPolyIdRanks::KEPPolyIdRanks(std::span<const int> ids) : _count(static_cast<int>(ids.size()))
{
    _isSequential = std::ranges::equal(ids, std::views::iota(1, _count + 1));
    if (_isSequential)
        return;

    // An empty sequence counts as sequential and has returned already, so there is a minimum to
    // find.
    const auto [smallest, largest] = std::ranges::minmax(ids);
    _smallestId = smallest;
    // Ids 10, 12, 20 span 11 slots, within 4 * 3, and get an array; 10, 12, 30 span 21 and are
    // hashed.
    if (const std::int64_t range = std::int64_t(largest) - smallest + 1; range <= MaxSlotsPerId * _count) {
        _dense.assign(range, NoRank);
        for (int rank = 0; rank < _count; ++rank)
            _dense[std::int64_t(ids[rank]) - smallest] = rank;
    } else {
        _sparse.Reserve(_count);
        for (int rank = 0; rank < _count; ++rank)
            _sparse.Insert(ids[rank], rank);
    }
}

KEPPolySurfaceCompactVertexIndexMapper::KEPPolySurfaceCompactVertexIndexMapper(const KEPIPolySurface& surface)
    : KEPPolyIdRanks(KEPPolyCollectIds(KEPPolyVerticesOf(surface), surface.GetNbVertices()))
{}

#pragma once

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <span>

// Finds which triangles share a bar by sorting, which is many times faster than a hash entry for each bar and does not
// depend on how many triangles meet at a vertex.

using KEPPolyTriangleCorners = std::array<int, 3>;

/// The corners of every triangle; E_FAIL for a null iterator or a triangle that cannot be read.
inline KEPStatus KEPPolyReadTriangles(KEPIPolyMeshTriangleVertexIterator* iterator, int expectedCount,
                                      std::vector<KEPPolyTriangleCorners>& triangles)
{
    if (!iterator)
        return E_FAIL;
    triangles.reserve(std::max(expectedCount, 0));
    for (iterator->Begin(); !iterator->End(); ++*iterator) {
        if (KEPFailed(iterator->Get(triangles.emplace_back().data())))
            return E_FAIL;
    }
    return S_OK;
}

/// Items dealt into buckets of neighbouring low vertex ids, the buckets in ascending order of their ids.
template <class Item>
struct KEPPolyBuckets {
    std::vector<Item> items;
    /// Where each bucket ends in items.
    std::vector<unsigned int> ends;
    /// Whether each bucket holds the items of a single low vertex id.
    bool isOneIdEach = true;
};

/// Deals items into buckets of their low vertex id. `generate(emit)` calls `emit(low, item)` for every item, and is
/// called three times.
template <class Item, class Generate>
KEPPolyBuckets<Item> KEPPolyDealByLowVertex(Generate generate)
{
    std::int64_t least = std::numeric_limits<int>::max();
    std::int64_t greatest = std::numeric_limits<int>::min();
    std::int64_t count = 0;
    generate([&](int low, const Item&) {
        least = std::min<std::int64_t>(least, low);
        greatest = std::max<std::int64_t>(greatest, low);
        ++count;
    });
    if (count == 0)
        return {};

    // Sparse ids share buckets, so that there are never more buckets than items.
    const auto shift = std::bit_width(static_cast<std::uint64_t>((greatest - least) / count));
    const auto bucketOf = [&](int low) { return (low - least) >> shift; };
    KEPPolyBuckets<Item> buckets{std::vector<Item>(count), std::vector<unsigned int>(bucketOf(greatest) + 1),
                                 shift == 0};
    std::vector<unsigned int>& next = buckets.ends;
    generate([&](int low, const Item&) { ++next[bucketOf(low)]; });
    std::exclusive_scan(next.begin(), next.end(), next.begin(), 0U);
    generate([&](int low, const Item& item) { buckets.items[next[bucketOf(low)]++] = item; });
    return buckets;
}

/// Sorts items whose order begins with their member `low`, a vertex id, by dealing them into buckets of ids.
/// `generate(emit)` emits the items, and is called several times.
template <class Item, class Generate>
std::vector<Item> KEPPolySortByLowVertex(Generate generate)
{
    auto buckets =
        KEPPolyDealByLowVertex<Item>([&](auto emit) { generate([&](const Item& item) { emit(item.low, item); }); });
    for (unsigned int start = 0; const unsigned int end : buckets.ends)
        std::sort(buckets.items.begin() + std::exchange(start, end), buckets.items.begin() + end);
    return std::move(buckets.items);
}

/// Calls visit with each run of neighbouring items that belong together.
template <class Item, class Together, class Visit>
void KEPPolyForEachRun(std::span<const Item> items, Together together, Visit visit)
{
    for (std::size_t start = 0, end = 0; start < items.size(); start = end) {
        while (++end < items.size() && together(items[start], items[end])) {
        }
        visit(items.subspan(start, end - start));
    }
}

/// One side of one triangle, along a bar between two different vertices. Its low vertex is that of the triangle, which
/// leaves eight bytes for each use.
struct KEPPolyBarUse {
    int high;
    /// Three times the position of the triangle, plus the number of the side.
    unsigned int side;

    unsigned int Triangle() const { return side / 3; }
    int Low(const std::vector<KEPPolyTriangleCorners>& triangles) const
    {
        const KEPPolyTriangleCorners& corners = triangles[Triangle()];
        return std::min(corners[side % 3], corners[(side + 1) % 3]);
    }
    /// Whether the side runs from the low vertex to the high one.
    bool RunsUpward(const std::vector<KEPPolyTriangleCorners>& triangles) const
    {
        const KEPPolyTriangleCorners& corners = triangles[Triangle()];
        return corners[side % 3] < corners[(side + 1) % 3];
    }
};

/// The number of triangles that the uses of one bar belong to: a triangle that repeats a vertex runs along its only bar
/// twice.
inline int KEPPolyCountTrianglesOf(std::span<const KEPPolyBarUse> uses)
{
    int nbTriangles = uses.empty() ? 0 : 1;
    for (std::size_t use = 1; use < uses.size(); ++use)
        nbTriangles += uses[use].Triangle() != uses[use - 1].Triangle();
    return nbTriangles;
}

/// Calls visit with the uses of each bar between two different vertices, in the order of their low vertex, then of
/// their high one; the uses of a bar in the order of the triangles.
template <class Visit>
void KEPPolyForEachBar(const std::vector<KEPPolyTriangleCorners>& triangles, Visit visit)
{
    auto buckets = KEPPolyDealByLowVertex<KEPPolyBarUse>([&](auto emit) {
        unsigned int side = 0;
        for (const auto& [a, b, c] : triangles) {
            for (const auto& [start, end] : {std::pair(a, b), std::pair(b, c), std::pair(c, a)}) {
                if (start != end)
                    emit(std::min(start, end), KEPPolyBarUse{std::max(start, end), side});
                ++side;
            }
        }
    });
    const bool isOneIdEach = buckets.isOneIdEach;
    const auto byHigh = [](const KEPPolyBarUse& a, const KEPPolyBarUse& b) {
        return a.high != b.high ? a.high < b.high : a.side < b.side;
    };
    // A bucket of several low vertices is rare: it comes of ids far apart.
    const auto byLow = [&](const KEPPolyBarUse& a, const KEPPolyBarUse& b) {
        const int lowA = a.Low(triangles), lowB = b.Low(triangles);
        return lowA != lowB ? lowA < lowB : byHigh(a, b);
    };
    const auto sameBar = [&](const KEPPolyBarUse& a, const KEPPolyBarUse& b) {
        return a.high == b.high && (isOneIdEach || a.Low(triangles) == b.Low(triangles));
    };
    for (unsigned int start = 0; const unsigned int end : buckets.ends) {
        const std::span<KEPPolyBarUse> bucket(buckets.items.data() + std::exchange(start, end), end - start);
        if (isOneIdEach)
            std::sort(bucket.begin(), bucket.end(), byHigh);
        else
            std::sort(bucket.begin(), bucket.end(), byLow);
        KEPPolyForEachRun(std::span<const KEPPolyBarUse>(bucket), sameBar, visit);
    }
}

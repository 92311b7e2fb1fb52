#pragma once

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>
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

/// Sorts items whose order begins with their member `low`, a vertex id, by dealing them into buckets of ids.
/// `generate(emit)` emits the items, and is called several times.
template <class Item, class Generate>
std::vector<Item> KEPPolySortByLowVertex(Generate generate)
{
    std::int64_t least = std::numeric_limits<int>::max();
    std::int64_t greatest = std::numeric_limits<int>::min();
    std::int64_t count = 0;
    generate([&](const Item& item) {
        least = std::min<std::int64_t>(least, item.low);
        greatest = std::max<std::int64_t>(greatest, item.low);
        ++count;
    });
    if (count == 0)
        return {};

    // Sparse ids share buckets, so that there are never more buckets than items.
    const auto shift = std::bit_width(static_cast<std::uint64_t>((greatest - least) / count));
    const auto bucketOf = [&](const Item& item) { return (item.low - least) >> shift; };
    std::vector<unsigned int> next(((greatest - least) >> shift) + 1);
    generate([&](const Item& item) { ++next[bucketOf(item)]; });
    std::exclusive_scan(next.begin(), next.end(), next.begin(), 0U);

    std::vector<Item> items(count);
    generate([&](const Item& item) { items[next[bucketOf(item)]++] = item; });
    for (unsigned int start = 0; const unsigned int end : next)
        std::sort(items.begin() + std::exchange(start, end), items.begin() + end);
    return items;
}

/// Calls visit with each run of neighbouring items that belong together.
template <class Item, class Together, class Visit>
void KEPPolyForEachRun(const std::vector<Item>& items, Together together, Visit visit)
{
    for (std::size_t start = 0, end = 0; start < items.size(); start = end) {
        while (++end < items.size() && together(items[start], items[end])) {
        }
        visit(std::span<const Item>(&items[start], end - start));
    }
}

/// One side of one triangle.
struct KEPPolyBarUse {
    int low;
    int high;
    /// Three times the position of the triangle, plus the number of the side.
    unsigned int side;

    unsigned int Triangle() const { return side / 3; }
    bool RunsUpward(const std::vector<KEPPolyTriangleCorners>& triangles) const
    {
        return triangles[Triangle()][side % 3] == low;
    }
    bool operator<(const KEPPolyBarUse& other) const
    {
        return low != other.low ? low < other.low : (high != other.high ? high < other.high : side < other.side);
    }
};

/// Calls visit with the uses of each bar between two different vertices, in the order of the triangles.
template <class Visit>
void KEPPolyForEachBar(const std::vector<KEPPolyTriangleCorners>& triangles, Visit visit)
{
    const auto uses = KEPPolySortByLowVertex<KEPPolyBarUse>([&](auto emit) {
        unsigned int side = 0;
        for (const auto& [a, b, c] : triangles) {
            for (const auto& [start, end] : {std::pair(a, b), std::pair(b, c), std::pair(c, a)}) {
                if (start != end)
                    emit(KEPPolyBarUse{std::min(start, end), std::max(start, end), side});
                ++side;
            }
        }
    });
    const auto sameBar = [](const KEPPolyBarUse& a, const KEPPolyBarUse& b) {
        return a.low == b.low && a.high == b.high;
    };
    KEPPolyForEachRun(uses, sameBar, visit);
}

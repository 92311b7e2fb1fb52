#pragma once

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

#include <cstdint>
#include <span>
#include <vector>

/// The ids of an iterator, or of a pointer to one, in its order.
template <class Iterator>
std::vector<int> KEPPolyCollectIds(Iterator&& iterator, int expectedCount = 0)
{
    std::vector<int> ids;
    ids.reserve(expectedCount > 0 ? expectedCount : 0);
    for (const int id : KEPEach(iterator))
        ids.push_back(id);
    return ids;
}

/// The place, from 0, of each id in a sequence of different ids. The sequence 1, 2, 3... takes no memory.
class KEP_EXPORT KEPPolyIdRanks {
public:
    static constexpr int NoRank = -1;

    KEPPolyIdRanks() = default;
    explicit KEPPolyIdRanks(std::span<const int> ids);

    /// Whether the sequence is 1, 2, 3...
    bool IsSequential() const { return _isSequential; }

    int RankOf(int id) const
    {
        if (_isSequential)
            return id >= 1 && id <= _count ? id - 1 : NoRank;
        if (_dense.empty())
            return _sparse.GetOr(id, NoRank);
        const std::int64_t slot = std::int64_t(id) - _smallestId;
        return slot >= 0 && slot < std::ssize(_dense) ? _dense[slot] : NoRank;
    }

private:
    bool _isSequential = true;
    int _count = 0;
    int _smallestId = 0;
    std::vector<int> _dense;
    KEPMapOfIntToInt _sparse;
};

/// Numbers the vertices of a surface from 0, in the order of its iterator.
class KEP_EXPORT KEPPolySurfaceCompactVertexIndexMapper : public KEPPolyIdRanks {
public:
    using KEPPolyIdRanks::KEPPolyIdRanks;
    explicit KEPPolySurfaceCompactVertexIndexMapper(const KEPIPolySurface& surface);

    /// E_FAIL, with NoRank, for what was not a vertex of the surface.
    KEPStatus Map(int vertex, int& rank) const
    {
        rank = RankOf(vertex);
        return rank == NoRank ? E_FAIL : S_OK;
    }
};

/// The order in which the vertices and triangles of a surface, or the vertices of a curve, were written. It tells the
/// records that come later which ids the reader has given them.
struct KEPPolyStreamNumbering {
    KEPPolySurfaceCompactVertexIndexMapper vertices;
    KEPPolyIdRanks triangles;
    /// Otherwise the reader's ids are the ranks plus one.
    bool keepsVertexIds = false;
    bool keepsTriangleIds = false;

    /// Both answer 0 for an id that was not written.
    int VertexAsRead(int vertex) const { return AsRead(vertices, keepsVertexIds, vertex); }
    int TriangleAsRead(int triangle) const { return AsRead(triangles, keepsTriangleIds, triangle); }

    bool ChangesNoId() const
    {
        return (keepsVertexIds || vertices.IsSequential()) && (keepsTriangleIds || triangles.IsSequential());
    }

private:
    static int AsRead(const KEPPolyIdRanks& ranks, bool keepsIds, int id)
    {
        const int rank = ranks.RankOf(id);
        return keepsIds && rank != KEPPolyIdRanks::NoRank ? id : rank + 1;
    }
};

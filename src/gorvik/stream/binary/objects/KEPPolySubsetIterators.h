/*
 * Copies the ids of a source iterator when constructed, sorts them unless they already ascend, and
 * walks that copy, so the source is not used afterwards.
 */
#pragma once

#include "gorvik/platform/interfaces/KEPIPolyIterators.h"
#include "gorvik/stream/binary/records/KEPPolyStreamNumbering.h"

#include <algorithm>

/// Walks a copy of the ids of another iterator, in ascending order.
template <class Interface>
class KEPPolySubsetIterator final : public Interface {
public:
    explicit KEPPolySubsetIterator(Interface& source) : _ids(KEPPolyCollectIds(source))
    {
        if (!std::ranges::is_sorted(_ids))
            std::ranges::sort(_ids);
    }

    void Begin() override { _position = 0; }
    bool End() const override { return _position >= _ids.size(); }
    // Gives 0 past the end; ids 30, 10, 20 come out as 10, 20, 30 and then 0.
    int Get() const override { return End() ? 0 : _ids[_position]; }
    void operator++() override { ++_position; }

private:
    std::vector<int> _ids;
    std::size_t _position = 0;
};

using KEPPolySubsetVertexIterator = KEPPolySubsetIterator<KEPIPolySurfaceVertexIterator>;
using KEPPolySubsetFacetIterator = KEPPolySubsetIterator<KEPIPolySurfaceFacetIterator>;

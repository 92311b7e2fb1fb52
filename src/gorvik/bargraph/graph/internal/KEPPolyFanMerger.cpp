#include "gorvik/bargraph/graph/internal/KEPPolyFanMerger.h"

#include <algorithm>
#include <span>

namespace {

using Record = KEPPolyBarGraphNode;

/// Walks the two records as one: a bar between the two nodes is a door into the other record.
class FanMerger {
public:
    FanMerger(const KEPPolyBarGraph& graph, unsigned int kept, unsigned int merged, std::vector<unsigned int>& items)
        : _graph(graph),
          _nodes{kept, merged},
          _records{&graph.GetRecord(kept), &graph.GetRecord(merged)},
          _isTaken(_records[0]->GetSize() + _records[1]->GetSize()),
          _items(items)
    {
        _items.clear();
        _items.reserve(_isTaken.size() + 2);
    }

    KEPStatus Run()
    {
        for (int side = 0;;) {
            SkipWhatIsDone(0);
            SkipWhatIsDone(1);
            if (IsExhausted(side))
                side = 1 - side;
            if (IsExhausted(side))
                break;
            KEP_TRY(TakeFan(side));
        }
        if (_nbFans == 1 && _items.back() == Record::ClosedMarker)
            _items.pop_back();
        return S_OK;
    }

private:
    struct Place {
        int side;
        unsigned int position;

        bool operator==(const Place&) const = default;
        bool IsOpenEnd() const { return position == Record::NoPosition; }
    };
    using Step = unsigned int (Record::*)(unsigned int) const;

    unsigned char& IsTaken(Place place)
    {
        return _isTaken[(place.side == 0 ? 0 : _records[0]->GetSize()) + place.position];
    }
    bool IsExhausted(int side) const { return _scan[side] >= _records[side]->GetSize(); }

    void SkipWhatIsDone(int side)
    {
        while (!IsExhausted(side) && (_records[side]->GetBar(_scan[side]) == 0 || IsTaken({side, _scan[side]})))
            ++_scan[side];
    }

    /// Takes the fan through the first place of this side that is not done, and leaves the side at which to go on.
    KEPStatus TakeFan(int& side)
    {
        const std::size_t start = _items.size();
        const Place first{side, _scan[side]};
        Place place = first;
        do {
            KEP_TRY(Visit(place, &Record::NextInFan));
        } while (!place.IsOpenEnd() && place != first && !IsTaken(place));

        if (place.IsOpenEnd())
            KEP_TRY(ScanBackward(first, start));
        else
            side = place.side;
        if (_items.size() > start) {
            _items.push_back(place.IsOpenEnd() ? Record::OpenMarker : Record::ClosedMarker);
            ++_nbFans;
        }
        return S_OK;
    }

    /// Puts the bars that come before the first place in front of the open fan, which begins at that item.
    KEPStatus ScanBackward(Place first, std::size_t start)
    {
        const std::size_t nbForward = _items.size() - start;
        Place place{first.side, _records[first.side]->PreviousInFan(first.position)};
        while (!place.IsOpenEnd()) {
            // A walk may set out from a door at the far end of a fan that is done, and then finds nothing.
            if (IsTaken(place))
                return _items.size() == start ? S_OK : E_FAIL;
            KEP_TRY(Visit(place, &Record::PreviousInFan));
        }
        const auto fan = std::span(_items).subspan(start);
        std::ranges::reverse(fan.subspan(nbForward));
        std::ranges::rotate(fan, fan.subspan(nbForward).begin());
        return S_OK;
    }

    /// Takes the bar at the place, or goes through it when it is a door, and steps on.
    KEPStatus Visit(Place& place, Step step)
    {
        if (place.position == _scan[place.side])
            ++_scan[place.side];
        const unsigned int bar = _records[place.side]->GetBar(place.position);
        if (const int other = 1 - place.side; _graph.GetMate(bar, _nodes[place.side]) == _nodes[other]) {
            place = {other, _records[other]->Find(bar)};
            if (place.position == Record::NoPosition)
                return E_FAIL;
        } else {
            _items.push_back(bar);
            IsTaken(place) = true;
        }
        place.position = (_records[place.side]->*step)(place.position);
        return S_OK;
    }

    const KEPPolyBarGraph& _graph;
    const unsigned int _nodes[2];
    const Record* const _records[2];
    /// The first position of each record that no walk has passed.
    unsigned int _scan[2] = {};
    std::vector<unsigned char> _isTaken;
    std::vector<unsigned int>& _items;
    int _nbFans = 0;
};

} // namespace

KEPStatus KEPPolyMergeFans(const KEPPolyBarGraph& graph, unsigned int kept, unsigned int merged,
                           std::vector<unsigned int>& items)
{
    return FanMerger(graph, kept, merged, items).Run();
}

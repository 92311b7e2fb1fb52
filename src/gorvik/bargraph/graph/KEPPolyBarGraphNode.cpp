/*
 * Searches and edits the fans of one node, kept as a single run of bar ids and markers. Edits that
 * name bars in the record first find them, then refuse what does not fit, and only then change the
 * items. Positions leave the gap out, while At indexes the vector itself, so code that uses At
 * closes the gap first or allows for it. Closing the gap changes no position. Each edit keeps the
 * measured fan true or forgets it.
 */
#include "gorvik/bargraph/graph/KEPPolyBarGraphNode.h"

#include <algorithm>

namespace {

/// Holds the six bars of a regular node, and markers while its fans are put together.
constexpr std::size_t UsualCapacity = 8;
/// A record at least this long keeps a gap where bars are put in, and remembers where it looked.
constexpr unsigned int LongRecord = 64;

} // namespace

KEPPolyBarGraphNode::KEPPolyBarGraphNode(const KEPPolyBarGraphNode& other) : _items(other.GetItems())
{
    NoteLength();
}

KEPPolyBarGraphNode& KEPPolyBarGraphNode::operator=(const KEPPolyBarGraphNode& other)
{
    if (this != &other)
        SetItems(other.GetItems());
    return *this;
}

unsigned int KEPPolyBarGraphNode::GetNbBars(unsigned int& nbFans) const
{
    // The slots of the gap would otherwise be counted as items, and those still holding markers as
    // fans.
    CloseGap();
    const auto nbMarkers = static_cast<unsigned int>(std::ranges::count_if(_items, IsMarker));
    // Items without a marker are one closed fan: 5 7 9 gives one fan of three bars, while 5 7 0 9
    // 0 gives two fans and 5 - 2 = 3 bars.
    nbFans = nbMarkers == 0 && !_items.empty() ? 1 : nbMarkers;
    return GetSize() - nbMarkers;
}

unsigned int KEPPolyBarGraphNode::FindNearLastFound(unsigned int bar) const
{
    if (IsMarker(bar))
        return NoPosition;
    // A bar stands once in a record, so that the search may go out both ways from where the last one ended.
    const unsigned int size = GetSize();
    // Removals may have left the last place beyond the end.
    const unsigned int start = std::min(_crowd->lastFound, size);
    // The bound is the longer of the two sides: with 100 items and a start at 90, the distance
    // runs up to 90 and so reaches position 0.
    for (unsigned int distance = 0; distance < std::max(start + 1, size - start); ++distance) {
        if (start + distance < size && ItemAt(start + distance) == bar)
            return _crowd->lastFound = start + distance;
        if (distance != 0 && distance <= start && ItemAt(start - distance) == bar)
            return _crowd->lastFound = start - distance;
    }
    return NoPosition;
}

unsigned int KEPPolyBarGraphNode::NextInFan(unsigned int position) const
{
    if (position >= GetSize())
        return NoPosition;
    if (GetBar(position + 1) != 0)
        return position + 1;
    // After the last bar, a closed fan goes round to its first, so that a closed fan of one bar
    // gives that bar itself.
    return ClosesFan(position + 1) ? FanStart(position) : NoPosition;
}

unsigned int KEPPolyBarGraphNode::PreviousInFan(unsigned int position) const
{
    if (position >= GetSize())
        return NoPosition;
    if (position > 0 && GetBar(position - 1) != 0)
        return position - 1;
    const unsigned int end = FanEnd(position);
    return ClosesFan(end) ? end - 1 : NoPosition;
}

unsigned int KEPPolyBarGraphNode::FanStart(unsigned int position) const
{
    position = std::min(position, GetSize());
    // Only a bar is looked up in the measured fan. A marker lies in no fan's range, and the walk
    // below takes it back to the start of the fan that it ends.
    if (_crowd && GetBar(position) != 0)
        return MeasureFan(position).first;
    while (position > 0 && GetBar(position - 1) != 0)
        --position;
    return position;
}

unsigned int KEPPolyBarGraphNode::FanEnd(unsigned int position) const
{
    position = std::min(position, GetSize());
    if (_crowd && GetBar(position) != 0)
        return MeasureFan(position).second;
    while (GetBar(position) != 0)
        ++position;
    return position;
}

std::pair<unsigned int, unsigned int> KEPPolyBarGraphNode::MeasureFan(unsigned int position) const
{
    if (!_crowd->HoldsFanOf(position)) {
        unsigned int start = position;
        while (start > 0 && GetBar(start - 1) != 0)
            --start;
        unsigned int end = position;
        while (GetBar(end) != 0)
            ++end;
        _crowd->fanStart = start;
        _crowd->fanEnd = end;
    }
    return {_crowd->fanStart, _crowd->fanEnd};
}

void KEPPolyBarGraphNode::NoteLength()
{
    if (!_crowd && GetSize() >= LongRecord)
        _crowd = std::make_unique<Crowd>();
}

void KEPPolyBarGraphNode::NoteInsertion(unsigned int reference, unsigned int position)
{
    // The reference is a position from before the insertion. A bar put in beside it lengthens its
    // fan without moving the start, even when it becomes the first bar. A fan further on has moved
    // as a whole and is forgotten; one that lies before stays true.
    if (_crowd->HoldsFanOf(reference))
        ++_crowd->fanEnd;
    else if (reference < _crowd->fanStart)
        _crowd->ForgetFan();
    _crowd->lastFound = position;
}

void KEPPolyBarGraphNode::NoteRemoval(unsigned int position, unsigned int count)
{
    if (!_crowd)
        return;
    // The count alone does not show that the fan is gone: a closed fan of one bar without a marker
    // also goes with a count of 1, hence the test of its length.
    if (_crowd->HoldsFanOf(position) && count == 1 && _crowd->fanEnd - _crowd->fanStart > 1)
        --_crowd->fanEnd;
    else if (position < _crowd->fanEnd)
        _crowd->ForgetFan();
    _crowd->lastFound = position;
}

void KEPPolyBarGraphNode::CloseGap() const
{
    if (GapSize() == 0)
        return;
    _items.erase(_items.begin() + _crowd->gapStart, _items.begin() + _crowd->gapStart + _crowd->gapSize);
    _crowd->gapSize = 0;
}

inline void KEPPolyBarGraphNode::InsertAt(unsigned int position, unsigned int bar, unsigned int reference)
{
    if (!_crowd && GetSize() < LongRecord)
        _items.insert(At(position), bar);
    else
        InsertAmidCrowd(position, bar, reference);
}

void KEPPolyBarGraphNode::InsertAmidCrowd(unsigned int position, unsigned int bar, unsigned int reference)
{
    // A record that grew to the limit by plain insertions has no crowd until now.
    NoteLength();
    Crowd& crowd = *_crowd;
    if (crowd.gapSize == 0) {
        // Room for a quarter more, so that each item moved pays for a few bars put in.
        const unsigned int room = GetSize() / 4;
        _items.insert(At(position), room, OpenMarker);
        crowd.gapSize = room;
    } else if (position < crowd.gapStart) {
        // The items between the new place and the gap move across it. With a gap of 5 slots at 10
        // and a bar for position 7, slots 7 to 9 go to 12 to 14. They move last one first, since
        // the two ranges may overlap.
        std::move_backward(At(position), At(crowd.gapStart), At(crowd.gapStart + crowd.gapSize));
    } else {
        // The other way round, for position 13 slots 15 to 17 go to 10 to 12, and the gap then
        // starts at 13.
        std::move(At(crowd.gapStart + crowd.gapSize), At(position + crowd.gapSize), At(crowd.gapStart));
    }
    crowd.gapStart = position;
    // The gap now starts just after the bar, so putting the next one there moves nothing.
    _items[crowd.gapStart++] = bar;
    --crowd.gapSize;
    NoteInsertion(reference, position);
}

void KEPPolyBarGraphNode::AppendOpenFan(unsigned int bar)
{
    // The vector's end is that of the items, wherever the gap lies.
    if (_items.empty())
        _items.reserve(UsualCapacity);
    else if (GetSize() != 0 && !IsMarker(ItemAt(GetSize() - 1)))
        _items.push_back(ClosedMarker);
    // A lone closed fan has been given its marker by now, or the new bar would join it: 5 7 9
    // becomes 5 7 9 closed 4 open. Nothing already there moves, so the measured fan stays true.
    _items.insert(_items.end(), {bar, OpenMarker});
    NoteLength();
}

KEPStatus KEPPolyBarGraphNode::InsertAfter(unsigned int reference, unsigned int bar)
{
    const unsigned int position = Find(reference);
    if (position == NoPosition)
        return E_FAIL;
    // Even after the last bar of a fan this lies before the marker, and so in the same fan.
    InsertAt(position + 1, bar, position);
    return S_OK;
}

KEPStatus KEPPolyBarGraphNode::InsertBefore(unsigned int bar, unsigned int reference)
{
    const unsigned int position = Find(reference);
    if (position == NoPosition)
        return E_FAIL;
    InsertAt(position, bar, position);
    return S_OK;
}

KEPStatus KEPPolyBarGraphNode::Remove(unsigned int bar)
{
    const unsigned int position = Find(bar);
    if (position == NoPosition)
        return E_FAIL;
    CloseGap();
    const bool isAlone = FanStart(position) == position && GetBar(position + 1) == 0;
    // The last bar of a fan takes its marker along: removing 5 from 5 0 7 9 0 leaves 7 9 0. The
    // limit serves a fan without a marker.
    const unsigned int end = std::min(position + (isAlone ? 2 : 1), GetSize());
    _items.erase(At(position), At(end));
    NoteRemoval(position, end - position);
    return S_OK;
}

KEPStatus KEPPolyBarGraphNode::Link(unsigned int bar, unsigned int next)
{
    const unsigned int last = Find(bar);
    const unsigned int first = Find(next);
    if (last == NoPosition || first == NoPosition)
        return E_FAIL;
    if (NextInFan(last) == first)
        return S_FALSE;
    // The bar must end an open fan and next must start one, so the item after the bar is an open
    // marker in all the cases below.
    if (NextInFan(last) != NoPosition || PreviousInFan(first) != NoPosition)
        return E_FAIL;
    CloseGap();

    const unsigned int start = FanStart(last);
    const unsigned int end = last + 1;
    if (first < start) {
        // The bar's fan moves in front of the earlier one, and its own marker is left over at the
        // end: linking 6 to 7 in 7 9 0 5 6 0 gives 5 6 7 9 0 0, less the last 0.
        std::rotate(At(first), At(start), At(end));
        _items.erase(At(end));
    } else if (first > start) {
        const unsigned int endOfNext = FanEnd(first);
        // The bars of the later fan move up to the bar, pushing its marker behind them. One of the
        // two markers is then spare, at the end of the range.
        std::rotate(At(end), At(first), At(endOfNext));
        _items.erase(At(endOfNext));
    } else if (start == 0 && end + 1 == GetSize()) {
        _items.pop_back();
    } else {
        _items[end] = ClosedMarker;
    }
    ForgetFan();
    return S_OK;
}

KEPStatus KEPPolyBarGraphNode::Unlink(unsigned int bar, unsigned int next)
{
    const unsigned int last = Find(bar);
    const unsigned int first = Find(next);
    if (last == NoPosition || first == NoPosition)
        return E_FAIL;
    if (NextInFan(last) == NoPosition)
        return PreviousInFan(first) == NoPosition ? S_FALSE : E_FAIL;
    if (NextInFan(last) != first)
        return E_FAIL;
    CloseGap();

    const unsigned int end = FanEnd(last);
    if (!ClosesFan(end)) {
        // The marker cuts the fan before next: 5 7 9 0 becomes 5 0 7 9 0 when 5 and 7 part.
        _items.insert(At(first), OpenMarker);
        ForgetFan();
        return S_OK;
    }
    const unsigned int start = FanStart(last);
    if (end == GetSize())
        _items.push_back(OpenMarker);
    _items[end] = OpenMarker;
    // The opened fan must start at next and end at the bar: parting 7 and 9 in the closed fan 5 7
    // 9 gives 9 5 7 0.
    std::rotate(At(start), At(first), At(end));
    ForgetFan();
    return S_OK;
}

void KEPPolyBarGraphNode::ReverseFan(unsigned int position)
{
    CloseGap();
    // The marker stays in place, so the fan remains open or closed and its measured range holds.
    std::reverse(At(FanStart(position)), At(FanEnd(position)));
}

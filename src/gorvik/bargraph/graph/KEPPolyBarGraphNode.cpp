#include "gorvik/bargraph/graph/KEPPolyBarGraphNode.h"

#include <algorithm>

namespace {

/// Holds the six bars of a regular node, and markers while its fans are put together.
constexpr std::size_t UsualCapacity = 8;
/// A record at least this long keeps a gap where bars are put in.
constexpr unsigned int LongRecord = 64;

} // namespace

unsigned int KEPPolyBarGraphNode::GetNbBars(unsigned int& nbFans) const
{
    CloseGap();
    const auto nbMarkers = static_cast<unsigned int>(std::ranges::count_if(_items, IsMarker));
    nbFans = nbMarkers == 0 && !_items.empty() ? 1 : nbMarkers;
    return GetSize() - nbMarkers;
}

unsigned int KEPPolyBarGraphNode::Find(unsigned int bar) const
{
    if (IsMarker(bar))
        return NoPosition;
    const unsigned int size = GetSize();
    if (_gap.size == 0 && size < LongRecord) {
        const auto found = std::find(_items.begin(), _items.begin() + size, bar);
        return found == _items.begin() + size ? NoPosition : static_cast<unsigned int>(found - _items.begin());
    }
    // A bar stands once in a record, so that the search may go out both ways from where the last one ended.
    const unsigned int start = std::min(_memory.position, size);
    for (unsigned int distance = 0; distance < std::max(start + 1, size - start); ++distance) {
        if (start + distance < size && ItemAt(start + distance) == bar)
            return _memory.position = start + distance;
        if (distance != 0 && distance <= start && ItemAt(start - distance) == bar)
            return _memory.position = start - distance;
    }
    return NoPosition;
}

unsigned int KEPPolyBarGraphNode::NextInFan(unsigned int position) const
{
    if (position >= GetSize())
        return NoPosition;
    if (GetBar(position + 1) != 0)
        return position + 1;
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
    if (GetBar(position) == 0) {
        while (position > 0 && GetBar(position - 1) != 0)
            --position;
        return position;
    }
    MeasureFan(position);
    return _memory.fanStart;
}

unsigned int KEPPolyBarGraphNode::FanEnd(unsigned int position) const
{
    position = std::min(position, GetSize());
    if (GetBar(position) == 0)
        return position;
    MeasureFan(position);
    return _memory.fanEnd;
}

void KEPPolyBarGraphNode::MeasureFan(unsigned int position) const
{
    if (_memory.HoldsFanOf(position))
        return;
    unsigned int start = position;
    while (start > 0 && GetBar(start - 1) != 0)
        --start;
    unsigned int end = position;
    while (GetBar(end) != 0)
        ++end;
    _memory.fanStart = start;
    _memory.fanEnd = end;
}

void KEPPolyBarGraphNode::NoteInsertion(unsigned int reference, unsigned int position)
{
    if (_memory.HoldsFanOf(reference))
        ++_memory.fanEnd;
    else if (reference < _memory.fanStart)
        _memory.ForgetFan();
    _memory.position = position;
}

void KEPPolyBarGraphNode::NoteRemoval(unsigned int position, unsigned int count)
{
    if (_memory.HoldsFanOf(position) && count == 1 && _memory.fanEnd - _memory.fanStart > 1)
        --_memory.fanEnd;
    else if (position < _memory.fanEnd)
        _memory.ForgetFan();
    _memory.position = position;
}

void KEPPolyBarGraphNode::CloseGap() const
{
    if (_gap.size == 0)
        return;
    _items.erase(_items.begin() + _gap.start, _items.begin() + _gap.start + _gap.size);
    _gap.size = 0;
}

void KEPPolyBarGraphNode::InsertAt(unsigned int position, unsigned int bar)
{
    if (_gap.size == 0 && GetSize() < LongRecord) {
        _items.insert(At(position), bar);
        return;
    }
    if (_gap.size == 0) {
        // Room for a quarter more, so that each item moved pays for a few bars put in.
        const unsigned int room = GetSize() / 4;
        _items.insert(At(position), room, OpenMarker);
        _gap.size = room;
    } else if (position < _gap.start) {
        std::move_backward(At(position), At(_gap.start), At(_gap.start + _gap.size));
    } else {
        std::move(At(_gap.start + _gap.size), At(position + _gap.size), At(_gap.start));
    }
    _gap.start = position;
    _items[_gap.start++] = bar;
    --_gap.size;
}

void KEPPolyBarGraphNode::AppendOpenFan(unsigned int bar)
{
    // The vector's end is that of the items, wherever the gap lies.
    if (_items.empty())
        _items.reserve(UsualCapacity);
    else if (GetSize() != 0 && !IsMarker(ItemAt(GetSize() - 1)))
        _items.push_back(ClosedMarker);
    _items.insert(_items.end(), {bar, OpenMarker});
}

KEPStatus KEPPolyBarGraphNode::InsertAfter(unsigned int reference, unsigned int bar)
{
    const unsigned int position = Find(reference);
    if (position == NoPosition)
        return E_FAIL;
    InsertAt(position + 1, bar);
    NoteInsertion(position, position + 1);
    return S_OK;
}

KEPStatus KEPPolyBarGraphNode::InsertBefore(unsigned int bar, unsigned int reference)
{
    const unsigned int position = Find(reference);
    if (position == NoPosition)
        return E_FAIL;
    InsertAt(position, bar);
    NoteInsertion(position, position);
    return S_OK;
}

KEPStatus KEPPolyBarGraphNode::Remove(unsigned int bar)
{
    const unsigned int position = Find(bar);
    if (position == NoPosition)
        return E_FAIL;
    CloseGap();
    const bool isAlone = FanStart(position) == position && GetBar(position + 1) == 0;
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
    if (NextInFan(last) != NoPosition || PreviousInFan(first) != NoPosition)
        return E_FAIL;
    CloseGap();

    const unsigned int start = FanStart(last);
    const unsigned int end = last + 1;
    if (first < start) {
        std::rotate(At(first), At(start), At(end));
        _items.erase(At(end));
    } else if (first > start) {
        const unsigned int endOfNext = FanEnd(first);
        std::rotate(At(end), At(first), At(endOfNext));
        _items.erase(At(endOfNext));
    } else if (start == 0 && end + 1 == GetSize()) {
        _items.pop_back();
    } else {
        _items[end] = ClosedMarker;
    }
    _memory.ForgetFan();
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
        _items.insert(At(first), OpenMarker);
        _memory.ForgetFan();
        return S_OK;
    }
    const unsigned int start = FanStart(last);
    if (end == GetSize())
        _items.push_back(OpenMarker);
    _items[end] = OpenMarker;
    std::rotate(At(start), At(first), At(end));
    _memory.ForgetFan();
    return S_OK;
}

void KEPPolyBarGraphNode::ReverseFan(unsigned int position)
{
    CloseGap();
    std::reverse(At(FanStart(position)), At(FanEnd(position)));
}

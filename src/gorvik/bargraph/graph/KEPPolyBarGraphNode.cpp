#include "gorvik/bargraph/graph/KEPPolyBarGraphNode.h"

#include <algorithm>

namespace {

/// Holds the six bars of a regular node, and markers while its fans are put together.
constexpr std::size_t UsualCapacity = 8;

} // namespace

unsigned int KEPPolyBarGraphNode::GetNbBars(unsigned int& nbFans) const
{
    const auto nbMarkers = static_cast<unsigned int>(std::ranges::count_if(_items, IsMarker));
    nbFans = nbMarkers == 0 && !_items.empty() ? 1 : nbMarkers;
    return GetSize() - nbMarkers;
}

unsigned int KEPPolyBarGraphNode::Find(unsigned int bar) const
{
    const auto found = std::ranges::find(_items, bar);
    return IsMarker(bar) || found == _items.end() ? NoPosition : static_cast<unsigned int>(found - _items.begin());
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
    while (position > 0 && GetBar(position - 1) != 0)
        --position;
    return position;
}

unsigned int KEPPolyBarGraphNode::FanEnd(unsigned int position) const
{
    position = std::min(position, GetSize());
    while (GetBar(position) != 0)
        ++position;
    return position;
}

void KEPPolyBarGraphNode::AppendOpenFan(unsigned int bar)
{
    if (_items.empty())
        _items.reserve(UsualCapacity);
    else if (!IsMarker(_items.back()))
        _items.push_back(ClosedMarker);
    _items.insert(_items.end(), {bar, OpenMarker});
}

KEPStatus KEPPolyBarGraphNode::InsertAfter(unsigned int reference, unsigned int bar)
{
    const unsigned int position = Find(reference);
    if (position == NoPosition)
        return E_FAIL;
    _items.insert(At(position + 1), bar);
    return S_OK;
}

KEPStatus KEPPolyBarGraphNode::InsertBefore(unsigned int bar, unsigned int reference)
{
    const unsigned int position = Find(reference);
    if (position == NoPosition)
        return E_FAIL;
    _items.insert(At(position), bar);
    return S_OK;
}

KEPStatus KEPPolyBarGraphNode::Remove(unsigned int bar)
{
    const unsigned int position = Find(bar);
    if (position == NoPosition)
        return E_FAIL;
    const bool isAlone = FanStart(position) == position && GetBar(position + 1) == 0;
    _items.erase(At(position), At(std::min(position + (isAlone ? 2 : 1), GetSize())));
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

    const unsigned int end = FanEnd(last);
    if (!ClosesFan(end)) {
        _items.insert(At(first), OpenMarker);
        return S_OK;
    }
    if (end == GetSize())
        _items.push_back(OpenMarker);
    _items[end] = OpenMarker;
    std::rotate(At(FanStart(last)), At(first), At(end));
    return S_OK;
}

void KEPPolyBarGraphNode::ReverseFan(unsigned int position)
{
    std::reverse(At(FanStart(position)), At(FanEnd(position)));
}

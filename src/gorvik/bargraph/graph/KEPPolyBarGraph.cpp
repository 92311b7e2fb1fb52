#include "gorvik/bargraph/graph/KEPPolyBarGraph.h"

#include "gorvik/bargraph/graph/KEPPolyBarGraphIterators.h"

namespace {

/// From this length on, the bars of a record that lead to a node whose record is much shorter are counted there.
constexpr unsigned int LongRecordToCount = 16;

/// The id freed last, or else that of a new slot.
template <class Slot>
unsigned int TakeId(std::vector<Slot>& slots, std::vector<unsigned int>& freeIds)
{
    if (freeIds.empty()) {
        slots.emplace_back();
        return static_cast<unsigned int>(slots.size() - 1);
    }
    const unsigned int id = freeIds.back();
    freeIds.pop_back();
    return id;
}

} // namespace

KEPPolyBarGraph::~KEPPolyBarGraph()
{
    while (_lastObserver)
        UnregisterObserver(*_lastObserver);
}

KEPStatus KEPPolyBarGraph::AddNode(unsigned int& node)
{
    node = DoAddNode();
    React(&Observer::ReactToAddNode, node);
    return S_OK;
}

KEPStatus KEPPolyBarGraph::AddBar(unsigned int bar0, unsigned int node0, unsigned int node1, unsigned int bar1,
                                  unsigned int& bar)
{
    const auto isPlace = [this](unsigned int node, unsigned int neighbour) {
        return IsNodeValid(node) && (neighbour == 0 || GetMate(neighbour, node) != 0);
    };
    bar = 0;
    if (node0 == node1 || !isPlace(node0, bar0) || !isPlace(node1, bar1))
        return E_FAIL;
    bar = DoAddBar(bar0, node0, node1, bar1);
    React(&Observer::ReactToAddBar, node0, node1, bar);
    return S_OK;
}

KEPStatus KEPPolyBarGraph::RemoveNode(unsigned int node)
{
    if (!IsNodeValid(node))
        return S_FALSE;
    Prepare(&Observer::PrepareToRemoveNode, node);
    // The last bar is followed by at most one marker.
    while (const unsigned int size = GetNbBarsAndTags(node)) {
        const unsigned int last = GetRecord(node).GetBar(size - 1);
        RemoveBar(last != 0 ? last : GetRecord(node).GetBar(size - 2));
    }
    _freeNodes.push_back(node);
    _nodes[node] = {};
    return S_OK;
}

KEPStatus KEPPolyBarGraph::RemoveBar(unsigned int bar)
{
    if (!IsBarValid(bar))
        return S_FALSE;
    Prepare(&Observer::PrepareToRemoveBar, bar);
    for (const unsigned int node : _bars[bar])
        _nodes[node].record.Remove(bar);
    PushUndefinedBar(bar);
    return S_OK;
}

KEPStatus KEPPolyBarGraph::LinkBars(unsigned int bar, unsigned int node, unsigned int next)
{
    return GetMate(bar, node) != 0 && GetMate(next, node) != 0 ? _nodes[node].record.Link(bar, next) : S_FALSE;
}

KEPStatus KEPPolyBarGraph::UnlinkBars(unsigned int bar, unsigned int node, unsigned int next)
{
    return GetMate(bar, node) != 0 && GetMate(next, node) != 0 ? _nodes[node].record.Unlink(bar, next) : S_FALSE;
}

KEPStatus KEPPolyBarGraph::ReverseFan(const KEPPolyBarGraphNodeFanIterator& fan)
{
    if (fan._graph != this || !IsNodeValid(fan._node))
        return E_FAIL;
    _nodes[fan._node].record.ReverseFan(fan._position);
    return S_OK;
}

KEPStatus KEPPolyBarGraph::GetBar(unsigned int bar, unsigned int& node0, unsigned int& node1) const
{
    node0 = Node0(bar);
    node1 = Node1(bar);
    return S_OK;
}

unsigned int KEPPolyBarGraph::GetNbBars(unsigned int node) const
{
    unsigned int nbFans = 0;
    return GetNbBars(node, nbFans);
}

unsigned int KEPPolyBarGraph::NextBarInFan(unsigned int node, unsigned int bar) const
{
    const KEPPolyBarGraphNode& record = GetRecord(node);
    return record.GetBar(record.NextInFan(record.Find(bar)));
}

unsigned int KEPPolyBarGraph::PreviousBarInFan(unsigned int node, unsigned int bar) const
{
    const KEPPolyBarGraphNode& record = GetRecord(node);
    return record.GetBar(record.PreviousInFan(record.Find(bar)));
}

unsigned int KEPPolyBarGraph::FindBar(unsigned int a, unsigned int b) const
{
    unsigned int found = 0;
    GetRecord(a).ForEachBar([&](unsigned int, unsigned int bar) {
        if (found == 0 && Joins(bar, a, b))
            found = bar;
    });
    return found;
}

unsigned int KEPPolyBarGraph::FindBars(unsigned int a, unsigned int b, KEPSetOfInt& bars) const
{
    const int sizeBefore = bars.Size();
    GetRecord(a).ForEachBar([&](unsigned int, unsigned int bar) {
        if (Joins(bar, a, b))
            bars.Insert(static_cast<int>(bar));
    });
    return static_cast<unsigned int>(bars.Size() - sizeBefore);
}

unsigned int KEPPolyBarGraph::FindUniqueBar(unsigned int node, unsigned int farNode, unsigned int& bar,
                                            unsigned int& previous, unsigned int& next, int only) const
{
    // Each bar between the two stands in both records. Where this one is long and the far one much shorter, as at the
    // centre of a fan, the bars are counted there, and the one found is then looked up here.
    const KEPPolyBarGraphNode& record = GetRecord(node);
    const unsigned int size = record.GetSize();
    const bool countsAtFarNode = size >= LongRecordToCount && 4 * GetNbBarsAndTags(farNode) < size;
    const unsigned int from = countsAtFarNode ? farNode : node;
    const unsigned int to = countsAtFarNode ? node : farNode;
    const KEPPolyBarGraphNode& counted = countsAtFarNode ? GetRecord(farNode) : record;
    unsigned int count = 0;
    unsigned int unique = KEPPolyBarGraphNode::NoPosition;
    counted.ForEachBar([&](unsigned int position, unsigned int candidate) {
        if (Joins(candidate, from, to) && (only == 0 || candidate == static_cast<unsigned int>(only)))
            unique = ++count == 1 ? position : KEPPolyBarGraphNode::NoPosition;
    });
    if (countsAtFarNode && unique != KEPPolyBarGraphNode::NoPosition)
        unique = record.Find(counted.GetBar(unique));
    bar = record.GetBar(unique);
    previous = record.GetBar(record.PreviousInFan(unique));
    next = record.GetBar(record.NextInFan(unique));
    return count;
}

unsigned int KEPPolyBarGraph::DoAddNode()
{
    const unsigned int node = TakeId(_nodes, _freeNodes);
    _nodes[node].isDefined = true;
    return node;
}

unsigned int KEPPolyBarGraph::DoAddBar(unsigned int bar0, unsigned int node0, unsigned int node1, unsigned int bar1)
{
    const unsigned int bar = TakeId(_bars, _freeBars);
    _bars[bar] = {node0, node1};
    if (bar0 != 0)
        _nodes[node0].record.InsertAfter(bar0, bar);
    else
        _nodes[node0].record.AppendOpenFan(bar);
    if (bar1 != 0)
        _nodes[node1].record.InsertBefore(bar, bar1);
    else
        _nodes[node1].record.AppendOpenFan(bar);
    return bar;
}

void KEPPolyBarGraph::PushUndefinedBar(unsigned int bar)
{
    _freeBars.push_back(bar);
    _bars[bar] = {};
}

void KEPPolyBarGraph::UpdateBar(unsigned int bar, unsigned int newNode, unsigned int oldNode)
{
    Ends& ends = _bars[bar];
    ends[ends[0] == oldNode ? 0 : 1] = newNode;
}

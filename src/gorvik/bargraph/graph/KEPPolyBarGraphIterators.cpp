/*
 * Steps through the bars between two nodes, through the fans of one node, and along walks from
 * node to node. The fan iterators keep a position and read the node's record anew at each call.
 * They and the walks need a Begin first, while the constructor for two nodes already seeks the
 * first bar.
 */
#include "gorvik/bargraph/graph/KEPPolyBarGraphIterators.h"

namespace {

// A tie goes to a. The constructor asks twice and relies on the same answer to tell the near node
// from the far one.
unsigned int NodeWithSmallerRecord(const KEPPolyBarGraph& graph, unsigned int a, unsigned int b)
{
    return graph.GetNbBarsAndTags(b) < graph.GetNbBarsAndTags(a) ? b : a;
}

} // namespace

KEPPolyBarGraphNodeNodeBarIterator::KEPPolyBarGraphNodeNodeBarIterator(const KEPPolyBarGraph& graph, unsigned int a,
                                                                       unsigned int b)
    : KEPPolyBarGraphNodeBarIterator(graph, NodeWithSmallerRecord(graph, a, b)),
      _farNode(NodeWithSmallerRecord(graph, a, b) == a ? b : a)
{
    SkipOtherBars();
}

void KEPPolyBarGraphNodeNodeBarIterator::Begin()
{
    KEPPolyBarGraphNodeBarIterator::Begin();
    SkipOtherBars();
}

void KEPPolyBarGraphNodeNodeBarIterator::operator++()
{
    KEPPolyBarGraphNodeBarIterator::operator++();
    SkipOtherBars();
}

void KEPPolyBarGraphNodeNodeBarIterator::SkipOtherBars()
{
    while (!End() && GetFarNode() != _farNode)
        KEPPolyBarGraphNodeBarIterator::operator++();
}

void KEPPolyBarGraphNodeFanIterator::Begin(unsigned int node)
{
    _node = node;
    _position = 0;
}

void KEPPolyBarGraphNodeFanIterator::Begin(unsigned int node, unsigned int bar)
{
    const KEPPolyBarGraphNode& record = _graph->GetRecord(node);
    _node = node;
    _position = record.FanStart(record.Find(bar));
}

void KEPPolyBarGraphNodeFullFanIterator::Begin(unsigned int node)
{
    Fan::Begin(node);
    EnterFan();
}

void KEPPolyBarGraphNodeFullFanIterator::NextFan()
{
    Fan::operator++();
    EnterFan();
}

void KEPPolyBarGraphNodeFullFanIterator::operator++()
{
    // A closed fan of bars 5 7 9 gives 5, 7, 9 and 5 again before it ends; an open one ends right
    // after 9. The position stays just past the last bar, from where NextFan goes on.
    if (!_isPastLastBar) {
        Fan::operator++();
        _isPastLastBar = Fan::End();
        if (!_isPastLastBar || IsFanClosed())
            return;
    }
    _firstNode = _firstBar = 0;
}

void KEPPolyBarGraphNodeFullFanIterator::EnterFan()
{
    _isPastLastBar = Fan::End();
    _firstNode = Fan::GetNode();
    _firstBar = Fan::GetBar();
}

void KEPPolyBarGraphNodeBarLoopIterator::Begin(unsigned int node, unsigned int bar)
{
    Start(node, bar);
    if (_graph->GetMate(bar, node) == 0)
        Stop();
}

void KEPPolyBarGraphNodeBarLoopIterator::operator++()
{
    // The bar is crossed first, because the next one is sought in the fan of the node just
    // reached.
    Advance([this](unsigned int& node, unsigned int& bar) {
        node = _graph->GetMate(bar, node);
        bar = _graph->NextBarInFan(node, bar);
    });
}

void KEPPolyBarGraphCurveBuilder::Begin(unsigned int node, unsigned int bar)
{
    Start(node, bar);
    _query->Begin(node, bar);
}

void KEPPolyBarGraphCurveBuilder::operator++()
{
    Advance([this](unsigned int& node, unsigned int& bar) { _query->NextNodeAndBar(node, bar); });
}

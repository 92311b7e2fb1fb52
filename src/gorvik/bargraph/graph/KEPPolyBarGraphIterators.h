#pragma once

#include "gorvik/bargraph/graph/KEPPolyBarGraph.h"

// The iterators are plain values that allocate nothing. They see the edits made while they run, and must not outlive
// the graph.

/// The defined ids of one table, in order, up to the highest one at its construction.
template <bool (KEPPolyBarGraph::*IsValid)(unsigned int) const, unsigned int (KEPPolyBarGraph::*GetMax)() const>
class KEPPolyBarGraphIdIterator {
public:
    explicit KEPPolyBarGraphIdIterator(const KEPPolyBarGraph& graph) : _graph(&graph), _last((graph.*GetMax)())
    {
        Begin();
    }

    void Begin()
    {
        _id = 0;
        ++*this;
    }
    bool End() const { return _id > _last; }
    void operator++()
    {
        do {
            ++_id;
        } while (!End() && !(_graph->*IsValid)(_id));
    }
    unsigned int operator*() const { return _id; }

private:
    const KEPPolyBarGraph* _graph;
    unsigned int _last;
    unsigned int _id = 0;
};

using KEPPolyBarGraphNodeIterator =
    KEPPolyBarGraphIdIterator<&KEPPolyBarGraph::IsNodeValid, &KEPPolyBarGraph::GetMaxNodeIndex>;
using KEPPolyBarGraphBarIterator =
    KEPPolyBarGraphIdIterator<&KEPPolyBarGraph::IsBarValid, &KEPPolyBarGraph::GetMaxBarIndex>;

/// The bars of a node, fan after fan.
class KEPPolyBarGraphNodeBarIterator {
public:
    KEPPolyBarGraphNodeBarIterator(const KEPPolyBarGraph& graph, unsigned int node) : _graph(&graph), _node(node) {}

    void Begin() { _position = 0; }
    bool End() const { return _position >= _graph->GetNbBarsAndTags(_node); }
    void operator++()
    {
        ++_position;
        if (**this == 0)
            ++_position;
    }
    unsigned int operator*() const { return _graph->GetRecord(_node).GetBar(_position); }

protected:
    unsigned int GetFarNode() const { return _graph->GetMate(**this, _node); }

private:
    const KEPPolyBarGraph* _graph;
    unsigned int _node;
    unsigned int _position = 0;
};

/// The bars that join two nodes, in their order at the node with the smaller record.
class KEP_EXPORT KEPPolyBarGraphNodeNodeBarIterator : private KEPPolyBarGraphNodeBarIterator {
public:
    KEPPolyBarGraphNodeNodeBarIterator(const KEPPolyBarGraph& graph, unsigned int a, unsigned int b);

    void Begin();
    void operator++();
    using KEPPolyBarGraphNodeBarIterator::End;
    using KEPPolyBarGraphNodeBarIterator::operator*;

private:
    void SkipOtherBars();

    unsigned int _farNode;
};

/// The bars of one fan. At its end, one more step leads to the first bar of the node's next fan.
class KEP_EXPORT KEPPolyBarGraphNodeFanIterator {
public:
    explicit KEPPolyBarGraphNodeFanIterator(const KEPPolyBarGraph& graph) : _graph(&graph) {}

    /// Goes to the start of the node's first fan, or of the fan that holds the bar.
    void Begin(unsigned int node);
    void Begin(unsigned int node, unsigned int bar);
    bool End() const { return GetBar() == 0; }
    void operator++() { ++_position; }
    unsigned int GetBar() const { return _graph->GetRecord(_node).GetBar(_position); }
    /// The far node of the bar.
    unsigned int GetNode() const { return _graph->GetMate(GetBar(), _node); }
    /// To be asked at the end of the fan.
    bool IsFanClosed() const { return _node != 0 && _graph->GetRecord(_node).ClosesFan(_position); }

private:
    friend class KEPPolyBarGraph;

    const KEPPolyBarGraph* _graph;
    unsigned int _node = 0;
    unsigned int _position = 0;
};

/// The bars of one fan and, when it is closed, its first bar again: each triangle at the node lies between two steps.
class KEP_EXPORT KEPPolyBarGraphNodeFullFanIterator : public KEPPolyBarGraphNodeFanIterator {
public:
    using KEPPolyBarGraphNodeFanIterator::KEPPolyBarGraphNodeFanIterator;

    void Begin(unsigned int node);
    /// Goes from the end of one fan to the start of the next.
    void NextFan();
    bool End() const { return _isPastLastBar && _firstNode == 0; }
    void operator++();
    unsigned int GetBar() const { return _isPastLastBar ? _firstBar : Fan::GetBar(); }
    unsigned int GetNode() const { return _isPastLastBar ? _firstNode : Fan::GetNode(); }

private:
    using Fan = KEPPolyBarGraphNodeFanIterator;

    void EnterFan();

    unsigned int _firstNode = 0;
    unsigned int _firstBar = 0;
    bool _isPastLastBar = true;
};

/// A walk from node to node along bars. It ends when it is back at its start, or one step after it has found no bar.
class KEPPolyBarGraphWalk {
public:
    bool End() const { return _startNode == 0; }
    unsigned int GetNode() const { return _node; }
    /// The bar by which the walk leaves the node.
    unsigned int GetBar() const { return _bar; }

protected:
    void Start(unsigned int node, unsigned int bar)
    {
        _startNode = _node = node;
        _startBar = _bar = bar;
    }
    void Stop() { _startNode = 0; }
    template <class Step>
    void Advance(Step step)
    {
        if (_bar == 0)
            return Stop();
        step(_node, _bar);
        if (_node == _startNode && _bar == _startBar)
            Stop();
    }

private:
    unsigned int _startNode = 0;
    unsigned int _startBar = 0;
    unsigned int _node = 0;
    unsigned int _bar = 0;
};

/// The corners of the triangle that comes before a bar in the fan of a node.
class KEP_EXPORT KEPPolyBarGraphNodeBarLoopIterator : public KEPPolyBarGraphWalk {
public:
    explicit KEPPolyBarGraphNodeBarLoopIterator(const KEPPolyBarGraph& graph) : _graph(&graph) {}

    /// At its end at once when the bar is not at the node.
    void Begin(unsigned int node, unsigned int bar);
    void operator++();

private:
    const KEPPolyBarGraph* _graph;
};

/// A walk whose steps a query chooses.
class KEP_EXPORT KEPPolyBarGraphCurveBuilder : public KEPPolyBarGraphWalk {
public:
    /// Only the node and the bar that it leaves are read, not its answers.
    class BarQuery {
    public:
        virtual bool Begin(unsigned int node, unsigned int bar) = 0;
        virtual bool NextNodeAndBar(unsigned int& node, unsigned int& bar) = 0;

    protected:
        ~BarQuery() = default;
    };

    explicit KEPPolyBarGraphCurveBuilder(BarQuery& query) : _query(&query) {}

    void Begin(unsigned int node, unsigned int bar);
    void operator++();

private:
    BarQuery* _query;
};

#pragma once

#include "gorvik/bargraph/graph/KEPPolyBarGraphNode.h"
#include "gorvik/bargraph/graph/KEPPolyBarGraphObserver.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/base/KEPRefCounted.h"

#include <array>
#include <utility>

class KEPPolyBarGraphNodeFanIterator;

/// Nodes joined by bars. It keeps no triangles: they are implied by the fans, the order of the bars around each node.
/// For a triangle (u, v, w), the bar w-u comes right before the bar u-v in a fan of u.
///
/// Ids count from 1 and are never renumbered; removed ones are handed out again, the last one first. An edit that is
/// refused changes nothing and tells no observer. A query about an id that is not defined answers 0.
class KEP_EXPORT KEPPolyBarGraph : public KEPPolyRefCounted {
public:
    KEPPolyBarGraph() = default;
    KEPPolyBarGraph(const KEPPolyBarGraph&) = delete;
    KEPPolyBarGraph& operator=(const KEPPolyBarGraph&) = delete;
    ~KEPPolyBarGraph() override;

    // Adding and removing

    KEPStatus AddNode(unsigned int& node);
    /// Joins two different nodes by a bar that comes after bar0 at node0, and before bar1 at node1. Where that bar is 0
    /// it starts an open fan. E_FAIL, with bar 0, for any other arguments.
    KEPStatus AddBar(unsigned int bar0, unsigned int node0, unsigned int node1, unsigned int bar1, unsigned int& bar);
    /// Removes its bars too. S_FALSE when it is not defined.
    KEPStatus RemoveNode(unsigned int node);
    /// Its neighbours in each fan then follow one another. S_FALSE when it is not defined.
    KEPStatus RemoveBar(unsigned int bar);

    // Rearranging fans, which no observer hears of. S_FALSE when a bar does not end at the node, or nothing is to do.

    /// Makes next follow the bar. E_FAIL unless the bar ends an open fan and next starts one.
    KEPStatus LinkBars(unsigned int bar, unsigned int node, unsigned int next);
    /// Cuts the fan between the two. E_FAIL when either has another neighbour there.
    KEPStatus UnlinkBars(unsigned int bar, unsigned int node, unsigned int next);
    /// E_FAIL for an iterator that is on no node of this graph.
    KEPStatus ReverseFan(const KEPPolyBarGraphNodeFanIterator& fan);

    // Merging and splitting

    /// Removes the bars between the two nodes, joins the fans across them and gives all to the kept node. Where a
    /// triangle collapses, its two other sides are left for MergeBars. E_FAIL unless the nodes are defined and
    /// different.
    KEPStatus MergeNodes(unsigned int kept, unsigned int merged);
    /// Merges bar1 into bar0. Both must join the two nodes, and either enclose a collapsed triangle (bar0 follows bar1
    /// at node0, and the reverse at node1) or be the two rims of a crack; else S_FALSE.
    KEPStatus MergeBars(unsigned int node0, unsigned int bar0, unsigned int node1, unsigned int bar1);
    /// The bar then ends at the new node, and the new bar joins that to the old end. E_FAIL when it is not defined.
    KEPStatus SplitBar(unsigned int bar, unsigned int& newNode, unsigned int& newBar);

    // Queries

    bool IsNodeValid(unsigned int node) const { return node < _nodes.size() && _nodes[node].isDefined; }
    bool IsBarValid(unsigned int bar) const { return Node1(bar) != 0; }
    unsigned int GetNbNodes() const { return GetMaxNodeIndex() - static_cast<unsigned int>(_freeNodes.size()); }
    unsigned int GetNbBars() const { return GetMaxBarIndex() - static_cast<unsigned int>(_freeBars.size()); }
    /// The highest ids ever handed out.
    unsigned int GetMaxNodeIndex() const { return static_cast<unsigned int>(_nodes.size() - 1); }
    unsigned int GetMaxBarIndex() const { return static_cast<unsigned int>(_bars.size() - 1); }

    unsigned int Node0(unsigned int bar) const { return EndsOf(bar)[0]; }
    unsigned int Node1(unsigned int bar) const { return EndsOf(bar)[1]; }
    KEPStatus GetBar(unsigned int bar, unsigned int& node0, unsigned int& node1) const;
    /// The bar's other node.
    unsigned int GetMate(unsigned int bar, unsigned int node) const
    {
        const auto& [node0, node1] = EndsOf(bar);
        return node == node0 ? node1 : (node == node1 ? node0 : 0);
    }

    /// The fans of a node, valid until a node is added.
    const KEPPolyBarGraphNode& GetRecord(unsigned int node) const
    {
        return _nodes[node < _nodes.size() ? node : 0].record;
    }
    unsigned int GetNbBars(unsigned int node) const;
    unsigned int GetNbBars(unsigned int node, unsigned int& nbFans) const { return GetRecord(node).GetNbBars(nbFans); }
    unsigned int GetNbBarsAndTags(unsigned int node) const { return GetRecord(node).GetSize(); }
    bool NodeHasAdjacentBar(unsigned int node) const { return GetNbBarsAndTags(node) != 0; }
    /// Both wrap round in a closed fan.
    unsigned int NextBarInFan(unsigned int node, unsigned int bar) const;
    unsigned int PreviousBarInFan(unsigned int node, unsigned int bar) const;

    /// The first bar at a that leads to b.
    unsigned int FindBar(unsigned int a, unsigned int b) const;
    /// Adds every bar between the two to the set, and answers how many were new to it.
    unsigned int FindBars(unsigned int a, unsigned int b, KEPSetOfInt& bars) const;
    /// Counts the bars between the two nodes, or just the bar `only` when that is not 0. When there is exactly one,
    /// gives it and its neighbours at the first node; else zeros.
    unsigned int FindUniqueBar(unsigned int node, unsigned int farNode, unsigned int& bar, unsigned int& previous,
                               unsigned int& next, int only = 0) const;

    // Observers. One may unregister itself while it is told.

    /// S_FALSE when it already observes a graph.
    KEPStatus RegisterObserver(KEPPolyBarGraphObserver& observer);
    /// S_FALSE when it does not observe this one.
    KEPStatus UnregisterObserver(KEPPolyBarGraphObserver& observer);

private:
    using Ends = std::array<unsigned int, 2>;
    using Observer = KEPPolyBarGraphObserver;

    struct NodeSlot {
        KEPPolyBarGraphNode record;
        bool isDefined = false;
    };

    const Ends& EndsOf(unsigned int bar) const { return _bars[bar < _bars.size() ? bar : 0]; }
    bool Joins(unsigned int bar, unsigned int a, unsigned int b) const { return b != 0 && GetMate(bar, a) == b; }

    // These tell no observer and trust their arguments.
    unsigned int DoAddNode();
    unsigned int DoAddBar(unsigned int bar0, unsigned int node0, unsigned int node1, unsigned int bar1);
    void PushUndefinedBar(unsigned int bar);
    /// Replaces one node of the bar.
    void UpdateBar(unsigned int bar, unsigned int newNode, unsigned int oldNode);

    KEPStatus SewCrack(unsigned int node0, unsigned int bar0, unsigned int node1, unsigned int bar1);

    template <class Event, class... Ids>
    void Prepare(Event event, Ids... ids) const
    {
        for (Observer* next = _lastObserver; next;)
            (std::exchange(next, next->_previous)->*event)(*this, ids...);
    }
    template <class Event, class... Ids>
    void React(Event event, Ids... ids) const
    {
        for (Observer* next = _firstObserver; next;)
            (std::exchange(next, next->_next)->*event)(*this, ids...);
    }

    // Slot 0 of both tables stays undefined, and stands in for every id that is out of range.
    std::vector<Ends> _bars = std::vector<Ends>(1);
    std::vector<NodeSlot> _nodes = std::vector<NodeSlot>(1);
    std::vector<unsigned int> _freeBars;
    std::vector<unsigned int> _freeNodes;
    Observer* _firstObserver = nullptr;
    Observer* _lastObserver = nullptr;
};

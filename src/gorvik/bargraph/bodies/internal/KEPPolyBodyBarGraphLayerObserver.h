/*
 * Declares the observer that stands between a bar graph and the layers of its body: the overrides
 * update the layers, and Relay forwards events to the users. The users form a singly linked chain
 * through their own link fields, so registering one allocates nothing. The private helpers each
 * settle one aspect of a merge or a split.
 */
#pragma once

#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"

/// Keeps the cells, positions and surface vertices of a body bar graph in step with its edits, and relays those to the
/// users' observers.
class KEPPolyBodyBarGraphLayerObserver final : public KEPPolyBarGraphObserver {
public:
    explicit KEPPolyBodyBarGraphLayerObserver(KEPPolyBodyBarGraph& graph) : _body(graph) {}
    ~KEPPolyBodyBarGraphLayerObserver() override;

    KEPStatus Register(KEPPolyBodyBarGraphObserver& observer);
    // S_FALSE for an observer that is not in this chain.
    KEPStatus Unregister(KEPPolyBodyBarGraphObserver& observer);

    KEPStatus ReactToAddNode(const KEPPolyBarGraph&, unsigned int node) override;
    KEPStatus PrepareToRemoveNode(const KEPPolyBarGraph&, unsigned int node) override;
    KEPStatus ReactToAddBar(const KEPPolyBarGraph&, unsigned int node0, unsigned int node1, unsigned int bar) override;
    KEPStatus PrepareToRemoveBar(const KEPPolyBarGraph&, unsigned int bar) override;
    KEPStatus PrepareToLinkBar(const KEPPolyBarGraph&, unsigned int, unsigned int node, unsigned int) override;
    KEPStatus ReactToUnlinkBar(const KEPPolyBarGraph&, unsigned int, unsigned int node, unsigned int) override;
    KEPStatus PrepareToMergeNodes(const KEPPolyBarGraph&, unsigned int kept, unsigned int merged) override;
    KEPStatus ReactToMergeNodes(const KEPPolyBarGraph&, unsigned int kept, unsigned int merged) override;
    KEPStatus PrepareToMergeBars(const KEPPolyBarGraph&, unsigned int node0, unsigned int bar0, unsigned int node1,
                                 unsigned int bar1) override;
    KEPStatus ReactToSplitBar(const KEPPolyBarGraph&, unsigned int bar, unsigned int newNode,
                              unsigned int newBar) override;

private:
    using User = KEPPolyBodyBarGraphObserver;

    // Calls one event on the users in turn. What they return is dropped, so a user can neither
    // stop an edit nor hide it from the next user.
    template <class Event, class... Ids>
    KEPStatus Relay(Event event, Ids... ids) const
    {
        // The step to the next user is taken before the call, so a user may unregister itself
        // during it, which clears its link.
        for (User* next = _firstUser; next;)
            (std::exchange(next, next->_next)->*event)(_body, ids...);
        return S_OK;
    }
    /// The link that points to the observer; for null, the end of the chain.
    User*& LinkTo(const User* observer);

    KEPStatus EnterNode(unsigned int node, unsigned int cell, KEPPolyBodyBarGraph::NodeType type);
    void MergeKinds(unsigned int kept, unsigned int merged);
    void InheritSurfaceVertices(unsigned int kept, unsigned int merged);
    void MergeBoundaryStatus(unsigned int kept, unsigned int merged);
    void SeparateFaces(unsigned int bar);
    void MergeEdgeBars(unsigned int bar0, unsigned int bar1);
    bool LiesInsideEdge(unsigned int node, unsigned int bar0, unsigned int bar1) const;
    void BindNewSurfaceVertex(unsigned int node, KEPPolyBodyBarGraph::Face face);

    KEPPolyBodyBarGraph& _body;
    // Head of the chain, null when there are no users.
    User* _firstUser = nullptr;
};

/*
 * Carries edits of a bar graph over to the body's node, bar, position and surface vertex layers,
 * and passes most of them on to a chain of user observers. Additions update the layers first, so
 * that users find them filled in, while removals and merges tell the users first, so that they can
 * still read the old state. New nodes and bars take their cell from the body's pending fields,
 * which must be set before the graph is edited. Merges are settled in the Prepare calls, while
 * both nodes or bars still exist.
 */
#include "gorvik/bargraph/bodies/internal/KEPPolyBodyBarGraphLayerObserver.h"

#include <algorithm>

using LayerObserver = KEPPolyBodyBarGraphLayerObserver;
using Face = KEPPolyBodyBarGraph::Face;
using enum KEPPolyBodyBarGraph::NodeType;

LayerObserver::~KEPPolyBodyBarGraphLayerObserver()
{
    // A chained user has _graph equal to &_body, so Unregister accepts it and moves the head on,
    // and the loop ends with an empty chain.
    while (_firstUser)
        Unregister(*_firstUser);
}

// Walks the links rather than the observers, so that the head needs no special case: with two
// users chained, the link to the first is _firstUser and the link to the second is the first one's
// _next. A non-null observer must be in the chain, or the walk runs through the null link at its
// end.
LayerObserver::User*& LayerObserver::LinkTo(const User* observer)
{
    User** link = &_firstUser;
    while (*link != observer)
        link = &(*link)->_next;
    return *link;
}

// Appends at the end, so users hear events in the order they registered. The observer carries the
// link itself and can be in one chain at a time, so one that is registered already, here or with
// another graph, gets S_FALSE. It is not owned and must stay alive while registered.
KEPStatus LayerObserver::Register(User& observer)
{
    if (observer._graph)
        return S_FALSE;
    observer._graph = &_body;
    LinkTo(nullptr) = &observer;
    return S_OK;
}

KEPStatus LayerObserver::Unregister(User& observer)
{
    if (observer._graph != &_body)
        return S_FALSE;
    User*& link = LinkTo(&observer);
    // The link that led to the observer now leads to its successor. Clearing the observer's own
    // link lets a later Register append it as the last one.
    link = std::exchange(observer._next, nullptr);
    observer._graph = nullptr;
    return S_OK;
}

// Gives a new node its entries in the node layer and in each position layer. Positions start at
// the origin, so a node that is not placed afterwards still has defined coordinates. A failure on
// the way leaves the earlier entries in place.
KEPStatus LayerObserver::EnterNode(unsigned int node, unsigned int cell, KEPPolyBodyBarGraph::NodeType type)
{
    KEP_TRY(_body._nodes.AddNode(node));
    _body._nodes.Set(node, cell, type);
    for (KEPPolyBarGraphNodePositionLayer& positions : _body._positions) {
        KEP_TRY(positions.AddNode(node));
        std::fill_n(positions.Get(node), 3, 0.0);
    }
    return S_OK;
}

KEPStatus LayerObserver::ReactToAddNode(const KEPPolyBarGraph&, unsigned int node)
{
    KEP_TRY(EnterNode(node, _body._pendingCell, _body._pendingType));
    return Relay(&User::ReactToAddNode, node);
}

KEPStatus LayerObserver::PrepareToRemoveNode(const KEPPolyBarGraph&, unsigned int node)
{
    Relay(&User::PrepareToRemoveNode, node);
    return _body._nodes.RemoveNode(node);
}

KEPStatus LayerObserver::ReactToAddBar(const KEPPolyBarGraph&, unsigned int node0, unsigned int node1, unsigned int bar)
{
    KEP_TRY(_body._bars.AddBar(bar));
    // The pending cell becomes the bar's edge or its face, depending on the pending type. With
    // another type the bar keeps what AddBar gave it.
    if (_body._pendingType == eEdgeNode)
        _body._bars.SetEdge(bar, _body._pendingCell);
    else if (_body._pendingType == eFaceNode)
        _body._bars.SetFace(bar, _body._pendingCell);
    _body.ForgetBoundaryStatusAt(bar);
    return Relay(&User::ReactToAddBar, node0, node1, bar);
}

KEPStatus LayerObserver::PrepareToRemoveBar(const KEPPolyBarGraph&, unsigned int bar)
{
    Relay(&User::PrepareToRemoveBar, bar);
    _body.ForgetBoundaryStatusAt(bar);
    return _body._bars.RemoveBar(bar);
}

KEPStatus LayerObserver::PrepareToLinkBar(const KEPPolyBarGraph&, unsigned int, unsigned int node, unsigned int)
{
    // The bars around the node are about to change, so its status becomes unknown rather than
    // false.
    _body._nodes.UnsetBoundaryStatus(node);
    return S_OK;
}

KEPStatus LayerObserver::ReactToUnlinkBar(const KEPPolyBarGraph& graph, unsigned int bar, unsigned int node,
                                          unsigned int next)
{
    return PrepareToLinkBar(graph, bar, node, next);
}

KEPStatus LayerObserver::PrepareToMergeNodes(const KEPPolyBarGraph&, unsigned int kept, unsigned int merged)
{
    Relay(&User::PrepareToMergeNodes, kept, merged);
    MergeKinds(kept, merged);
    // This looks at the type that MergeKinds has just settled. A node still inside one named face
    // keeps its own surface vertex; elsewhere the merged node may bring faces in which the kept
    // one has none.
    if (_body.GetNodeType(kept) != eFaceNode || _body.GetNodeCell(kept) == 0)
        InheritSurfaceVertices(kept, merged);
    MergeBoundaryStatus(kept, merged);
    return S_OK;
}

/// The cell of the lower dimension wins, and two cells of one dimension meet in a nameless cell of the next lower one.
void LayerObserver::MergeKinds(unsigned int kept, unsigned int merged)
{
    const auto keptType = _body.GetNodeType(kept);
    const auto mergedType = _body.GetNodeType(merged);
    if (keptType <= eVertexNode || mergedType == eNoNode)
        return;
    // A face node of cell 9 that absorbs an edge node of cell 4 becomes an edge node of cell 4.
    // Face nodes of cells 8 and 9 give an edge node of cell 0.
    if (mergedType < keptType)
        _body.UpdateNode(kept, _body.GetNodeCell(merged), mergedType);
    else if (mergedType == keptType && _body.GetNodeCell(kept) != _body.GetNodeCell(merged))
        _body.UpdateNode(kept, 0, keptType == eFaceNode ? eEdgeNode : eVertexNode);
}

// Hands over the merged node's surface vertex in each face around it. One that the kept node
// already has there wins; 0 means none.
void LayerObserver::InheritSurfaceVertices(unsigned int kept, unsigned int merged)
{
    for (const unsigned int bar : _body.BarsAt(merged)) {
        const Face face = _body.FaceAfter(merged, bar);
        KEPPolyBodyBarGraphSurfaceLayers* layers = face ? _body.GetSurfaceLayers(*face) : nullptr;
        if (layers && layers->SurfaceVertexOf(kept) == 0)
            layers->SetSurfaceVertex(kept, layers->SurfaceVertexOf(merged));
    }
}

// Two known statuses combine by or, so a boundary node merged with an inner one stays on the
// boundary. If either is unknown, so is the result.
void LayerObserver::MergeBoundaryStatus(unsigned int kept, unsigned int merged)
{
    KEPPolyBodyBarGraphNodeCellLayer& nodes = _body._nodes;
    unsigned char keptStatus = 0;
    unsigned char mergedStatus = 0;
    if (nodes.GetBoundaryStatus(kept, keptStatus) == S_OK && nodes.GetBoundaryStatus(merged, mergedStatus) == S_OK)
        nodes.SetBoundaryStatus(kept, keptStatus || mergedStatus);
    else
        nodes.UnsetBoundaryStatus(kept);
}

KEPStatus LayerObserver::ReactToMergeNodes(const KEPPolyBarGraph&, unsigned int kept, unsigned int merged)
{
    return Relay(&User::ReactToMergeNodes, kept, merged);
}

// Settles what bar0 becomes. An edge bar wins over a plain one, two edge bars agree on one cell,
// and two plain bars with different faces on their outer sides become a nameless edge.
KEPStatus LayerObserver::PrepareToMergeBars(const KEPPolyBarGraph&, unsigned int node0, unsigned int bar0,
                                            unsigned int node1, unsigned int bar1)
{
    Relay(&User::PrepareToMergeBars, node0, bar0, node1, bar1);
    // The kept bar keeps its face at node1, and takes over that of the other at node0.
    const Face keptFace = _body.FaceBefore(node1, bar0);
    const Face takenFace = _body.FaceBefore(node0, bar1);
    if (_body.IsEdgeBar(bar0) && _body.IsEdgeBar(bar1))
        MergeEdgeBars(bar0, bar1);
    else if (_body.IsEdgeBar(bar1))
        _body.UpdateEdgeBar(bar0, _body.GetBarCell(bar1));
    else if (!_body.IsEdgeBar(bar0) && keptFace && takenFace && keptFace != takenFace)
        SeparateFaces(bar0);
    _body.ChangeFace(node0, bar0, takenFace, true);
    return S_OK;
}

// Face nodes at the ends become edge nodes as well, because an edge now runs through them. Edge
// and vertex nodes stay as they are.
void LayerObserver::SeparateFaces(unsigned int bar)
{
    for (const unsigned int node : {_body.Node0(bar), _body.Node1(bar)}) {
        if (_body.GetNodeType(node) == eFaceNode)
            _body.UpdateEdgeNode(node, 0);
    }
    _body.UpdateEdgeBar(bar, 0);
}

void LayerObserver::MergeEdgeBars(unsigned int bar0, unsigned int bar1)
{
    // The lower non-zero cell number is kept: 7 and 4 give 4. If bar0 has cell 0 it stays
    // nameless, as no number is below 0.
    if (const unsigned int other = _body.GetBarCell(bar1); other != 0 && other < _body.GetBarCell(bar0))
        _body.UpdateEdgeBar(bar0, other);
    // The cell of bar0 must be settled before this, since LiesInsideEdge compares the remaining
    // edge bar with it.
    for (const unsigned int node : {_body.Node0(bar0), _body.Node1(bar0)}) {
        if (_body.GetNodeType(node) == eVertexNode && LiesInsideEdge(node, bar0, bar1))
            _body.UpdateEdgeNode(node, _body.GetBarCell(bar0));
    }
}

/// Whether, once the two bars are one, the node has one fan that just their edge passes through.
bool LayerObserver::LiesInsideEdge(unsigned int node, unsigned int bar0, unsigned int bar1) const
{
    int nbOtherEdgeBars = 0;
    unsigned int other = 0;
    for (const unsigned int bar : _body.BarsAt(node)) {
        if (bar != bar0 && bar != bar1 && _body.IsEdgeBar(bar)) {
            ++nbOtherEdgeBars;
            other = bar;
        }
    }
    unsigned int nbFans = 0;
    _body.GetBarGraph().GetNbBars(node, nbFans);
    // The two merging bars are left out of the count. The edge must go on through exactly one
    // other edge bar: with none the node is an end, with two or more it is a junction.
    return nbFans == 1 && nbOtherEdgeBars == 1 && _body.GetBarCell(other) == _body.GetBarCell(bar0);
}

// Takes kind and cell from the split bar, not from the pending fields: an edge bar gives an edge
// node and an edge bar, another one a face node and a face bar.
KEPStatus LayerObserver::ReactToSplitBar(const KEPPolyBarGraph& graph, unsigned int bar, unsigned int newNode,
                                         unsigned int newBar)
{
    const unsigned int cell = _body.GetBarCell(bar);
    KEP_TRY(EnterNode(newNode, cell, _body.IsEdgeBar(bar) ? eEdgeNode : eFaceNode));
    KEP_TRY(_body._bars.AddBar(newBar));
    KEP_TRY(_body.IsEdgeBar(bar) ? _body._bars.SetEdge(newBar, cell) : _body._bars.SetFace(newBar, cell));

    // Seen from the new node the two bars run in opposite directions, so the face after the old
    // bar lies before the new one. At the far end the new bar takes the place of the old, with the
    // face on the other side.
    const Face left = _body.FaceAfter(newNode, bar);
    const Face right = _body.FaceBefore(newNode, bar);
    _body.ChangeFace(newNode, newBar, left, false);
    _body.ChangeFace(graph.GetMate(newBar, newNode), newBar, right, false);
    BindNewSurfaceVertex(newNode, left);
    if (right != left)
        BindNewSurfaceVertex(newNode, right);
    // Asked once the new bar has the faces of both its sides.
    _body._nodes.SetBoundaryStatus(newNode, _body.IsBoundaryBar(newBar));
    return Relay(&User::ReactToSplitBar, bar, newNode, newBar);
}

// Does nothing without a face, or when the face has no surface layers. The entry is a fresh one,
// and no normal or texture coordinates are written to it here.
void LayerObserver::BindNewSurfaceVertex(unsigned int node, Face face)
{
    KEPPolyBodyBarGraphSurfaceLayers* layers = face ? _body.GetSurfaceLayers(*face) : nullptr;
    if (unsigned int surfaceVertex = 0; layers && layers->AddSurfaceVertex(surfaceVertex) == S_OK)
        layers->SetSurfaceVertex(node, surfaceVertex);
}

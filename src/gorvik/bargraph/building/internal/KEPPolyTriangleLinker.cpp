#include "gorvik/bargraph/building/internal/KEPPolyTriangleLinker.h"

#include "gorvik/bargraph/graph/KEPPolyBarGraphIterators.h"

#include <utility>

namespace {

/// The first bar at a that leads to b and belongs to the edge; 0 when there is none, or no edge.
int FindEdgeBar(const KEPPolyBodyBarGraph& graph, unsigned int a, unsigned int b, unsigned int edge)
{
    if (edge == 0)
        return 0;
    // The bars between the two are read from the smaller record, and placed in a's only when there are several.
    const KEPPolyBarGraphNode& record = graph.GetBarGraph().GetRecord(a);
    unsigned int first = 0;
    unsigned int firstPosition = KEPPolyBarGraphNode::NoPosition;
    bool isAlone = true;
    for (const unsigned int bar : KEPEach(KEPPolyBarGraphNodeNodeBarIterator(graph.GetBarGraph(), a, b))) {
        if (graph.GetBarCell(bar) != edge)
            continue;
        if (first == 0) {
            first = bar;
            continue;
        }
        if (std::exchange(isAlone, false))
            firstPosition = record.Find(first);
        if (const unsigned int position = record.Find(bar); position < firstPosition) {
            first = bar;
            firstPosition = position;
        }
    }
    return static_cast<int>(first);
}

/// Parts the two triangles of a bar that a third one meets: the one after it at a gets a new bar.
KEPStatus SplitSharedBar(KEPPolyBodyBarGraph& graph, unsigned int a, unsigned int b, unsigned int bar)
{
    const unsigned int nextAtA = graph.GetBarGraph().NextBarInFan(a, bar);
    const unsigned int previousAtB = graph.GetBarGraph().PreviousBarInFan(b, bar);
    if (graph.UnlinkBars(bar, a, nextAtA) != S_OK || graph.UnlinkBars(previousAtB, b, bar) != S_OK)
        return E_FAIL;
    const unsigned int face = graph.FaceBefore(b, bar).value_or(0);
    graph.UnsetAdjacentFace(b, bar);

    const auto add = graph.IsEdgeBar(bar) ? &KEPPolyBodyBarGraph::AddEdgeBar : &KEPPolyBodyBarGraph::AddFaceBar;
    unsigned int newBar = 0;
    KEP_TRY((graph.*add)(graph.GetBarCell(bar), previousAtB, b, a, nextAtA, newBar));
    graph.SetAdjacentFace(b, newBar, face, true);
    return S_OK;
}

/// The one bar from a to b, when it has no triangle on this side yet; else 0.
KEPStatus FindFreeBar(KEPPolyBodyBarGraph& graph, unsigned int a, unsigned int b, unsigned int edge, unsigned int& bar)
{
    unsigned int previous = 0;
    unsigned int next = 0;
    graph.FindUniqueBar(a, b, bar, previous, next, FindEdgeBar(graph, a, b, edge));
    if (previous == 0)
        return S_OK;
    const unsigned int taken = std::exchange(bar, 0);
    return next != 0 ? SplitSharedBar(graph, a, b, taken) : S_OK;
}

} // namespace

KEPStatus KEPPolyLinkTriangle(KEPPolyBodyBarGraph& graph, const KEPPolyGraphTriangle& triangle)
{
    const auto& [face, nodes, edges] = triangle;
    unsigned int bars[3] = {};
    for (int side = 0; side < 3; ++side)
        KEP_TRY(FindFreeBar(graph, nodes[side], nodes[(side + 1) % 3], edges[side], bars[side]));

    for (int side = 0; side < 3; ++side) {
        const unsigned int a = nodes[side];
        const unsigned int b = nodes[(side + 1) % 3];
        const unsigned int previous = bars[(side + 2) % 3];
        unsigned int& bar = bars[side];
        if (bar == 0)
            KEP_TRY(graph.AddFaceBar(face, previous, a, b, bars[(side + 1) % 3], bar));
        else if (previous != 0)
            KEP_TRY(graph.LinkBars(previous, a, bar));

        // Where two faces meet, there is an edge, even if the body names none.
        if (graph.FaceBefore(b, bar).value_or(face) != face && !graph.IsEdgeBar(bar))
            graph.UpdateEdgeBar(bar, 0);
        graph.SetAdjacentFace(a, bar, face, true);
    }
    return S_OK;
}

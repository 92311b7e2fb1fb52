#include "gorvik/bargraph/graph/KEPPolyBarGraph.h"
#include "gorvik/bargraph/graph/KEPPolyBarGraphIterators.h"
#include "gorvik/bargraph/graph/internal/KEPPolyFanMerger.h"

KEPStatus KEPPolyBarGraph::MergeNodes(unsigned int kept, unsigned int merged)
{
    if (kept == merged || !IsNodeValid(kept) || !IsNodeValid(merged))
        return E_FAIL;
    Prepare(&Observer::PrepareToMergeNodes, kept, merged);

    // The observers hear of every collapsed bar while the graph is still whole.
    std::vector<unsigned int> collapsedBars;
    for (KEPPolyBarGraphNodeNodeBarIterator bar(*this, kept, merged); !bar.End(); ++bar)
        collapsedBars.push_back(*bar);
    for (const unsigned int bar : collapsedBars)
        Prepare(&Observer::PrepareToRemoveBar, bar);

    std::vector<unsigned int> fans;
    KEP_TRY(KEPPolyMergeFans(*this, kept, merged, fans));
    for (const unsigned int bar : collapsedBars)
        PushUndefinedBar(bar);
    for (const unsigned int item : GetRecord(merged).GetItems()) {
        if (IsBarValid(item))
            UpdateBar(item, kept, merged);
    }
    _nodes[merged].record = {};
    _nodes[kept].record.SetItems(std::move(fans));

    RemoveNode(merged);
    React(&Observer::ReactToMergeNodes, kept, merged);
    return S_OK;
}

KEPStatus KEPPolyBarGraph::MergeBars(unsigned int node0, unsigned int bar0, unsigned int node1, unsigned int bar1)
{
    if (bar0 == bar1 || !Joins(bar0, node0, node1) || !Joins(bar1, node0, node1))
        return S_FALSE;
    const bool encloseNothing = NextBarInFan(node0, bar1) == bar0 && NextBarInFan(node1, bar0) == bar1;
    const bool areRims = NextBarInFan(node0, bar1) == 0 && PreviousBarInFan(node0, bar0) == 0 &&
                         NextBarInFan(node1, bar0) == 0 && PreviousBarInFan(node1, bar1) == 0;
    if (!encloseNothing && !areRims)
        return S_FALSE;

    Prepare(&Observer::PrepareToMergeBars, node0, bar0, node1, bar1);
    const KEPStatus status = encloseNothing ? RemoveBar(bar1) : SewCrack(node0, bar0, node1, bar1);
    React(&Observer::ReactToMergeBars, node0, bar0, node1, bar1);
    return status;
}

KEPStatus KEPPolyBarGraph::SewCrack(unsigned int node0, unsigned int bar0, unsigned int node1, unsigned int bar1)
{
    const unsigned int before = PreviousBarInFan(node0, bar1);
    const unsigned int after = NextBarInFan(node1, bar1);
    KEP_TRY(RemoveBar(bar1));
    if (before != 0)
        KEP_TRY(LinkBars(before, node0, bar0));
    return after != 0 ? LinkBars(bar0, node1, after) : S_OK;
}

KEPStatus KEPPolyBarGraph::SplitBar(unsigned int bar, unsigned int& newNode, unsigned int& newBar)
{
    newNode = newBar = 0;
    if (!IsBarValid(bar))
        return E_FAIL;

    const auto [start, end] = Ends(_bars[bar]);
    const unsigned int beforeAtEnd = PreviousBarInFan(end, bar);
    const unsigned int afterAtEnd = NextBarInFan(end, bar);
    const bool hasLeftTriangle = PreviousBarInFan(start, bar) != 0 && afterAtEnd != 0;
    const bool hasRightTriangle = NextBarInFan(start, bar) != 0 && beforeAtEnd != 0;

    newNode = DoAddNode();
    _nodes[end].record.Remove(bar);
    UpdateBar(bar, newNode, end);
    _nodes[newNode].record.AppendOpenFan(bar);

    if (beforeAtEnd == bar) {
        // The bar was alone in a closed fan there, and its new half takes that place.
        newBar = DoAddBar(bar, newNode, end, 0);
        KEP_TRY(LinkBars(newBar, end, newBar));
        KEP_TRY(LinkBars(newBar, newNode, bar));
    } else if (hasLeftTriangle) {
        newBar = DoAddBar(bar, newNode, end, afterAtEnd);
        if (beforeAtEnd != 0)
            KEP_TRY(LinkBars(newBar, newNode, bar));
    } else if (hasRightTriangle) {
        newBar = DoAddBar(beforeAtEnd, end, newNode, bar);
    } else {
        newBar = DoAddBar(0, newNode, end, 0);
    }
    React(&Observer::ReactToSplitBar, bar, newNode, newBar);
    return S_OK;
}

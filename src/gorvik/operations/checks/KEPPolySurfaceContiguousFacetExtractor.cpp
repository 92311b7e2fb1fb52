/*
 * Groups facets by flood fill: each facet not yet visited opens a set, which a stack of pending
 * facets spreads from neighbour to neighbour until the stack is empty.
 */
#include "gorvik/operations/checks/KEPPolySurfaceContiguousFacetExtractor.h"

#include "gorvik/operations/checks/internal/KEPPolyCheckTools.h"

KEPStatus KEPPolySurfaceContiguousFacetExtractor::Run(const KEPIPolySurface& surface, Observer& observer) const
{
    const auto neighborhood = KEPPolyFetchNeighborhood(surface);
    if (!neighborhood)
        return S_FALSE;

    KEPPolyIdMarks visited(surface.GetNbFacets());
    std::vector<int> pending;
    const auto reach = [&](int facet) {
        // A facet is marked when it is pushed, not when it is popped, so one reached from two
        // neighbours is reported once. Facet 0 is passed over.
        if (facet == 0 || !visited.Mark(facet))
            return;
        observer.AddFacet(facet);
        pending.push_back(facet);
    };

    KEPStatus status = S_FALSE;
    KEPRawCollint neighbors;
    for (const int seed : KEPEach(KEPPolyFacetsOf(surface))) {
        if (visited.Contains(seed))
            continue;
        observer.BeginSet();
        reach(seed);
        while (!pending.empty()) {
            neighbors.RemoveAll();
            neighborhood->GetFacetNeighborsOfFacet(pending.back(), neighbors);
            pending.pop_back();
            for (const int neighbor : neighbors)
                reach(neighbor);
        }
        observer.EndSet();
        status = S_OK;
    }
    return status;
}

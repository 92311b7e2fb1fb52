#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"

class KEPPolyBodyBarGraph;

/// Hears of the edits of one body bar graph: before its layers change, or after. Observers are always told in the order
/// of their registration. The graph does not own them, nor read their answers.
class KEP_EXPORT KEPPolyBodyBarGraphObserver {
public:
    KEPPolyBodyBarGraphObserver() = default;
    /// A copy observes nothing, and assigning leaves each observer where it is.
    KEPPolyBodyBarGraphObserver(const KEPPolyBodyBarGraphObserver&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): assigning copies nothing, so a self-assignment is safe.
    KEPPolyBodyBarGraphObserver& operator=(const KEPPolyBodyBarGraphObserver&) { return *this; }
    virtual ~KEPPolyBodyBarGraphObserver();

    virtual KEPStatus ReactToAddNode(const KEPPolyBodyBarGraph&, unsigned int /*node*/) { return S_OK; }
    virtual KEPStatus PrepareToRemoveNode(const KEPPolyBodyBarGraph&, unsigned int /*node*/) { return S_OK; }
    virtual KEPStatus ReactToAddBar(const KEPPolyBodyBarGraph&, unsigned int /*node0*/, unsigned int /*node1*/,
                                    unsigned int /*bar*/)
    {
        return S_OK;
    }
    virtual KEPStatus PrepareToRemoveBar(const KEPPolyBodyBarGraph&, unsigned int /*bar*/) { return S_OK; }
    virtual KEPStatus PrepareToMergeNodes(const KEPPolyBodyBarGraph&, unsigned int /*kept*/, unsigned int /*merged*/)
    {
        return S_OK;
    }
    virtual KEPStatus ReactToMergeNodes(const KEPPolyBodyBarGraph&, unsigned int /*kept*/, unsigned int /*merged*/)
    {
        return S_OK;
    }
    virtual KEPStatus PrepareToMergeBars(const KEPPolyBodyBarGraph&, unsigned int /*node0*/, unsigned int /*bar0*/,
                                         unsigned int /*node1*/, unsigned int /*bar1*/)
    {
        return S_OK;
    }
    virtual KEPStatus ReactToSplitBar(const KEPPolyBodyBarGraph&, unsigned int /*bar*/, unsigned int /*newNode*/,
                                      unsigned int /*newBar*/)
    {
        return S_OK;
    }

    /// Writes the node's fans, faces and triangles to the shared output.
    static void PrintNodeAdjacencies(const KEPPolyBodyBarGraph& graph, unsigned int node);

private:
    friend class KEPPolyBodyBarGraphLayerObserver;

    const KEPPolyBodyBarGraph* _graph = nullptr;
    KEPPolyBodyBarGraphObserver* _next = nullptr;
};

#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"

class KEPPolyBarGraph;

/// Hears of the edits of one bar graph, which neither owns it nor reads its answers. Observers are told what is about
/// to happen from the last registered to the first, and what has happened from the first to the last.
class KEP_EXPORT KEPPolyBarGraphObserver {
public:
    KEPPolyBarGraphObserver() = default;
    /// A copy observes nothing, and assigning leaves each observer where it is.
    KEPPolyBarGraphObserver(const KEPPolyBarGraphObserver&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): assigning copies nothing, so a self-assignment is safe.
    KEPPolyBarGraphObserver& operator=(const KEPPolyBarGraphObserver&) { return *this; }
    virtual ~KEPPolyBarGraphObserver();

    virtual KEPStatus ReactToAddNode(const KEPPolyBarGraph&, unsigned int /*node*/) { return S_OK; }
    virtual KEPStatus PrepareToRemoveNode(const KEPPolyBarGraph&, unsigned int /*node*/) { return S_OK; }
    virtual KEPStatus ReactToAddBar(const KEPPolyBarGraph&, unsigned int /*node0*/, unsigned int /*node1*/,
                                    unsigned int /*bar*/)
    {
        return S_OK;
    }
    virtual KEPStatus PrepareToRemoveBar(const KEPPolyBarGraph&, unsigned int /*bar*/) { return S_OK; }
    /// The graph itself sends neither of these two.
    virtual KEPStatus PrepareToLinkBar(const KEPPolyBarGraph&, unsigned int /*bar*/, unsigned int /*node*/,
                                       unsigned int /*next*/)
    {
        return S_OK;
    }
    virtual KEPStatus ReactToUnlinkBar(const KEPPolyBarGraph&, unsigned int /*bar*/, unsigned int /*node*/,
                                       unsigned int /*next*/)
    {
        return S_OK;
    }
    virtual KEPStatus PrepareToMergeNodes(const KEPPolyBarGraph&, unsigned int /*kept*/, unsigned int /*merged*/)
    {
        return S_OK;
    }
    virtual KEPStatus ReactToMergeNodes(const KEPPolyBarGraph&, unsigned int /*kept*/, unsigned int /*merged*/)
    {
        return S_OK;
    }
    virtual KEPStatus PrepareToMergeBars(const KEPPolyBarGraph&, unsigned int /*node0*/, unsigned int /*bar0*/,
                                         unsigned int /*node1*/, unsigned int /*bar1*/)
    {
        return S_OK;
    }
    virtual KEPStatus ReactToMergeBars(const KEPPolyBarGraph&, unsigned int /*node0*/, unsigned int /*bar0*/,
                                       unsigned int /*node1*/, unsigned int /*bar1*/)
    {
        return S_OK;
    }
    /// The only news of the new node and the new bar.
    virtual KEPStatus ReactToSplitBar(const KEPPolyBarGraph&, unsigned int /*bar*/, unsigned int /*newNode*/,
                                      unsigned int /*newBar*/)
    {
        return S_OK;
    }

protected:
    KEPPolyBarGraphObserver* Prev() const { return _previous; }
    KEPPolyBarGraphObserver* Next() const { return _next; }

private:
    friend class KEPPolyBarGraph;

    KEPPolyBarGraph* _graph = nullptr;
    KEPPolyBarGraphObserver* _previous = nullptr;
    KEPPolyBarGraphObserver* _next = nullptr;
};

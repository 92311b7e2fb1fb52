#pragma once

#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"

/// Carries the texture ids of corners through the edits of a graph that preserves its cuts: it saves them before an
/// edit, and writes them to the bar ends that name those corners afterwards.
class KEPPolyBodyBarGraphTextureCutObserver final : public KEPPolyBarGraphObserver {
public:
    explicit KEPPolyBodyBarGraphTextureCutObserver(KEPPolyBodyBarGraph& graph) : _body(graph) {}

    KEPStatus PrepareToRemoveBar(const KEPPolyBarGraph&, unsigned int bar) override
    {
        return _body.RemoveBarTextures(bar, -1, -1);
    }
    KEPStatus PrepareToMergeNodes(const KEPPolyBarGraph&, unsigned int kept, unsigned int merged) override;
    KEPStatus ReactToMergeNodes(const KEPPolyBarGraph&, unsigned int kept, unsigned int merged) override;
    KEPStatus PrepareToMergeBars(const KEPPolyBarGraph&, unsigned int node0, unsigned int bar0, unsigned int node1,
                                 unsigned int bar1) override;
    KEPStatus ReactToMergeBars(const KEPPolyBarGraph&, unsigned int node0, unsigned int bar0, unsigned int node1,
                               unsigned int bar1) override;
    KEPStatus ReactToSplitBar(const KEPPolyBarGraph&, unsigned int bar, unsigned int newNode,
                              unsigned int newBar) override;

private:
    struct Corner {
        KEPPolyBodyBarGraphSurfaceLayers* layers;
        unsigned int bar;
        unsigned int layer;
        unsigned int frame;
        unsigned int id;

        const double* GetCoordinates() const;
    };

    bool IsActive() const { return _body.PreserveTextureCuts(nullptr, 0); }
    /// The corner before the bar; it has no layers when its face has none.
    Corner ReadCorner(unsigned int node, unsigned int bar, unsigned int layer, unsigned int frame) const;
    void SaveCornersOfBoth(unsigned int kept, unsigned int merged, unsigned int layer, unsigned int frame);
    void RestoreCorners(unsigned int node);

    KEPPolyBodyBarGraph& _body;
    std::vector<Corner> _corners;
    bool _keptNodeBecomesCut = false;
    bool _isMergingBars = false;
};

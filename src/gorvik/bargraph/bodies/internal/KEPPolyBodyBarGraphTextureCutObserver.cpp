/*
 * Keeps texture coordinates with their corners while nodes or bars merge and bars split. A corner
 * is named by a node and the bar it lies before, and its id selects the coordinates in one layer
 * and frame. The Prepare calls collect corners in _corners while the old bars can still be read,
 * and the matching React calls write the ids back under the names that remain. The flags carry the
 * decision from one call to the other, so the two have to come in pairs.
 */
#include "gorvik/bargraph/bodies/internal/KEPPolyBodyBarGraphTextureCutObserver.h"

#include <algorithm>

using CutObserver = KEPPolyBodyBarGraphTextureCutObserver;

// Null when the corner has no face layers, or when these hold no coordinates for the layer and
// frame.
const double* CutObserver::Corner::GetCoordinates() const
{
    const KEPVectorOf2Doubles* coordinates = layers ? layers->GetVertexTextureCoordLayer(layer, frame) : nullptr;
    return coordinates ? coordinates->At(id) : nullptr;
}

CutObserver::Corner CutObserver::ReadCorner(unsigned int node, unsigned int bar, unsigned int layer,
                                            unsigned int frame) const
{
    const auto face = _body.FaceBefore(node, bar);
    Corner corner{face ? _body.GetSurfaceLayers(*face) : nullptr, bar, layer, frame, 0};
    if (corner.layers)
        corner.layers->GetTextureId(bar, node, corner.id, _body, layer, static_cast<int>(frame));
    return corner;
}

// Writes to the node that is passed, so a corner read at a merged node ends up at the kept one.
void CutObserver::RestoreCorners(unsigned int node)
{
    for (const Corner& corner : _corners) {
        if (corner.layers)
            corner.layers->SetCutTextureId(corner.bar, node, corner.id, _body, corner.layer,
                                           static_cast<int>(corner.frame), false);
    }
}

KEPStatus CutObserver::PrepareToMergeNodes(const KEPPolyBarGraph& graph, unsigned int kept, unsigned int merged)
{
    // Cleared even when nothing gets saved: ReactToMergeNodes does not look at the result of this
    // call, and would otherwise write the corners of an earlier edit.
    _corners.clear();
    _keptNodeBecomesCut = false;
    // When a bar collapses, the corners of the merged node take the coordinates of the kept one.
    if (!IsActive() || graph.FindBar(kept, merged) != 0)
        return S_FALSE;
    _keptNodeBecomesCut = _body.GetNodeCellLayer()->GetCutStatus(merged);
    for (unsigned int layer = 0; layer < _body.GetNbTextureLayers(); ++layer) {
        for (unsigned int frame = 0; frame < _body.GetNbFrames(); ++frame)
            SaveCornersOfBoth(kept, merged, layer, frame);
    }
    return S_OK;
}

/// The corners of a face that have the same coordinates get one id; two that differ make a cut.
void CutObserver::SaveCornersOfBoth(unsigned int kept, unsigned int merged, unsigned int layer, unsigned int frame)
{
    // Ids are compared within one layer and frame, whose corners start here.
    const std::size_t first = _corners.size();
    // The kept node goes first, so its id survives where coordinates match: id 3 at the kept node
    // and id 8 at the merged one, both at (0.5, 0.5), give 3.
    for (const unsigned int node : {kept, merged}) {
        for (const unsigned int bar : _body.BarsAt(node)) {
            Corner corner = ReadCorner(node, bar, layer, frame);
            const double* uv = corner.GetCoordinates();
            if (!uv)
                continue;
            for (std::size_t i = first; i < _corners.size(); ++i) {
                if (_corners[i].layers != corner.layers)
                    continue;
                // The comparison is exact, with no tolerance. Saved corners that match each other
                // share one id already, so it does not matter which of them is met last.
                if (std::equal(uv, uv + 2, _corners[i].GetCoordinates()))
                    corner.id = _corners[i].id;
                else
                    _keptNodeBecomesCut = true;
            }
            _corners.push_back(corner);
        }
    }
}

KEPStatus CutObserver::ReactToMergeNodes(const KEPPolyBarGraph&, unsigned int kept, unsigned int)
{
    if (_keptNodeBecomesCut)
        _body.GetNodeCellLayer()->SetCutStatus(kept);
    // The node may also have been a cut before the merge, so the status is read again here.
    // Without a cut no ids are written.
    if (_body.GetNodeCellLayer()->GetCutStatus(kept))
        RestoreCorners(kept);
    return S_OK;
}

KEPStatus CutObserver::PrepareToMergeBars(const KEPPolyBarGraph&, unsigned int node0, unsigned int bar0,
                                          unsigned int node1, unsigned int bar1)
{
    // A missing face does not count as a different one.
    const auto facesDiffer = [&](unsigned int node) {
        const auto face0 = _body.FaceBefore(node, bar0);
        const auto face1 = _body.FaceBefore(node, bar1);
        return face0 && face1 && face0 != face1;
    };
    _corners.clear();
    // An id has a meaning only within the layers of one face, so it can't pass between bars that
    // lie in different faces.
    _isMergingBars = IsActive() && !facesDiffer(node0) && !facesDiffer(node1);
    if (!_isMergingBars)
        return S_FALSE;

    // Only at node0 does a corner pass from one bar to the other. At node1 the kept bar keeps its own.
    for (unsigned int layer = 0; layer < _body.GetNbTextureLayers(); ++layer) {
        for (unsigned int frame = 0; frame < _body.GetNbFrames(); ++frame) {
            _corners.push_back(ReadCorner(node0, bar1, layer, frame));
            // bar1 does not outlive the merge, so its corner is filed under the bar that remains.
            _corners.back().bar = bar0;
        }
    }
    return S_OK;
}

KEPStatus CutObserver::ReactToMergeBars(const KEPPolyBarGraph&, unsigned int node0, unsigned int bar0,
                                        unsigned int node1, unsigned int)
{
    if (!_isMergingBars)
        return S_FALSE;
    RestoreCorners(node0);
    // Asked after the ids are back on the bar. One frame with a cut is enough to mark both end
    // nodes.
    for (unsigned int frame = 0; frame < _body.GetNbFrames(); ++frame) {
        if (_body.IsCutBar(bar0, frame, true)) {
            _body.GetNodeCellLayer()->SetCutStatus(node0);
            _body.GetNodeCellLayer()->SetCutStatus(node1);
        }
    }
    return S_OK;
}

// The far end of the old bar now belongs to the new one, so the corner there has to change the bar
// it is named by.
KEPStatus CutObserver::ReactToSplitBar(const KEPPolyBarGraph& graph, unsigned int bar, unsigned int newNode,
                                       unsigned int newBar)
{
    const auto face = _body.FaceBefore(newNode, bar);
    if (KEPPolyBodyBarGraphSurfaceLayers* layers = face ? _body.GetSurfaceLayers(*face) : nullptr)
        layers->FollowSplitBar(bar, newBar, graph.GetMate(newBar, newNode));
    return S_OK;
}

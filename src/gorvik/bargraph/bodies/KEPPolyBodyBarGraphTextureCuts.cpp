/*
 * Decides how texture seams limit the collapse of a bar, and removes the texture entries of a bar.
 * IsCutBar finds a seam by comparing the texture ids on the two sides of a bar, and the counting
 * and convexity tests build on it. GetTextureRestriction combines them with the cut status of the
 * nodes to say where the merged node may lie. The corner named by a node and a bar is the one
 * before that bar, and the corner after it is reached through the next bar in the fan.
 */
#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"
#include "gorvik/platform/math/KEPMathVector.h"
#include "gorvik/platform/math/KEPTolerance.h"

#include <numbers>

const double KEPPolyBodyBarGraph::LocalLargeEpsilonForAngleTest = KEPGetDefaultTolerance().LargeEpsilonForAngleTest();

namespace {

using Layers = KEPPolyBodyBarGraphSurfaceLayers;

unsigned int TextureIdOf(const KEPPolyBodyBarGraph& graph, const Layers& layers, unsigned int node, unsigned int bar,
                         unsigned int layer, unsigned int frame)
{
    // Starts at 0, so a lookup that writes nothing yields 0.
    unsigned int id = 0;
    layers.GetTextureId(bar, node, id, graph, layer, static_cast<int>(frame));
    return id;
}

/// Of a corner, in the first frame.
std::optional<KEPMathVector2D> CoordinatesOf(const KEPPolyBodyBarGraph& graph, const Layers& layers, unsigned int node,
                                             unsigned int bar, unsigned int layer)
{
    const KEPVectorOf2Doubles* coordinates = layers.GetVertexTextureCoordLayer(layer, 0);
    // A missing coordinate layer and a missing entry both give an empty result, which the caller
    // skips.
    const double* uv = coordinates ? coordinates->At(TextureIdOf(graph, layers, node, bar, layer, 0)) : nullptr;
    return uv ? std::optional(KEPMathVector2D{uv[0], uv[1]}) : std::nullopt;
}

} // namespace

bool KEPPolyBodyBarGraph::PreserveTextureCuts(const Layers* layers, unsigned int frame) const
{
    // Null layers ask about the graph alone. Otherwise the face must also have coordinates in
    // layer 0 of the frame.
    const bool rulesApply = _textureConstraints == 0 && Has(eTextures2D) && !Has(eTextures1D);
    return rulesApply && (!layers || layers->GetVertexTextureCoordLayer(0, frame));
}

KEPStatus KEPPolyBodyBarGraph::RemoveBarTextures(unsigned int bar, int face0, int face1)
{
    if (!PreserveTextureCuts(nullptr, 0))
        return S_FALSE;
    const auto layersOf = [&](int face, int side) {
        // A negative face means the bar's own face on that side, and 0 means none. With face 7 on
        // side 0, passing -1 picks 7, while passing 0 leaves that side untouched.
        const unsigned int cell = face < 0 ? _bars.GetFace(bar, side).value_or(0) : face;
        return cell != 0 ? GetSurfaceLayers(cell) : nullptr;
    };
    Layers* layers0 = layersOf(face0, 0);
    Layers* layers1 = layersOf(face1, 1);
    for (int frame = 0; frame < static_cast<int>(GetNbFrames()); ++frame) {
        if (layers0)
            layers0->RemoveBarTextureIdNode0(bar, *this, frame);
        if (layers1)
            layers1->RemoveBarTextureIdNode1(bar, *this, frame);
    }
    return S_OK;
}

bool KEPPolyBodyBarGraph::IsCutBar(unsigned int bar, unsigned int frame, bool skipNodeCheck) const
{
    // A cheap way out: unless the caller skips this test, both end nodes must have a cut status
    // before any texture id is read.
    if (!skipNodeCheck && !(_nodes.GetCutStatus(Node0(bar)) && _nodes.GetCutStatus(Node1(bar))))
        return false;
    const Face face0 = _bars.GetFace(bar, 0);
    const Face face1 = _bars.GetFace(bar, 1);
    const Layers* layers0 = face0 ? GetSurfaceLayers(*face0) : nullptr;
    const Layers* layers1 = face1 ? GetSurfaceLayers(*face1) : nullptr;
    // A bar with layers on one side only, such as one on the boundary, is not a cut here.
    if (!layers0 || !layers1)
        return false;

    for (unsigned int layer = 0; layer < _nbTextureLayers; ++layer) {
        if (!layers0->GetVertexTextureCoordLayer(layer, frame) || !layers1->GetVertexTextureCoordLayer(layer, frame))
            continue;
        // Two faces never share an entry.
        if (layers0 != layers1)
            return true;
        for (const unsigned int node : {Node0(bar), Node1(bar)}) {
            // Within one face, the bar and the next one name the corners on its two sides. Ids 12
            // and 15 at either end are enough to make a cut, even if the other end agrees.
            const unsigned int next = _graph.NextBarInFan(node, bar);
            if (TextureIdOf(*this, *layers0, node, bar, layer, frame) !=
                TextureIdOf(*this, *layers0, node, next, layer, frame))
                return true;
        }
    }
    return false;
}

bool KEPPolyBodyBarGraph::HasExactlyOneExtraCutBar(unsigned int node, unsigned int bar, unsigned int frame) const
{
    int nbCutBars = 0;
    for (const unsigned int other : BarsAt(node))
        nbCutBars += IsCutBar(other, frame, false);
    // The bar has to be one of the two cuts, and the other is the extra one. One cut bar, or
    // three, gives false.
    return nbCutBars == 2 && IsAt(bar, node) && IsCutBar(bar, frame, false);
}

bool KEPPolyBodyBarGraph::IsConvexInTextureSpace(unsigned int node, bool useCuts, unsigned int frame) const
{
    std::array<unsigned int, 2> borders{};
    std::size_t nbBorders = 0;
    for (const unsigned int bar : BarsAt(node)) {
        // Without cuts, a border is a bar whose two faces differ. A missing face counts as 0, so 5
        // and none make a border, but none and none do not.
        if (useCuts ? !IsCutBar(bar, frame, false)
                    : FaceBefore(node, bar).value_or(0) == FaceAfter(node, bar).value_or(0))
            continue;
        if (nbBorders == borders.size())
            return false;
        borders[nbBorders++] = bar;
    }
    // Exactly two borders split the surroundings into two charts, and swapping the borders checks
    // the second one. Fewer than two give false, as does a third one above.
    return nbBorders == borders.size() && CheckOrientedConvexity(node, borders[0], borders[1]) &&
           CheckOrientedConvexity(node, borders[1], borders[0]);
}

/// Looks at the chart that lies before bar0 and after bar1.
bool KEPPolyBodyBarGraph::CheckOrientedConvexity(unsigned int node, unsigned int bar0, unsigned int bar1) const
{
    const unsigned int face0 = FaceBefore(node, bar0).value_or(0);
    const unsigned int face1 = FaceAfter(node, bar1).value_or(0);
    const Layers* layers0 = GetSurfaceLayers(face0);
    const Layers* layers1 = GetSurfaceLayers(face1);
    // With nothing to measure on this side, the chart does not stand in the way.
    if (!_isInsideCharts || face0 == 0 || face1 == 0 || !layers0 || !layers1)
        return true;

    const unsigned int far0 = _graph.GetMate(bar0, node);
    for (unsigned int layer = 0; layer < _nbTextureLayers; ++layer) {
        // Seen from the far node, the chart lies after bar0 instead of before it, so its corner
        // there is named by the next bar in the fan.
        const auto start = CoordinatesOf(*this, *layers0, far0, _graph.NextBarInFan(far0, bar0), layer);
        const auto corner = CoordinatesOf(*this, *layers0, node, bar0, layer);
        const auto end = CoordinatesOf(*this, *layers1, _graph.GetMate(bar1, node), bar1, layer);
        if (!start || !corner || !end)
            continue;
        const double angle = (*start - *corner).GetAngleTo(*end - *corner);
        // Rejects a negative angle unless it is within the tolerance of a straight line. With a
        // tolerance of 0.01, -1.57 is rejected, while -3.14 passes because it lies below -3.13.
        if (angle < 0 && angle > LocalLargeEpsilonForAngleTest - std::numbers::pi)
            return false;
    }
    return true;
}

int KEPPolyBodyBarGraph::GetTextureRestriction(unsigned int node0, unsigned int node1, unsigned int bar, bool skipNode0,
                                               unsigned int frame) const
{
    const bool isCut0 = _nodes.GetCutStatus(node0);
    const bool isCut1 = _nodes.GetCutStatus(node1);
    if (!PreserveTextureCuts(nullptr, 0) || (!isCut0 && !isCut1))
        return eUnrestricted;
    // With a single cut node, the merged node must stay on it, so that the seam does not move.
    // Past this point both nodes are cut.
    if (isCut0 != isCut1)
        return isCut0 ? eAtNode0 : eAtNode1;

    // A node may slide along the one cut that passes through it.
    const bool slides0 = !skipNode0 && HasExactlyOneExtraCutBar(node0, bar, 0);
    // Sliding also requires the bar itself to be a cut. When two cut nodes are joined by a bar
    // that is not one, neither slides and the collapse is refused.
    const bool slides1 = HasExactlyOneExtraCutBar(node1, bar, 0);
    if ((slides0 && !IsConvexInTextureSpace(node0, true, frame)) ||
        (slides1 && !IsConvexInTextureSpace(node1, true, frame)))
        return eNoCollapse;
    // The node that slides moves to the one that does not: if only node0 slides, the result is
    // eAtNode1. If both do, any place along the cut will serve.
    if (slides0)
        return slides1 ? eAlongTheCut : eAtNode1;
    return slides1 ? eAtNode0 : eNoCollapse;
}

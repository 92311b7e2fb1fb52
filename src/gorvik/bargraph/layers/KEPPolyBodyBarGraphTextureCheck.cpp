/*
 * Checks, for debugging, that the texture cuts of one layer keep their rules in each frame. The
 * check runs only when an environment setting turns it on. It then builds a short-lived checker
 * for each frame that has a texture, and the first broken rule ends it with E_FAIL. The checker
 * tests the recorded cut ids first and the given nodes after them, and reads graph and texture
 * through const references.
 */
#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"
#include "gorvik/platform/base/KEPEnvironment.h"

#include <algorithm>
#include <cstdlib>

/// The rules that the cuts of one layer keep in one frame.
class KEPPolyBodyBarGraphSurfaceLayers::TextureCheck {
public:
    TextureCheck(const KEPPolyBodyBarGraphSurfaceLayers& layers, const Texture& texture, unsigned int layer,
                 unsigned int frame)
        : _layers(layers), _graph(layers._graph), _texture(texture), _layer(layer), _frame(static_cast<int>(frame))
    {}

    bool Holds(const KEPSetOfInt& nodes) const
    {
        for (const auto& [key, id] : _texture.cutIds) {
            // The sign of a key picks the end of the bar: -5 gives Node0(5) and 5 gives Node1(5).
            const unsigned int node = key < 0 ? _graph.Node0(-key) : _graph.Node1(key);
            if (node == 0 || id == _layers.SurfaceVertexOf(node) || !IsCut(node))
                return false;
        }
        for (const unsigned int node : nodes) {
            if (!UsesItsSurfaceVertex(node, nodes) ||
                (IsCut(node) && !(HasDistinctCoordinates(node) && ContinuesACut(node))))
                return false;
        }
        return true;
    }

private:
    bool IsCut(unsigned int node) const { return _graph.GetNodeCellLayer()->GetCutStatus(node); }
    unsigned int FarNode(unsigned int bar, unsigned int node) const { return _graph.GetBarGraph().GetMate(bar, node); }
    unsigned int IdOf(unsigned int bar, unsigned int node) const
    {
        // Starts at 0 because the status of the lookup is ignored; ContinuesACut reads 0 as no id.
        unsigned int id = 0;
        _layers.GetTextureId(bar, node, id, _graph, _layer, _frame);
        return id;
    }

    bool UsesItsSurfaceVertex(unsigned int node, const KEPSetOfInt& nodes) const
    {
        // One bar to another node of the set is enough, so a node without a neighbour in the set
        // fails.
        for (const unsigned int bar : _graph.BarsAt(node)) {
            if (nodes.Contains(static_cast<int>(FarNode(bar, node))) &&
                IdOf(bar, node) == _layers.SurfaceVertexOf(node))
                return true;
        }
        return false;
    }

    bool HasDistinctCoordinates(unsigned int node) const
    {
        std::vector<const double*> seen{_texture.coordinates.At(_layers.SurfaceVertexOf(node))};
        for (const unsigned int bar : _graph.BarsAt(node)) {
            const double* uv = _texture.coordinates.At(_texture.cutIds.GetOr(_layers.KeyOfEnd(bar, node)));
            // The same address means the same id, which several bars may share. Only two different
            // entries with exactly equal values, say (0.5, 0.25) twice, are twins.
            const auto isTwin = [uv](const double* other) {
                return other && other != uv && std::equal(uv, uv + 2, other);
            };
            if (uv && std::ranges::any_of(seen, isTwin))
                return false;
            seen.push_back(uv);
        }
        return true;
    }

    /// A cut may end inside a chart, but there the node has the same coordinates all round.
    bool ContinuesACut(unsigned int node) const
    {
        int nbCutNeighbours = 0;
        bool isInside = true;
        bool hasCutId = false;
        for (const unsigned int bar : _graph.BarsAt(node)) {
            nbCutNeighbours += IsCut(FarNode(bar, node));
            isInside &= _graph.FaceBefore(node, bar).has_value();
            const unsigned int id = IdOf(bar, node);
            hasCutId |= id != 0 && id != _layers.SurfaceVertexOf(node);
        }
        // Two cut neighbours pass and none fails. With just one, the node fails if all its bars
        // have a face before them and some bar has a cut id.
        return nbCutNeighbours > 1 || (nbCutNeighbours == 1 && !(isInside && hasCutId));
    }

    const KEPPolyBodyBarGraphSurfaceLayers& _layers;
    const KEPPolyBodyBarGraph& _graph;
    const Texture& _texture;
    unsigned int _layer;
    int _frame;
};

KEPStatus KEPPolyBodyBarGraphSurfaceLayers::DebugCheckTextureLayer(unsigned int layer, const KEPSetOfInt& nodes) const
{
    const char* setting = KEPGetEnv("debugKEPPolyBodyBarGraphSurfaceTextureLayer");
    // Text without a leading number reads as 0, so "on" leaves the check off and "1" turns it on.
    if (!setting || std::strtol(setting, nullptr, 10) == 0)
        return S_OK;
    for (unsigned int frame = 0; frame < _graph.GetNbFrames(); ++frame) {
        const Texture* texture = TextureOf(layer, frame);
        if (texture && !TextureCheck(*this, *texture, layer, frame).Holds(nodes))
            return E_FAIL;
    }
    return S_OK;
}

/*
 * Numbers the different pairs of a node and its tuple of texture ids, so that a textured triangle
 * can name its corners by those numbers. BuildDuplicateNodeMaps fills one sorted list for each
 * frame and has to run before the lookups, which index that list or search it. For a triangle,
 * FindSide picks the bar that names each corner, GetTextureId reads an id for each layer there,
 * and GetDuplicateId finds the number of the resulting tuple.
 */
#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"

#include <algorithm>

using Layers = KEPPolyBodyBarGraphSurfaceLayers;

namespace {

/// The bar from a corner of a triangle to the next one. Of several, it is one that leads on to the third corner.
unsigned int FindSide(const KEPPolyBodyBarGraph& graph, unsigned int from, unsigned int to, unsigned int third,
                      unsigned int face)
{
    const KEPPolyBarGraph& bars = graph.GetBarGraph();
    unsigned int nbCandidates = 0;
    unsigned int last = 0;
    unsigned int lastLeadingOn = 0;
    for (const unsigned int bar : graph.BarsAt(from)) {
        // Several bars may join the same two nodes, so the far node alone does not settle which
        // one is the side.
        if (bars.GetMate(bar, from) != to)
            continue;
        ++nbCandidates;
        last = bar;
        if (bars.GetMate(bars.NextBarInFan(to, bar), third) == 0)
            continue;
        // Matching the face as well settles it at once. Otherwise the search goes on, and the last
        // bar that leads on is kept.
        if (graph.FaceBefore(from, bar) == face)
            return bar;
        lastLeadingOn = bar;
    }
    // A sole candidate is taken even if it does not lead on to the third corner. With no candidate
    // the result is 0, which GetTextureId answers with E_FAIL.
    return nbCandidates == 1 ? last : lastLeadingOn;
}

} // namespace

KEPStatus Layers::BuildDuplicateNodeMaps(const KEPSetOfInt& nodes, KEPPolyBodyBarGraph&)
{
    if (_textureLayers.empty())
        return E_FAIL;
    for (unsigned int layer = 0; layer < GetNbTextureLayers(); ++layer)
        KEP_TRY(DebugCheckTextureLayer(layer, nodes));

    _duplicates.assign(_graph.GetNbFrames(), {});
    KEPStatus status = S_OK;
    for (unsigned int frame = 0; frame < _duplicates.size(); ++frame) {
        // After a failure no more nodes are added, so the later frames stay empty.
        for (auto node = nodes.begin(); node != nodes.end() && KEPSucceeded(status); ++node)
            status = AddDuplicates(*node, frame);
        std::vector<Duplicate>& duplicates = _duplicates[frame];
        // GetDuplicateId's binary search relies on this order, and the position plus 1 is the
        // number. If node 5 has the tuple (2) and the corners of node 7 have (9), (3) and (9), the
        // list becomes 5 (2), 7 (3), 7 (9), numbered 1 to 3.
        std::ranges::sort(duplicates);
        duplicates.erase(std::unique(duplicates.begin(), duplicates.end()), duplicates.end());
    }
    return status;
}

KEPStatus Layers::AddDuplicates(unsigned int node, unsigned int frame)
{
    const unsigned int surfaceVertex = SurfaceVertexOf(node);
    // The corners of an uncut node all share its surface vertex, so one tuple that repeats it for
    // each layer is enough. An unbound node adds nothing, and that is no failure.
    if (!_graph.GetNodeCellLayer()->GetCutStatus(node)) {
        if (surfaceVertex != 0)
            _duplicates[frame].emplace_back(node, TextureIds(GetNbTextureLayers(), surfaceVertex));
        return S_OK;
    }
    for (const unsigned int bar : _graph.BarsAt(node)) {
        TextureIds ids;
        for (unsigned int layer = 0; layer < GetNbTextureLayers(); ++layer) {
            const Texture* texture = TextureOf(layer, frame);
            // An end without a cut id of its own has none at all when the node has no surface vertex.
            const unsigned int id = texture ? texture->cutIds.GetOr(KeyOfEnd(bar, node), surfaceVertex) : 0;
            if (id == 0)
                return E_FAIL;
            ids.push_back(id);
        }
        _duplicates[frame].emplace_back(node, std::move(ids));
    }
    return S_OK;
}

const Layers::Duplicate* Layers::DuplicateOf(unsigned int duplicate, unsigned int frame) const
{
    // Number 0 wraps round to the largest unsigned value, so the one comparison refuses it too.
    return duplicate - 1 < GetDuplicateNodeMapSize(frame) ? &_duplicates[frame][duplicate - 1] : nullptr;
}

unsigned int Layers::GetDuplicateNodeMapSize(unsigned int frame) const
{
    return frame < _duplicates.size() ? static_cast<unsigned int>(_duplicates[frame].size()) : 0;
}

unsigned int Layers::GetDuplicateNodeMapNodeId(unsigned int duplicate, unsigned int frame) const
{
    const Duplicate* found = DuplicateOf(duplicate, frame);
    return found ? found->first : 0;
}

unsigned int Layers::GetDuplicateNodeMapTextureId(unsigned int duplicate, unsigned int layer, unsigned int frame) const
{
    const Duplicate* found = DuplicateOf(duplicate, frame);
    return found && layer < found->second.size() ? found->second[layer] : 0;
}

unsigned int Layers::GetDuplicateId(unsigned int node, const TextureIds& ids, unsigned int frame) const
{
    if (frame >= _duplicates.size())
        return 0;
    const std::vector<Duplicate>& duplicates = _duplicates[frame];
    const Duplicate wanted(node, ids);
    const auto found = std::ranges::lower_bound(duplicates, wanted);
    return found != duplicates.end() && *found == wanted ? static_cast<unsigned int>(found - duplicates.begin()) + 1
                                                         : 0;
}

KEPStatus Layers::GetCCWTriangleTextureIds(TextureIds (&ids)[3], unsigned int (&nodes)[3], unsigned int face,
                                           KEPPolyBodyBarGraph& graph, unsigned int frame) const
{
    if (_textureLayers.empty())
        return E_FAIL;
    for (int corner = 0; corner < 3; ++corner) {
        // Corner i is named by the bar to corner i + 1: for nodes a, b, c, corner 1 uses the bar
        // from b to c, with a as the third.
        const unsigned int bar = FindSide(graph, nodes[corner], nodes[(corner + 1) % 3], nodes[(corner + 2) % 3], face);
        for (unsigned int layer = 0; layer < GetNbTextureLayers(); ++layer) {
            unsigned int id = 0;
            KEP_TRY(GetTextureId(bar, nodes[corner], id, graph, layer, static_cast<int>(frame)));
            // GetTextureId can give 0 with S_FALSE, which is no error code, so the id itself is
            // tested.
            if (id == 0)
                return E_FAIL;
            ids[corner].push_back(id);
        }
    }
    return S_OK;
}

KEPStatus Layers::GetCCWTriangleDuplicateIds(unsigned int (&nodes)[3], unsigned int face, KEPPolyBodyBarGraph& graph,
                                             unsigned int frame) const
{
    TextureIds ids[3];
    KEP_TRY(GetCCWTriangleTextureIds(ids, nodes, face, graph, frame));
    for (int corner = 0; corner < 3; ++corner) {
        // The tuples were all read above, so the nodes can be overwritten one by one. On failure
        // the earlier corners already hold duplicates, and the failing one holds 0.
        nodes[corner] = GetDuplicateId(nodes[corner], ids[corner], frame);
        if (nodes[corner] == 0)
            return E_FAIL;
    }
    return S_OK;
}

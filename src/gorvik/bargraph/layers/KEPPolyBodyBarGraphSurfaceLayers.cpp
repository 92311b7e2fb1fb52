/*
 * Stores normals and texture coordinates in arrays that share one numbering by surface vertex, and
 * hands out, recycles and binds those numbers. The first _size entries of a coordinate array
 * belong to surface vertices and the cut ids come after them, so IncreaseSize has to open a gap
 * between the two and renumber the cut ids. Each texture maps the ends of bars to cut ids, and
 * GetTextureId falls back on the node's surface vertex where a corner has none.
 */
#include "gorvik/bargraph/layers/KEPPolyBodyBarGraphSurfaceLayers.h"

#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"

#include <algorithm>
#include <cmath>

using Layers = KEPPolyBodyBarGraphSurfaceLayers;

namespace {

constexpr unsigned int MaxNbTextureLayers = 1 << 16;

/// Callers see this step in the counts of the arrays and in the cut ids. The storage under them grows geometrically.
unsigned int GrowthOf(unsigned int size)
{
    // The step is never 0: size 0 grows by 4, and size 100, with root 10, by 4 * 9 = 36.
    const auto root = static_cast<unsigned int>(std::sqrt(size));
    return 4 * (std::max(root, 2U) - 1);
}

} // namespace

Layers::KEPPolyBodyBarGraphSurfaceLayers(KEPPolyBodyBarGraph& graph, unsigned int size)
    : _graph(graph), _size(size), _normals(graph.GetNbFrames())
{}

KEPStatus Layers::AddSurfaceVertex(unsigned int& surfaceVertex)
{
    // A freed id keeps its old values until it is reused here, which is why it is cleared now and
    // not on removal.
    if (!_freeVertices.empty()) {
        surfaceVertex = _freeVertices.back();
        _freeVertices.pop_back();
        _isFree.Remove(surfaceVertex);
        ClearSurfaceVertex(surfaceVertex);
        return S_OK;
    }
    if (_nbEverUsed == _size)
        IncreaseSize();
    surfaceVertex = ++_nbEverUsed;
    return S_OK;
}

KEPStatus Layers::RemoveSurfaceVertex(unsigned int surfaceVertex)
{
    // Subtracting 1 makes id 0 wrap round, so the comparison refuses both 0 and ids never handed
    // out. The insertion into the set keeps an id that is removed twice from being queued twice,
    // which would give it to two owners.
    if (!_graph.PreserveTextureCuts(nullptr, 0) && surfaceVertex - 1 < _nbEverUsed &&
        _isFree.Insert(surfaceVertex) == S_OK)
        _freeVertices.push_back(surfaceVertex);
    return S_OK;
}

void Layers::ClearSurfaceVertex(unsigned int surfaceVertex)
{
    for (const auto& normals : _normals) {
        if (double* normal = normals ? normals->At(surfaceVertex) : nullptr)
            std::fill_n(normal, 3, 0.0);
    }
    for (const auto& frames : _textureLayers) {
        for (const auto& texture : frames) {
            if (double* coordinates = texture ? texture->coordinates.At(surfaceVertex) : nullptr)
                std::fill_n(coordinates, 2, 0.0);
        }
    }
}

void Layers::IncreaseSize()
{
    const unsigned int growth = GrowthOf(_size);
    // Normals have no cut entries, so for them this only appends.
    for (const auto& normals : _normals) {
        if (normals)
            normals->Insert(_size, growth);
    }
    for (const auto& frames : _textureLayers) {
        for (const auto& texture : frames) {
            if (!texture)
                continue;
            // With _size 4 and a growth of 4, cut id 5 moves to entry 9 and is renumbered to
            // match. An id up to _size is a surface vertex that was forced in as a cut id, and
            // stays as it is.
            texture->coordinates.Insert(_size, growth);
            for (auto& [end, id] : texture->cutIds)
                id += id > _size ? growth : 0;
        }
    }
    // This comes last because the insertions and the comparison above need the old size.
    _size += growth;
}

KEPStatus Layers::SetSurfaceVertex(unsigned int node, unsigned int surfaceVertex)
{
    KEPPolyBodyBarGraphNodeCellLayer& nodes = *_graph.GetNodeCellLayer();
    if (nodes.GetNodeType(node) == KEPPolyBodyBarGraph::eNoNode)
        return S_FALSE;
    if (nodes.GetNodeType(node) == KEPPolyBodyBarGraph::eFaceNode) {
        nodes.Index(node) = surfaceVertex;
        return S_OK;
    }
    // The cell layer keeps the index when a node changes its kind, so a value left here would
    // become the node's surface vertex if it turned into a face node.
    nodes.Index(node) = 0;
    if (surfaceVertex == 0)
        return _bindings.Remove(node);
    // The generation ties the binding to this node. If it is bound at generation 0 and then
    // removed, the id goes on at generation 1, and SurfaceVertexOf reads the old binding as 0.
    _bindings[node] = {surfaceVertex, nodes.GetGeneration(node)};
    return S_OK;
}

KEPStatus Layers::GetSurfaceVertex(unsigned int node, unsigned int& surfaceVertex) const
{
    surfaceVertex = SurfaceVertexOf(node);
    return surfaceVertex != 0 || _graph.GetNodeType(node) == KEPPolyBodyBarGraph::eFaceNode ? S_OK : S_FALSE;
}

unsigned int Layers::SurfaceVertexOf(unsigned int node) const
{
    const KEPPolyBodyBarGraphNodeCellLayer& nodes = *_graph.GetNodeCellLayer();
    if (nodes.GetNodeType(node) == KEPPolyBodyBarGraph::eFaceNode)
        return nodes.Index(node);
    const Binding* binding = _bindings.Find(node);
    return binding && binding->generation == nodes.GetGeneration(node) ? binding->surfaceVertex : 0;
}

KEPStatus Layers::AddVertexNormalLayer(unsigned int frame)
{
    if (frame >= _normals.size() || _normals[frame] || _size == 0)
        return E_FAIL;
    _normals[frame] = std::make_unique<KEPVectorOf3Doubles>(_size);
    return S_OK;
}

KEPStatus Layers::AddVertexTextureCoordLayer(unsigned int layer, unsigned int frame, _GUID classID,
                                             unsigned int dimension, const KEPUnicodeString& identifier)
{
    if (frame >= _graph.GetNbFrames() || layer >= MaxNbTextureLayers)
        return E_FAIL;
    // Layers skipped over are created without textures: adding layer 2 first also makes 0 and 1,
    // which read as null in TextureOf.
    while (layer >= _textureLayers.size())
        _textureLayers.emplace_back(_graph.GetNbFrames());
    _graph.GetNbTextureLayersRef() = std::max(_graph.GetNbTextureLayers(), GetNbTextureLayers());
    // The layer is already counted at this point, although it gets no texture.
    if (_size == 0)
        return S_FALSE;
    // NOLINTNEXTLINE(modernize-make-unique): a texture is built in place, since its vector is neither copied nor moved.
    _textureLayers[layer][frame].reset(new Texture{classID, dimension, identifier, KEPVectorOf2Doubles(_size), {}});
    return S_OK;
}

Layers::Texture* Layers::TextureOf(unsigned int layer, unsigned int frame) const
{
    // Some callers pass a signed frame. A negative one becomes a huge unsigned number and gives
    // null as well.
    return layer < _textureLayers.size() && frame < _textureLayers[layer].size() ? _textureLayers[layer][frame].get()
                                                                                 : nullptr;
}

KEPVectorOf2Doubles* Layers::GetVertexTextureCoordLayer(unsigned int layer, unsigned int frame)
{
    Texture* texture = TextureOf(layer, frame);
    return texture ? &texture->coordinates : nullptr;
}

const KEPVectorOf2Doubles* Layers::GetVertexTextureCoordLayer(unsigned int layer, unsigned int frame) const
{
    return const_cast<Layers*>(this)->GetVertexTextureCoordLayer(layer, frame);
}

_GUID Layers::GetVertexTextureLayerClassId(unsigned int layer, unsigned int frame) const
{
    const Texture* texture = TextureOf(layer, frame);
    return texture ? texture->classID : _GUID{};
}

KEPUnicodeString Layers::GetVertexTextureLayerIdentifier(unsigned int layer, unsigned int frame) const
{
    const Texture* texture = TextureOf(layer, frame);
    return texture ? texture->identifier : "";
}

unsigned int Layers::GetDim(unsigned int layer, unsigned int frame) const
{
    const Texture* texture = TextureOf(layer, frame);
    return texture ? texture->dimension : 0;
}

int Layers::KeyOfEnd(unsigned int bar, unsigned int node) const
{
    // Bar 12 has key -12 at its node 0 and 12 at its other end. A node that is not on the bar is
    // not noticed and gets the key of node 1.
    return _graph.Node0(bar) == node ? -static_cast<int>(bar) : static_cast<int>(bar);
}

KEPStatus Layers::GetTextureId(unsigned int bar, unsigned int node, unsigned int& id, const KEPPolyBodyBarGraph& graph,
                               unsigned int layer, int frame) const
{
    id = 0;
    const Texture* texture = TextureOf(layer, frame);
    if (!texture || bar == 0 || node == 0)
        return E_FAIL;
    // A cut id counts even when no face lies before the bar. Only the fallback below asks for a
    // face.
    if (graph.GetNodeCellLayer()->GetCutStatus(node))
        id = texture->cutIds.GetOr(KeyOfEnd(bar, node));
    if (id != 0)
        return S_OK;
    return graph.FaceBefore(node, bar).value_or(0) != 0 ? GetSurfaceVertex(node, id) : S_FALSE;
}

KEPStatus Layers::GetNewCutTextureId(unsigned int& id, unsigned int layer, unsigned int frame)
{
    id = 0;
    KEPVectorOf2Doubles* coordinates = GetVertexTextureCoordLayer(layer, frame);
    // A layer and frame that are in range but hold no texture give E_OUTOFMEMORY, and those out of
    // range E_FAIL.
    if (!coordinates)
        return layer < GetNbTextureLayers() && frame < _graph.GetNbFrames() ? E_OUTOFMEMORY : E_FAIL;
    // Entries count from 1, so the new count is also the new id: 10 entries become 11, and the id
    // is 11. The insertion may move the array, so a pointer into it has to be fetched again.
    coordinates->Insert(coordinates->count, 1);
    id = coordinates->count;
    return S_OK;
}

KEPStatus Layers::SetCutTextureId(unsigned int bar, unsigned int node, unsigned int id,
                                  const KEPPolyBodyBarGraph& graph, unsigned int layer, int frame, bool force)
{
    Texture* texture = TextureOf(layer, frame);
    if (!texture || graph.GetBarGraph().GetMate(bar, node) == 0)
        return E_FAIL;
    // The surface vertex need not be stored, as GetTextureId falls back on it. Forcing it in fixes
    // the corner to that id even if the node is bound to another surface vertex later.
    if (id == 0 || (!force && id == SurfaceVertexOf(node))) {
        texture->cutIds.Remove(KeyOfEnd(bar, node));
        return S_FALSE;
    }
    texture->cutIds[KeyOfEnd(bar, node)] = id;
    return S_OK;
}

KEPStatus Layers::RemoveBarTextureIdNode0(unsigned int bar, const KEPPolyBodyBarGraph&, int frame)
{
    // The unsigned subtraction and the cast give the negative key that KeyOfEnd uses for node 0.
    return RemoveCutIds(static_cast<int>(0 - bar), frame);
}

KEPStatus Layers::RemoveBarTextureIdNode1(unsigned int bar, const KEPPolyBodyBarGraph&, int frame)
{
    return RemoveCutIds(static_cast<int>(bar), frame);
}

KEPStatus Layers::RemoveCutIds(int key, int frame)
{
    KEPStatus status = E_FAIL;
    for (unsigned int layer = 0; layer < GetNbTextureLayers(); ++layer) {
        Texture* texture = TextureOf(layer, frame);
        // Cut ids already removed from earlier layers stay removed when a later layer has no
        // texture.
        if (!texture)
            return E_FAIL;
        status = texture->cutIds.Remove(key);
    }
    return status;
}

void Layers::FollowSplitBar(unsigned int bar, unsigned int newBar, unsigned int node)
{
    // The positive key is the end at node 1, so it is found without asking the graph which nodes
    // the bar has now.
    const int movedEnd = static_cast<int>(bar);
    for (const auto& frames : _textureLayers) {
        for (const auto& texture : frames) {
            if (const unsigned int id = texture ? texture->cutIds.GetOr(movedEnd) : 0) {
                texture->cutIds.Remove(movedEnd);
                // KeyOfEnd looks up node 0 of the new bar, so that bar must already be in the
                // graph. A cut id under key 12 moves to -20 if the new bar is 20 and the node is
                // its node 0.
                texture->cutIds[KeyOfEnd(newBar, node)] = id;
            }
        }
    }
}

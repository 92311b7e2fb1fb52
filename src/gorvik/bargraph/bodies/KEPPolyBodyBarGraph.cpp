/*
 * Keeps what is known about nodes and bars in step while their cells, faces and boundary change.
 * The updates share a pattern: they save what the layers hold, set the new cell, and put the saved
 * part back. A new face on one side of a bar goes through ChangeFace, which drops the boundary
 * status of both ends, and IsBoundaryNode works it out again when asked. UpdateBoundaryNodes uses
 * these updates to sort the nodes of the boundary into edge and vertex nodes.
 */
#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"

#include "gorvik/bargraph/bodies/internal/KEPPolyBodyBarGraphLayerObserver.h"
#include "gorvik/bargraph/bodies/internal/KEPPolyBodyBarGraphTextureCutObserver.h"
#include "gorvik/platform/math/KEPMathVector.h"

#include <algorithm>

KEPPolyBodyBarGraph::KEPPolyBodyBarGraph(unsigned int tableSize, unsigned int nbFrames)
    : _positions(nbFrames),
      _surfaceLayers(static_cast<int>(tableSize)),
      _layerObserver(std::make_unique<KEPPolyBodyBarGraphLayerObserver>(*this)),
      _textureCutObserver(std::make_unique<KEPPolyBodyBarGraphTextureCutObserver>(*this))
{
    // In this order, the cuts are saved before the layers change and restored after.
    _graph.RegisterObserver(*_layerObserver);
    _graph.RegisterObserver(*_textureCutObserver);
}

// Defined here because the header only declares the layer observer, and unique_ptr needs the
// complete class to delete it.
KEPPolyBodyBarGraph::~KEPPolyBodyBarGraph() = default;

KEPPolyBarGraphObserver* KEPPolyBodyBarGraph::GetBarGraphObserver() const
{
    return _layerObserver.get();
}

KEPStatus KEPPolyBodyBarGraph::RegisterObserver(KEPPolyBodyBarGraphObserver& observer) const
{
    return _layerObserver->Register(observer);
}

KEPStatus KEPPolyBodyBarGraph::UnregisterObserver(KEPPolyBodyBarGraphObserver& observer) const
{
    return _layerObserver->Unregister(observer);
}

KEPStatus KEPPolyBodyBarGraph::AddSurfaceLayers(unsigned int face, unsigned int size)
{
    return _surfaceLayers.Insert(face, KEPMake<KEPPolyBodyBarGraphSurfaceLayers>(*this, size));
}

KEPPolyBodyBarGraphSurfaceLayers* KEPPolyBodyBarGraph::GetSurfaceLayers(unsigned int face) const
{
    const auto* layers = _surfaceLayers.Find(face);
    return layers ? layers->Get() : nullptr;
}

bool KEPPolyBodyBarGraph::HasSurfaceVertexTextureCoordLayers(unsigned int& dimension) const
{
    // One dimension wins if both flags are set.
    dimension = Has(eTextures1D) ? 1 : (Has(eTextures2D) ? 2 : 0);
    return dimension != 0;
}

unsigned int KEPPolyBodyBarGraph::AddCell()
{
    // Counts up first, so the first cell is 1 and 0 stays free to mean none.
    const unsigned int cell = ++_nbCells;
    if (_cellObserver)
        _cellObserver->AddCell(*this, cell);
    return cell;
}

unsigned int KEPPolyBodyBarGraph::AddManifoldCell(unsigned int value)
{
    const unsigned int cell = ++_nbCells;
    if (_cellObserver)
        _cellObserver->AddManifoldCell(*this, cell, value);
    return cell;
}

KEPStatus KEPPolyBodyBarGraph::UpdateNode(unsigned int node, unsigned int cell, NodeType type)
{
    // A face node keeps its surface vertex in another place than the other kinds do.
    const bool wasFaceNode = GetNodeType(node) == eFaceNode;
    // Layers are needed only when the node turns into a face node or stops being one. The face is
    // then the old cell or the new one: an edge node that moves to face 5 and a face node that
    // leaves face 5 both use the layers of 5.
    auto* layers =
        wasFaceNode != (type == eFaceNode) ? GetSurfaceLayers(wasFaceNode ? GetNodeCell(node) : cell) : nullptr;
    const unsigned int surfaceVertex = layers ? layers->SurfaceVertexOf(node) : 0;
    // Cleared while the node still has its old type, since the type decides where the surface
    // vertex is kept.
    if (layers)
        layers->SetSurfaceVertex(node, 0);

    const bool isCut = _nodes.GetCutStatus(node);
    _nodes.Set(node, cell, type);
    if (isCut)
        _nodes.SetCutStatus(node);
    if (layers)
        layers->SetSurfaceVertex(node, surfaceVertex);
    return S_OK;
}

KEPStatus KEPPolyBodyBarGraph::UpdateEdgeBar(unsigned int bar, unsigned int cell)
{
    const Face faces[] = {_bars.GetFace(bar, 0), _bars.GetFace(bar, 1)};
    _bars.SetEdge(bar, cell);
    for (const int side : {0, 1})
        _bars.PutFace(bar, side, faces[side]);
    return S_OK;
}

KEPStatus KEPPolyBodyBarGraph::UpdateFaceBar(unsigned int bar, unsigned int face, bool removeTextures)
{
    // Comes before the faces change, because -1 stands for the face that a side has now.
    if (removeTextures)
        RemoveBarTextures(bar, -1, -1);
    const Face faces[] = {_bars.GetFace(bar, 0), _bars.GetFace(bar, 1)};
    _bars.SetFace(bar, face);
    // Only whether a side had a face counts: with face 5, sides of 3 and none become 5 and none.
    for (const int side : {0, 1})
        _bars.PutFace(bar, side, faces[side] ? Face(face) : Face());
    return S_OK;
}

KEPStatus KEPPolyBodyBarGraph::FetchTriangle(unsigned int node, unsigned int bar, unsigned int nodes[3],
                                             unsigned int bars[3]) const
{
    KEPPolyBarGraphNodeBarLoopIterator loop(_graph);
    int nbCorners = 0;
    for (loop.Begin(node, bar); !loop.End() && nbCorners < 3; ++loop, ++nbCorners) {
        nodes[nbCorners] = loop.GetNode();
        bars[nbCorners] = loop.GetBar();
    }
    // Three corners are not enough: a longer loop has not ended yet, a shorter one has too few,
    // and a last bar of 0 means that the loop is open. The arrays may be partly filled on failure.
    return nbCorners == 3 && loop.End() && bars[2] != 0 ? S_OK : E_FAIL;
}

bool KEPPolyBodyBarGraph::GetAdjacentFace(unsigned int node, unsigned int bar, unsigned int& face) const
{
    const Face found = FaceBefore(node, bar);
    face = found.value_or(0);
    return found.has_value();
}

void KEPPolyBodyBarGraph::ChangeFace(unsigned int node, unsigned int bar, Face face, bool removeTextures)
{
    if (!IsAt(bar, node))
        return;
    const int side = SideAt(bar, node);
    // Touches only the side that changes: side 1 passes 0 and -1. It must run before PutFace,
    // while the old face can still be looked up.
    if (removeTextures && _bars.GetFace(bar, side) != face)
        RemoveBarTextures(bar, side == 0 ? -1 : 0, side == 1 ? -1 : 0);
    _bars.PutFace(bar, side, face);
    ForgetBoundaryStatusAt(bar);
}

void KEPPolyBodyBarGraph::ForgetBoundaryStatusAt(unsigned int bar)
{
    _nodes.UnsetBoundaryStatus(Node0(bar));
    _nodes.UnsetBoundaryStatus(Node1(bar));
}

bool KEPPolyBodyBarGraph::IsBoundaryNode(unsigned int node) const
{
    if (unsigned char known = 0; _nodes.GetBoundaryStatus(node, known) == S_OK)
        return known != 0;
    bool isBoundary = false;
    for (const unsigned int bar : BarsAt(node))
        isBoundary |= IsBoundaryBar(bar);
    _nodes.SetBoundaryStatus(node, isBoundary);
    return isBoundary;
}

KEPStatus KEPPolyBodyBarGraph::UpdateBoundaryNodes(double maxAngle)
{
    for (const unsigned int node : KEPEach(KEPPolyBarGraphNodeIterator(_graph))) {
        std::array<unsigned int, 3> boundary{};
        std::size_t nbBars = 0;
        for (const unsigned int bar : BarsAt(node)) {
            if (nbBars < boundary.size() && IsBoundaryBar(bar)) {
                UpdateEdgeBar(bar, GetBarCell(bar));
                boundary[nbBars++] = bar;
            }
        }
        // The bars were updated above in any case; an inner node or one that is a vertex node
        // already needs no more.
        if (nbBars == 0 || GetNodeType(node) == eVertexNode)
            continue;
        const bool isStraight = nbBars == 2 && IsStraightAt(node, boundary[0], boundary[1], maxAngle);
        UpdateNode(node, GetNodeCell(node), isStraight ? eEdgeNode : eVertexNode);
    }
    return S_OK;
}

bool KEPPolyBodyBarGraph::IsStraightAt(unsigned int node, unsigned int bar0, unsigned int bar1, double maxAngle) const
{
    return std::ranges::all_of(_positions, [&](const KEPPolyBarGraphNodePositionLayer& positions) {
        const auto along = [&](unsigned int from, unsigned int to) {
            const double* a = positions.Get(from);
            const double* b = positions.Get(to);
            return KEPMathVector(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        };
        // Both vectors follow the boundary in the same direction, so a straight one gives an angle
        // of 0. From (0,0,0) over (1,0,0) to (1,1,0) they are (1,0,0) and (0,1,0), a quarter turn.
        return along(node, _graph.GetMate(bar1, node)).GetAngleTo(along(_graph.GetMate(bar0, node), node)) <= maxAngle;
    });
}

#pragma once

#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraphObserver.h"
#include "gorvik/bargraph/graph/KEPPolyBarGraphIterators.h"
#include "gorvik/bargraph/graph/KEPPolyBarGraphNodePositionLayer.h"
#include "gorvik/bargraph/layers/KEPPolyBodyBarGraphCellLayers.h"
#include "gorvik/bargraph/layers/KEPPolyBodyBarGraphSurfaceLayers.h"
#include "gorvik/platform/base/KEPEach.h"

class KEPPolyBodyBarGraphLayerObserver;

/// The bar graph of a triangulated body. Its nodes and bars know their cells, its bars the faces on their sides, and it
/// carries positions, normals and texture coordinates for each frame. All of these follow the edits of the graph.
///
/// Cells are known by numbers of the graph's own, which count from 1 across vertices, edges and faces.
/// KEPPolyBodyBarGraphBuilder fills a graph from a body.
class KEP_EXPORT KEPPolyBodyBarGraph {
public:
    using NodeType = KEPPolyBodyBarGraphNodeCellLayer::NodeType;
    using enum KEPPolyBodyBarGraphNodeCellLayer::NodeType;
    enum BarType : unsigned int { eEdgeBar = 2, eFaceBar = 4 };
    /// The face on one side of a bar, if there is one.
    using Face = std::optional<unsigned int>;

    class CellObserver {
    public:
        virtual void AddCell(const KEPPolyBodyBarGraph& graph, unsigned int cell) = 0;
        virtual void AddManifoldCell(const KEPPolyBodyBarGraph& graph, unsigned int cell, unsigned int value) = 0;

    protected:
        ~CellObserver() = default;
    };

    /// In radians: how far a chart may be from straight at a node and still count as convex.
    static const double LocalLargeEpsilonForAngleTest;

    KEPPolyBodyBarGraph() : KEPPolyBodyBarGraph(1, 1) {}
    /// The table size is the number of faces that are expected to have surface layers.
    KEPPolyBodyBarGraph(unsigned int tableSize, unsigned int nbFrames);
    KEPPolyBodyBarGraph(const KEPPolyBodyBarGraph&) = delete;
    KEPPolyBodyBarGraph& operator=(const KEPPolyBodyBarGraph&) = delete;
    ~KEPPolyBodyBarGraph();

    // Its parts, which are lent

    KEPPolyBarGraph& GetBarGraph() { return _graph; }
    const KEPPolyBarGraph& GetBarGraph() const { return _graph; }
    /// The observer through which the layers follow the graph.
    KEPPolyBarGraphObserver* GetBarGraphObserver() const;
    KEPPolyBodyBarGraphNodeCellLayer* GetNodeCellLayer() { return &_nodes; }
    const KEPPolyBodyBarGraphNodeCellLayer* GetNodeCellLayer() const { return &_nodes; }
    KEPPolyBodyBarGraphBarCellLayer* GetBarCellLayer() { return &_bars; }
    const KEPPolyBodyBarGraphBarCellLayer* GetBarCellLayer() const { return &_bars; }
    unsigned int GetNbFrames() const { return static_cast<unsigned int>(_positions.size()); }
    /// Frames count from 0; null past the last.
    KEPPolyBarGraphNodePositionLayer* GetNodePositionLayer(unsigned int frame)
    {
        return frame < GetNbFrames() ? &_positions[frame] : nullptr;
    }
    const KEPPolyBarGraphNodePositionLayer* GetNodePositionLayer(unsigned int frame) const
    {
        return frame < GetNbFrames() ? &_positions[frame] : nullptr;
    }

    /// S_FALSE when the face has them already, and keeps them.
    KEPStatus AddSurfaceLayers(unsigned int face, unsigned int size);
    /// Null when the face has none.
    KEPPolyBodyBarGraphSurfaceLayers* GetSurfaceLayers(unsigned int face) const;
    KEPStatus RemoveSurfaceLayers(unsigned int face) { return _surfaceLayers.Remove(face); }
    void FlushSurfaceLayers() { _surfaceLayers.RemoveAll(); }

    // What the builder found

    bool HasSurfaceVertexNormalLayers() const { return Has(eNormals); }
    bool HasSurfaceVertexTextureCoordLayers(unsigned int& dimension) const;
    bool HasInputVertexPositionLayersInFloat() const { return Has(eFloatPositions); }
    bool HasWireDomains() const { return Has(eWires); }
    bool HasSkinDomains() const { return Has(eSkins); }
    bool HasSolidDomains() const { return Has(eSolids); }

    // Cells

    /// Both answer the next cell number, and tell the cell observer of it.
    unsigned int AddCell();
    unsigned int AddManifoldCell(unsigned int value);
    void FlushCells() { _nbCells = 0; }
    void SetCellObserver(CellObserver* observer) { _cellObserver = observer; }
    CellObserver* GetCellObserver() const { return _cellObserver; }

    NodeType GetNodeType(unsigned int node) const { return _nodes.GetNodeType(node); }
    unsigned int GetNodeCell(unsigned int node) const { return _nodes.GetCell(node); }
    BarType GetBarType(unsigned int bar) const { return IsEdgeBar(bar) ? eEdgeBar : eFaceBar; }
    unsigned int GetBarCell(unsigned int bar) const { return _bars.GetCell(bar); }
    bool IsEdgeBar(unsigned int bar) const { return _bars.IsEdgeBar(bar); }

    /// The node keeps its cut status and its surface vertex.
    KEPStatus UpdateVertexNode(unsigned int node, unsigned int cell) { return UpdateNode(node, cell, eVertexNode); }
    KEPStatus UpdateEdgeNode(unsigned int node, unsigned int cell) { return UpdateNode(node, cell, eEdgeNode); }
    KEPStatus UpdateFaceNode(unsigned int node, unsigned int cell) { return UpdateNode(node, cell, eFaceNode); }
    /// The bar keeps its faces.
    KEPStatus UpdateEdgeBar(unsigned int bar, unsigned int cell);
    /// Each side that had a face now has this one.
    KEPStatus UpdateFaceBar(unsigned int bar, unsigned int face, bool removeTextures);

    // Edits and queries, as KEPPolyBarGraph has them

    KEPStatus AddVertexNode(unsigned int cell, unsigned int& node) { return Pending(cell, eVertexNode).AddNode(node); }
    KEPStatus AddEdgeNode(unsigned int cell, unsigned int& node) { return Pending(cell, eEdgeNode).AddNode(node); }
    KEPStatus AddFaceNode(unsigned int cell, unsigned int& node) { return Pending(cell, eFaceNode).AddNode(node); }
    KEPStatus AddEdgeBar(unsigned int cell, unsigned int bar0, unsigned int node0, unsigned int node1,
                         unsigned int bar1, unsigned int& bar)
    {
        return Pending(cell, eEdgeNode).AddBar(bar0, node0, node1, bar1, bar);
    }
    KEPStatus AddFaceBar(unsigned int cell, unsigned int bar0, unsigned int node0, unsigned int node1,
                         unsigned int bar1, unsigned int& bar)
    {
        return Pending(cell, eFaceNode).AddBar(bar0, node0, node1, bar1, bar);
    }
    KEPStatus RemoveNode(unsigned int node) { return _graph.RemoveNode(node); }
    KEPStatus RemoveBar(unsigned int bar) { return _graph.RemoveBar(bar); }
    KEPStatus LinkBars(unsigned int bar, unsigned int node, unsigned int next)
    {
        return _graph.LinkBars(bar, node, next);
    }
    KEPStatus UnlinkBars(unsigned int bar, unsigned int node, unsigned int next)
    {
        return _graph.UnlinkBars(bar, node, next);
    }
    KEPStatus MergeNodes(unsigned int kept, unsigned int merged) { return _graph.MergeNodes(kept, merged); }
    KEPStatus MergeBars(unsigned int node0, unsigned int bar0, unsigned int node1, unsigned int bar1)
    {
        return _graph.MergeBars(node0, bar0, node1, bar1);
    }
    /// The new node has new surface vertices, and its position and data are for the caller to fill.
    KEPStatus SplitBar(unsigned int bar, unsigned int& newNode, unsigned int& newBar)
    {
        return _graph.SplitBar(bar, newNode, newBar);
    }

    KEPStatus GetBar(unsigned int bar, unsigned int& node0, unsigned int& node1) const
    {
        return _graph.GetBar(bar, node0, node1);
    }
    unsigned int Node0(unsigned int bar) const { return _graph.Node0(bar); }
    unsigned int Node1(unsigned int bar) const { return _graph.Node1(bar); }
    unsigned int GetNbBars(unsigned int node) const { return _graph.GetNbBars(node); }
    bool NodeHasAdjacentBar(unsigned int node) const { return _graph.NodeHasAdjacentBar(node); }
    unsigned int FindBars(unsigned int a, unsigned int b, KEPSetOfInt& bars) const
    {
        return _graph.FindBars(a, b, bars);
    }
    unsigned int FindUniqueBar(unsigned int node, unsigned int farNode, unsigned int& bar, unsigned int& previous,
                               unsigned int& next, int only = 0) const
    {
        return _graph.FindUniqueBar(node, farNode, bar, previous, next, only);
    }
    /// A range of the node's bars.
    auto BarsAt(unsigned int node) const { return KEPEach(KEPPolyBarGraphNodeBarIterator(_graph, node)); }
    /// The triangle that comes before the bar at the node, from that corner on. E_FAIL when what lies there is none.
    KEPStatus FetchTriangle(unsigned int node, unsigned int bar, unsigned int nodes[3], unsigned int bars[3]) const;

    /// S_FALSE when it already observes a graph, or does not observe this one.
    KEPStatus RegisterObserver(KEPPolyBodyBarGraphObserver& observer) const;
    KEPStatus UnregisterObserver(KEPPolyBodyBarGraphObserver& observer) const;

    // Adjacent faces and the boundary. A bar's face at a node is that of the triangle before it in the fan there.

    Face FaceBefore(unsigned int node, unsigned int bar) const
    {
        return IsAt(bar, node) ? _bars.GetFace(bar, SideAt(bar, node)) : Face();
    }
    Face FaceAfter(unsigned int node, unsigned int bar) const { return FaceBefore(_graph.GetMate(bar, node), bar); }
    /// False, with face 0, when there is none.
    bool GetAdjacentFace(unsigned int node, unsigned int bar, unsigned int& face) const;
    bool GetAdjacentFaceCCW(unsigned int node, unsigned int bar, unsigned int& face) const
    {
        return GetAdjacentFace(node, bar, face);
    }
    bool GetAdjacentFaceCW(unsigned int node, unsigned int bar, unsigned int& face) const
    {
        return GetAdjacentFace(_graph.GetMate(bar, node), bar, face);
    }
    /// Both do nothing when the bar is not at the node.
    void SetAdjacentFace(unsigned int node, unsigned int bar, unsigned int face, bool removeTextures)
    {
        ChangeFace(node, bar, face, removeTextures);
    }
    void UnsetAdjacentFace(unsigned int node, unsigned int bar) { ChangeFace(node, bar, Face(), true); }

    bool IsBarWithoutAdjacentFace(unsigned int bar) const { return _bars.IsBarWithoutAdjacentFace(bar); }
    bool IsBoundaryBar(unsigned int bar) const { return _bars.IsBoundaryBar(bar); }
    /// The answer is kept until an edit may change it.
    bool IsBoundaryNode(unsigned int node) const;
    /// Makes the boundary bars edge bars. A node between two of them becomes an edge node when the boundary turns there
    /// by at most the angle in every frame; any other node on the boundary becomes a vertex node.
    KEPStatus UpdateBoundaryNodes(double maxAngle);

    // Texture cuts

    /// The most that any face has.
    unsigned int GetNbTextureLayers() const { return _nbTextureLayers; }
    unsigned int& GetNbTextureLayersRef() { return _nbTextureLayers; }
    /// Unless 0, switches the rules of cuts off, and limits the texture layers that the builder takes from a face.
    void DoProcessTextureCoordinatesConstraints(unsigned int nbLayers) { _textureConstraints = nbLayers; }
    /// Lets IsConvexInTextureSpace look at the coordinates.
    void SetTextureCoordinatesInsideCharts(bool inside) { _isInsideCharts = inside; }
    /// Whether the rules of cuts apply: to two-dimensional coordinates without constraints, that the layers (if any)
    /// have.
    bool PreserveTextureCuts(const KEPPolyBodyBarGraphSurfaceLayers* layers, unsigned int frame) const;
    /// Removes the cut ids of the bar's two ends from these faces: 0 is none, and a negative one the face on that side.
    /// S_FALSE when the rules do not apply.
    KEPStatus RemoveBarTextures(unsigned int bar, int face0, int face1);

    /// Whether the triangles on its sides have different texture ids at one of its ends.
    bool IsCutBar(unsigned int bar, unsigned int frame, bool skipNodeCheck) const;
    /// Whether the bar is one of exactly two cut bars at the node.
    bool HasExactlyOneExtraCutBar(unsigned int node, unsigned int bar, unsigned int frame) const;
    /// Whether exactly two cuts, or else borders between faces, meet at the node, and neither chart has a reflex
    /// corner.
    bool IsConvexInTextureSpace(unsigned int node, bool useCuts, unsigned int frame) const;

    /// Where the cuts let the two nodes of a collapsing bar meet.
    enum TextureRestriction : int { eNoCollapse = -1, eAtNode0 = 0, eAtNode1 = 1, eAlongTheCut = 2, eUnrestricted = 3 };
    int GetTextureRestriction(unsigned int node0, unsigned int node1, unsigned int bar, bool skipNode0,
                              unsigned int frame) const;

private:
    friend class KEPPolyBodyBarGraphBuilder;
    friend class KEPPolyBodyBarGraphBuilderLayerUpdater;
    friend class KEPPolyBodyBarGraphLayerObserver;
    friend class KEPPolyBodyBarGraphSurfaceLayerIterator;

    enum Flag : unsigned int {
        eNormals = 1,
        eTextures1D = 2,
        eTextures2D = 4,
        eFloatPositions = 8,
        eWires = 32,
        eSkins = 64,
        eSolids = 128
    };
    using SurfaceLayersTable = KEPHashMap<unsigned int, KEPRef<KEPPolyBodyBarGraphSurfaceLayers>>;

    bool Has(Flag flag) const { return (_flags & flag) != 0; }
    void SetFlagIf(Flag flag, bool condition) { _flags |= condition ? flag : 0U; }
    bool IsAt(unsigned int bar, unsigned int node) const { return _graph.GetMate(bar, node) != 0; }
    int SideAt(unsigned int bar, unsigned int node) const { return node == Node0(bar) ? 0 : 1; }

    /// Says what the next node or bar is, and answers the graph to add it to.
    KEPPolyBarGraph& Pending(unsigned int cell, NodeType type)
    {
        _pendingCell = cell;
        _pendingType = type;
        return _graph;
    }
    KEPStatus UpdateNode(unsigned int node, unsigned int cell, NodeType type);
    void ChangeFace(unsigned int node, unsigned int bar, Face face, bool removeTextures);
    void ForgetBoundaryStatusAt(unsigned int bar);
    bool IsStraightAt(unsigned int node, unsigned int bar0, unsigned int bar1, double maxAngle) const;
    bool CheckOrientedConvexity(unsigned int node, unsigned int bar0, unsigned int bar1) const;

    KEPPolyBarGraph _graph;
    /// Queries keep the boundary status here.
    mutable KEPPolyBodyBarGraphNodeCellLayer _nodes;
    KEPPolyBodyBarGraphBarCellLayer _bars;
    std::vector<KEPPolyBarGraphNodePositionLayer> _positions;
    SurfaceLayersTable _surfaceLayers;
    std::unique_ptr<KEPPolyBodyBarGraphLayerObserver> _layerObserver;
    std::unique_ptr<KEPPolyBarGraphObserver> _textureCutObserver;
    CellObserver* _cellObserver = nullptr;
    unsigned int _nbCells = 0;
    unsigned int _pendingCell = 0;
    NodeType _pendingType = eNoNode;
    unsigned int _nbTextureLayers = 0;
    unsigned int _textureConstraints = 0;
    bool _isInsideCharts = false;
    unsigned int _flags = 0;
};

#pragma once

#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"

/// The faces that have surface layers, in the order in which they got them.
class KEPPolyBodyBarGraphSurfaceLayerIterator {
    using Table = KEPPolyBodyBarGraph::SurfaceLayersTable;

public:
    explicit KEPPolyBodyBarGraphSurfaceLayerIterator(const KEPPolyBodyBarGraph& graph)
        : _table(&graph._surfaceLayers), _entry(_table->begin())
    {}

    void Begin() { _entry = _table->begin(); }
    bool End() const { return _entry == _table->end(); }
    void operator++() { ++_entry; }
    unsigned int GetFace() const { return End() ? 0 : _entry->key; }
    KEPPolyBodyBarGraphSurfaceLayers* GetSurfaceLayers() const { return End() ? nullptr : _entry->value.Get(); }

private:
    const Table* _table;
    Table::const_iterator _entry;
};

/// The faces around a node, each once.
class KEP_EXPORT KEPPolyBodyBarGraphNodeFaceIterator {
public:
    static constexpr unsigned int NoFace = 0xFFFFFFFF;

    explicit KEPPolyBodyBarGraphNodeFaceIterator(const KEPPolyBodyBarGraph& graph) : _graph(&graph) {}

    void Begin(unsigned int node);
    bool End() const { return _position >= _faces.size(); }
    void operator++() { ++_position; }
    unsigned int GetFace() const { return End() ? NoFace : _faces[_position]; }

private:
    const KEPPolyBodyBarGraph* _graph;
    std::vector<unsigned int> _faces;
    std::size_t _position = 0;
};

/// Leads a KEPPolyBarGraphCurveBuilder along an edge or a boundary: up to a vertex node, a branching, or a change of
/// cell or of faces.
class KEP_EXPORT KEPPolyBodyBarGraphBarQuery final : public KEPPolyBarGraphCurveBuilder::BarQuery {
public:
    explicit KEPPolyBodyBarGraphBarQuery(const KEPPolyBodyBarGraph& graph) : _graph(&graph) {}

    /// False unless the bar is at the node, and is an edge bar or a boundary bar.
    bool Begin(unsigned int node, unsigned int bar) override;
    /// The bar becomes 0 where the curve ends. The answer is whether exactly one such bar leads on, of this curve or
    /// not.
    bool NextNodeAndBar(unsigned int& node, unsigned int& bar) override;

private:
    bool IsOnACurve(unsigned int bar) const { return _graph->IsEdgeBar(bar) || _graph->IsBoundaryBar(bar); }

    const KEPPolyBodyBarGraph* _graph;
    unsigned int _cell = 0;
    KEPPolyBodyBarGraph::Face _faceBefore;
    KEPPolyBodyBarGraph::Face _faceAfter;
};

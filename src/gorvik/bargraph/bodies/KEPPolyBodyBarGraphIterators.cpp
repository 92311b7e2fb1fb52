/*
 * Collects the distinct faces around a node, and steps along a curve of edge or boundary bars. The
 * query remembers the cell and faces of its starting bar, and NextNodeAndBar compares the next bar
 * with them, so a successful Begin must come first.
 */
#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraphIterators.h"

#include <algorithm>

void KEPPolyBodyBarGraphNodeFaceIterator::Begin(unsigned int node)
{
    _faces.clear();
    _position = 0;
    for (const unsigned int bar : _graph->BarsAt(node)) {
        const auto face = _graph->FaceBefore(node, bar);
        if (face && std::ranges::find(_faces, *face) == _faces.end())
            _faces.push_back(*face);
    }
}

bool KEPPolyBodyBarGraphBarQuery::Begin(unsigned int node, unsigned int bar)
{
    if (!IsOnACurve(bar) || _graph->GetBarGraph().GetMate(bar, node) == 0)
        return false;
    _cell = _graph->GetBarCell(bar);
    _faceBefore = _graph->FaceBefore(node, bar);
    _faceAfter = _graph->FaceAfter(node, bar);
    return true;
}

bool KEPPolyBodyBarGraphBarQuery::NextNodeAndBar(unsigned int& node, unsigned int& bar)
{
    // Cleared up front, so that every early return already reports the end of the curve.
    const unsigned int arrival = std::exchange(bar, 0);
    node = _graph->GetBarGraph().GetMate(arrival, node);
    if (_graph->GetNodeType(node) == KEPPolyBodyBarGraph::eVertexNode)
        return false;

    unsigned int next = 0;
    for (const unsigned int other : _graph->BarsAt(node)) {
        // The exchange runs only for bars on a curve. A second one finds the first already stored,
        // which means a branching.
        if (other != arrival && IsOnACurve(other) && std::exchange(next, other) != 0)
            return false;
    }
    if (_graph->GetBarCell(next) == _cell && _graph->FaceBefore(node, next) == _faceBefore &&
        _graph->FaceAfter(node, next) == _faceAfter)
        bar = next;
    return next != 0;
}

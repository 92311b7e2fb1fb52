#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPHashTable.h"

#include <memory>

class KEPPolyEdge;
class KEPPolyVertex;

/// Numbers the vertices and edges of a body, and the vertices of each edge's curve. What is absent is 0 or null.
class KEP_EXPORT KEPPolyCellIndexMap {
public:
    KEPPolyCellIndexMap() = default;
    KEPPolyCellIndexMap(const KEPPolyCellIndexMap&) = delete;
    KEPPolyCellIndexMap& operator=(const KEPPolyCellIndexMap&) = delete;

    /// Records the edge's cell number, unless it is 0, and lends a map of that expected size for its curve vertices.
    /// S_FALSE for an edge that is already there, which keeps its map and its first number.
    KEPStatus AddEdge(const KEPPolyEdge* edge, unsigned int size, KEPMapOfIntToInt*& indices, int cell);
    int GetEdgeCell(const KEPPolyEdge* edge) const { return _edgeCells.GetOr(edge); }
    KEPMapOfIntToInt* GetEdgeIndices(const KEPPolyEdge* edge);

    /// S_FALSE for a vertex that is already there, which keeps its index.
    KEPStatus AddVertex(const KEPPolyVertex* vertex, int index) { return _vertexIndices.Insert(vertex, index); }
    KEPStatus SetVertexIndex(const KEPPolyVertex* vertex, int index);
    int GetVertexIndex(const KEPPolyVertex* vertex) const { return _vertexIndices.GetOr(vertex); }

private:
    KEPMapOfPtrToInt _vertexIndices;
    KEPHashMap<const KEPPolyEdge*, std::unique_ptr<KEPMapOfIntToInt>> _edgeIndices;
    KEPMapOfPtrToInt _edgeCells;
};

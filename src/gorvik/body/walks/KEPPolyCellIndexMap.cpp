/*
 * Keeps vertex numbers, edge numbers and one owned index map per edge in separate hash tables. The
 * index maps live on the heap, so a lent pointer stays good while further edges are added.
 */
#include "gorvik/body/walks/KEPPolyCellIndexMap.h"

KEPStatus KEPPolyCellIndexMap::AddEdge(const KEPPolyEdge* edge, unsigned int size, KEPMapOfIntToInt*& indices, int cell)
{
    // A 0 is not stored, since it already means absent.
    if (edge && cell != 0)
        _edgeCells.Insert(edge, cell);
    const auto [map, isNew] = _edgeIndices.FindOrInsert(edge, nullptr);
    if (isNew)
        map = std::make_unique<KEPMapOfIntToInt>(static_cast<int>(size));
    indices = map.get();
    return isNew ? S_OK : S_FALSE;
}

KEPMapOfIntToInt* KEPPolyCellIndexMap::GetEdgeIndices(const KEPPolyEdge* edge)
{
    const auto* map = _edgeIndices.Find(edge);
    return map ? map->get() : nullptr;
}

KEPStatus KEPPolyCellIndexMap::SetVertexIndex(const KEPPolyVertex* vertex, int index)
{
    // Unlike AddVertex, this replaces an earlier index.
    _vertexIndices[vertex] = index;
    return S_OK;
}

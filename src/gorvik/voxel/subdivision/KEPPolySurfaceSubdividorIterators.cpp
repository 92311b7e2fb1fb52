/*
 * Reads the subdividor's results by position, with null, empty or zero answers past the end.
 */
#include "gorvik/voxel/subdivision/KEPPolySurfaceSubdividor.h"

KEPPolySubMesh* KEPPolySurfaceSubdividor::SubMeshIterator::GetSubMesh() const
{
    return End() ? nullptr : KEPShare(_pieces[_position].subMesh.Get()).Detach();
}

std::span<const int> KEPPolySurfaceSubdividor::SplitEdgeIterator::GetVertices() const
{
    return End() ? std::span<const int>() : _subdividor._splitEdges[_position].vertices;
}

KEPPolySubMesh* KEPPolySurfaceSubdividor::SplitEdgeIterator::GetSubMesh(int SplitEdge::*side) const
{
    return End() ? nullptr : _subdividor._pieces[_subdividor._splitEdges[_position].*side].subMesh.Get();
}

KEPStatus KEPPolySurfaceSubdividor::SplitVertexIterator::GetTriangles(int& first, int& second) const
{
    first = second = 0;
    if (_position == 0 || End())
        return S_FALSE;
    const int previous = _edge.GetVertices()[_position - 1];
    // With vertices 4, 9 and the position at 9, first is the triangle that holds the bar (4,9), on
    // the left, and second the one that holds (9,4).
    first = _edge._subdividor._triangleOfBar.GetOr({previous, Get()});
    second = _edge._subdividor._triangleOfBar.GetOr({Get(), previous});
    return S_OK;
}

#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

#include <algorithm>

namespace {

using Triangle = KEPPolyTriangleTopology::Triangle;

} // namespace

KEPStatus KEPPolyMeshImpl::GetVertexIndex(int triangle, int vertex, int& corner) const
{
    const Triangle* record = _topology.Triangles().Find(triangle);
    corner = record ? record->FindCorner(vertex) : Triangle::Absent;
    return corner == Triangle::Absent ? E_FAIL : S_OK;
}

KEPStatus KEPPolyMeshImpl::GetNextVertex(int triangle, int vertex, int& next) const
{
    int previous = 0;
    return GetOppositeBar(triangle, vertex, next, previous);
}

KEPStatus KEPPolyMeshImpl::GetPreviousVertex(int triangle, int vertex, int& previous) const
{
    int next = 0;
    return GetOppositeBar(triangle, vertex, next, previous);
}

KEPStatus KEPPolyMeshImpl::GetOppositeBar(int triangle, int vertex, int& a, int& b) const
{
    a = b = 0;
    int corner = 0;
    KEP_TRY(GetVertexIndex(triangle, vertex, corner));
    return GetVerticesFromBarIndex(triangle, Triangle::Next(corner), a, b);
}

KEPStatus KEPPolyMeshImpl::GetOppositeVertex(int triangle, int a, int b, int& opposite) const
{
    opposite = 0;
    int next = 0;
    int previous = 0;
    KEP_TRY(GetOppositeBar(triangle, a, next, previous));
    if (b == next)
        opposite = previous;
    else if (b == previous)
        opposite = next;
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetVerticesFromBarIndex(int triangle, int bar, int& a, int& b) const
{
    a = b = 0;
    const Triangle* record = _topology.Triangles().Find(triangle);
    if (!record || bar < 0 || bar > 2)
        return E_FAIL;
    a = record->vertices[bar];
    b = record->vertices[Triangle::Next(bar)];
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetBarIndex(int triangle, int a, int b, int& bar) const
{
    const Triangle* record = _topology.Triangles().Find(triangle);
    bar = record ? record->FindBar(a, b) : Triangle::Absent;
    return bar == Triangle::Absent ? E_FAIL : S_OK;
}

KEPStatus KEPPolyMeshImpl::GetBarOrientation(int triangle, int a, int b, int& orientation) const
{
    orientation = 0;
    int bar = 0;
    KEP_TRY(GetBarIndex(triangle, a, b, bar));
    orientation = _topology.Triangles()[triangle].vertices[bar] == a ? 1 : -1;
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetNextVertexAndTriangle(int center, int& vertex, int& triangle) const
{
    int third = 0;
    KEP_TRY(GetOppositeVertex(triangle, center, vertex, third));
    if (third == 0)
        return E_FAIL;
    vertex = third;
    triangle = _topology.NextInRing(triangle, center, third);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetNextHoleVertex(int a, int b, int& next) const
{
    next = 0;
    int triangle = _topology.FindBar(a, b).facet;
    KEP_TRY(GetNextHoleBar(triangle, a, b));
    next = b;
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetNextHoleBar(int& triangle, int& a, int& b) const
{
    if (!IsHoleBar(a, b))
        return E_FAIL;
    int current = triangle;
    int vertex = b;
    // A triangle can be entered through two bars. A longer walk is going round in circles among non-manifold bars.
    for (std::size_t steps = 2 * _topology.FacetsOf(a).size(); steps > 0; --steps) {
        const int crossed = current;
        KEP_TRY(GetNextVertexAndTriangle(a, vertex, current));
        if (current == 0) {
            triangle = crossed;
            b = vertex;
            return S_OK;
        }
    }
    return E_FAIL;
}

KEPStatus KEPPolyMeshImpl::GetHoleBarsFromTriangle(int triangle, int bars[6], int& count) const
{
    count = 0;
    std::fill_n(bars, 6, 0);
    int neighbors[3];
    KEP_TRY(GetTriangleNeighborsOfTriangle(triangle, neighbors));
    int* hole = bars;
    for (int bar = 0; bar < 3; ++bar) {
        if (neighbors[bar] == 0) {
            GetVerticesFromBarIndex(triangle, bar, hole[0], hole[1]);
            hole += 2;
            ++count;
        }
    }
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetHoleVertexNeighbors(int vertex, int& first, int& second) const
{
    first = second = 0;
    KEPRawCollint neighbors;
    KEP_TRY(GetVertexNeighborsOfVertex(vertex, neighbors));
    for (const int neighbor : neighbors) {
        if (second == 0 && IsHoleBar(neighbor, vertex))
            (first == 0 ? first : second) = neighbor;
    }
    return second != 0 ? S_OK : E_FAIL;
}

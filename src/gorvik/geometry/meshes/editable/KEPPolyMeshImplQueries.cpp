#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/topology/KEPPolyDefaultMeshFunctions.h"

#include <algorithm>

namespace {

using Triangle = KEPPolyTriangleTopology::Triangle;

/// Up to this many triangles round a vertex, the neighbours found so far are looked up in a small table instead of a
/// hash set.
constexpr std::size_t MaxSmallFan = 32;

template <class IsNew>
void ListNeighbors(const KEPPolyTriangleTopology& topology, int vertex, KEPRawCollint& neighbors, IsNew isNew)
{
    neighbors.RemoveAll();
    for (const int triangle : topology.FacetsOf(vertex)) {
        for (const int other : topology.Triangles()[triangle].vertices) {
            if (other != vertex && isNew(other))
                neighbors.Append(other);
        }
    }
}

/// Each slot of the table holds the first vertex met, or the centre, whose id ends in its number, and 0 while there is
/// none: a corner found in its slot is known, one whose slot is free is new, and only one that finds its slot taken by
/// another is looked for among those met.
void ListNeighborsOfSmallFan(const KEPPolyTriangleTopology& topology, int centre, KEPRawCollint& neighbors)
{
    constexpr unsigned int Slots = 16;
    std::array<int, Slots> slots{};
    const auto slotOf = [&](int vertex) -> int& { return slots[static_cast<unsigned int>(vertex) % Slots]; };
    const std::span<const int> triangles = topology.FacetsOf(centre);
    neighbors.RemoveAll();
    neighbors.Reserve(static_cast<int>(2 * triangles.size()));
    slotOf(centre) = centre;
    for (const int triangle : triangles) {
        for (const int corner : topology.Triangles()[triangle].vertices) {
            int& slot = slotOf(corner);
            if (slot == corner)
                continue;
            if (slot == 0)
                slot = corner;
            else if (neighbors.Locate(corner) != 0)
                continue;
            neighbors.Append(corner);
        }
    }
}

KEPStatus CopyOut(const Triangle* record, std::array<int, 3> Triangle::*field, int values[3])
{
    if (!record)
        return E_FAIL;
    std::ranges::copy(record->*field, values);
    return S_OK;
}

} // namespace

KEPStatus KEPPolyMeshImpl::GetTriangle(int triangle, int vertices[3]) const
{
    return CopyOut(_topology.Triangles().Find(triangle), &Triangle::vertices, vertices);
}

KEPStatus KEPPolyMeshImpl::GetTriangleNeighborsOfTriangle(int triangle, int neighbors[3]) const
{
    return CopyOut(_topology.Triangles().Find(triangle), &Triangle::links, neighbors);
}

KEPStatus KEPPolyMeshImpl::GetFaceFromTriangle(int triangle, int& face) const
{
    const Triangle* record = _topology.Triangles().Find(triangle);
    face = record ? record->face : 0;
    return record ? S_OK : E_FAIL;
}

bool KEPPolyMeshImpl::IsVertexReferenced(int vertex) const
{
    return IsVertexDefined(vertex) && !_topology.FacetsOf(vertex).empty();
}

bool KEPPolyMeshImpl::IsVertexManifold(int vertex) const
{
    KEPRawCollint triangles;
    return GetTriangleNeighborsOfVertex(vertex, triangles) == S_OK &&
           KEPPolyDefaultIsVertexManifold(*this, vertex, triangles) == S_OK;
}

bool KEPPolyMeshImpl::IsHoleVertex(int vertex) const
{
    return IsVertexDefined(vertex) && std::ranges::any_of(_topology.FacetsOf(vertex), [&](int triangle) {
               const Triangle& record = _topology.Triangles()[triangle];
               const int corner = record.CornerOf(vertex);
               return record.links[corner] == 0 || record.links[Triangle::Previous(corner)] == 0;
           });
}

bool KEPPolyMeshImpl::IsBarValid(int a, int b) const
{
    return _topology.FindBar(a, b).facet != 0;
}

bool KEPPolyMeshImpl::IsBarManifold(int a, int b) const
{
    const auto entry = _topology.FindBar(a, b);
    return entry.facet != 0 && (entry.next == 0 || _topology.IsPair(entry, a, b));
}

bool KEPPolyMeshImpl::IsHoleBar(int a, int b) const
{
    const auto entry = _topology.FindBar(a, b);
    return entry.facet != 0 && entry.next == 0;
}

KEPStatus KEPPolyMeshImpl::GetBar(int first, int second, int& a, int& b, int& found) const
{
    a = b = found = 0;
    if (!IsTriangleDefined(first) || !IsTriangleDefined(second))
        return E_FAIL;
    const auto& links = _topology.Triangles()[first].links;
    const auto* const link = std::ranges::find(links, second);
    found = link != links.end();
    return found ? GetVerticesFromBarIndex(first, static_cast<int>(link - links.begin()), a, b) : E_FAIL;
}

KEPStatus KEPPolyMeshImpl::GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const
{
    if (!IsVertexDefined(vertex))
        return vertex >= 1 && vertex <= GetMaxVertexIndex() ? S_OK : E_FAIL;
    if (_topology.FacetsOf(vertex).size() <= MaxSmallFan) {
        ListNeighborsOfSmallFan(_topology, vertex, vertices);
    } else {
        KEPSetOfInt met;
        ListNeighbors(_topology, vertex, vertices, [&](int other) { return met.Insert(other) == S_OK; });
    }
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetTriangleNeighborsOfVertex(int vertex, KEPRawCollint& triangles) const
{
    if (!IsVertexDefined(vertex))
        return E_FAIL;
    const std::span<const int> incident = _topology.FacetsOf(vertex);
    triangles.Resize(static_cast<int>(incident.size()));
    std::ranges::copy(incident, triangles.begin());
    std::ranges::sort(triangles);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetTriangleNeighborsOfBar(int a, int b, KEPRawCollint& triangles) const
{
    if (!_topology.AreVertices(a, b))
        return E_FAIL;
    _topology.ListRing(a, b, triangles);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetTriangleNeighborsOfBar(int a, int b, int& first, int& second) const
{
    const auto entry = _topology.FindBar(a, b);
    if (entry.next != 0 && !_topology.IsPair(entry, a, b)) {
        first = second = -1;
        return E_FAIL;
    }
    first = std::min(entry.facet, entry.next);
    second = std::max(entry.facet, entry.next);
    return entry.facet != 0 ? S_OK : E_FAIL;
}

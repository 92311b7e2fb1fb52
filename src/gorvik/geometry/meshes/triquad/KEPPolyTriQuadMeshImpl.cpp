/*
 * Checks the ids it is given, then reads or edits the topology, which indexes its records
 * unchecked. The topology holds corners and links; positions lie in an array of their own, where
 * vertex 1 has slot 0. Questions about a vertex start from its facet list, those about a bar from
 * the ring of facets around it. Merging and splitting are built from facet removals and additions.
 */
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadMeshImpl.h"

#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceTools.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/platform/base/KEPHashTable.h"

#include <algorithm>

namespace {

using Mesh = KEPPolyTriQuadMeshImpl;

// The topology answers 0 when it adds nothing.
KEPStatus StatusOfAddition(int id)
{
    return id != 0 ? S_OK : E_FAIL;
}

} // namespace

KEPStatus KEPPolyTriQuadMeshImpl::GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const
{
    return KEPHandOut(KEPMake<KEPPolyTriQuadMeshVertexIterator>(*this), iterator);
}

KEPStatus KEPPolyTriQuadMeshImpl::GetFacetIterator(KEPIPolySurfaceFacetIterator*& iterator) const
{
    return KEPHandOut(KEPMake<KEPPolyTriQuadMeshFacetIterator>(*this), iterator);
}

KEPStatus
KEPPolyTriQuadMeshImpl::GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const
{
    neighborhood = nullptr;
    return E_FAIL;
}

KEPStatus KEPPolyTriQuadMeshImpl::SetSupport(KEPIPolySurfaceSupport* support)
{
    _support = KEPShare(support);
    return S_OK;
}

const KEPIPolySurfaceConstTools* KEPPolyTriQuadMeshImpl::GetConstTools() const
{
    return KEPPolyDelegatingSurfaceConstTools::GetInstance();
}

const KEPIPolySurfaceTools* KEPPolyTriQuadMeshImpl::GetTools()
{
    return KEPPolyDefaultSurfaceTools::GetInstance();
}

KEPStatus KEPPolyTriQuadMeshImpl::AddVertex(const KEPMathPoint& position, int& vertex)
{
    // The position has its room first, so that no vertex is ever without one.
    if (_positions.Size() == GetMaxVertexIndex())
        _positions.PushBack();
    // A reused id leaves the new slot spare: with 5 positions and highest id 5, reusing id 3 makes
    // 6 positions, and the next call adds none. If no id is left, vertex becomes 0 and
    // SetVertexPosition fails.
    vertex = _topology.AddVertex();
    return SetVertexPosition(vertex, position);
}

KEPStatus KEPPolyTriQuadMeshImpl::RemoveVertex(int vertex)
{
    if (!IsVertexDefined(vertex))
        return E_FAIL;
    // The position keeps its slot, which is overwritten when the id is handed out again.
    _topology.RemoveVertex(vertex);
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::GetVertexPosition(int vertex, KEPMathPoint& position) const
{
    if (!IsVertexDefined(vertex))
        return E_FAIL;
    position = _positions[vertex - 1];
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    if (!IsVertexDefined(vertex))
        return E_FAIL;
    // The narrowing to single precision means that a later read can differ slightly from the value
    // passed in.
    _positions[vertex - 1] = KEPMathPointf(position);
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::AddTriangle(int a, int b, int c, int& triangle)
{
    // The id is stored before it is judged, so a refused triangle leaves 0 in the argument.
    return StatusOfAddition(triangle = _topology.AddFacet(std::array{a, b, c}));
}

KEPStatus KEPPolyTriQuadMeshImpl::AddQuad(int a, int b, int c, int d, int& quad)
{
    return StatusOfAddition(quad = _topology.AddFacet(std::array{a, b, c, d}));
}

KEPStatus KEPPolyTriQuadMeshImpl::RemoveFacet(int facet)
{
    if (!IsFacetDefined(facet))
        return E_FAIL;
    _topology.RemoveFacet(facet);
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::RemoveBar(int a, int b)
{
    // The ring is copied out first, because each removal relinks it. When nothing is listed the
    // result is still S_OK.
    KEPRawCollint ring;
    KEP_TRY(GetFacetNeighborsOfBar(a, b, ring));
    for (int position = ring.Size(); position >= 1; --position)
        _topology.RemoveFacet(ring[position]);
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::MergeTrianglesIntoQuad(int first, int second, int& quad)
{
    if (!IsTriangleDefined(first) || !IsTriangleDefined(second))
        return E_FAIL;
    using Triangle = KEPPolyFacetRecord<3>;
    // The complement turns a triangle's id into its record number: ~(-2) is 1.
    const Triangle kept = _topology.Triangles()[~first];
    const Triangle other = _topology.Triangles()[~second];
    for (int bar = 0; bar < 3; ++bar) {
        const int shared = other.FindBar(kept.vertices[bar], kept.vertices[Triangle::Next(bar)]);
        if (shared == Triangle::Absent)
            continue;
        // The shared bar runs from corner shared to the next one, so the corner before it is the
        // one off the bar.
        const int apex = other.vertices[Triangle::Previous(shared)];
        // The apex is already in the first triangle when both have the same three vertices, or
        // when one id is passed twice. A quad would then repeat a vertex, so the merge fails
        // before anything is removed.
        if (kept.FindCorner(apex) != Triangle::Absent)
            break;
        std::array corners = {kept.vertices[0], kept.vertices[1], kept.vertices[2], apex};
        // Moves the apex between the two ends of the shared bar. Triangles (1, 2, 3) and (3, 2, 4)
        // share bar 1, from 2 to 3: (1, 2, 3, 4) becomes (1, 2, 4, 3). For bar 2 the apex is
        // already in place.
        std::rotate(corners.begin() + bar + 1, corners.end() - 1, corners.end());
        _topology.RemoveFacet(first);
        _topology.RemoveFacet(second);
        return StatusOfAddition(quad = _topology.AddFacet(corners));
    }
    return E_FAIL;
}

KEPStatus KEPPolyTriQuadMeshImpl::SplitQuadIntoTriangles(int quad, int& first, int& second, bool fromFirstCorner)
{
    if (!IsQuadDefined(quad))
        return E_FAIL;
    // The corners are copied, since the quad's record is gone by the time the triangles are added.
    const auto [a, b, c, d] = _topology.Quads()[quad].vertices;
    _topology.RemoveFacet(quad);
    // Quad (1, 2, 3, 4) gives second (3, 1, 2) and first (1, 3, 4) with the flag, else (1, 2, 4)
    // and (2, 3, 4). Both keep the quad's direction. Second is added before first, so it is served
    // first from the removed ids.
    KEP_TRY(fromFirstCorner ? AddTriangle(c, a, b, second) : AddTriangle(a, b, d, second));
    return AddTriangle(fromFirstCorner ? a : b, c, d, first);
}

KEPStatus KEPPolyTriQuadMeshImpl::GetFacet(int facet, KEPRawCollint& vertices) const
{
    // Emptied before the check, so an undefined facet leaves no old vertices behind.
    vertices.RemoveAll();
    if (!IsFacetDefined(facet))
        return E_FAIL;
    for (const int vertex : _topology.CornersOf(facet))
        vertices.Append(vertex);
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::GetTriangle(int triangle, int vertices[3], int adjacent[3]) const
{
    if (!IsTriangleDefined(triangle))
        return E_FAIL;
    GetCornersAndAdjacent(triangle, vertices, adjacent);
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::GetQuad(int quad, int vertices[4], int adjacent[4]) const
{
    if (!IsQuadDefined(quad))
        return E_FAIL;
    GetCornersAndAdjacent(quad, vertices, adjacent);
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::GetTriangle(int triangle, int& a, int& b, int& c) const
{
    if (!IsTriangleDefined(triangle))
        return E_FAIL;
    // tuple_cat turns the record's array into a tuple that std::tie can be assigned from.
    std::tie(a, b, c) = std::tuple_cat(_topology.Triangles()[~triangle].vertices);
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::GetQuad(int quad, int& a, int& b, int& c, int& d) const
{
    if (!IsQuadDefined(quad))
        return E_FAIL;
    std::tie(a, b, c, d) = std::tuple_cat(_topology.Quads()[quad].vertices);
    return S_OK;
}

void KEPPolyTriQuadMeshImpl::GetCornersAndAdjacent(int facet, int* vertices, int* adjacent) const
{
    const std::span<const int> corners = _topology.CornersOf(facet);
    for (std::size_t bar = 0; bar < corners.size(); ++bar) {
        const int a = vertices[bar] = corners[bar];
        const int b = corners[(bar + 1) % corners.size()];
        const int next = _topology.NextInRing(facet, a, b);
        // If the next facet leads straight back, the ring has two members and that facet is the
        // one across. In a ring of 5, 7 and 9, the step after 7 is 9 and not 5, so the bar gets
        // SeveralFacets.
        adjacent[bar] = next == 0 || _topology.NextInRing(next, a, b) == facet ? next : SeveralFacets;
    }
}

KEPStatus KEPPolyTriQuadMeshImpl::GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const
{
    // The caller's list first serves as scratch space for the facets; the neighbours replace them
    // at the end.
    KEP_TRY(GetFacetNeighborsOfVertex(vertex, vertices));
    // Each facet gives two neighbours at most. The set drops the repeats that arise where two
    // facets share a bar.
    KEPSetOfInt neighbors(2 * vertices.Size());
    for (const int facet : vertices) {
        const std::span<const int> corners = _topology.CornersOf(facet);
        const auto corner = static_cast<std::size_t>(std::ranges::find(corners, vertex) - corners.begin());
        neighbors.Insert(corners[(corner + 1) % corners.size()]);
        // The size is added before 1 is taken off because the index is unsigned: corner 0 of a
        // quad gives (0 + 4 - 1) % 4 = 3.
        neighbors.Insert(corners[(corner + corners.size() - 1) % corners.size()]);
    }
    vertices.Resize(neighbors.Size());
    std::ranges::copy(neighbors, vertices.begin());
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::GetFacetNeighborsOfVertex(int vertex, KEPRawCollint& facets) const
{
    // Unlike GetFacet, a failure here leaves the caller's list as it was.
    if (!IsVertexDefined(vertex))
        return E_FAIL;
    facets.Resize(static_cast<int>(_topology.FacetsOf(vertex).size()));
    std::ranges::reverse_copy(_topology.FacetsOf(vertex), facets.begin());
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::GetFacetNeighborsOfBar(int a, int b, KEPRawCollint& facets) const
{
    if (!IsVertexDefined(a) || !IsVertexDefined(b))
        return E_FAIL;
    _topology.ListRing(a, b, facets);
    return S_OK;
}

KEPStatus KEPPolyTriQuadMeshImpl::GetFacetNeighborsOfFacet(int facet, KEPRawCollint& facets) const
{
    facets.RemoveAll();
    if (!IsFacetDefined(facet))
        return E_FAIL;
    const std::span<const int> corners = _topology.CornersOf(facet);
    for (std::size_t bar = 0; bar < corners.size(); ++bar) {
        const int a = corners[bar];
        const int b = corners[(bar + 1) % corners.size()];
        // The walk starts after the facet itself and stops at 0, when the bar has no other facet,
        // or on coming back round. In a ring of 5, 7 and 9, facet 5 gets 7 and 9.
        for (int other = _topology.NextInRing(facet, a, b); other != 0 && other != facet;
             other = _topology.NextInRing(other, a, b))
            facets.Append(other);
    }
    return S_OK;
}

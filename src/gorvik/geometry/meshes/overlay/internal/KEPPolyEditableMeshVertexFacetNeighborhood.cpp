/*
 * Answers which triangles and vertices surround a vertex or a triangle of an overlay, from one
 * list of triangles for each vertex slot. Construction fills the lists from the whole overlay;
 * after that they change one triangle at a time, with the corners read back from the overlay on
 * every edit. The vertex and triangle queries then work from these lists.
 */
#include "gorvik/geometry/meshes/overlay/internal/KEPPolyEditableMeshVertexFacetNeighborhood.h"

#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/topology/KEPPolyDefaultMeshFunctions.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>

KEPPolyEditableMeshVertexFacetNeighborhood::KEPPolyEditableMeshVertexFacetNeighborhood(
    const KEPPolyEditableMesh& overlay)
    : KEPPolyMeshNeighborhoodBase(overlay), _overlay(&overlay)
{
    for (const int triangle : KEPEach(KEPPolyTrianglesOf(overlay)))
        AddTriangle(triangle);
}

template <class Visit>
void KEPPolyEditableMeshVertexFacetNeighborhood::ForEachFan(int triangle, Visit visit)
{
    int corners[3];
    if (KEPFailed(_overlay->GetTriangle(triangle, corners)))
        return;
    // Sized before the first visit, so the references handed to the visitor stay good through the
    // loop.
    _fans.resize(_overlay->_vertices.GetNbSlots());
    for (const int corner : corners) {
        if (const int slot = _overlay->_vertices.SlotOf(corner); slot != KEPPolyOverlayIds::NoSlot)
            visit(_fans[slot]);
    }
}

void KEPPolyEditableMeshVertexFacetNeighborhood::AddTriangle(int triangle)
{
    // Checking the last entry is enough, because a repeat can only come within this call: corners
    // 5, 5, 7 list the triangle once at 5.
    ForEachFan(triangle, [&](KEPPolyVertexRecord& fan) {
        // The parent may have a triangle that repeats a vertex.
        if (fan.Facets().empty() || fan.Facets().back() != triangle)
            fan.Add(triangle);
    });
}

void KEPPolyEditableMeshVertexFacetNeighborhood::RemoveTriangle(int triangle)
{
    // Has to run while the overlay still gives the corners under which the triangle was added. For
    // a repeated vertex the second removal finds nothing.
    ForEachFan(triangle, [&](KEPPolyVertexRecord& fan) { fan.Remove(triangle); });
}

bool KEPPolyEditableMeshVertexFacetNeighborhood::Holds(int vertex) const
{
    return _overlay && _overlay->IsVertexDefined(vertex);
}

std::span<const int> KEPPolyEditableMeshVertexFacetNeighborhood::FacetsOf(int vertex) const
{
    const int slot = _overlay ? _overlay->_vertices.LiveSlotOf(vertex) : KEPPolyOverlayIds::NoSlot;
    // The lists grow only with triangle edits, so a vertex newer than the last one can have a slot
    // past their end.
    if (slot == KEPPolyOverlayIds::NoSlot || slot >= std::ssize(_fans))
        return {};
    return _fans[slot].Facets();
}

KEPStatus KEPPolyEditableMeshVertexFacetNeighborhood::GetFacetNeighborsOfVertex(int vertex, KEPRawCollint& facets) const
{
    // The base's status is dropped: a vertex that the overlay holds gives S_OK even with no
    // triangles around it.
    KEPPolyMeshNeighborhoodBase::GetFacetNeighborsOfVertex(vertex, facets);
    return Holds(vertex) ? S_OK : E_FAIL;
}

KEPStatus KEPPolyEditableMeshVertexFacetNeighborhood::GetVertexNeighborsOfVertex(int vertex,
                                                                                 KEPRawCollint& vertices) const
{
    KEPPolyMeshNeighborhoodBase::GetVertexNeighborsOfVertex(vertex, vertices);
    return Holds(vertex) ? S_OK : E_FAIL;
}

KEPStatus KEPPolyEditableMeshVertexFacetNeighborhood::GetFacetNeighborsOfFacet(int facet, KEPRawCollint& facets) const
{
    facets.RemoveAll();
    int corners[3];
    KEP_TRY(_overlay ? _overlay->GetTriangle(facet, corners) : E_FAIL);
    KEPRawCollint ofBar;
    for (int bar = 0; bar < 3; ++bar) {
        if (KEPFailed(KEPPolyMeshGetFacetNeighborsOfBar(*_overlay, *this, corners[bar], corners[(bar + 1) % 3], ofBar)))
            continue;
        // Ids ascend within each bar, not over the whole result. For facet 4, bars giving 9, 4 and
        // then 9, 7, 4 yield 9, 7.
        std::ranges::sort(ofBar);
        for (const int other : ofBar) {
            if (other != facet && facets.Locate(other) == 0)
                facets.Append(other);
        }
    }
    return S_OK;
}

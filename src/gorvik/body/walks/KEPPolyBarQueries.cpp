/*
 * Answers questions about bars, the segments between two vertices of a surface: how many facets
 * share one, which edge of the body it lies on, and which edge comes next around a vertex. The
 * edge queries translate each surface vertex into a cell and an index through the cell layer, then
 * test whether both ends are neighbors on an edge's line. The search around a vertex repeats that
 * test while it turns from triangle to triangle.
 */
#include "gorvik/body/walks/KEPPolyBarQueries.h"

#include "gorvik/body/walks/KEPPolyBodyUtil.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/geometry/meshes/topology/KEPPolyCorners.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include <algorithm>

namespace {

/// One end of a bar, as the cell layer knows it.
struct BarEnd {
    BarEnd(const KEPIPolySurfaceVertexCellConstLayer& cells, int vertex)
    {
        // A failed lookup leaves no cell, which FindEdgeAlong takes as lying on no edge.
        if (KEPFailed(cells.Get(vertex, cell, index)))
            cell = nullptr;
    }

    /// Its vertex on the edge's lines, 0 when it is not on the edge.
    int IndexOn(const KEPPolyEdge& edge) const
    {
        // Inside an edge the stored index already counts along its lines. At a body vertex it does
        // not, so the edge's own start or end point is used instead.
        if (cell == &edge)
            return index;
        if (cell == edge.GetStartVertex())
            return edge.GetStartPoint();
        return cell == edge.GetEndVertex() ? edge.GetEndPoint() : 0;
    }

    KEPPolyCell* cell = nullptr;
    int index = 0;
};

/// The edge's line on the surface, when the two ends follow each other on it.
KEPIPolySurfaceVertexLine* LineAlong(const KEPIPolySurface& surface, const KEPPolyEdge& edge, BarEnd a, BarEnd b)
{
    const int indexA = a.IndexOn(edge);
    const int indexB = b.IndexOn(edge);
    KEPIPolyCurve* curve = indexA != 0 && indexB != 0 ? KEPPolyBodyUtil::GetCurve(surface, edge) : nullptr;
    if (!curve || (curve->GetNextVertex(indexA) != indexB && curve->GetPrevVertex(indexA) != indexB))
        return nullptr;
    return curve->CastToSurfaceVertexLine();
}

KEPPolyEdge* FindEdgeAlong(const KEPIPolySurface& surface, BarEnd a, BarEnd b)
{
    if (!a.cell || !b.cell)
        return nullptr;
    // Two body vertices can be joined by any of the edges at a, so each is tried. Otherwise an end
    // inside an edge leaves that edge as the one candidate, and with no such end the cast gives
    // null.
    if (a.cell->IsVertex() && b.cell->IsVertex()) {
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexEdgeIterator(*a.cell->CastToVertex()))) {
            if (LineAlong(surface, *dart->GetEdge(), a, b))
                return dart->GetEdge();
        }
        return nullptr;
    }
    KEPPolyEdge* edge = (a.cell->IsEdge() ? a : b).cell->CastToEdge();
    return edge && LineAlong(surface, *edge, a, b) ? edge : nullptr;
}

/// Takes the one triangle that holds the vertex out of the list; nothing when there are none or several.
std::optional<KEPPolyCorners> TakeTriangleAt(std::vector<KEPPolyCorners>& triangles, int vertex)
{
    const auto holdsVertex = [vertex](const KEPPolyCorners& corners) { return corners.Holds(vertex); };
    if (std::ranges::count_if(triangles, holdsVertex) != 1)
        return std::nullopt;
    const KEPPolyCorners found = *std::ranges::find_if(triangles, holdsVertex);
    // Removing the triangle keeps the walk in GetAdjacentEdge from entering it twice, so the walk
    // must end.
    std::erase_if(triangles, holdsVertex);
    return found;
}

} // namespace

KEPStatus Poly::IsBarFree(const KEPIPolySurface& surface, int a, int b,
                          const KEPIPolySurfaceVertexFacetNeighborhood* neighborhood)
{
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> own;
    if (!neighborhood) {
        if (const KEPStatus status = surface.GetVertexFacetNeighborhood(own.Out()); !own)
            return status;
        neighborhood = own.Get();
    }

    KEPRawCollint around, corners;
    KEP_TRY(neighborhood->GetFacetNeighborsOfVertex(a, around));
    // Counts the facets around a that also hold b: none gives E_FAIL, one S_OK, and two or more
    // S_FALSE. A facet that cannot be read is not counted.
    const auto nbFacets = std::ranges::count_if(around, [&](int facet) {
        corners.RemoveAll();
        return KEPSucceeded(surface.GetFacet(facet, corners)) && corners.Locate(b) != 0;
    });
    return nbFacets == 0 ? E_FAIL : (nbFacets == 1 ? S_OK : S_FALSE);
}

KEPPolyEdge* Poly::IsBarOnAnEdge(const KEPIPolySurface& surface, const KEPIPolySurfaceVertexCellConstLayer& cells,
                                 int a, int b, int& indexA, int& indexB, KEPIPolySurfaceVertexLine** line)
{
    const BarEnd endA(cells, a), endB(cells, b);
    KEPPolyEdge* edge = FindEdgeAlong(surface, endA, endB);
    // Both indices are 0 when no edge is found.
    indexA = edge ? endA.IndexOn(*edge) : 0;
    indexB = edge ? endB.IndexOn(*edge) : 0;
    if (line)
        *line = edge ? LineAlong(surface, *edge, endA, endB) : nullptr;
    return edge;
}

KEPPolyEdge* Poly::GetAdjacentEdge(const KEPIPolySurface& surface, const KEPIPolySurfaceVertexCellConstLayer& cells,
                                   const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int pivot, int other)
{
    const KEPIPolyMesh* mesh = surface.CastToTriMesh();
    KEPRawCollint facets;
    if (!mesh || KEPFailed(neighborhood.GetFacetNeighborsOfVertex(pivot, facets)))
        return nullptr;
    std::vector<KEPPolyCorners> triangles;
    for (const int facet : facets) {
        if (KEPFailed(mesh->GetTriangle(facet, triangles.emplace_back().data())))
            return nullptr;
    }

    std::optional<KEPPolyCorners> triangle = TakeTriangleAt(triangles, other);
    // The direction is fixed by the first triangle. With corners pivot, other, x the corner after
    // other is x, so the walk goes forward; with other, pivot, x it is pivot, so the walk goes
    // backward and reaches x that way.
    const bool turnsForward = triangle && triangle->After(other) != pivot;
    for (int far = other; triangle; triangle = TakeTriangleAt(triangles, far)) {
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the loop runs only while there is a triangle.
        far = turnsForward ? triangle->After(far) : triangle->Before(far);
        // A neighbor wound the other way leads back to the pivot, which ends the search without an
        // edge.
        if (far == pivot)
            return nullptr;
        // The first bar from the pivot that lies on an edge is the answer. If it does not, the
        // next triangle is the one left that holds far; none or several end the walk.
        if (KEPPolyEdge* edge = FindEdgeAlong(surface, BarEnd(cells, pivot), BarEnd(cells, far)))
            return edge;
    }
    return nullptr;
}

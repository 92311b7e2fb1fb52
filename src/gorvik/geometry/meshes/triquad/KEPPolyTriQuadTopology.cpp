/*
 * Adds and removes facets while keeping three things in step: the facet's record, the ring of each
 * of its bars and the facet lists of its vertices. An addition stores the record, joins the rings,
 * then enters the lists. A removal undoes the lists and rings before it frees the record.
 */
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadTopology.h"

#include <algorithm>

std::span<const int> KEPPolyTriQuadTopology::CornersOf(int facet) const
{
    return facet < 0 ? std::span<const int>(_triangles[~facet].vertices) : _quads[facet].vertices;
}

template <int Size>
int KEPPolyTriQuadTopology::Add(KEPPolyRecordTable<KEPPolyFacetRecord<Size>>& table, std::span<const int> corners)
{
    KEPPolyFacetRecord<Size> record;
    for (int corner = 0; corner < Size; ++corner) {
        // Checked against the corners placed so far: (4, 7, 4) stops at the third, before the
        // table is touched.
        if (!_vertices.IsDefined(corners[corner]) || record.FindCorner(corners[corner]) != record.Absent)
            return 0;
        record.vertices[corner] = corners[corner];
    }
    const int id = table.Add(record);
    if (id == 0)
        return 0;

    // Triangle record 1 becomes facet -2, so 0 and -1 never name a facet.
    const int facet = Size == 3 ? ~id : id;
    for (int bar = 0; bar < Size; ++bar)
        table[id].links[bar] = JoinRing(facet, corners[bar], corners[record.Next(bar)]);
    for (const int vertex : corners)
        _vertices[vertex].Add(facet);
    return facet;
}

int KEPPolyTriQuadTopology::AddFacet(const std::array<int, 3>& corners)
{
    return Add(_triangles, corners);
}

int KEPPolyTriQuadTopology::AddFacet(const std::array<int, 4>& corners)
{
    return Add(_quads, corners);
}

void KEPPolyTriQuadTopology::RemoveFacet(int facet)
{
    const std::span<const int> corners = CornersOf(facet);
    for (std::size_t bar = 0; bar < corners.size(); ++bar) {
        const int a = corners[bar];
        const int b = corners[(bar + 1) % corners.size()];
        _vertices[a].Remove(facet);
        LeaveRing(facet, NextInRing(facet, a, b), a, b);
    }
    // The record goes last, because corners points into it.
    if (facet < 0)
        _triangles.Remove(~facet);
    else
        _quads.Remove(facet);
}

void KEPPolyTriQuadTopology::RemoveVertex(int vertex)
{
    // The list is fetched afresh each time, as RemoveFacet shortens it.
    while (!FacetsOf(vertex).empty())
        RemoveFacet(FacetsOf(vertex).back());
    _vertices.Remove(vertex);
}

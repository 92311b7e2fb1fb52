/*
 * Pairs each face around a body vertex, or along an edge, with the matching vertex of that face's
 * surface. Begin and the increment move the inner walk and then call UpdateInternalData, which
 * works out the surface vertex and passes it to MoveTo, so the base class always describes the
 * current face.
 */
#include "gorvik/body/walks/KEPPolyFacetNeighborhoodIterators.h"

#include "gorvik/body/cells/KEPPolyFace.h"

KEPStatus KEPPolyFaceVertexNeighborhood::GetFacetNeighborhood(KEPRawCollint& facets) const
{
    return _neighborhood ? _neighborhood->GetFacetNeighborsOfVertex(_faceVertex, facets) : E_FAIL;
}

void KEPPolyFaceVertexNeighborhood::MoveTo(KEPPolyFace* face, int faceVertex)
{
    _face = face;
    _faceVertex = faceVertex;
    // The old neighbourhood is dropped before the test, so a face without a surface vertex answers
    // E_FAIL and not with facets of the previous face. The face is kept all the same, and the walk
    // does not end there.
    _neighborhood.Reset();
    if (face && faceVertex != 0)
        face->GetSurface().GetVertexFacetNeighborhood(_neighborhood.Out());
}

KEPPolyVertexFacetNeighborhoodIterator& KEPPolyVertexFacetNeighborhoodIterator::Begin(const KEPPolyVertex& vertex)
{
    _faces.Begin(vertex);
    return UpdateInternalData();
}

KEPPolyVertexFacetNeighborhoodIterator& KEPPolyVertexFacetNeighborhoodIterator::operator++()
{
    ++_faces;
    return UpdateInternalData();
}

KEPPolyVertexFacetNeighborhoodIterator& KEPPolyVertexFacetNeighborhoodIterator::UpdateInternalData()
{
    const KEPIPolySurfaceVertex* point = KEPIPolySurfaceVertex::Cast(_faces.GetPoint());
    MoveTo(_faces.GetFace(), point ? point->GetSurfaceVertexIndex() : 0);
    return *this;
}

KEPPolyEdgeVertexFacetNeighborhoodIterator& KEPPolyEdgeVertexFacetNeighborhoodIterator::Begin(const KEPPolyEdge& edge,
                                                                                              int index)
{
    _sides.Begin(edge);
    _index = index;
    return UpdateInternalData();
}

KEPPolyEdgeVertexFacetNeighborhoodIterator& KEPPolyEdgeVertexFacetNeighborhoodIterator::operator++()
{
    ++_sides;
    return UpdateInternalData();
}

KEPPolyEdgeVertexFacetNeighborhoodIterator& KEPPolyEdgeVertexFacetNeighborhoodIterator::UpdateInternalData()
{
    // The end is tested first because the arrow would go through a null dart.
    const KEPIPolySurfaceVertexLine* line = _sides.End() ? nullptr : _sides->GetLine();
    MoveTo(_sides.GetFace(), line ? line->GetSurfaceVertex(_index) : 0);
    return *this;
}

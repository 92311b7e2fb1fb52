/*
 * Fills the facet list of a vertex from the neighbourhood and, for a bar, passes over the facets
 * that lack the bar's other end. Begin(a, b) loads the facets of b and keeps those that hold a.
 * With a mesh, each start and step ends in SkipOtherFacets, so the walk rests on a matching
 * triangle or at its end.
 */
#include "gorvik/geometry/meshes/topology/KEPPolySurfaceVertexFacetIterator.h"

#include "gorvik/geometry/meshes/topology/KEPPolyCorners.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

KEPPolySurfaceVertexFacetIterator& KEPPolySurfaceVertexFacetIterator::Begin(int vertex)
{
    // A failed query leaves an empty list, so End is true at once.
    if (KEPFailed(_neighborhood->GetFacetNeighborsOfVertex(vertex, _facets)))
        _facets.RemoveAll();
    return Begin();
}

KEPPolySurfaceVertexVertexFacetIterator& KEPPolySurfaceVertexVertexFacetIterator::Begin(int a, int b)
{
    if (!_mesh)
        return *this;
    _otherVertex = a;
    KEPPolySurfaceVertexFacetIterator::Begin(b);
    return SkipOtherFacets();
}

KEPPolySurfaceVertexVertexFacetIterator& KEPPolySurfaceVertexVertexFacetIterator::Begin()
{
    if (!_mesh)
        return *this;
    KEPPolySurfaceVertexFacetIterator::Begin();
    return SkipOtherFacets();
}

KEPPolySurfaceVertexVertexFacetIterator& KEPPolySurfaceVertexVertexFacetIterator::operator++()
{
    if (!_mesh)
        return *this;
    KEPPolySurfaceVertexFacetIterator::operator++();
    return SkipOtherFacets();
}

KEPPolySurfaceVertexVertexFacetIterator& KEPPolySurfaceVertexVertexFacetIterator::SkipOtherFacets()
{
    KEPPolyCorners corners;
    // A facet that cannot be read as a triangle is passed over too.
    while (!End() && (KEPFailed(_mesh->GetTriangle(Get(), corners.data())) || !corners.Holds(_otherVertex)))
        KEPPolySurfaceVertexFacetIterator::operator++();
    return *this;
}

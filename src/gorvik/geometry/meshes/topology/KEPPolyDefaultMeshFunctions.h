#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPPolyMeshPointDef.h"

// Answers that any mesh can give through its public interface. The predicates answer S_OK for yes and S_FALSE for no.

/// The mean of the normals of the vertex's triangles, weighted by their angles there.
/// S_FALSE, with a zero normal, when there is no triangle or the normals cancel.
KEP_EXPORT KEPStatus KEPPolyComputeNormal(const KEPIPolyMesh& mesh, const KEPIPolyVertexPositionConstLayer& positions,
                                          const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int vertex,
                                          KEPMathVector& normal);
/// The blend of the normals of the point's vertices, or the first of them when they cancel.
KEP_EXPORT KEPStatus KEPPolyComputeNormal(const KEPIPolyMesh& mesh, const KEPIPolyVertexPositionConstLayer& positions,
                                          const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood,
                                          const KEPPolyMeshPointDef& point, KEPMathVector& normal);

/// 0 when a position cannot be read.
KEP_EXPORT double KEPPolyComputeTriangleArea(int a, int b, int c, const KEPIPolyVertexPositionConstLayer& positions);

/// The index mode in which a triangle names a vertex by the offset of its x coordinate. In any other, by its rank.
inline constexpr unsigned int KEPPolyCoordinateOffsetMode = 3;

/// Adds the vertices, then the triangles, whose indices count from 0. S_FALSE when either array is empty, and E_FAIL
/// for an index out of range, both with nothing added. A later failure leaves what was added before it.
KEP_EXPORT KEPStatus KEPPolyDefaultAddTriangles(KEPIPolyMesh& mesh, unsigned int nbVertices, const double* coordinates,
                                                unsigned int nbTriangles, const int* indices, unsigned int indexMode);

/// The first corner of the first triangle; S_FALSE when there is none.
KEP_EXPORT KEPStatus KEPPolyDefaultGetPointOnMesh(const KEPIPolyMesh& mesh, KEPMathPoint& point);

/// Whether an odd number of triangles use the bar.
KEP_EXPORT KEPStatus KEPPolyDefaultIsBoundaryBar(const KEPIPolyMesh& mesh,
                                                 const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int a,
                                                 int b);
/// Whether some bar of the vertex is a boundary bar.
KEP_EXPORT KEPStatus KEPPolyDefaultIsBoundaryVertex(const KEPIPolyMesh& mesh,
                                                    const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood,
                                                    int vertex);
/// Whether the facets of the vertex form at most one fan, open or closed, whatever their orientations.
KEP_EXPORT KEPStatus KEPPolyDefaultIsVertexManifold(const KEPIPolyMesh& mesh, int vertex, const KEPRawCollint& facets);

/// The facets that use both vertices, in the order of the first one's facets.
KEP_EXPORT KEPStatus KEPPolyMeshGetFacetNeighborsOfBar(const KEPIPolyMesh& mesh,
                                                       const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood,
                                                       int a, int b, KEPRawCollint& facets);
/// Every facet that shares a bar with this one, those of its first bar first. The last four arguments are scratch.
KEP_EXPORT KEPStatus KEPPolyMeshGetFacetNeighborsOfFacet(const KEPIPolyMesh& mesh,
                                                         const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood,
                                                         int facet, KEPRawCollint& facets, KEPSetOfInt& seen,
                                                         KEPRawCollint& ofFirst, KEPRawCollint& ofSecond,
                                                         KEPRawCollint& ofThird);

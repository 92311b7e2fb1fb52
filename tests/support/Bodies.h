#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"

#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

// The bodies are native and lie on editable meshes. Every edge has three curve vertices unless said otherwise, and
// runs the way of the first face that has it. Faces are counter-clockwise, seen from above or from outside.

/// One face for each convex polygon, given by 1-based positions in the list of points. Polygons share the vertices and
/// edges that they have in common; a third side of an edge is an orbit of its own. In the mesh of a polygon of n
/// corners, these are the vertices 1 to n, the middle of the side that leaves corner i is n + i, and the centre 2n + 1.
KEPRef<KEPPolyBody> MakePolygonBody(const std::vector<KEPMathPoint>& points,
                                    const std::vector<std::vector<int>>& polygons);
/// One face for each set of triangles, given by 1-based positions in the list of points, on a mesh of its own that
/// holds them alone. Each bar on the border of a face is an edge, with a vertex at each end; faces that meet along a
/// bar are sewn there. A face whose triangles meet only at a corner passes it twice, in one fan of the vertex or two.
KEPRef<KEPPolyBody> MakeTriangleFacesBody(const std::vector<KEPMathPoint>& points,
                                          const std::vector<std::vector<Corners>>& faces);
/// The closed unit cube: 6 faces (bottom and top first), 12 edges, 8 vertices, 48 triangles.
KEPRef<KEPPolyBody> MakeCubeBody();
/// n x n unit squares in the plane z = 0, row after row from the origin.
KEPRef<KEPPolyBody> MakeGridBody(int n);
/// A closed fan of triangles round vertex 1, the apex of a cone, which each triangle has first.
KEPRef<KEPPolyBody> MakeFanBody(int nbFaces);
/// Three squares on edge 1, which goes from the origin to (1, 0, 0): the first two are sewn along it, the third is not.
KEPRef<KEPPolyBody> MakeThreeFacesOnOneEdgeBody();
/// One face, numbered as FillGrid(3, 3), without its middle square: four outer edges of four curve vertices each, then
/// four edges of two round the hole.
KEPRef<KEPPolyBody> MakeFaceWithHoleBody();
/// The left and right halves of one FillGrid(2, 2) mesh. They share edge 2, along the vertices 2, 5 and 8; the edges
/// along y = 0 and y = 2 have two curve vertices.
KEPRef<KEPPolyBody> MakeTwoFacesOnOneMeshBody();
/// n x n squares of side 2 on one FillGrid(2n, 2n) mesh, each a face.
KEPRef<KEPPolyBody> MakeGridOnOneMeshBody(int n);
/// Edges on free lines and no face, head to tail through vertices at (0, 0, 0), (1, 1, 0), (2, 4, 0)...
/// A closed wire needs at least two edges.
KEPRef<KEPPolyBody> MakeWireBody(int nbEdges = 3, bool closed = false);
/// Two wires on free lines from (0, 0, 0) to (1, 0, 0) and on to (2, 0, 0), each vertex made on a line's end, as a
/// chain of wires is built. With `apart`, the middle vertex is given the second line's start before either edge is
/// made, which leaves the two wires apart there.
KEPRef<KEPPolyBody> MakeTwoWiresEndToEnd(bool apart = false);
/// The four sides of a pyramid round its apex (0, 0, 1), vertex 1 of every mesh: the opposite triangles (apex, A, B)
/// and (apex, C, D) are the first face, on one mesh of the five corners in that order, and the other two, (apex, B, C)
/// and (apex, D, A), are faces of their own. The apex has one closed fan, which passes the first face twice.
KEPRef<KEPPolyBody> MakePinchedFaceBody();
/// Faces without edges or vertices: the unit square at z = 0, 1, 2..., of two triangles each.
KEPRef<KEPPolyBody> MakeFacesOnlyBody(int nbFaces = 2);
/// The first face of MakeFacesOnlyBody, a wire from its corner at the origin to the one at (1, 0, 0), and the face then
/// added onto that wire: the edge's side off the face is sewn to its side on it.
KEPRef<KEPPolyBody> MakeFaceAddedOntoAWire();

KEPRef<KEPPolySurfaceVertexLine> MakeLineOn(KEPIPolySurface& surface, const std::vector<int>& surfaceVertices);
KEPRef<KEPPolyLine> MakeFreeLine(const std::vector<KEPMathPoint>& positions);
/// The triangle mesh that the face must lie on.
KEPIPolyMesh& MeshOf(KEPPolyFace& face);

/// Whether the involutions hold, each orbit has one representative (an end, when it is open), the walks agree with a
/// scan of all darts, and the cell layers with a rebuild: `ASSERT_TRUE(IsSoundBody(*body))`. It brings the loops of
/// every face up to date, and makes no layer.
testing::AssertionResult IsSoundBody(const KEPPolyBody& body);
/// Whether the points of each vertex are at one position, and the curves of each edge too, vertex by vertex.
testing::AssertionResult IsGeometryTogether(const KEPPolyBody& body);

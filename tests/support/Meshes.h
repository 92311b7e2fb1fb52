#pragma once

#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

#include <array>
#include <vector>

using Corners = std::array<int, 3>;

/// A new, empty editable mesh with positions.
KEPRef<KEPPolyMeshImpl> MakeMesh(KEPIPolyObject::PrecisionVertexPosition precision = KEPIPolyObject::eFloatPrecision,
                                 bool withNormals = false, bool withUVs = false);

// The shapes are added to what the mesh already holds, and a refused addition fails the test. In an empty mesh the ids
// are those said here. Triangles run counter-clockwise, seen from above or from outside.

/// Triangles are given by 1-based positions in the list of points.
void FillMesh(KEPIPolyMesh& mesh, const std::vector<KEPMathPoint>& points, const std::vector<Corners>& triangles);
/// Unit squares in the plane z = 0, two triangles each. The vertex at (x, y) is 1 + x + y * (columns + 1).
void FillGrid(KEPIPolyMesh& mesh, int columns, int rows);
/// An open fan of that many triangles round the origin, which is vertex 1, in the plane z = 0. Triangle t is
/// {1, t + 1, t + 2}, and its rim vertices lie on the unit circle.
void FillFan(KEPIPolyMesh& mesh, int count);
/// A closed torus round the z axis, of radii 100 and 30, with that many vertices each way (at least 3).
void FillTorus(KEPIPolyMesh& mesh, int around, int across);
/// A closed sphere of radius 50 round the origin: the poles, vertices 1 and 2, and rings of that many vertices round
/// the z axis, that many rings from pole to pole (at least 3 and 1).
void FillSphere(KEPIPolyMesh& mesh, int around, int rings);
/// Half a disc round the origin, vertex 1, in the plane z = 0: four triangles round it, on an inner rim of radius 1
/// (vertices 2 to 6), then a ring of eight out to an outer rim of radius 2 (7 to 11), each rim from angle 0 to a half
/// turn. The triangles round the origin come first, in the order of the rim.
void FillHalfDisc(KEPIPolyMesh& mesh);
/// The origin and the ends of the three unit vectors, as vertices 1 to 4.
void FillTetrahedron(KEPIPolyMesh& mesh);

/// The vertices of each triangle, in the order of the mesh's iterator.
std::vector<Corners> CornersOf(const KEPIPolyMesh& mesh);
/// The position of a vertex that must have one.
KEPMathPoint PositionOf(const KEPIPolyMesh& mesh, int vertex);

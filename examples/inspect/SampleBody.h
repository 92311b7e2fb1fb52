#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

/// The sample: a tetrahedron whose faces run counter-clockwise, seen from outside.
namespace SampleTetrahedron {
inline constexpr int NbCorners = 4;
inline const KEPMathPoint Corners[NbCorners] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
inline constexpr int Faces[][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}};
} // namespace SampleTetrahedron

/// Makes the mesh of the face with these corners (indices into SampleTetrahedron::Corners), whose vertices at the
/// corners it gives in their order.
using SampleFaceMaker = KEPStatus (*)(const int (&corners)[3], KEPRef<KEPIPolyMesh>& mesh, int (&meshVertices)[3]);

/// A mesh of the face's one triangle.
KEPStatus MakeSampleFace(const int (&corners)[3], KEPRef<KEPIPolyMesh>& mesh, int (&meshVertices)[3]);

/// Builds a closed tetrahedron: four faces, each on a mesh of its own, sewn along six edges.
KEPStatus MakeSampleBody(KEPRef<KEPPolyBody>& body, SampleFaceMaker makeFace = MakeSampleFace);

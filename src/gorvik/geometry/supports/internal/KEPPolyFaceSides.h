#pragma once

#include "gorvik/platform/interfaces/KEPPolyForward.h"

#include <vector>

// What the supports need to know of a body's face. The functions are defined in body/seams.

/// One stretch of a face's boundary along an edge.
struct KEPPolyFaceSide {
    /// Null when the face's curve there is no surface vertex line.
    const KEPIPolySurfaceVertexLine* line = nullptr;
    /// The surfaces of the other faces on the edge.
    std::vector<const KEPIPolySurface*> neighbors;
};

std::vector<KEPPolyFaceSide> KEPPolyGetFaceSides(const KEPPolyFace& face);
/// Null when the face is null or its surface is no triangle mesh.
const KEPIPolyMesh* KEPPolyGetFaceMesh(const KEPPolyFace* face);

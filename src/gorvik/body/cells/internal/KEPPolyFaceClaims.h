#pragma once

#include "gorvik/body/cells/KEPPolyFace.h"

/// Keeps the vertex cell layer of a face in step with its cells. A missing layer stays missing, and a read-only one is
/// dropped: either is built from the boundary when it is next asked for.
namespace KEPPolyFaceClaims {

/// Maps the dart's surface vertex to the vertex, or to no cell.
void SetVertex(KEPPolyFace& face, const KEPPolyDart& dart, KEPPolyVertex* vertex);
/// Gives the edge those vertices of the line that have no cell.
void AddLine(KEPPolyFace& face, KEPPolyEdge& edge, const KEPIPolySurfaceVertexLine& line);
/// Frees those vertices of the line that the edge has.
void RemoveLine(KEPPolyFace& face, const KEPPolyEdge& edge, const KEPIPolySurfaceVertexLine& line);

} // namespace KEPPolyFaceClaims

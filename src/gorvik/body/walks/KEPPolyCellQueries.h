#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

class KEPMathBox;

// The geometry and the neighbours of a cell. What they answer is lent, and null for a null cell or when there is none.

/// The geometry of the cell's first dart.
KEP_EXPORT KEPIPolyCurve* KEPPolyGetACurve(const KEPPolyEdge* edge);
KEP_EXPORT KEPIPolyPoint* KEPPolyGetAPoint(const KEPPolyVertex* vertex);

/// The geometry that the cell has on the face. A face has its surface on itself.
KEP_EXPORT KEPIPolyCurve* KEPPolyGetCurve(const KEPPolyEdge* edge, const KEPPolyFace* face);
KEP_EXPORT KEPIPolyPoint* KEPPolyGetPoint(const KEPPolyVertex* vertex, const KEPPolyFace* face);
KEP_EXPORT KEPIPolyObject* KEPPolyGetPolyObject(const KEPPolyCell* cell, KEPPolyFace* face);

/// The first face along the edge.
KEP_EXPORT KEPPolyFace* KEPPolyGetAdjacentFace(const KEPPolyEdge* edge);
/// The edge that follows this one at the vertex, around the face.
KEP_EXPORT KEPPolyEdge* KEPPolyGetAdjacentEdge(const KEPPolyVertex* vertex, const KEPPolyEdge* edge,
                                               const KEPPolyFace* face);
/// An edge that joins two different vertices, that holds a vertex, or that both cells are.
KEP_EXPORT KEPPolyEdge* KEPPolyGetCommonEdge(const KEPPolyCell* first, const KEPPolyCell* second);
/// S_OK for yes, S_FALSE for no.
KEP_EXPORT KEPStatus KEPPolyIsEdgeAdjacentToAnyFace(const KEPPolyEdge* edge);

/// Enlarges the box to hold the body's faces or, when it has none, its edges.
KEP_EXPORT KEPStatus KEPPolyGetBoundingBox(const KEPPolyBody& body, KEPMathBox& box,
                                           const KEPMathTransformation* placement = nullptr);

namespace Poly {

/// The face across the edge. Only the first side of each pair knows it: from the second side's face it is null.
KEP_EXPORT KEPPolyFace* GetAdjacentFace(const KEPPolyEdge* edge, const KEPPolyFace* face);
/// The same as KEPPolyGetAdjacentEdge.
KEP_EXPORT KEPPolyEdge* GetIncidentEdge(const KEPPolyVertex* vertex, const KEPPolyEdge* edge, const KEPPolyFace* face);

} // namespace Poly

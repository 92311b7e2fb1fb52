#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

namespace Poly {

/// Each empties the map, and enters every cell of that kind with its position in the body, from 1.
KEP_EXPORT KEPStatus CreateFaceToIteratorId(const KEPPolyBody& body, KEPMapOfPtrToInt& map);
KEP_EXPORT KEPStatus CreateEdgeToIteratorId(const KEPPolyBody& body, KEPMapOfPtrToInt& map);
KEP_EXPORT KEPStatus CreateVertexToIteratorId(const KEPPolyBody& body, KEPMapOfPtrToInt& map);

/// The sum over the faces: a surface counts once for each face that lies on it.
KEP_EXPORT unsigned int GetNbSurfaceVertices(const KEPPolyBody& body);
/// The sum over the faces of the facets of their surfaces, counted as GetNbSurfaceVertices counts.
KEP_EXPORT unsigned int GetNbFacets(const KEPPolyBody& body);
/// The bars of one curve of each edge.
KEP_EXPORT unsigned int GetNbEdgeSegments(const KEPPolyBody& body);
KEP_EXPORT unsigned int GetNbCurveVertices(const KEPPolyEdge& edge);
/// The number of different edges at the vertex.
KEP_EXPORT unsigned int GetValence(const KEPPolyVertex& vertex);

/// True for a null body too.
KEP_EXPORT bool IsEmpty(const KEPPolyBody* body);
/// Whether a vertex has a point on no edge and no face.
KEP_EXPORT bool DoesContainPoint(const KEPPolyBody* body);
/// Whether an edge lies on no face.
KEP_EXPORT bool DoesContainWire(const KEPPolyBody* body);

/// Each notes that the body has domains of that dimension, beside those already noted. S_FALSE unless it is native.
KEP_EXPORT KEPStatus SetPointType(KEPPolyBody& body);
KEP_EXPORT KEPStatus SetWireType(KEPPolyBody& body);
KEP_EXPORT KEPStatus SetSkinType(KEPPolyBody& body);
KEP_EXPORT KEPStatus SetSolidType(KEPPolyBody& body);

} // namespace Poly

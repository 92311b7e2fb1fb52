#pragma once

#include "gorvik/body/cells/KEPPolyVertex.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

namespace Poly {

/// Moves the target to the source. S_FALSE when the target is not fully editable.
KEP_EXPORT KEPStatus ReconcilePosition(const KEPIPolyPoint& source, KEPIPolyPoint& target);
/// The same for a vertex of a curve; also S_FALSE when it is already there, or when a position cannot be read.
KEP_EXPORT KEPStatus ReconcilePosition(const KEPIPolyPoint& source, KEPIPolyCurve& target, int vertex);
/// Moves every point of the target, and the ends of its curves. S_FALSE when either vertex has no point.
KEP_EXPORT KEPStatus ReconcilePosition(const KEPPolyVertex& source, KEPPolyVertex& target);

/// Makes two lines, for the caller to release, that meet at a vertex of an editable surface vertex line, which stays as
/// it is. S_FALSE and no halves for any other curve, and for a vertex that is not on it.
KEP_EXPORT KEPStatus SplitCurve(KEPIPolyCurve& curve, int vertex, KEPIPolyCurve*& first, KEPIPolyCurve*& second);

/// Gives a KEPPolyMeshImpl its default texture coordinates, and hands them out. S_FALSE for any other class of either.
KEP_EXPORT KEPStatus AddNewLayer(KEPIPolySurface& surface, const _GUID& classID, KEPIPolyLayer*& layer);
/// Adds texture coordinates, zero for each vertex, and hands them out: with seams for the class
/// KEPIPolyTextureVertexCoords2DLayer, else by vertex, in one dimension or (for any other number) in two.
KEP_EXPORT KEPStatus AddNewTextureVertexLayer(KEPIPolyMesh& mesh, const _GUID& classID, unsigned int dimension,
                                              const KEPUnicodeString& name, KEPIPolyLayer*& layer);

} // namespace Poly

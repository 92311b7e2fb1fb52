#pragma once

#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

// Each copy has the precision of its source, and is the caller's to release even when filling it failed.
// It is null, with S_FALSE, when it cannot be made. Vertex maps go from the source's ids to the copy's.

namespace Poly {

KEP_EXPORT KEPStatus CreateCopy(const KEPIPolyCurve& source, KEPPolyLineConst*& copy);
/// A flipped copy has its triangles and its normals reversed.
KEP_EXPORT KEPStatus CreateCopy(const KEPIPolyMesh& source, KEPPolyCompactMeshConst*& copy, bool flip = false,
                                KEPMapOfIntToInt* vertexMap = nullptr);
KEP_EXPORT KEPStatus CreateCopy(const KEPIPolyMesh& source, KEPPolyMeshImpl*& copy, bool flip = false,
                                KEPMapOfIntToInt* vertexMap = nullptr);
/// Lays a copy of the line on a read-only surface, whose vertices have the same ids unless a map is given.
KEP_EXPORT KEPStatus CreateCopy(const KEPIPolySurfaceVertexLine& source, KEPIPolySurface& target,
                                const KEPMapOfIntToInt* vertexMap, KEPPolyCompactSurfaceVertexLineConst*& copy);

} // namespace Poly

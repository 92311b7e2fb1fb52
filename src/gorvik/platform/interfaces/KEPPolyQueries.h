#pragma once

#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"

// Shorthands for the getters. Each is null when the getter fails or has nothing, which KEPEach takes as an empty
// range: `for (int vertex : KEPEach(KEPPolyVerticesOf(surface)))`. Test for null where that must not go unnoticed.

KEP_EXPORT KEPRef<KEPIPolySurfaceVertexIterator> KEPPolyVerticesOf(const KEPIPolySurface& surface);
KEP_EXPORT KEPRef<KEPIPolyCurveVertexIterator> KEPPolyVerticesOf(const KEPIPolyCurve& curve);
KEP_EXPORT KEPRef<KEPIPolySurfaceFacetIterator> KEPPolyFacetsOf(const KEPIPolySurface& surface);
KEP_EXPORT KEPRef<KEPIPolyMeshTriangleIterator> KEPPolyTrianglesOf(const KEPIPolyMesh& mesh);
KEP_EXPORT KEPRef<KEPIPolyMeshTriangleVertexIterator> KEPPolyTriangleVerticesOf(const KEPIPolyMesh& mesh);
KEP_EXPORT KEPRef<KEPIPolySurfaceVertexPositionConstLayer> KEPPolyPositionsOf(const KEPIPolySurface& surface);
KEP_EXPORT KEPRef<KEPIPolyCurveVertexPositionConstLayer> KEPPolyPositionsOf(const KEPIPolyCurve& curve);

/// The box of all vertices, used by a facet or not; S_FALSE, with an empty box, when there is no position.
KEP_EXPORT KEPStatus KEPPolyGetVertexBox(const KEPIPolySurface& surface, KEPMathBox& box);

// The questions that go to the object's const tools. An object without tools has no id, math geometry, float layer,
// face or base (S_FALSE), a size of 0, shares data only with itself, and gives E_FAIL for volumes and splits.

KEP_EXPORT KEPStatus KEPPolyGetID(const KEPIPolySurface& surface, unsigned int& id);
KEP_EXPORT KEPStatus KEPPolyGetID(const KEPIPolyCurve& curve, unsigned int& id);
KEP_EXPORT KEPStatus KEPPolyGetID(const KEPIPolyPoint& point, unsigned int& id);

KEP_EXPORT unsigned int KEPPolySizeOf(const KEPIPolySurface& surface);
KEP_EXPORT unsigned int KEPPolySizeOf(const KEPIPolyCurve& curve);
KEP_EXPORT unsigned int KEPPolySizeOf(const KEPIPolyPoint& point);

KEP_EXPORT bool KEPPolyShareDataWith(const KEPIPolySurface& surface, const KEPIPolySurface& other);
KEP_EXPORT bool KEPPolyShareDataWith(const KEPIPolyCurve& curve, const KEPIPolyCurve& other);
KEP_EXPORT bool KEPPolyShareDataWith(const KEPIPolyPoint& point, const KEPIPolyPoint& other);

KEP_EXPORT KEPStatus KEPPolyGetAABB(const KEPIPolySurface& surface, KEPPolyAABB& aabb,
                                    const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyGetAABB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb,
                                    const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyGetOBB(const KEPIPolySurface& surface, KEPPolyOBB& obb,
                                   const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyGetOBB(const KEPIPolyCurve& curve, KEPPolyOBB& obb,
                                   const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyGetAABBAndOBB(const KEPIPolySurface& surface, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                                          const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyGetAABBAndOBB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                                          const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyGetBoundingSphere(const KEPIPolySurface& surface, KEPPolyBoundingSphere& sphere,
                                              const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyGetBoundingSphere(const KEPIPolyCurve& curve, KEPPolyBoundingSphere& sphere,
                                              const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyOBBSplit(const KEPIPolySurface& surface, const KEPPolyOBB& obb, int maxTriangles,
                                     KEPIPolySurfaceIterator*& pieces);

KEP_EXPORT KEPStatus KEPPolyGetMathSurface(const KEPIPolySurface& surface, KEPPolyMathSurface*& mathSurface);
KEP_EXPORT KEPStatus KEPPolyGetVertexPositionLayer(const KEPIPolySurface& surface,
                                                   KEPIPolyVertexFloatPositionConstLayer*& layer);
KEP_EXPORT KEPStatus KEPPolyGetVertexPositionLayer(const KEPIPolyCurve& curve,
                                                   KEPIPolyVertexFloatPositionConstLayer*& layer);
KEP_EXPORT KEPStatus KEPPolyGetPolyFace(const KEPIPolySurface& surface, const KEPPolyFace*& face);
KEP_EXPORT KEPStatus KEPPolyGetBaseSurfaceAndCurves(const KEPIPolySurface& surface, KEPIPolySurface*& base,
                                                    KEPListPtrKEPIPolyCurve* curves);

/// S_OK when the ids are exactly 1 to their count, else S_FALSE.
KEP_EXPORT KEPStatus KEPPolyHasCompactVertexRange(const KEPIPolySurface& surface);
KEP_EXPORT KEPStatus KEPPolyHasCompactFacetRange(const KEPIPolySurface& surface);

namespace Poly {

KEP_EXPORT bool HasFloatVertexPositionLayer(const KEPIPolySurface& surface);
KEP_EXPORT bool HasFloatVertexPositionLayer(const KEPIPolyCurve& curve);
KEP_EXPORT bool HasVertexNormalLayer(const KEPIPolySurface& surface);
KEP_EXPORT bool HasVertexTangentLayer(const KEPIPolyCurve& curve);

} // namespace Poly

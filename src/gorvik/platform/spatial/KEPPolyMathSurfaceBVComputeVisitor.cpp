/*
 * Bounds a plane by a slab and a sphere by a ball. Each method first casts the surface to its
 * kind, then places the geometry and adds the margin unscaled, so the placement does not stretch
 * it. The volume is assigned only on success.
 */
#include "gorvik/platform/spatial/KEPPolyMathSurfaceBVComputeVisitor.h"

#include "gorvik/platform/math/shapes/KEPPolyMathSurfaces.h"

KEPStatus KEPPolyMathSurfaceBVComputeVisitor::ComputePlane(const KEPPolyMathSurface& surface,
                                                           const KEPMathTransformation* placement,
                                                           KEPPolyBoundingPlane& volume) const
{
    const KEPPolyMathPlaneSurface* plane = surface.CastAsPlane();
    if (!plane)
        return E_FAIL;
    // Crossing the two placed directions keeps the normal perpendicular under uneven scaling,
    // which would tilt a normal that was mapped directly.
    KEPMathVector normal = KEPPlace(placement, plane->GetU()).Cross(KEPPlace(placement, plane->GetV()));
    if (!normal.Normalize())
        return E_FAIL;
    // A mirror turns the cross product over, but not the side that the normal points to.
    const bool isMirrored = placement && placement->GetMatrix().Determinant() < 0;
    volume = {isMirrored ? normal * -1.0 : normal, KEPPlace(placement, plane->GetOrigin()), _margin};
    return S_OK;
}

KEPStatus KEPPolyMathSurfaceBVComputeVisitor::ComputeSphere(const KEPPolyMathSurface& surface,
                                                            const KEPMathTransformation* placement,
                                                            KEPPolyBoundingSphere& volume) const
{
    const KEPPolyMathSphereSurface* sphere = surface.CastAsSphere();
    if (!sphere)
        return E_FAIL;
    const double stretch = placement ? placement->GetMatrix().GetLargestStretch() : 1;
    // With a stretch of 2, a radius of 3 and a margin of 0.1 give 6.1.
    volume = {KEPPlace(placement, sphere->GetCenter()), sphere->GetRadius() * stretch + _margin};
    return S_OK;
}

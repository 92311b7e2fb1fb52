#pragma once

#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

class KEPPolyMathSurface;

/// Bounds math surfaces, optionally placed, with a margin. A surface of another kind than asked gives E_FAIL.
class KEP_EXPORT KEPPolyMathSurfaceBVComputeVisitor {
public:
    explicit KEPPolyMathSurfaceBVComputeVisitor(double margin) : _margin(margin) {}

    /// Also E_FAIL when the placement flattens the plane.
    KEPStatus ComputePlane(const KEPPolyMathSurface& surface, const KEPMathTransformation* placement,
                           KEPPolyBoundingPlane& volume) const;
    KEPStatus ComputeSphere(const KEPPolyMathSurface& surface, const KEPMathTransformation* placement,
                            KEPPolyBoundingSphere& volume) const;

private:
    double _margin;
};

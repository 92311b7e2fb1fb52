#pragma once

#include "gorvik/platform/interfaces/KEPIPolyObject.h"

class KEPIPolyCurveSupport;
class KEPIPolyPointSupport;

/// The exact shape that a polyhedral object, or a body, stands for.
class KEP_EXPORT KEPIPolySupport : public KEPPolyRefCounted {
public:
    enum Type : int {
        eMathCurve = 0x1100,
        eMathCubicBSplineCurve = 0x1600,
        eMathSurface = 0x110000,
        eCubicBSplineSurface = 0x170000,
        eBox = 0x11000000,
        eSphere = 0x12000000,
        eCylinder = 0x14000000,
        eConicCapsule = 0x18000000,
    };

    virtual Type GetType() const = 0;
    /// S_FALSE, with the id untouched, when the support has none.
    virtual KEPStatus GetID(unsigned int& /*id*/) const { return S_FALSE; }

    virtual KEPIPolyPointSupport* CastAsPoint() { return nullptr; }
    virtual const KEPIPolyPointSupport* CastAsPoint() const { return nullptr; }
    virtual KEPIPolyCurveSupport* CastAsCurve() { return nullptr; }
    virtual const KEPIPolyCurveSupport* CastAsCurve() const { return nullptr; }
    virtual KEPIPolySurfaceSupport* CastAsSurface() { return nullptr; }
    virtual const KEPIPolySurfaceSupport* CastAsSurface() const { return nullptr; }
    virtual KEPIPolyPrimitiveSupport* CastAsPrimitive() { return nullptr; }
    virtual const KEPIPolyPrimitiveSupport* CastAsPrimitive() const { return nullptr; }

    /// These four lend the support's own math object: no reference is added.
    virtual KEPStatus GetMathCurve(KEPPolyMathCurve*& curve) { return KEPHandOutNothing(curve); }
    virtual KEPStatus GetMathCurve(KEPPolyMathCurve*& curve) const { return KEPHandOutNothing(curve); }
    virtual KEPStatus GetMathSurface(KEPPolyMathSurface*& surface) { return KEPHandOutNothing(surface); }
    virtual KEPStatus GetMathSurface(KEPPolyMathSurface*& surface) const { return KEPHandOutNothing(surface); }

    /// A new support equal to this one, for the caller; null when it cannot be copied.
    virtual KEPIPolySupport* Clone() const { return nullptr; }
    virtual const KEPPolyGPSupport* CastAsGraphicPrimitive() const { return nullptr; }
    virtual const KEPPolyVizSupport* CastAsVizPrimitive() const { return nullptr; }

    /// These two make a math object for the caller to release.
    virtual KEPStatus GetNewMathCurve(KEPPolyMathCurve*& curve) const { return KEPHandOutNothing(curve); }
    virtual KEPStatus GetNewMathSurface(KEPPolyMathSurface*& surface) const { return KEPHandOutNothing(surface); }
};

/// The exact position that a point stands for.
class KEP_EXPORT KEPIPolyPointSupport : public KEPIPolySupport {
public:
    KEPIPolyPointSupport* CastAsPoint() override { return this; }
    const KEPIPolyPointSupport* CastAsPoint() const override { return this; }
};

/// The exact curve that a polyline stands for; the casts say which kind it is, null for the others.
class KEP_EXPORT KEPIPolyCurveSupport : public KEPIPolySupport {
public:
    KEPIPolyCurveSupport* CastAsCurve() override { return this; }
    const KEPIPolyCurveSupport* CastAsCurve() const override { return this; }

    virtual KEPPolyMathCurveSupport* CastAsMathCurve() { return nullptr; }
    virtual const KEPPolyMathCurveSupport* CastAsMathCurve() const { return nullptr; }
    virtual const KEPPolyZOLCurveSupport* CastAsZOLCurve() const { return nullptr; }
    virtual const KEPPolyZOLEdgeSupport* CastAsZOLEdge() const { return nullptr; }
    virtual const KEPPolyZOLMathCurveSupport* CastAsZOLMathCurve() const { return nullptr; }
};

/// The exact surface that a mesh stands for.
class KEP_EXPORT KEPIPolySurfaceSupport : public KEPIPolySupport {
public:
    KEPIPolySurfaceSupport* CastAsSurface() override { return this; }
    const KEPIPolySurfaceSupport* CastAsSurface() const override { return this; }

    virtual KEPPolyMathSurfaceSupport* CastAsMathSurface() { return nullptr; }
    virtual const KEPPolyMathSurfaceSupport* CastAsMathSurface() const { return nullptr; }
    virtual const KEPPolyZOLFaceSupport* CastAsZOLFace() const { return nullptr; }
    virtual bool IsPlanar() const { return false; }
    /// 1 when the facets face as the exact surface does, -1 when they face the other way, 0 when that is unknown.
    virtual int GetOrientation() const { return 0; }
    virtual const KEPPolyCubicBSplineSurfaceSupport* CastAsCubicBSplineSurface() const { return nullptr; }
    virtual const KEPPolyBoundingGPSupport* CastAsBoundingGP() const { return nullptr; }
    virtual const KEPPolyVizFaceSupport* CastAsVizFace() const { return nullptr; }
};

/// A simple solid that a whole body stands for.
class KEP_EXPORT KEPIPolyPrimitiveSupport : public KEPIPolySupport {
public:
    KEPIPolyPrimitiveSupport* CastAsPrimitive() override { return this; }
    const KEPIPolyPrimitiveSupport* CastAsPrimitive() const override { return this; }

    virtual const KEPPolyBoxSupport* CastAsBoxSupport() const { return nullptr; }
    virtual const KEPPolySphereSupport* CastAsSphereSupport() const { return nullptr; }
    virtual const KEPPolyCylinderSupport* CastAsCylinderSupport() const { return nullptr; }
    virtual const KEPPolyConicCapsuleSupport* CastAsConicCapsuleSupport() const { return nullptr; }
};

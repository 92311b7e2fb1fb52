#pragma once

#include "gorvik/platform/base/KEPRefCounted.h"

/// An exact curve or surface. It is counted: release it, never delete it.
class KEP_EXPORT KEPPolyMathObject : public KEPRefCounted {
public:
    enum Type : int {
        eLine = 0x1200,
        eCircle = 0x1400,
        eCubicBezierCurve = 0x1500,
        eCubicBSplineCurve = 0x1600,
        eIsoparametricCurve = 0x1700,
        ePlane = 0x120000,
        eCylinder = 0x130000,
        eSphere = 0x140000,
        eTorus = 0x150000,
        eCone = 0x160000,
        eCubicBSplineSurface = 0x170000,
    };

    virtual Type GetType() const = 0;
    /// A copy for the caller, which later changes of this object do not reach.
    virtual KEPPolyMathObject* Clone() const = 0;
};

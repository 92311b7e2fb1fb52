#pragma once

#include "gorvik/platform/base/KEPCloned.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"
#include "gorvik/platform/math/shapes/KEPPolyMathCubicBSpline.h"

/// The line or circle that a curve stands for. Copies share it.
class KEP_EXPORT KEPPolyMathCurveSupport : public KEPIPolyCurveSupport {
public:
    /// Takes over the caller's reference.
    explicit KEPPolyMathCurveSupport(KEPPolyMathCurve* curve = nullptr) : _curve(KEPAdopt(curve)) {}

    Type GetType() const override { return eMathCurve; }
    KEPStatus GetID(unsigned int& id) const override;
    /// Null when GetNewMathCurve fails.
    KEPPolyMathCurveSupport* Clone() const override;
    /// E_OUTOFMEMORY for anything but a line or a circle.
    KEPStatus GetNewMathCurve(KEPPolyMathCurve*& curve) const override;
    KEPPolyMathCurveSupport* CastAsMathCurve() override { return this; }
    const KEPPolyMathCurveSupport* CastAsMathCurve() const override { return this; }

    KEPPolyMathCurve* GetCurve() { return _curve.Get(); }
    const KEPPolyMathCurve* GetCurve() const { return _curve.Get(); }
    unsigned int GetID() const { return _id; }
    void SetID(unsigned int id) { _id = id; }

private:
    KEPRef<KEPPolyMathCurve> _curve;
    unsigned int _id = 0;
};

/// The B-spline that a curve stands for, of which it keeps a copy of its own. GetCurve is null.
class KEP_EXPORT KEPPolyMathCubicBSplineCurveSupport final : public KEPPolyMathCurveSupport {
public:
    explicit KEPPolyMathCubicBSplineCurveSupport(const KEPPolyMathCubicBSplineCurve* curve) : _spline(curve) {}
    /// On a side of a patch, from 1 to 4. Without such a side the support has no curve.
    KEPPolyMathCubicBSplineCurveSupport(const KEPPolyCubicBSplineSurfaceSupport* patch, int side);

    Type GetType() const override { return eMathCubicBSplineCurve; }
    KEPStatus GetMathCurve(KEPPolyMathCurve*& curve) override { return std::as_const(*this).GetMathCurve(curve); }
    KEPStatus GetMathCurve(KEPPolyMathCurve*& curve) const override;
    /// The copy has the id 0.
    KEPPolyMathCubicBSplineCurveSupport* Clone() const override;

    const KEPPolyMathCubicBSplineCurve* GetMathCubicBSplineCurve() const { return _spline.Get(); }
    const KEPPolyMathCubicBSplineCurveSupport* CastAsCubicBSplineCurve() const { return this; }

private:
    KEPCloned<KEPPolyMathCubicBSplineCurve> _spline;
};

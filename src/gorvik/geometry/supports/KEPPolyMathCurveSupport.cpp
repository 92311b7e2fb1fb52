/*
 * Gives access to the exact curve behind a polygonal one, either lent or as a new object: a line
 * or circle in the base class, a B-spline, possibly taken from a side of a patch, in the derived
 * one.
 */
#include "gorvik/geometry/supports/KEPPolyMathCurveSupport.h"

#include "gorvik/geometry/supports/KEPPolyCubicBSplineSurfaceSupport.h"

namespace {

KEPRef<KEPPolyMathCubicBSplineCurve> BoundaryOf(const KEPPolyCubicBSplineSurfaceSupport* patch, int side)
{
    const KEPPolyMathCubicBSplineSurface* surface = patch ? patch->GetMathCubicBSplineSurface() : nullptr;
    return surface ? KEPAdopt(surface->GetBoundary(side)) : nullptr;
}

} // namespace

KEPStatus KEPPolyMathCurveSupport::GetID(unsigned int& id) const
{
    id = _id;
    return S_OK;
}

KEPPolyMathCurveSupport* KEPPolyMathCurveSupport::Clone() const
{
    // The new curve is made first, so that a failure leaves no half-made copy behind.
    KEPRef<KEPPolyMathCurve> curve;
    if (KEPFailed(GetNewMathCurve(curve.Out())))
        return nullptr;
    // This copy keeps the id but still shares the curve, which is why the next line replaces it.
    auto* copy = new KEPPolyMathCurveSupport(*this);
    copy->_curve = std::move(curve);
    return copy;
}

KEPStatus KEPPolyMathCurveSupport::GetNewMathCurve(KEPPolyMathCurve*& curve) const
{
    curve = _curve && (_curve->CastAsLine() || _curve->CastAsCircle()) ? _curve->Clone() : nullptr;
    return curve ? S_OK : E_OUTOFMEMORY;
}

KEPPolyMathCubicBSplineCurveSupport::KEPPolyMathCubicBSplineCurveSupport(const KEPPolyCubicBSplineSurfaceSupport* patch,
                                                                         int side)
    : _spline(BoundaryOf(patch, side))
{}

KEPStatus KEPPolyMathCubicBSplineCurveSupport::GetMathCurve(KEPPolyMathCurve*& curve) const
{
    curve = _spline.Get();
    return S_OK;
}

KEPPolyMathCubicBSplineCurveSupport* KEPPolyMathCubicBSplineCurveSupport::Clone() const
{
    return new KEPPolyMathCubicBSplineCurveSupport(_spline.Get());
}

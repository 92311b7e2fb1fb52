/*
 * Tells the kinds of surface apart and evaluates the analytic ones. Those share a frame of an axis
 * and two base axes; GetRadial turns an angle into a direction in it, from which the round
 * surfaces build their normal and point. The spline header is included because dynamic_cast needs
 * the complete class.
 */
#include "gorvik/platform/math/shapes/KEPPolyMathSurfaces.h"

#include "gorvik/platform/math/shapes/KEPPolyMathCubicBSpline.h"

#include <cmath>

const KEPPolyMathQuadSurface* KEPPolyMathSurface::CastAsQuadSurface() const
{
    return dynamic_cast<const KEPPolyMathQuadSurface*>(this);
}

const KEPPolyMathPlaneSurface* KEPPolyMathSurface::CastAsPlane() const
{
    return dynamic_cast<const KEPPolyMathPlaneSurface*>(this);
}

KEPPolyMathPlaneSurface* KEPPolyMathSurface::CastAsPlane()
{
    return dynamic_cast<KEPPolyMathPlaneSurface*>(this);
}

const KEPPolyMathCylinderSurface* KEPPolyMathSurface::CastAsCylinder() const
{
    return dynamic_cast<const KEPPolyMathCylinderSurface*>(this);
}

KEPPolyMathCylinderSurface* KEPPolyMathSurface::CastAsCylinder()
{
    return dynamic_cast<KEPPolyMathCylinderSurface*>(this);
}

const KEPPolyMathSphereSurface* KEPPolyMathSurface::CastAsSphere() const
{
    return dynamic_cast<const KEPPolyMathSphereSurface*>(this);
}

const KEPPolyMathTorusSurface* KEPPolyMathSurface::CastAsTorus() const
{
    return dynamic_cast<const KEPPolyMathTorusSurface*>(this);
}

const KEPPolyMathConeSurface* KEPPolyMathSurface::CastAsCone() const
{
    return dynamic_cast<const KEPPolyMathConeSurface*>(this);
}

const KEPPolyMathCubicBSplineSurface* KEPPolyMathSurface::CastAsCubicBSpline() const
{
    return dynamic_cast<const KEPPolyMathCubicBSplineSurface*>(this);
}

void KEPPolyMathQuadSurface::SetBaseAxis(const KEPMathVector& towards)
{
    // The double cross product removes the part along the axis: for axis (0, 0, 1), the vector (3,
    // 0, 5) leaves (3, 0, 0). A vector along the axis leaves zero, and the old base axis and flag
    // stay.
    if (KEPMathVector across = _axis.Cross(towards).Cross(_axis); across.Normalize()) {
        _u = across;
        _areBaseAxesSet = true;
    }
}

KEPMathVector KEPPolyMathQuadSurface::GetRadial(double angle) const
{
    return _u * std::cos(angle) + GetV() * std::sin(angle);
}

KEPPolyMathPlaneSurface::KEPPolyMathPlaneSurface(const KEPMathPoint& origin, const KEPMathVector& u,
                                                 const KEPMathVector& v)
    : KEPPolyMathQuadSurface(origin, u.Cross(v))
{
    // The argument u keeps its direction but not its length. The second base axis comes from the
    // frame, so for a skewed pair it differs from the argument v.
    SetBaseAxis(u);
}

void KEPPolyMathPlaneSurface::Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const
{
    normal = GetAxis();
    point = GetOrigin() + GetU() * u + GetV() * v;
}

void KEPPolyMathCylinderSurface::Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const
{
    // Dividing arc length by radius gives the angle: for radius 2, a length of pi is a quarter
    // turn. A zero radius uses angle 0.
    normal = GetRadial(_radius > 0 ? u / _radius : 0);
    point = GetOrigin() + normal * _radius + GetAxis() * v;
}

void KEPPolyMathSphereSurface::Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const
{
    // Latitude 0 is the equator, and pi/2 the pole along the axis.
    normal = GetRadial(u) * std::cos(v) + GetAxis() * std::sin(v);
    point = GetOrigin() + normal * _radius;
}

void KEPPolyMathTorusSurface::Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const
{
    normal = GetRadial(u) * std::cos(v) + GetAxis() * std::sin(v);
    // With radii 5 and 1, v = 0 is 6 from the axis and v = pi is 4.
    point = GetOrigin() + GetRadial(u) * _majorRadius + normal * _minorRadius;
}

void KEPPolyMathConeSurface::Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const
{
    // This is at a right angle to the slanted line below and does not depend on v, so even the
    // apex has a unit normal.
    normal = GetRadial(u) * std::cos(_halfAngle) - GetAxis() * std::sin(_halfAngle);
    point = GetOrigin() + (GetRadial(u) * std::sin(_halfAngle) + GetAxis() * std::cos(_halfAngle)) * v;
}

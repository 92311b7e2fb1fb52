#pragma once

#include "gorvik/platform/math/KEPMathPoint.h"
#include "gorvik/platform/math/shapes/KEPPolyMathObject.h"

class KEPPolyMathConeSurface;
class KEPPolyMathCubicBSplineSurface;
class KEPPolyMathCylinderSurface;
class KEPPolyMathPlaneSurface;
class KEPPolyMathQuadSurface;
class KEPPolyMathSphereSurface;
class KEPPolyMathTorusSurface;

/// An exact surface, by two parameters. Clone hands the caller a new reference.
class KEP_EXPORT KEPPolyMathSurface : public KEPPolyMathObject {
public:
    KEPPolyMathSurface* Clone() const override = 0;
    /// The point and the unit normal, which is the cross product of the derivatives along u and along v.
    virtual void Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const = 0;

    // Each cast is null for a surface of another kind.
    const KEPPolyMathQuadSurface* CastAsQuadSurface() const;
    const KEPPolyMathPlaneSurface* CastAsPlane() const;
    KEPPolyMathPlaneSurface* CastAsPlane();
    const KEPPolyMathCylinderSurface* CastAsCylinder() const;
    KEPPolyMathCylinderSurface* CastAsCylinder();
    const KEPPolyMathSphereSurface* CastAsSphere() const;
    const KEPPolyMathTorusSurface* CastAsTorus() const;
    const KEPPolyMathConeSurface* CastAsCone() const;
    const KEPPolyMathCubicBSplineSurface* CastAsCubicBSpline() const;
};

/// An analytic surface, placed by an origin, an axis and two base axes that complete a right-handed frame with it.
class KEP_EXPORT KEPPolyMathQuadSurface : public KEPPolyMathSurface {
public:
    const KEPMathPoint& GetOrigin() const { return _origin; }
    const KEPMathVector& GetAxis() const { return _axis; }
    const KEPMathVector& GetU() const { return _u; }
    KEPMathVector GetV() const { return _axis.Cross(_u); }

    /// Until they are set, the base axes are arbitrary.
    bool AreBaseAxisSet() const { return _areBaseAxesSet; }
    /// Turns the first base axis towards the vector. Does nothing for one along the axis.
    void SetBaseAxis(const KEPMathVector& towards);

protected:
    KEPPolyMathQuadSurface(const KEPMathPoint& origin, const KEPMathDirection& axis)
        : _origin(origin), _axis(axis), _u(axis.Perpendicular())
    {}

    /// The direction at that angle from the first base axis.
    KEPMathVector GetRadial(double angle) const;

private:
    KEPMathPoint _origin;
    KEPMathVector _axis;
    KEPMathVector _u;
    bool _areBaseAxesSet = false;
};

/// A plane, by length along its base axes. Its axis is its normal.
class KEP_EXPORT KEPPolyMathPlaneSurface final : public KEPPolyMathQuadSurface {
public:
    KEPPolyMathPlaneSurface(const KEPMathPoint& origin, const KEPMathVector& u, const KEPMathVector& v);

    Type GetType() const override { return ePlane; }
    KEPPolyMathPlaneSurface* Clone() const override { return new KEPPolyMathPlaneSurface(*this); }
    void Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const override;

    const KEPMathVector& GetNormal() const { return GetAxis(); }
};

/// A cylinder, by arc length around its axis and height along it.
class KEP_EXPORT KEPPolyMathCylinderSurface final : public KEPPolyMathQuadSurface {
public:
    KEPPolyMathCylinderSurface(const KEPMathPoint& origin, const KEPMathDirection& axis, double radius)
        : KEPPolyMathQuadSurface(origin, axis), _radius(radius)
    {}

    Type GetType() const override { return eCylinder; }
    KEPPolyMathCylinderSurface* Clone() const override { return new KEPPolyMathCylinderSurface(*this); }
    void Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const override;

    double GetRadius() const { return _radius; }
    /// Puts angle 0 at the point.
    void SetCylinderBaseAxes(const KEPMathPoint& point) { SetBaseAxis(point - GetOrigin()); }

private:
    double _radius;
};

/// A sphere, by longitude and latitude.
class KEP_EXPORT KEPPolyMathSphereSurface final : public KEPPolyMathQuadSurface {
public:
    KEPPolyMathSphereSurface(const KEPMathPoint& center, double radius)
        : KEPPolyMathQuadSurface(center, {0, 0, 1}), _radius(radius)
    {}

    Type GetType() const override { return eSphere; }
    KEPPolyMathSphereSurface* Clone() const override { return new KEPPolyMathSphereSurface(*this); }
    void Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const override;

    const KEPMathPoint& GetCenter() const { return GetOrigin(); }
    double GetRadius() const { return _radius; }

private:
    double _radius;
};

/// A torus, by angle around its axis and around its tube.
class KEP_EXPORT KEPPolyMathTorusSurface final : public KEPPolyMathQuadSurface {
public:
    KEPPolyMathTorusSurface(const KEPMathPoint& center, const KEPMathDirection& axis, double majorRadius,
                            double minorRadius)
        : KEPPolyMathQuadSurface(center, axis), _majorRadius(majorRadius), _minorRadius(minorRadius)
    {}

    Type GetType() const override { return eTorus; }
    KEPPolyMathTorusSurface* Clone() const override { return new KEPPolyMathTorusSurface(*this); }
    void Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const override;

private:
    double _majorRadius;
    double _minorRadius;
};

/// A cone that opens along its axis, by angle around it and distance from its apex.
class KEP_EXPORT KEPPolyMathConeSurface final : public KEPPolyMathQuadSurface {
public:
    KEPPolyMathConeSurface(const KEPMathPoint& apex, const KEPMathDirection& axis, double halfAngle)
        : KEPPolyMathQuadSurface(apex, axis), _halfAngle(halfAngle)
    {}

    Type GetType() const override { return eCone; }
    KEPPolyMathConeSurface* Clone() const override { return new KEPPolyMathConeSurface(*this); }
    void Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const override;

private:
    double _halfAngle;
};

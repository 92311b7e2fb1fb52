#pragma once

#include "gorvik/platform/math/KEPMathPoint.h"
#include "gorvik/platform/math/shapes/KEPPolyMathObject.h"

class KEPPolyMathCircle;
class KEPPolyMathLine;

/// An exact curve, by one parameter. Clone hands the caller a new reference.
class KEP_EXPORT KEPPolyMathCurve : public KEPPolyMathObject {
public:
    KEPPolyMathCurve* Clone() const override = 0;
    virtual KEPMathPoint Evaluate(double t) const = 0;

    virtual const KEPPolyMathLine* CastAsLine() const { return nullptr; }
    virtual const KEPPolyMathCircle* CastAsCircle() const { return nullptr; }
};

/// A straight line, by length from its origin.
class KEP_EXPORT KEPPolyMathLine final : public KEPPolyMathCurve {
public:
    KEPPolyMathLine(const KEPMathPoint& origin, const KEPMathDirection& direction)
        : _origin(origin), _direction(direction)
    {}

    Type GetType() const override { return eLine; }
    KEPPolyMathLine* Clone() const override { return new KEPPolyMathLine(*this); }
    KEPMathPoint Evaluate(double t) const override { return _origin + _direction * t; }
    const KEPPolyMathLine* CastAsLine() const override { return this; }

    const KEPMathPoint& GetOrigin() const { return _origin; }

private:
    KEPMathPoint _origin;
    KEPMathVector _direction;
};

/// A circle, by angle from its first direction towards its second, which is at a right angle to it.
class KEP_EXPORT KEPPolyMathCircle final : public KEPPolyMathCurve {
public:
    KEPPolyMathCircle(const KEPMathPoint& center, const KEPMathDirection& u, const KEPMathDirection& v, double radius)
        : _center(center), _u(u), _v(v), _radius(radius)
    {}

    Type GetType() const override { return eCircle; }
    KEPPolyMathCircle* Clone() const override { return new KEPPolyMathCircle(*this); }
    KEPMathPoint Evaluate(double t) const override;
    const KEPPolyMathCircle* CastAsCircle() const override { return this; }

    const KEPMathPoint& GetCenter() const { return _center; }
    double GetRadius() const { return _radius; }

private:
    KEPMathPoint _center;
    KEPMathVector _u;
    KEPMathVector _v;
    double _radius;
};

/// A curved bar, from parameter 0 to 1.
class KEP_EXPORT KEPPolyMathCubicBezierCurve final : public KEPPolyMathCurve {
public:
    /// Both tangents point into the bar. Their lengths do not matter, and a zero one stands for the chord.
    KEPPolyMathCubicBezierCurve(const KEPMathPoint& start, const KEPMathPoint& end, const KEPMathVector& startTangent,
                                const KEPMathVector& endTangent);

    Type GetType() const override { return eCubicBezierCurve; }
    KEPPolyMathCubicBezierCurve* Clone() const override { return new KEPPolyMathCubicBezierCurve(*this); }
    KEPMathPoint Evaluate(double t) const override;

private:
    KEPMathPoint _controls[4];
};

/// Distances between points and the simple shapes.
struct KEP_EXPORT KEPPolyMathGeoUtil {
    /// From the point to the nearest point of the segment.
    static double ComputeSquareDistance(const KEPMathPoint& point, const KEPMathPoint& start, const KEPMathPoint& end);
};

#pragma once

#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/math/shapes/KEPPolyMathCurves.h"
#include "gorvik/platform/math/shapes/KEPPolyMathSurfaces.h"

#include <span>
#include <vector>

// These splines are clamped: n increasing knots, at least two, go with n + 2 control points, and the spline starts and
// ends at a control point. Any other counts are a failed assertion and give a spline that stays at the origin.

/// A cubic spline curve, by its knots and control points.
class KEP_EXPORT KEPPolyMathCubicBSplineCurve final : public KEPPolyMathCurve {
public:
    KEPPolyMathCubicBSplineCurve(std::vector<double> knots, std::vector<KEPMathPoint> controls);

    Type GetType() const override { return eCubicBSplineCurve; }
    KEPPolyMathCubicBSplineCurve* Clone() const override { return new KEPPolyMathCubicBSplineCurve(*this); }
    KEPMathPoint Evaluate(double t) const override;

private:
    std::vector<double> _knots;
    std::vector<KEPMathPoint> _controls;
};

/// A cubic spline patch, by its knots along u and v and a grid of control points.
class KEP_EXPORT KEPPolyMathCubicBSplineSurface final : public KEPPolyMathSurface {
public:
    /// The sides of the parameter rectangle.
    enum Side : int { eMinV = 1, eMaxU = 2, eMaxV = 3, eMinU = 4 };

    /// Copies the knots and the x, y and z of each control point; among those, v varies fastest.
    KEPPolyMathCubicBSplineSurface(std::span<const double> knotsU, std::span<const double> knotsV,
                                   std::span<const double> controls);

    Type GetType() const override { return eCubicBSplineSurface; }
    KEPPolyMathCubicBSplineSurface* Clone() const override { return new KEPPolyMathCubicBSplineSurface(*this); }
    void Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const override;

    std::span<const double> GetKnotsU() const { return _knotsU; }
    std::span<const double> GetKnotsV() const { return _knotsV; }
    std::span<const double> GetControlCoordinates() const { return _controls; }

    /// A new curve along a Side, for the caller; null for any other number.
    KEPPolyMathCubicBSplineCurve* GetBoundary(int side) const;

private:
    KEPMathPoint GetControl(std::size_t i, std::size_t j) const;

    std::vector<double> _knotsU;
    std::vector<double> _knotsV;
    std::vector<double> _controls;
};

/// The curve on a surface along which one parameter is fixed. It holds a reference on the surface.
class KEP_EXPORT KEPPolyMathCubicBSplineSurfaceIsopar final : public KEPPolyMathCurve {
public:
    enum Direction : int { eFixedU = 0, eFixedV = 1 };

    KEPPolyMathCubicBSplineSurfaceIsopar(const KEPPolyMathCubicBSplineSurface& surface, Direction direction,
                                         double value)
        : _surface(KEPShare(&surface)), _direction(direction), _value(value)
    {}

    Type GetType() const override { return eIsoparametricCurve; }
    KEPPolyMathCubicBSplineSurfaceIsopar* Clone() const override
    {
        return new KEPPolyMathCubicBSplineSurfaceIsopar(*this);
    }
    KEPMathPoint Evaluate(double t) const override;

private:
    KEPRef<const KEPPolyMathCubicBSplineSurface> _surface;
    Direction _direction;
    double _value;
};

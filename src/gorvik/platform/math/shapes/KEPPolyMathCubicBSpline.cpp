/*
 * Evaluates cubic splines as weighted sums of control points. For one parameter, Basis finds the
 * knot interval and gives the four weights and slopes that apply there; a curve uses one Basis, a
 * surface multiplies two. The constructors establish the counts of knots and controls that keep
 * every later index in range. Boundary curves copy a row of the surface's controls, while an
 * isoparametric curve evaluates the surface itself.
 */
#include "gorvik/platform/math/shapes/KEPPolyMathCubicBSpline.h"

#include <algorithm>

namespace {

constexpr int Degree = 3;

/// The four basis functions that are not zero at a parameter, with their derivatives.
struct Basis {
    Basis(std::span<const double> knots, double t)
    {
        // The search leaves out both end knots, so the interval is a valid one for any number t:
        // with knots 0, 1, 2, t = 1 and t = 2 both give interval 1, and t = -1 gives 0. Outside
        // the knots, the polynomial of the end interval continues.
        const std::ptrdiff_t span = std::upper_bound(knots.begin() + 1, knots.end() - 1, t) - knots.begin() - 1;
        const auto knot = [&](int offset) {
            // Clamping the index acts as if the end knots were repeated, which makes the spline
            // start and end at a control point.
            return knots[std::clamp<std::ptrdiff_t>(span + offset, 0, std::ssize(knots) - 1)];
        };
        firstControl = static_cast<std::size_t>(span);

        // Each function of one degree is shared between two of the next.
        for (int degree = 1; degree <= Degree; ++degree) {
            double carriedValue = 0;
            double carriedSlope = 0;
            for (int i = 0; i < degree; ++i) {
                const double low = knot(i + 1 - degree);
                const double high = knot(i + 1);
                // An interval without width contributes nothing, which avoids a division by zero.
                const double share = high > low ? values[i] / (high - low) : 0;
                // The old value is already in share, so the arrays can be overwritten in place.
                // With knots 0 and 1 and t = 0.5, the values become 0.5, 0.5, then 0.25, 0.5,
                // 0.25, then 0.125, 0.375, 0.375, 0.125.
                values[i] = carriedValue + (high - t) * share;
                // Slopes come from the values of the degree below, so those left after the last
                // pass belong to the cubic.
                slopes[i] = carriedSlope - degree * share;
                carriedValue = (t - low) * share;
                carriedSlope = degree * share;
            }
            values[degree] = carriedValue;
            slopes[degree] = carriedSlope;
        }
    }

    std::size_t firstControl = 0;
    // The one function of degree 0 is 1 on its interval; the recurrence starts from it.
    double values[Degree + 1] = {1};
    double slopes[Degree + 1] = {};
};

} // namespace

KEPPolyMathCubicBSplineCurve::KEPPolyMathCubicBSplineCurve(std::vector<double> knots,
                                                           std::vector<KEPMathPoint> controls)
    : _knots(std::move(knots)), _controls(std::move(controls))
{
    if (!KEP_ASSERT(_knots.size() >= 2 && _controls.size() == _knots.size() + 2)) {
        // Two knots and four controls at the origin are the smallest valid spline, so Evaluate
        // stays within bounds.
        _knots = {0, 1};
        _controls.assign(Degree + 1, {});
    }
}

KEPMathPoint KEPPolyMathCubicBSplineCurve::Evaluate(double t) const
{
    const Basis basis(_knots, t);
    KEPMathVector sum;
    for (int i = 0; i <= Degree; ++i)
        sum += _controls[basis.firstControl + i].ToVector() * basis.values[i];
    return KEPMathPoint(sum);
}

KEPPolyMathCubicBSplineSurface::KEPPolyMathCubicBSplineSurface(std::span<const double> knotsU,
                                                               std::span<const double> knotsV,
                                                               std::span<const double> controls)
    : _knotsU(knotsU.begin(), knotsU.end()),
      _knotsV(knotsV.begin(), knotsV.end()),
      _controls(controls.begin(), controls.end())
{
    if (!KEP_ASSERT(knotsU.size() >= 2 && knotsV.size() >= 2 &&
                    controls.size() == 3 * (knotsU.size() + 2) * (knotsV.size() + 2))) {
        _knotsU = _knotsV = {0, 1};
        _controls.assign(std::size_t{3} * (Degree + 1) * (Degree + 1), 0);
    }
}

void KEPPolyMathCubicBSplineSurface::Evaluate(double u, double v, KEPMathPoint& point, KEPMathVector& normal) const
{
    const Basis alongU(_knotsU, u);
    const Basis alongV(_knotsV, v);
    KEPMathVector sum;
    KEPMathVector derivativeU;
    KEPMathVector derivativeV;
    for (int i = 0; i <= Degree; ++i) {
        for (int j = 0; j <= Degree; ++j) {
            const KEPMathVector control = GetControl(alongU.firstControl + i, alongV.firstControl + j).ToVector();
            sum += control * (alongU.values[i] * alongV.values[j]);
            // A derivative along one parameter takes slopes there and plain values along the
            // other.
            derivativeU += control * (alongU.slopes[i] * alongV.values[j]);
            derivativeV += control * (alongU.values[i] * alongV.slopes[j]);
        }
    }
    point = KEPMathPoint(sum);
    // Where the derivatives vanish or are parallel, the normal is zero.
    normal = derivativeU.Cross(derivativeV).Normalized();
}

KEPPolyMathCubicBSplineCurve* KEPPolyMathCubicBSplineSurface::GetBoundary(int side) const
{
    if (side < eMinV || side > eMinU)
        return nullptr;
    const bool runsAlongU = side == eMinV || side == eMaxV;
    const std::vector<double>& knots = runsAlongU ? _knotsU : _knotsV;
    // At an end knot the weights are 1 for the outermost control and 0 for the rest, so the
    // outermost row alone defines the boundary. With 3 knots there are 5 rows, and the last is 4.
    const std::size_t row = side == eMaxV ? _knotsV.size() + 1 : (side == eMaxU ? _knotsU.size() + 1 : 0);
    std::vector<KEPMathPoint> controls;
    for (std::size_t index = 0; index < knots.size() + 2; ++index)
        controls.push_back(runsAlongU ? GetControl(index, row) : GetControl(row, index));
    return new KEPPolyMathCubicBSplineCurve(knots, std::move(controls));
}

KEPMathPoint KEPPolyMathCubicBSplineSurface::GetControl(std::size_t i, std::size_t j) const
{
    // With 4 controls along v, control (1, 2) starts at 3 * (1 * 4 + 2) = 18.
    const std::size_t first = 3 * (i * (_knotsV.size() + 2) + j);
    return {_controls[first], _controls[first + 1], _controls[first + 2]};
}

KEPMathPoint KEPPolyMathCubicBSplineSurfaceIsopar::Evaluate(double t) const
{
    KEPMathPoint point;
    KEPMathVector normal;
    _surface->Evaluate(_direction == eFixedU ? _value : t, _direction == eFixedU ? t : _value, point, normal);
    return point;
}

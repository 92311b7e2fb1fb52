/*
 * Finds which way three points turn from the sign of a determinant. The plain floating-point
 * result serves when it exceeds its possible rounding error; otherwise the sum is built again
 * without error from the original coordinates, since their differences may already be rounded.
 * Colinearity in space repeats that test in three projections.
 */
#include "gorvik/platform/math/KEPPolyExactArithmetic.h"

#include <cmath>
#include <limits>

namespace {

/// A sum of up to six products, kept without error as terms of increasing magnitude that do not overlap.
class ExactSum {
public:
    void AddProduct(double left, double right)
    {
        const double product = left * right;
        Add(std::fma(left, right, -product));
        Add(product);
    }

    int Sign() const
    {
        // The terms do not overlap, so the largest nonzero one outweighs the rest together and
        // decides the sign.
        for (int i = _count - 1; i >= 0; --i) {
            if (_terms[i] != 0)
                return _terms[i] > 0 ? 1 : -1;
        }
        return 0;
    }

private:
    void Add(double carry)
    {
        // Each step carries the rounded sum on and leaves its rounding error in the term: carrying
        // 1 into a term of 1e-20 leaves 1e-20 and carries 1.
        for (int i = 0; i < _count; ++i) {
            const double sum = carry + _terms[i];
            const double absorbed = sum - carry;
            _terms[i] = (carry - (sum - absorbed)) + (_terms[i] - absorbed);
            carry = sum;
        }
        _terms[_count++] = carry;
    }

    // Six products give two terms each.
    double _terms[12] = {};
    int _count = 0;
};

} // namespace

int KEPPolyExactArithmetic::GetOrientation(const KEPMathVector2D& a, const KEPMathVector2D& b, const KEPMathVector2D& c)
{
    const double left = (a.x - c.x) * (b.y - c.y);
    const double right = (a.y - c.y) * (b.x - c.x);
    const double largestError = 2 * std::numeric_limits<double>::epsilon() * (std::abs(left) + std::abs(right));
    if (std::abs(left - right) > largestError)
        return left > right ? 1 : -1;

    ExactSum area;
    for (const auto& [from, to] : {std::pair(a, b), std::pair(b, c), std::pair(c, a)}) {
        area.AddProduct(from.x, to.y);
        area.AddProduct(-from.y, to.x);
    }
    return area.Sign();
}

bool KEPPolyExactArithmetic::AreColinear(const KEPMathPoint& a, const KEPMathPoint& b, const KEPMathPoint& c)
{
    // Points that differ in z alone coincide in the first projection, so one plane cannot decide.
    return GetOrientation({a.x, a.y}, {b.x, b.y}, {c.x, c.y}) == 0 &&
           GetOrientation({a.y, a.z}, {b.y, b.z}, {c.y, c.z}) == 0 &&
           GetOrientation({a.z, a.x}, {b.z, b.x}, {c.z, c.x}) == 0;
}

#include "gorvik/platform/math/KEPMathVector.h"

#include <algorithm>
#include <cmath>

double KEPMathVector::Norm() const
{
    return std::sqrt(SquareNorm());
}

bool KEPMathVector::Normalize()
{
    if (const double squareNorm = SquareNorm(); std::isnormal(squareNorm)) {
        *this = *this / std::sqrt(squareNorm);
        return true;
    }
    // The square has overflowed or vanished: bring the vector near length 1 first.
    const double largest = std::max({std::abs(x), std::abs(y), std::abs(z)});
    if (largest == 0 || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    *this = *this / largest;
    *this = *this / Norm();
    return true;
}

KEPMathVector KEPMathVector::Normalized() const
{
    KEPMathVector unit = *this;
    unit.Normalize();
    return unit;
}

KEPMathVector KEPMathVector::Perpendicular() const
{
    KEPMathVector across = std::abs(x) > std::abs(z) ? KEPMathVector(-y, x, 0) : KEPMathVector(0, -z, y);
    return across.Normalize() ? across : KEPMathVector(1, 0, 0);
}

// In both angles, adding 0 turns a dot product of -0, for which the arc tangent answers pi, into +0.

double KEPMathVector::GetAngleTo(const KEPMathVector& other) const
{
    return std::atan2(Cross(other).Norm(), Dot(other) + 0.0);
}

double KEPMathVector2D::GetAngleTo(const KEPMathVector2D& other) const
{
    return std::atan2(Cross(other) + 0.0, Dot(other) + 0.0);
}

#pragma once

#include "gorvik/platform/base/KEPExport.h"

/// A displacement in space.
struct KEP_EXPORT KEPMathVector {
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr KEPMathVector() = default;
    constexpr KEPMathVector(double ix, double iy, double iz) : x(ix), y(iy), z(iz) {}

    /// The coordinate along axis 0, 1 or 2.
    constexpr double& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr double operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }

    constexpr KEPMathVector operator-() const { return {-x, -y, -z}; }
    constexpr KEPMathVector operator+(const KEPMathVector& other) const
    {
        return {x + other.x, y + other.y, z + other.z};
    }
    constexpr KEPMathVector operator-(const KEPMathVector& other) const
    {
        return {x - other.x, y - other.y, z - other.z};
    }
    constexpr KEPMathVector operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr KEPMathVector operator/(double divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    constexpr KEPMathVector& operator+=(const KEPMathVector& other) { return *this = *this + other; }
    constexpr KEPMathVector& operator-=(const KEPMathVector& other) { return *this = *this - other; }
    constexpr bool operator==(const KEPMathVector&) const = default;

    constexpr double Dot(const KEPMathVector& other) const { return x * other.x + y * other.y + z * other.z; }
    constexpr KEPMathVector Cross(const KEPMathVector& other) const
    {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }

    constexpr double SquareNorm() const { return Dot(*this); }
    double Norm() const;

    /// Scales the vector to length 1. False, with the vector unchanged, when it is zero or not finite.
    bool Normalize();
    /// The vector at length 1; zero stays zero.
    KEPMathVector Normalized() const;
    /// Some unit vector at a right angle to this one.
    KEPMathVector Perpendicular() const;
    /// The angle between the two vectors, from 0 to pi; 0 when either is zero.
    double GetAngleTo(const KEPMathVector& other) const;
};

constexpr KEPMathVector operator*(double factor, const KEPMathVector& vector)
{
    return vector * factor;
}

using KEPPolyVector3d = KEPMathVector;

/// A vector of length 1, unless it was made from zero.
struct KEPMathDirection : KEPMathVector {
    constexpr KEPMathDirection() : KEPMathVector(1, 0, 0) {}
    KEPMathDirection(const KEPMathVector& vector) : KEPMathVector(vector.Normalized()) {}
    KEPMathDirection(double ix, double iy, double iz) : KEPMathDirection(KEPMathVector(ix, iy, iz)) {}
};

/// A displacement, or a position, in a parameter plane.
struct KEP_EXPORT KEPMathVector2D {
    double x = 0;
    double y = 0;

    constexpr KEPMathVector2D operator+(const KEPMathVector2D& other) const { return {x + other.x, y + other.y}; }
    constexpr KEPMathVector2D operator-(const KEPMathVector2D& other) const { return {x - other.x, y - other.y}; }
    constexpr KEPMathVector2D operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr bool operator==(const KEPMathVector2D&) const = default;

    constexpr double Dot(const KEPMathVector2D& other) const { return x * other.x + y * other.y; }
    constexpr double Cross(const KEPMathVector2D& other) const { return x * other.y - y * other.x; }

    /// The counter-clockwise angle from this vector to the other, from -pi to pi; 0 when either is zero.
    double GetAngleTo(const KEPMathVector2D& other) const;
};

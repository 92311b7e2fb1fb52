#pragma once

#include "gorvik/platform/base/KEPList.h"
#include "gorvik/platform/math/KEPMathVector.h"

/// A position in space.
struct KEPMathPoint {
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr KEPMathPoint() = default;
    constexpr KEPMathPoint(double ix, double iy, double iz) : x(ix), y(iy), z(iz) {}
    /// The point that the vector leads to from the origin.
    constexpr explicit KEPMathPoint(const KEPMathVector& vector) : x(vector.x), y(vector.y), z(vector.z) {}

    /// The vector from the origin to the point.
    constexpr KEPMathVector ToVector() const { return {x, y, z}; }

    /// The coordinate along axis 0, 1 or 2.
    constexpr double& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr double operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }

    constexpr KEPMathPoint operator+(const KEPMathVector& step) const { return {x + step.x, y + step.y, z + step.z}; }
    constexpr KEPMathPoint operator-(const KEPMathVector& step) const { return {x - step.x, y - step.y, z - step.z}; }
    constexpr KEPMathVector operator-(const KEPMathPoint& from) const { return {x - from.x, y - from.y, z - from.z}; }
    constexpr bool operator==(const KEPMathPoint&) const = default;

    constexpr double SquareDistanceTo(const KEPMathPoint& other) const { return (other - *this).SquareNorm(); }
    double DistanceTo(const KEPMathPoint& other) const { return (other - *this).Norm(); }
};

/// A position stored in single precision.
struct KEPMathPointf {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr KEPMathPointf() = default;
    constexpr KEPMathPointf(float ix, float iy, float iz) : x(ix), y(iy), z(iz) {}
    /// The nearest point that single precision can hold.
    constexpr explicit KEPMathPointf(const KEPMathPoint& point)
        : x(static_cast<float>(point.x)), y(static_cast<float>(point.y)), z(static_cast<float>(point.z))
    {}

    constexpr operator KEPMathPoint() const { return {x, y, z}; }
    constexpr bool operator==(const KEPMathPointf&) const = default;
};

using KEPListValKEPMathPoint = KEPList<KEPMathPoint>;
using KEPListValKEPMathPointf = KEPList<KEPMathPointf>;

#pragma once

#include "gorvik/platform/math/KEPMathPoint.h"
#include "gorvik/platform/math/KEPTolerance.h"

class KEPMathTransformation;

/// An axis-aligned box. It starts empty and contains its border.
class KEP_EXPORT KEPMathBox {
public:
    constexpr KEPMathBox() = default;
    constexpr KEPMathBox(const KEPMathPoint& low, const KEPMathPoint& high) : _low(low), _high(high) {}

    constexpr bool IsEmpty() const { return !(_low.x <= _high.x && _low.y <= _high.y && _low.z <= _high.z); }
    constexpr void SetEmpty() { *this = {}; }

    /// The corners of a box that is not empty.
    constexpr const KEPMathPoint& GetLow() const { return _low; }
    constexpr const KEPMathPoint& GetHigh() const { return _high; }
    /// The origin for an empty box.
    KEPMathPoint GetBoxCenter() const;
    /// The lengths of the three sides, zero for an empty box.
    KEPMathVector GetSize() const { return IsEmpty() ? KEPMathVector() : _high - _low; }
    /// Corner 0 to 7: bit 0, 1 or 2 chooses the high side along x, y or z.
    KEPMathPoint GetCorner(int corner) const;

    void SetExtremities(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax);
    /// All zero for an empty box.
    void GetExtremities(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin, double& zMax) const;

    constexpr void AddInside(const KEPMathPoint& point)
    {
        Widen(_low.x, _high.x, point.x);
        Widen(_low.y, _high.y, point.y);
        Widen(_low.z, _high.z, point.z);
    }
    void AddInside(const KEPMathBox& other);
    void SetToUnion(const KEPMathBox& first, const KEPMathBox& second);
    /// Moves every side outward. An empty box stays empty.
    void Inflate(double distance);
    /// The box around the image of this one.
    KEPMathBox Transformed(const KEPMathTransformation& transformation) const;

    constexpr bool IsContaining(const KEPMathPoint& point, double tolerance = 0) const
    {
        return point.x >= _low.x - tolerance && point.x <= _high.x + tolerance && point.y >= _low.y - tolerance &&
               point.y <= _high.y + tolerance && point.z >= _low.z - tolerance && point.z <= _high.z + tolerance;
    }
    /// Every box contains an empty one.
    bool IsContaining(const KEPMathBox& other, double tolerance = 0) const;
    /// Boxes that touch intersect.
    bool IsIntersecting(const KEPMathBox& other) const;

    constexpr bool operator==(const KEPMathBox&) const = default;

private:
    static constexpr void Widen(double& low, double& high, double value)
    {
        low = value < low ? value : low;
        high = value > high ? value : high;
    }

    KEPMathPoint _low = {KEPdoubleMax, KEPdoubleMax, KEPdoubleMax};
    KEPMathPoint _high = {-KEPdoubleMax, -KEPdoubleMax, -KEPdoubleMax};
};

#pragma once

#include "gorvik/platform/math/KEPMathBox.h"

#include <array>
#include <optional>
#include <span>

/// Finds how far a segment or a triangle reaches inside a box. It errs, by rounding only, on the side of reaching.
class KEPPolyShapeClipper {
public:
    struct Interval {
        double low;
        double high;
    };

    /// Two or three corners.
    explicit KEPPolyShapeClipper(std::span<const KEPMathPoint> corners);

    /// The box of the corners; empty when a coordinate is not a number.
    const KEPMathBox& GetBox() const { return _box; }

    /// The stretch of the axis that the part of the shape between the two corners covers; none when there is no part.
    std::optional<Interval> GetReach(int axis, const KEPMathPoint& low, const KEPMathPoint& high) const;

private:
    std::array<std::array<double, 3>, 3> _corners = {};
    int _nbCorners = 0;
    KEPMathBox _box;
    KEPMathVector _slack;
};

#pragma once

#include "gorvik/platform/math/KEPMathPoint.h"

/// Geometric predicates without rounding error, for coordinates whose products neither overflow nor vanish.
class KEP_EXPORT KEPPolyExactArithmetic {
public:
    /// How the host stores the coordinates it will ask about. The answers are exact in every mode.
    enum Mode { eIntegerGrid = 0, eSinglePrecision = 1, eDoublePrecision = 2 };

    explicit KEPPolyExactArithmetic(Mode mode = eDoublePrecision) : _mode(mode) {}

    Mode GetMode() const { return _mode; }

    /// 1 when the three points turn counter-clockwise, -1 when clockwise, 0 when they are on one line.
    static int GetOrientation(const KEPMathVector2D& a, const KEPMathVector2D& b, const KEPMathVector2D& c);
    /// Coincident points are on one line with any other.
    static bool AreColinear(const KEPMathPoint& a, const KEPMathPoint& b, const KEPMathPoint& c);

private:
    Mode _mode;
};

#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/math/KEPMathBox.h"

/// Finds where a ray enters an axis-aligned box.
class KEP_EXPORT KEPPolyRayAABBIntersector {
public:
    struct Result {
        bool hit = false;
        double parameter = -1;
    };

    /// Boxes are widened by the tolerance, and by the rounding errors of a model of that size.
    KEPPolyRayAABBIntersector(double tolerance, double modelSize);

    /// An origin inside the box is a hit at parameter 0. E_FAIL for a ray that is not finite.
    KEPStatus Run(const KEPMathPoint& origin, const KEPMathVector& direction, const KEPMathBox& box,
                  Result& result) const;

private:
    double _margin;
};

/// Finds where the line of a ray crosses a triangle, from either side and on either side of the origin.
class KEP_EXPORT KEPPolyRayTriangleIntersector {
public:
    /// The point is origin + distance * direction, and p1 + u * (p2 - p1) + v * (p3 - p1).
    struct Result {
        double distance = 0;
        double u = 0;
        double v = 0;
    };

    /// False when there is no single crossing. isParallel then tells whether the line runs along the triangle's plane.
    static bool Run(const KEPMathPoint& origin, const KEPMathDirection& direction, const KEPMathPoint& p1,
                    const KEPMathPoint& p2, const KEPMathPoint& p3, Result& result, bool& isParallel);
};

/// The points origin + t * direction for t from start to end.
struct KEPMathLineSpan {
    KEPMathPoint origin;
    KEPMathDirection direction;
    double start = 0;
    double end = 0;
};

/// Whether two lines that are not parallel pass within the tolerance of each other inside both spans, and where.
KEP_EXPORT bool KEPIntersect(const KEPMathLineSpan& first, const KEPMathLineSpan& second, double tolerance,
                             double& onFirst, double& onSecond);

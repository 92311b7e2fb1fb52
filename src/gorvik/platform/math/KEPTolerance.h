#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <limits>

/// Below this a length, or a squared length, counts as zero.
inline constexpr double KEPEpsg = 1e-12;
inline constexpr double KEPdoubleMax = std::numeric_limits<double>::max();
/// The length of a ray: beyond any model, yet safe to square.
inline constexpr double KEPMathInfinite = 1e100;

/// The tolerances of a model, all derived from its resolution: the length of its smallest valid feature.
class KEPTolerance {
public:
    constexpr explicit KEPTolerance(double resolution) : _resolution(resolution) {}

    constexpr bool IsValid() const { return _resolution > 0 && _resolution < KEPMathInfinite; }
    constexpr double Resolution() const { return _resolution; }
    /// Two lengths that differ by no more are equal.
    constexpr double EpsilonForLengthTest() const { return _resolution * 1e-3; }
    /// Two directions, or two angles in radians, that differ by no more are equal.
    constexpr double EpsilonForAngleTest() const { return 1e-9; }
    /// The same for angles that come out of a longer computation.
    constexpr double LargeEpsilonForAngleTest() const { return 1e-6; }

private:
    double _resolution;
};

inline constexpr KEPTolerance KEPDefaultTolerance(1e-3);

constexpr const KEPTolerance& KEPGetDefaultTolerance()
{
    return KEPDefaultTolerance;
}

/// Reports the use of an invalid tolerance through KEPFatalError.
KEP_EXPORT void KEPToleranceError(const KEPTolerance* tolerance);

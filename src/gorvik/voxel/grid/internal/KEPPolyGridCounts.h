#pragma once

#include "gorvik/platform/math/KEPMathVector.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

/// The counts of a grid, worked out as whole doubles; none when an int cannot number the voxels.
inline std::optional<std::array<unsigned, 3>> KEPCheckedGridCounts(const KEPMathVector& counts)
{
    if (!(counts.x * counts.y * counts.z <= INT_MAX && std::max({counts.x, counts.y, counts.z}) <= INT_MAX))
        return std::nullopt;
    return std::array{static_cast<unsigned>(counts.x), static_cast<unsigned>(counts.y),
                      static_cast<unsigned>(counts.z)};
}

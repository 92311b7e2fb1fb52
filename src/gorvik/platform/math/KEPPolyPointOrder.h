#pragma once

#include "gorvik/platform/math/KEPMathPoint.h"

#include <compare>

namespace Poly {

/// Orders points by x, then y, then z: -1, 0 or 1. Coordinates that are no numbers have their place in the order too.
inline int CompareLeftRight(const KEPMathPoint& left, const KEPMathPoint& right)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        if (const std::weak_ordering order = std::weak_order(left[axis], right[axis]); std::is_neq(order))
            return std::is_lt(order) ? -1 : 1;
    }
    return 0;
}

} // namespace Poly

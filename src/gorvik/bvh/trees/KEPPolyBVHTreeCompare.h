#pragma once

#include "gorvik/platform/math/KEPTolerance.h"
#include "gorvik/platform/spatial/KEPBVHTree.h"

/// Tells whether two hierarchies have the same shape and, within tolerances, the same volumes. It expands smart nodes.
class KEP_EXPORT KEPPolyBVHTreeCompare {
public:
    enum Result : int { eEqual = 0, eDifferent = 1, eNotComparable = 2 };

    explicit KEPPolyBVHTreeCompare(const KEPTolerance& tolerance);
    virtual ~KEPPolyBVHTreeCompare() = default;

    /// The first result other than eEqual, in pre-order. A missing root or volume is not comparable, nor is a cylinder.
    int Compare(const KEPBVHTree& left, const KEPBVHTree& right);

protected:
    virtual int CompareAttributes(const KEPBVHNodeConst& /*left*/, const KEPBVHNodeConst& /*right*/) { return eEqual; }

private:
    int Descent(const KEPBVHNodeConst& left, const KEPBVHNodeConst& right);
    int CompareVolumes(const KEPBVHNodeConst& left, const KEPBVHNodeConst& right) const;
    int CompareBV(const KEPPolyBoundingVolume& left, const KEPPolyBoundingVolume& right) const;

    double _lengthTolerance;
    double _directionTolerance;
};

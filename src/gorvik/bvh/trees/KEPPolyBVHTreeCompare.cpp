/*
 * Compares two hierarchies from the roots down and stops at the first pair of nodes that is not
 * equal. Descent checks the volumes of a pair, then the attributes, then the children in order.
 * CompareBV picks the test for the volume type, and Likeness applies it with one tolerance for
 * lengths and one for directions.
 */
#include "gorvik/bvh/trees/KEPPolyBVHTreeCompare.h"

#include <cmath>

namespace {

// Factors on the caller's epsilons: a length epsilon of 0.001 allows a difference of 0.04, and an
// angle epsilon of 0.001 allows 0.005 in each component of a direction.
constexpr double LengthEpsilons = 40;
constexpr double DirectionEpsilons = 5;

bool IsNear(double left, double right, double tolerance)
{
    // The equality test lets equal infinities match, since their difference is NaN and fails the
    // second test. A NaN is near nothing.
    return left == right || std::abs(left - right) <= tolerance;
}

template <class Triple>
bool IsNear(const Triple& left, const Triple& right, double tolerance)
{
    return IsNear(left.x, right.x, tolerance) && IsNear(left.y, right.y, tolerance) &&
           IsNear(left.z, right.z, tolerance);
}

// Drops what a float cannot hold, so differences below its precision do not count: 16777217
// becomes 16777216, and the two compare equal although they are 1 apart.
KEPMathVector RoundedToFloat(const KEPMathVector& vector)
{
    return {static_cast<float>(vector.x), static_cast<float>(vector.y), static_cast<float>(vector.z)};
}

// Makes two empty boxes alike, whatever corners they hold.
KEPMathBox BoxOrOrigin(const KEPPolyAABB& aabb)
{
    return aabb.IsEmpty() ? KEPMathBox({}, {}) : aabb.GetMathBox();
}

struct Likeness {
    bool operator()(const KEPPolyAABB& left, const KEPPolyAABB& right) const
    {
        return IsNear(BoxOrOrigin(left).GetLow(), BoxOrOrigin(right).GetLow(), length) &&
               IsNear(BoxOrOrigin(left).GetHigh(), BoxOrOrigin(right).GetHigh(), length);
    }

    bool operator()(const KEPPolyBoundingSphere& left, const KEPPolyBoundingSphere& right) const
    {
        return IsNear(left.GetCenter(), right.GetCenter(), length) &&
               IsNear(left.GetRadius(), right.GetRadius(), length);
    }

    // Axes are compared in their order and with their sign: the same box described with U reversed
    // is different.
    bool operator()(const KEPPolyOBB& left, const KEPPolyOBB& right) const
    {
        return IsNear(left.U(), right.U(), direction) && IsNear(left.V(), right.V(), direction) &&
               IsNear(left.W(), right.W(), direction) && IsNear(left.Center(), right.Center(), length) &&
               IsNear(RoundedToFloat(left.Diagonal()), RoundedToFloat(right.Diagonal()), length);
    }

    // The point counts as well as the normal, so one plane given by two points 5 apart is
    // different.
    bool operator()(const KEPPolyBoundingPlane& left, const KEPPolyBoundingPlane& right) const
    {
        return left.IsHalfSpace() == right.IsHalfSpace() && IsNear(left.GetNormal(), right.GetNormal(), direction) &&
               IsNear(left.GetPoint(), right.GetPoint(), length) &&
               IsNear(left.GetDistance(), right.GetDistance(), length);
    }

    template <class Volume>
    int CompareAs(const KEPPolyBoundingVolume& left, const KEPPolyBoundingVolume& right) const
    {
        // The casts are unchecked; CompareBV must have found both type identifiers equal and equal
        // to that of Volume.
        const bool areAlike = (*this)(static_cast<const Volume&>(left), static_cast<const Volume&>(right));
        return areAlike ? KEPPolyBVHTreeCompare::eEqual : KEPPolyBVHTreeCompare::eDifferent;
    }

    double length;
    double direction;
};

} // namespace

KEPPolyBVHTreeCompare::KEPPolyBVHTreeCompare(const KEPTolerance& tolerance)
    : _lengthTolerance(LengthEpsilons * tolerance.EpsilonForLengthTest()),
      _directionTolerance(DirectionEpsilons * tolerance.EpsilonForAngleTest())
{
    if (!tolerance.IsValid())
        KEPToleranceError(&tolerance);
}

// Two trees without roots are not comparable, rather than equal.
int KEPPolyBVHTreeCompare::Compare(const KEPBVHTree& left, const KEPBVHTree& right)
{
    return left.GetRoot() && right.GetRoot() ? Descent(*left.GetRoot(), *right.GetRoot()) : eNotComparable;
}

int KEPPolyBVHTreeCompare::Descent(const KEPBVHNodeConst& left, const KEPBVHNodeConst& right)
{
    int result = CompareVolumes(left, right);
    if (result == eEqual)
        result = CompareAttributes(left, right);
    if (result != eEqual)
        return result;

    // On smart nodes this call makes the children, so a comparison can expand both trees as far as
    // they agree.
    const KEPListPtrKEPBVHNodeConst& leftChildren = left.GetChildren();
    const KEPListPtrKEPBVHNodeConst& rightChildren = right.GetChildren();
    if (leftChildren.Size() != rightChildren.Size())
        return eDifferent;
    // The lists count from 1. Children are paired by rank, so the same children in another order
    // do not match.
    for (int child = 1; child <= leftChildren.Size() && result == eEqual; ++child) {
        if (leftChildren[child] && rightChildren[child])
            result = Descent(*leftChildren[child], *rightChildren[child]);
    }
    return result;
}

// The first volume is required on both sides. The second may be absent from both, but if only one
// node has it the result is eNotComparable, not eDifferent.
int KEPPolyBVHTreeCompare::CompareVolumes(const KEPBVHNodeConst& left, const KEPBVHNodeConst& right) const
{
    if (!left.GetBoundingVolume() || !right.GetBoundingVolume())
        return eNotComparable;
    if (const int result = CompareBV(*left.GetBoundingVolume(), *right.GetBoundingVolume()); result != eEqual)
        return result;

    const KEPPolyBoundingVolume* leftSecond = left.GetSecondBoundingVolume();
    const KEPPolyBoundingVolume* rightSecond = right.GetSecondBoundingVolume();
    if (leftSecond && rightSecond)
        return CompareBV(*leftSecond, *rightSecond);
    return leftSecond || rightSecond ? eNotComparable : eEqual;
}

int KEPPolyBVHTreeCompare::CompareBV(const KEPPolyBoundingVolume& left, const KEPPolyBoundingVolume& right) const
{
    // Volumes of two types are different even if they enclose the same space; eNotComparable is
    // for a shared type that has no test here.
    if (left.GetTypeID() != right.GetTypeID())
        return eDifferent;
    const Likeness likeness{_lengthTolerance, _directionTolerance};
    switch (left.GetTypeID()) {
    case KEPPolyBoundingVolume::eAABB:
        return likeness.CompareAs<KEPPolyAABB>(left, right);
    case KEPPolyBoundingVolume::eSphere:
        return likeness.CompareAs<KEPPolyBoundingSphere>(left, right);
    case KEPPolyBoundingVolume::eOBB:
        return likeness.CompareAs<KEPPolyOBB>(left, right);
    case KEPPolyBoundingVolume::ePlane:
        return likeness.CompareAs<KEPPolyBoundingPlane>(left, right);
    default:
        return eNotComparable;
    }
}

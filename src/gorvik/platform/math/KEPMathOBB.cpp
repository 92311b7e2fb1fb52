/*
 * Builds, tests, resizes and maps oriented boxes, mostly by working in the box's own frame, where
 * it is an axis-aligned box around the origin. A negative first half size marks an empty box.
 */
#include "gorvik/platform/math/KEPMathOBB.h"

#include <algorithm>
#include <cmath>

KEPMathOBB::KEPMathOBB(const KEPMathBox& box)
{
    // GetSize answers zero for an empty box, which would make a single point here instead of an
    // empty box.
    if (box.IsEmpty())
        return;
    _halfSizes = box.GetSize() * 0.5;
    _center = box.GetBoxCenter();
}

KEPMathBox KEPMathOBB::GetLocalBox() const
{
    return IsEmpty() ? KEPMathBox() : KEPMathBox(KEPMathPoint(-_halfSizes), KEPMathPoint(_halfSizes));
}

bool KEPMathOBB::IsContaining(const KEPMathPoint& point, double tolerance) const
{
    // The axes are orthonormal, so the transposed matrix is the inverse rotation.
    return GetLocalBox().IsContaining(KEPMathPoint(_axes.Transposed() * (point - _center)), tolerance);
}

void KEPMathOBB::Inflate(double distance)
{
    if (IsEmpty())
        return;
    // Shrinking stops at a flat box, as a negative half size would read as empty.
    for (int axis = 0; axis < 3; ++axis)
        _halfSizes[axis] = std::max(0.0, _halfSizes[axis] + distance);
}

KEPMathOBB operator*(const KEPMathTransformation& transformation, const KEPMathOBB& box)
{
    if (box.IsEmpty())
        return box;

    const KEPMath3x3Matrix images = (transformation * box.GetFrame()).GetMatrix();
    KEPMathVector u = images.Column(0);
    // A map may flatten an axis to nothing; a substitute direction keeps the frame orthonormal.
    if (!u.Normalize())
        u = images.Column(1).Perpendicular();
    KEPMathVector w = u.Cross(images.Column(1).Normalized());
    if (w.SquareNorm() < KEPEpsg || !w.Normalize())
        w = u.Perpendicular();
    const KEPMathVector v = w.Cross(u);

    // Half the extent along a direction. With half sizes 1 and a shear sending y to (1, 1, 0), the
    // reach along x is 1 + 1 + 0 = 2.
    const auto reach = [&](const KEPMathVector& direction) {
        double sum = 0;
        for (int axis = 0; axis < 3; ++axis)
            sum += std::abs(direction.Dot(images.Column(axis))) * box.Diagonal()[axis];
        return sum;
    };
    return {u, v, w, {reach(u), reach(v), reach(w)}, transformation * box.Center()};
}

/*
 * Computes corners, unions, images and overlap tests of axis-aligned boxes. An empty box has its
 * low point at the largest double and its high point at the opposite, so the first point added
 * becomes both corners. Operations that would compute with these bounds treat the empty box apart.
 */
#include "gorvik/platform/math/KEPMathBox.h"

#include "gorvik/platform/math/KEPMathTransformation.h"

KEPMathPoint KEPMathBox::GetBoxCenter() const
{
    // Halving before adding keeps the sum of two huge coordinates from overflowing.
    return IsEmpty() ? KEPMathPoint() : KEPMathPoint(_low.ToVector() * 0.5 + _high.ToVector() * 0.5);
}

KEPMathPoint KEPMathBox::GetCorner(int corner) const
{
    // Corner 5 is binary 101: high x, low y, high z.
    return {(corner & 1 ? _high : _low).x, (corner & 2 ? _high : _low).y, (corner & 4 ? _high : _low).z};
}

void KEPMathBox::SetExtremities(double xMin, double xMax, double yMin, double yMax, double zMin, double zMax)
{
    *this = {{xMin, yMin, zMin}, {xMax, yMax, zMax}};
    // Bounds inverted along a single axis, or a NaN, give the standard empty box; otherwise the
    // other axes would keep their ranges and distort a later AddInside.
    if (IsEmpty())
        SetEmpty();
}

void KEPMathBox::GetExtremities(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin,
                                double& zMax) const
{
    const KEPMathBox shown = IsEmpty() ? KEPMathBox({}, {}) : *this;
    xMin = shown._low.x;
    xMax = shown._high.x;
    yMin = shown._low.y;
    yMax = shown._high.y;
    zMin = shown._low.z;
    zMax = shown._high.z;
}

void KEPMathBox::AddInside(const KEPMathBox& other)
{
    // Adding the low point of an empty box would push the high side to the largest double.
    if (other.IsEmpty())
        return;
    AddInside(other._low);
    AddInside(other._high);
}

void KEPMathBox::SetToUnion(const KEPMathBox& first, const KEPMathBox& second)
{
    // A separate box is filled because either argument may be this very box.
    KEPMathBox both;
    both.AddInside(first);
    both.AddInside(second);
    *this = both;
}

void KEPMathBox::Inflate(double distance)
{
    // A negative distance shrinks: sides 0 to 4 with -3 become 3 to 1, which SetExtremities turns
    // into an empty box.
    if (!IsEmpty())
        SetExtremities(_low.x - distance, _high.x + distance, _low.y - distance, _high.y + distance, _low.z - distance,
                       _high.z + distance);
}

KEPMathBox KEPMathBox::Transformed(const KEPMathTransformation& transformation) const
{
    KEPMathBox image;
    // Any corner may become an extreme after a rotation, so all eight are mapped.
    for (int corner = 0; corner < 8 && !IsEmpty(); ++corner)
        image.AddInside(transformation * GetCorner(corner));
    return image;
}

bool KEPMathBox::IsContaining(const KEPMathBox& other, double tolerance) const
{
    return other.IsEmpty() || (IsContaining(other._low, tolerance) && IsContaining(other._high, tolerance));
}

bool KEPMathBox::IsIntersecting(const KEPMathBox& other) const
{
    // The emptiness tests matter for a box inverted along one axis: 5 to 1 would pass the
    // comparisons against 0 to 10.
    return _low.x <= other._high.x && other._low.x <= _high.x && _low.y <= other._high.y && other._low.y <= _high.y &&
           _low.z <= other._high.z && other._low.z <= _high.z && !IsEmpty() && !other.IsEmpty();
}

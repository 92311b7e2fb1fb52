/*
 * Implements visiting, cloning, inflating and enclosing boxes for the kinds of bounding volume.
 * Accept and Clone are repeated in each class because the static type of `*this` selects the
 * visitor's overload and the type of the copy. Where a volume cannot be matched exactly, the
 * enclosing box errs on the large side, so a test against it does not miss content.
 */
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr KEPMathBox WholeSpace({-KEPMathInfinite, -KEPMathInfinite, -KEPMathInfinite},
                                {KEPMathInfinite, KEPMathInfinite, KEPMathInfinite});

// Gives a float that is not above the value. The clamp keeps the cast within float's range. The
// float nearest to 0.1 is about 0.1000000015, which is too high, so the next one below is taken.
float RoundDown(double value)
{
    constexpr double Largest = std::numeric_limits<float>::max();
    const auto nearest = static_cast<float>(std::clamp(value, -Largest, Largest));
    return nearest > value ? std::nextafter(nearest, -HUGE_VALF) : nearest;
}

float RoundUp(double value)
{
    return -RoundDown(-value);
}

} // namespace

KEPStatus KEPPolyAABB::Accept(KEPPolyBVConstVisitor& visitor) const
{
    return visitor.VisitConcrete(*this);
}

std::unique_ptr<KEPPolyBoundingVolume> KEPPolyAABB::Clone() const
{
    return std::make_unique<KEPPolyAABB>(*this);
}

// Rounding outward can add more than was asked: a low limit of 1 moved by 1e-9 lands on the next
// float, about 6e-8 lower. Many tiny steps therefore add up to more than one large step.
void KEPPolyAABB::Inflate(double distance)
{
    KEPMathBox box = GetMathBox();
    box.Inflate(distance);
    SetMathBox(box);
}

void KEPPolyAABB::SetMathBox(const KEPMathBox& box)
{
    // An empty box goes back to the default state, so its limits never pass through the rounding.
    if (box.IsEmpty()) {
        *this = {};
        return;
    }
    _low = {RoundDown(box.GetLow().x), RoundDown(box.GetLow().y), RoundDown(box.GetLow().z)};
    _high = {RoundUp(box.GetHigh().x), RoundUp(box.GetHigh().y), RoundUp(box.GetHigh().z)};
}

KEPStatus KEPPolyBoundingSphere::Accept(KEPPolyBVConstVisitor& visitor) const
{
    return visitor.VisitConcrete(*this);
}

std::unique_ptr<KEPPolyBoundingVolume> KEPPolyBoundingSphere::Clone() const
{
    return std::make_unique<KEPPolyBoundingSphere>(*this);
}

KEPMathBox KEPPolyBoundingSphere::GetMathBox() const
{
    const KEPMathVector reach(_radius, _radius, _radius);
    return IsEmpty() ? KEPMathBox() : KEPMathBox(_center - reach, _center + reach);
}

void KEPPolyBoundingSphere::Inflate(double distance)
{
    // Shrinking stops at a point: radius 2 with distance -5 gives 0. An empty sphere stays empty.
    if (!IsEmpty())
        _radius = std::max(0.0, _radius + distance);
}

KEPStatus KEPPolyOBB::Accept(KEPPolyBVConstVisitor& visitor) const
{
    return visitor.VisitConcrete(*this);
}

std::unique_ptr<KEPPolyBoundingVolume> KEPPolyOBB::Clone() const
{
    return std::make_unique<KEPPolyOBB>(*this);
}

KEPStatus KEPPolyOBB::ConvertToBoxAndTransformation(KEPMathBox& box, KEPMathTransformation& frame) const
{
    // Both outputs are written even when the answer is E_FAIL.
    box = GetLocalBox();
    frame = GetFrame();
    return IsEmpty() ? E_FAIL : S_OK;
}

KEPStatus KEPPolyBoundingPlane::Accept(KEPPolyBVConstVisitor& visitor) const
{
    return visitor.VisitConcrete(*this);
}

std::unique_ptr<KEPPolyBoundingVolume> KEPPolyBoundingPlane::Clone() const
{
    return std::make_unique<KEPPolyBoundingPlane>(*this);
}

KEPMathBox KEPPolyBoundingPlane::GetMathBox() const
{
    return IsEmpty() ? KEPMathBox() : WholeSpace;
}

KEPStatus KEPPolyBoundingCylinder::Accept(KEPPolyBVConstVisitor& visitor) const
{
    return visitor.VisitConcrete(*this);
}

std::unique_ptr<KEPPolyBoundingVolume> KEPPolyBoundingCylinder::Clone() const
{
    return std::make_unique<KEPPolyBoundingCylinder>(*this);
}

KEPMathBox KEPPolyBoundingCylinder::GetMathBox() const
{
    if (IsEmpty())
        return {};
    // A negative half length marks a cylinder without ends.
    if (_halfLength < 0)
        return WholeSpace;
    KEPMathBox box;
    box.AddInside(_center - _axis * _halfLength);
    box.AddInside(_center + _axis * _halfLength);
    // Growing by the radius on every side is simple but loose. A cylinder along z with half length
    // 3 and radius 1 gets limits of 4 in z, where 3 would do.
    box.Inflate(_radius);
    return box;
}

void KEPPolyBoundingCylinder::Inflate(double distance)
{
    if (IsEmpty())
        return;
    _radius = std::max(0.0, _radius + distance);
    // The half length counts in lengths of the axis vector, which need not be 1. With an axis of
    // length 2 and a half length of 3, a distance of 1 gives 3.5, so the reach grows from 6 to 7.
    // A negative half length is left alone, since adding to it could turn an endless cylinder into
    // a short one.
    if (const double unit = _axis.Norm(); _halfLength >= 0 && unit > 0)
        _halfLength = std::max(0.0, _halfLength + distance / unit);
}

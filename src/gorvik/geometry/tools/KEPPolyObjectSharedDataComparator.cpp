/*
 * Compares polyhedral objects so that two that share data give 0 and others are told apart by
 * address. The untyped entry handles null, then the object is narrowed to surface, curve or point,
 * where sharing can be asked.
 */
#include "gorvik/geometry/tools/KEPPolyObjectSharedDataComparator.h"

#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

int CompareAddresses(const void* left, const void* right)
{
    // Compared as integers, because the built-in < on unrelated pointers has no specified result.
    return KEPCompareValues(reinterpret_cast<std::uintptr_t>(left), reinterpret_cast<std::uintptr_t>(right));
}

template <class Object>
int CompareData(const Object& left, const Object& right)
{
    return KEPPolyShareDataWith(left, right) ? 0 : CompareAddresses(&left, &right);
}

} // namespace

int KEPPolyObjectSharedDataComparator::Compare(const void* left, const void* right) const
{
    // Two nulls are equal, and a lone null is never dereferenced.
    if (!left || !right)
        return CompareAddresses(left, right);
    // The cast from void adjusts nothing, so the elements must have been stored as KEPIPolyObject
    // pointers.
    return Compare(*static_cast<const KEPIPolyObject*>(left), *static_cast<const KEPIPolyObject*>(right));
}

int KEPPolyObjectSharedDataComparator::Compare(const KEPIPolyObject& left, const KEPIPolyObject& right)
{
    if (left.CastToPolySurface() && right.CastToPolySurface())
        return Compare(*left.CastToPolySurface(), *right.CastToPolySurface());
    if (left.CastToPolyCurve() && right.CastToPolyCurve())
        return Compare(*left.CastToPolyCurve(), *right.CastToPolyCurve());
    if (left.CastToPolyPoint() && right.CastToPolyPoint())
        return Compare(*left.CastToPolyPoint(), *right.CastToPolyPoint());
    // Objects of different kinds, such as a curve and a point, end here.
    return CompareAddresses(&left, &right);
}

int KEPPolyObjectSharedDataComparator::Compare(const KEPIPolySurface& left, const KEPIPolySurface& right)
{
    return CompareData(left, right);
}

int KEPPolyObjectSharedDataComparator::Compare(const KEPIPolyCurve& left, const KEPIPolyCurve& right)
{
    return CompareData(left, right);
}

int KEPPolyObjectSharedDataComparator::Compare(const KEPIPolyPoint& left, const KEPIPolyPoint& right)
{
    return CompareData(left, right);
}

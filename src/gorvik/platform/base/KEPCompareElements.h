#pragma once

#include "gorvik/platform/base/KEPExport.h"

/// An order and a hash on objects known by their address.
class KEP_EXPORT KEPCompareElements {
public:
    virtual ~KEPCompareElements() = default;

    /// -1, 0 or 1 when the left element is before, equal to or after the right one.
    virtual int Compare(const void* left, const void* right) const = 0;
    /// Equal elements have the same hash.
    virtual unsigned int Hash(const void* element) const = 0;
};

/// -1, 0 or 1 when the left value is below, equal to or above the right one.
template <class T>
constexpr int KEPCompareValues(const T& left, const T& right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

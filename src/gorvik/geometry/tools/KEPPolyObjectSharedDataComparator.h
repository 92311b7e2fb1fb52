#pragma once

#include "gorvik/platform/base/KEPCompareElements.h"
#include "gorvik/platform/interfaces/KEPIPolyObject.h"

/// Orders polyhedral objects by address, except that those that share their data are equal.
class KEP_EXPORT KEPPolyObjectSharedDataComparator : public KEPCompareElements {
public:
    /// Each element is a KEPIPolyObject or null.
    int Compare(const void* left, const void* right) const override;
    unsigned int Hash(const void* /*element*/) const override { return 0; }

    static int Compare(const KEPIPolyObject& left, const KEPIPolyObject& right);
    static int Compare(const KEPIPolySurface& left, const KEPIPolySurface& right);
    static int Compare(const KEPIPolyCurve& left, const KEPIPolyCurve& right);
    static int Compare(const KEPIPolyPoint& left, const KEPIPolyPoint& right);
};

#pragma once

#include "gorvik/platform/interfaces/KEPIPolyTools.h"

/// The const tools of every point.
class KEP_EXPORT KEPPolyDefaultPointConstTools final : public KEPIPolyPointConstTools {
public:
    static const KEPPolyDefaultPointConstTools& GetInstance();

    /// The id of the point's support; S_FALSE, with the id untouched, when there is none.
    KEPStatus GetID(const KEPIPolyPoint& point, unsigned int& id) const override;
    unsigned int SizeOf(const KEPIPolyPoint&) const override { return 0; }
    bool ShareDataWith(const KEPIPolyPoint& point, const KEPIPolyPoint& other) const override
    {
        return &point == &other;
    }
};

/// The tools of every point. No point observes what it lies on, so there is nothing to switch.
class KEP_EXPORT KEPPolyDefaultPointTools final : public KEPIPolyPointTools {
public:
    static const KEPPolyDefaultPointTools& GetInstance();

    KEPStatus DisableObserver(KEPIPolyPoint&) const override { return S_FALSE; }
    KEPStatus EnableObserver(KEPIPolyPoint&) const override { return S_FALSE; }
};

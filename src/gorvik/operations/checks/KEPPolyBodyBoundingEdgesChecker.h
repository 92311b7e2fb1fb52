#pragma once

#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

class KEP_EXPORT KEPPolyBodyBoundingEdgesCheckerObserver : public KEPPolyRefCounted {
public:
    /// The first vertex is the lower one. The answer is not used.
    virtual KEPStatus ReactToFreeBarWithoutEdge(const KEPPolyFace& face, int vertex1, int vertex2) = 0;
};

/// Finds the bars on the border of a face's surface that no edge runs along: S_FALSE when there are any, E_FAIL when
/// the surface cannot be walked. Without an observer it stops at the first in each face. A valid body may have them.
class KEP_EXPORT KEPPolyBodyBoundingEdgesChecker {
public:
    static KEPStatus Check(const KEPPolyBody& body, KEPPolyBodyBoundingEdgesCheckerObserver* observer);
    /// The diagnosis may be null.
    static KEPStatus Check(const KEPPolyFace& face, KEPPolyBodyBoundingEdgesCheckerObserver* observer,
                           KEPPolyBodyDiagnosis* diagnosis);
};

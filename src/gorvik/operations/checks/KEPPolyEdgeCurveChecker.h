#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"

class KEPPolyBody;
class KEPPolyEdge;

/// Verifies that the curves of an edge agree exactly: with each other, with the points of its end vertices, and with
/// the surfaces that they lie on. S_FALSE for a finding, E_FAIL when a curve or its surface cannot be read.
class KEP_EXPORT KEPPolyEdgeCurveChecker {
public:
    /// Logs the findings in the body's diagnosis, when it has one.
    KEPStatus Check(const KEPPolyBody& body) const;
    /// Logs nothing.
    KEPStatus Check(const KEPPolyEdge& edge) const;
};

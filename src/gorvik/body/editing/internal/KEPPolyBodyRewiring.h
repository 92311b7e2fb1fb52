#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

/// Lets the conversions of a whole body put other geometry under its darts.
class KEPPolyBodyRewiring {
public:
    static void ReplacePoint(KEPPolyDart& dart, KEPIPolyPoint& point) { KEPPolyBody::ReplacePoint(dart, point); }
    static void ReplaceCurve(KEPPolyDart& side, KEPIPolyCurve& curve) { KEPPolyBody::ReplaceCurve(side, curve); }
    static void CopyTopology(const KEPPolyBody& source, const std::vector<KEPIPolySurface*>& surfaces,
                             KEPPolyBody& target)
    {
        target.CopyTopology(source, surfaces);
    }
};

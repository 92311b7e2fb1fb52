#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"

class KEPPolyBars;
class KEPPolyBarsBarSupportLayer;
class KEPPolySurfaceFacetSupportLayer;

/// Chains bars of a mesh into open lines, each with the same bar supports, and facet supports on its sides, throughout.
class KEP_EXPORT KEPPolyCurvesFromBarsBuilder {
public:
    /// How a loop becomes two lines. Any other value cuts it in halves too.
    enum ClosedMode : int { eCutInHalves = 0, eCutLastBar = 1 };

    /// Appends the lines, which the caller releases, and enters the supports of each in the maps.
    static KEPStatus Build(const KEPIPolyMesh& mesh, const KEPPolySurfaceFacetSupportLayer& facetSupports,
                           const KEPPolyBars& bars, const KEPPolyBarsBarSupportLayer& barSupports,
                           const KEPPolyBarsBarSupportLayer* secondBarSupports, KEPListPtrKEPIPolyCurve& curves,
                           KEPMapOfPtrToInt& curveSupports, KEPMapOfPtrToInt* secondCurveSupports, int closedMode);
    static KEPStatus Build(const KEPIPolyMesh& mesh, const KEPPolySurfaceFacetSupportLayer& facetSupports,
                           const KEPPolyBars& bars, const KEPPolyBarsBarSupportLayer& barSupports,
                           KEPListPtrKEPIPolyCurve& curves, KEPMapOfPtrToInt& curveSupports, int closedMode)
    {
        return Build(mesh, facetSupports, bars, barSupports, nullptr, curves, curveSupports, nullptr, closedMode);
    }
};

/// Turns curves into bars of a mesh, each with the support of its curve.
class KEP_EXPORT KEPPolyBarsFromCurvesBuilder {
public:
    /// A free curve adds its vertices to the mesh; a line on another surface gives E_FAIL. The first failure ends it.
    static KEPStatus Build(const KEPListPtrKEPIPolyCurve& curves, const KEPMapOfPtrToInt& curveSupports,
                           KEPIPolyMesh& mesh, KEPPolyBars& bars, KEPPolyBarsBarSupportLayer* barSupports);
};

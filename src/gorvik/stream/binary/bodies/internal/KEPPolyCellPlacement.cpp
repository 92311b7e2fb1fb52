#include "gorvik/stream/binary/bodies/internal/KEPPolyCellPlacement.h"

#include "gorvik/body/walks/KEPPolyOrbitIterators.h"

namespace {

/// The most times the writer can list the point for one fan.
int CountListings(const KEPPolyDart& fan, const KEPIPolyPoint& point)
{
    int nbRuns = 0;
    bool isClosed = true;
    bool holdsOtherPoints = false;
    bool startsOnPoint = false;
    bool isOnPoint = false;
    KEPPolyWalkListings(fan, [&](const KEPPolyDart& dart, bool isListed) {
        isOnPoint = dart.GetPoint() == &point;
        startsOnPoint = &dart == &fan ? isOnPoint : startsOnPoint;
        nbRuns += isOnPoint && isListed ? 1 : 0;
        holdsOtherPoints = holdsOtherPoints || !isOnPoint;
        isClosed = isClosed && !dart.IsFree1() && !dart.IsFree2();
    });
    // A closed fan's last run and its first are one run when both are on the point; the writer lists them apart
    // when its walk starts inside that run, which is at most once more.
    const bool isOneRunApart = startsOnPoint && isOnPoint;
    return nbRuns + (isClosed && holdsOtherPoints && nbRuns > 0 && !isOneRunApart ? 1 : 0);
}

} // namespace

int KEPPolyCountListings(const KEPPolyVertex& vertex, const KEPIPolyPoint& point, bool countsLoneDarts)
{
    int count = 0;
    for (const KEPPolyDart* fan : KEPEach(KEPPolyCellOrbitIterator(vertex))) {
        if (countsLoneDarts || !KEPPolyIsLoneDartOnAFace(*fan))
            count += CountListings(*fan, point);
    }
    return count;
}

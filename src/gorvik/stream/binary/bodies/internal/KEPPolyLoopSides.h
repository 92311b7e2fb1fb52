#pragma once

#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/platform/base/KEPEach.h"

#include <vector>

// The loops of a face as the topology from 1712 writes them: which are written, and their sides in order.

/// The dart by which a loop enters its first side; null for a loop on no edge.
inline const KEPPolyDart* KEPPolyFirstSideOf(const KEPPolyDart& loop)
{
    const KEPPolyDart* first = loop.IsFree0() ? loop.GetAlpha1() : &loop;
    return first->GetEdge() ? first : nullptr;
}

inline int KEPPolyCountLoopsOnEdges(const KEPPolyFace& face)
{
    int count = 0;
    for (const KEPPolyDart* loop : KEPEach(KEPPolyFaceOrbitIterator(face)))
        count += KEPPolyFirstSideOf(*loop) ? 1 : 0;
    return count;
}

/// The sides of a loop in the order in which they are written, across alpha0 and alpha1 from its first side.
inline void KEPPolyCollectSides(const KEPPolyDart& first, std::vector<const KEPPolyDart*>& sides)
{
    sides.clear();
    for (const KEPPolyDart* side = &first; side->GetEdge() && (sides.empty() || side != &first);
         side = side->GetAlpha0()->GetAlpha1()) {
        sides.push_back(side);
        if (side->GetAlpha0()->IsFree1())
            break;
    }
}

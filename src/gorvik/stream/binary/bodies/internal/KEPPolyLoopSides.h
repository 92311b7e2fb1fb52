#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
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

/// Hands the sides of a loop to `visit` in the order in which they are written, across alpha0 and alpha1 from its
/// first side.
template <class Visit>
void KEPPolyForEachSide(const KEPPolyDart& first, Visit visit)
{
    for (const KEPPolyDart* side = &first; side->GetEdge();) {
        visit(*side);
        if (side->GetAlpha0()->IsFree1())
            return;
        side = side->GetAlpha0()->GetAlpha1();
        if (side == &first)
            return;
    }
}

/// The sides of a loop in the order in which they are written.
inline void KEPPolyCollectSides(const KEPPolyDart& first, std::vector<const KEPPolyDart*>& sides)
{
    sides.clear();
    KEPPolyForEachSide(first, [&](const KEPPolyDart& side) { sides.push_back(&side); });
}

/// Hands each side of the body to `visit` in the order in which the topology section names them: from 1712
/// (`hasLoops`) the darts of the wires in edge order, then the sides of each face's loops, face after face; before
/// 1712 the darts of each edge in edge order. A body read back has its edges and their darts in the order of the
/// section, so its writer meets the sides again in that order. From 1712 a dart that no loop passes, on an edge of
/// faces but on none itself, is not visited: the writer refuses such a body.
template <class Visit>
void KEPPolyVisitSidesAsNamed(const KEPPolyBody& body, bool hasLoops, Visit visit)
{
    const auto visitEdges = [&](bool wiresOnly) {
        for (const KEPPolyEdge* edge : body.GetEdges()) {
            if (wiresOnly && edge->HasIncidentFaces())
                continue;
            for (const KEPPolyDart* dart : KEPEach(KEPPolyEdgeDartIterator(*edge)))
                visit(*dart);
        }
    };
    if (!hasLoops) {
        visitEdges(false);
        return;
    }
    // The darts of a wire lie on no face, so a body whose darts all lie on faces has none.
    std::size_t nbDartsOnFaces = 0;
    for (const KEPPolyFace* face : body.GetFaces())
        nbDartsOnFaces += face->GetNbDarts();
    if (nbDartsOnFaces != static_cast<std::size_t>(body.GetDarts().Size()))
        visitEdges(true);
    body.VisitFacesWithLoops([&](const KEPPolyFace& face) {
        for (const KEPPolyDart* loop : KEPEach(KEPPolyCellOrbitIterator(face))) {
            if (const KEPPolyDart* first = KEPPolyFirstSideOf(*loop))
                KEPPolyForEachSide(*first, visit);
        }
    });
}

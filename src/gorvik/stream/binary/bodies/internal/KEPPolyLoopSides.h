#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/base/KEPHashTable.h"

#include <vector>

// The loops of a face as the topology from 1712 writes them, shared by its writer and by the rehearsal of its reader.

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

/// Hands each dart on an edge of the body to `visit`, once, in the order in which the topology section names them:
/// from 1712 (`hasLoops`) the wires in edge order, then the sides of each face's loops, face after face, and last any
/// dart that no loop passes; before 1712 the darts of each edge in edge order. A body read back has its edges and
/// their darts in the order of the section, so its writer meets the darts again in that order.
template <class Visit>
void KEPPolyVisitSidesAsNamed(const KEPPolyBody& body, bool hasLoops, Visit visit)
{
    const auto visitEdges = [&](auto isVisited) {
        for (const KEPPolyEdge* edge : body.GetEdges()) {
            for (const KEPPolyDart* dart : KEPEach(KEPPolyEdgeDartIterator(*edge))) {
                if (!isVisited(*edge, *dart))
                    visit(*dart);
            }
        }
    };
    if (!hasLoops) {
        visitEdges([](const KEPPolyEdge&, const KEPPolyDart&) { return false; });
        return;
    }
    std::size_t nbVisited = 0;
    const auto visitLoops = [&](auto visitSide) {
        std::vector<const KEPPolyDart*> sides;
        for (const KEPPolyFace* face : body.GetFaces()) {
            for (const KEPPolyDart* loop : KEPEach(KEPPolyFaceOrbitIterator(*face))) {
                if (const KEPPolyDart* first = KEPPolyFirstSideOf(*loop)) {
                    KEPPolyCollectSides(*first, sides);
                    for (const KEPPolyDart* side : sides)
                        visitSide(*side);
                }
            }
        }
    };
    for (const KEPPolyEdge* edge : body.GetEdges()) {
        if (!edge->HasIncidentFaces()) {
            for (const KEPPolyDart* dart : KEPEach(KEPPolyEdgeDartIterator(*edge))) {
                visit(*dart);
                ++nbVisited;
            }
        }
    }
    visitLoops([&](const KEPPolyDart& side) {
        visit(side);
        ++nbVisited;
    });
    std::size_t nbDarts = 0;
    for (const KEPPolyEdge* edge : body.GetEdges()) {
        for ([[maybe_unused]] const KEPPolyDart* dart : KEPEach(KEPPolyEdgeDartIterator(*edge)))
            ++nbDarts;
    }
    if (nbDarts == nbVisited)
        return;
    // A dart that no loop passes, as a side off the faces of an edge of faces, which the writer refuses.
    KEPHashSet<const KEPPolyDart*> visited;
    visitLoops([&](const KEPPolyDart& side) { visited.Insert(&side); });
    visitEdges([&](const KEPPolyEdge& edge, const KEPPolyDart& dart) {
        return !edge.HasIncidentFaces() || visited.Contains(&dart);
    });
}

#pragma once

#include "gorvik/body/walks/KEPPolyVertexIterators.h"

/// Work on the darts around a vertex. Each edit finds and leaves the vertex with one representative for each fan,
/// which is an end of the fan when that is open.
namespace KEPPolyFans {

/// The first dart of the vertex that passes the test, else null.
template <class Test>
KEPPolyDart* FindDart(const KEPPolyVertex& vertex, Test test)
{
    for (KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
        if (test(*dart))
            return dart;
    }
    return nullptr;
}

inline KEPPolyDart* FindFaceDart(const KEPPolyVertex& vertex, const KEPPolyFace& face)
{
    return FindDart(vertex, [&](const KEPPolyDart& dart) { return dart.GetFace() == &face; });
}

/// Moves the points of the darts that pass the test, unless the vertex is suspended. The moves come back through the
/// observers of the geometry, and end there because the vertex is suspended meanwhile.
template <class Test>
void MovePoints(KEPPolyVertex& vertex, const KEPMathPoint& position, Test test)
{
    if (vertex.IsObserverSuspended())
        return;
    const KEPPolyCellSuspension suspension(vertex);
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexPointIterator(vertex))) {
        if (dart->GetPoint() && test(*dart))
            dart->GetPoint()->SetPosition(position);
    }
}

/// The fan of its vertex that holds the dart.
KEPPolyPseudoManifoldVertex FanOf(const KEPPolyDart& dart);
/// Moves the representative of an open fan to the end that a walk from it reaches.
void Reanchor(const KEPPolyPseudoManifoldVertex& fan);

/// Sews a new dart, which is in no fan yet, to an alpha1-free one.
void Extend(KEPPolyDart& end, KEPPolyDart& newDart);
/// Sews two alpha2-free darts of a vertex. When that joins two fans, the partner's is the one that stays listed.
void Sew2(KEPPolyDart& dart, KEPPolyDart& partner);
/// Cuts a dart from its alpha1 mate. The dart then represents its fan, and the mate a new one if the fan was open.
void Cut1(KEPPolyDart& dart);
/// Takes an end of a side out of its fan. With an alpha1 mate it is left in no fan, to be deleted, and the answer is
/// true; without one it is left as a fan of its own.
bool Isolate(KEPPolyDart& dart);

} // namespace KEPPolyFans

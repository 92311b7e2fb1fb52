#pragma once

#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"

/// What the darts and the cells keep so that the work on fans takes no walk.
class KEPPolyDartAccess {
public:
    /// The chain of all the darts of a face, in no set order.
    static KEPPolyDart* First(const KEPPolyFace& face) { return face._darts; }
    static KEPPolyDart* Next(const KEPPolyDart& dart) { return dart._nextOnFace; }

    static KEPPolyDart* FanEnd(const KEPPolyDart& dart) { return dart.GetFanEnd(); }
    static KEPPolyPseudoManifoldVertex FanRepresentedBy(const KEPPolyVertex& vertex, const KEPPolyDart& dart)
    {
        return vertex.FanRepresentedBy(dart);
    }
    template <class Work>
    static void ForEachWideFan(KEPPolyVertex& vertex, Work work)
    {
        vertex.ForEachWideFan(work);
    }

    static bool MayHavePoint(const KEPPolyVertex& vertex, const KEPIPolyPoint& point)
    {
        return vertex.MayHavePoint(point);
    }
    static bool CountsPoints(const KEPPolyVertex& vertex) { return vertex.CountsPoints(); }
    /// From then on, the vertex keeps count of its points.
    static void CountPoints(KEPPolyVertex& vertex) { vertex.CountPoints(KEPEach(KEPPolyVertexDartIterator(vertex))); }
};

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

/// Whether the dart is in a fan of the vertex, when that is seen without a walk; false when it is not known.
bool IsSurelyInFan(const KEPPolyDart& dart, const KEPPolyVertex& vertex);

/// The first dart of the vertex on the face that passes the test, else null. Past a few darts of the vertex, those of
/// the face are looked at in step with them, so that the cost is that of the fewer; the vertex's order decides between
/// several.
template <class Test>
KEPPolyDart* FindFaceDart(const KEPPolyVertex& vertex, const KEPPolyFace& face, Test test)
{
    constexpr int FewDarts = 16;
    const auto passes = [&](const KEPPolyDart& dart) { return dart.GetFace() == &face && test(dart); };
    KEPPolyDart* onFace = KEPPolyDartAccess::First(face);
    KEPPolyDart* found = nullptr;
    bool mayUseFace = true;
    int nbSteps = 0;
    for (KEPPolyVertexDartIterator walk(vertex); !walk.End(); ++walk) {
        if (passes(**walk))
            return *walk;
        if (!mayUseFace || ++nbSteps <= FewDarts)
            continue;
        if (!onFace)
            return !found || IsSurelyInFan(*found, vertex) ? found : FindDart(vertex, passes);
        if (onFace->GetVertex() == &vertex && passes(*onFace))
            mayUseFace = !std::exchange(found, onFace);
        onFace = KEPPolyDartAccess::Next(*onFace);
    }
    return nullptr;
}

inline KEPPolyDart* FindFaceDart(const KEPPolyVertex& vertex, const KEPPolyFace& face)
{
    return FindFaceDart(vertex, face, [](const KEPPolyDart&) { return true; });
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

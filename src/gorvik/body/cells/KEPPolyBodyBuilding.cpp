/*
 * Builds vertices, edges and faces out of darts and sews them into the body. A side of a face is
 * planned first: SideEnd picks, for each of its two vertices, a dart of the face there and how to
 * use it. FindPartner or the caller picks the side it is to be sewn to. SewFaceSide then carries
 * the plan out through MakeEndDart and EdgeSew0, sews the side to its partner or lists it as a new
 * orbit of the edge, and records the line in the face's claims. Throughout, the first dart of a
 * side is the one at the edge's start vertex.
 */
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/internal/KEPPolyFaceClaims.h"
#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"

// Each operator first decides what it will do and whether it may, and only then touches the body.

using KEPPolyFans::FindDart;
using KEPPolyFans::FindFaceDart;

// The plan for one end of a side, which MakeEndDart carries out. eTakeDart uses the dart itself,
// eJoinDart extends the dart's fan with a new one, eNewFan lists a new dart as a separate fan and
// reads only point and vertex from the given one, and eCutDartAndNewFan also parts the given dart
// from its neighbour. Making a plan changes nothing, so it can be dropped. Callers test dart, not
// way, to learn whether the side can end there.
struct KEPPolyBody::SideEnd {
    enum Way { eTakeDart, eJoinDart, eNewFan, eCutDartAndNewFan };

    /// Joins the face's only edge at the vertex. Where it has several, none is a better neighbour than another.
    static SideEnd Guess(const KEPPolyFace& face, const KEPPolyVertex* vertex)
    {
        SideEnd end = Beside(face, vertex, nullptr);
        if (end.way != eNewFan)
            return end;
        // Beside has found a dart that already ends an edge. If that dart is joined, the face has
        // a corner here, and a third side parts it rather than choosing between the two. If it is
        // open and the face's only dart here, the new side joins it. If it is open but the face
        // has other darts here, eNewFan stands.
        const auto isAnother = [&](const KEPPolyDart& other) { return &other != end.dart; };
        if (!end.dart->IsFree1())
            end.way = eCutDartAndNewFan;
        else if (!FindFaceDart(*vertex, face, isAnother))
            end.way = eJoinDart;
        return end;
    }

    /// Joins that edge, or none.
    static SideEnd Beside(const KEPPolyFace& face, const KEPPolyVertex* vertex, const KEPPolyEdge* edge)
    {
        // An edge without darts may have no end vertex to give; the null dart then makes the
        // sewing refuse.
        if (!vertex)
            return {};
        if (edge) {
            // The dart must still be free to be joined. When the face has no such end of the edge
            // here, the dart is null and the side is refused, not given a fan of its own.
            const auto isOpenEnd = [&](const KEPPolyDart& other) { return other.GetEdge() == edge && other.IsFree1(); };
            return {FindFaceDart(*vertex, face, isOpenEnd), eJoinDart};
        }
        KEPPolyDart* first = FindFaceDart(*vertex, face);
        // A dart without alpha0 ends no edge yet, as FaceAddVertex leaves it, so the side uses it
        // up. Otherwise a second dart on the same point is needed. A face with no dart at the
        // vertex yields a null dart.
        return {first, first && !first->IsFree0() ? eNewFan : eTakeDart};
    }

    /// Joins that very open end of the face at the vertex, or takes that very dart of the face there when it has no
    /// edge yet. Without one, the side starts a fan of its own.
    static SideEnd Joining(const KEPPolyFace& face, const KEPPolyVertex& vertex, KEPPolyDart* end)
    {
        if (!end) {
            // Any dart of the face will do, since only its point and vertex are used. The face
            // must already be at the vertex, or there is no point to start from.
            KEPPolyDart* any = FindFaceDart(vertex, face);
            return {any, eNewFan};
        }
        if (end->GetFace() != &face || end->GetVertex() != &vertex || !end->IsFree1())
            return {};
        return {end, end->GetEdge() ? eJoinDart : eTakeDart};
    }

    /// Joins that very open end of the face at the vertex, or, where it is none there, an open end of its edge as
    /// Beside does.
    static SideEnd Meeting(const KEPPolyFace& face, const KEPPolyVertex* vertex, KEPPolyDart* end)
    {
        // A dart that was open when the caller noted it may have been joined since, so its edge is
        // searched for another open end. If the dart has no edge, Beside gets null and takes a
        // free dart or starts a fan.
        const SideEnd joining = end && vertex ? Joining(face, *vertex, end) : SideEnd{};
        return joining.dart ? joining : Beside(face, vertex, end ? end->GetEdge() : nullptr);
    }

    /// A dart of the face at the vertex; null when the side cannot end there.
    KEPPolyDart* dart = nullptr;
    Way way = eTakeDart;
};

namespace {

/// The start dart of the side that a new one is to be sewn to, or null for an orbit of its own.
KEPStatus FindPartner(const KEPPolyEdge& edge, std::optional<KEPPolyFace*> neighbour, KEPPolyDart*& partner)
{
    partner = nullptr;
    // No neighbour given differs from a null one. Without one, the edge's single orbit is meant,
    // and two or more orbits are refused as ambiguous. A null one asks for a side that is on no
    // face.
    if (!neighbour) {
        if (edge.HasMultipleOrbits())
            return E_FAIL;
        partner = edge.GetVeryFirstDart();
    } else {
        for (KEPPolyEdgeFaceIterator side(edge); !side.End() && !partner; ++side) {
            if (side->GetFace() == *neighbour)
                partner = *side;
        }
    }
    // No match is a success and means a new orbit. A match must be free at both ends: once faces F
    // and G are sewn along an edge, naming F for a third side fails.
    return !partner || (partner->IsFree2() && partner->GetAlpha0()->IsFree2()) ? S_OK : E_FAIL;
}

/// The one fan whose representative is on no face; null when there are none or several.
KEPPolyDart* FindOnlyWireFan(const KEPPolyVertex& vertex)
{
    KEPPolyDart* found = nullptr;
    for (KEPPolyDart* representative : KEPEach(KEPPolyCellOrbitIterator(vertex))) {
        // The exchange stores this fan and yields the one stored before, so the second fan on no
        // face ends the search with null.
        if (!representative->GetFace() && std::exchange(found, representative))
            return nullptr;
    }
    return found;
}

/// The last dart of the vertex on the face, and the last of the others on the point. A vertex with many darts, whose
/// walk this is, counts its points from then on, so that a new point is known at once to be on none of them.
void FindLastDarts(KEPPolyVertex& vertex, const KEPPolyFace& face, const KEPIPolyPoint& point, KEPPolyDart*& onFace,
                   KEPPolyDart*& onPoint)
{
    // The shortcut holds when no dart can be on the point, so onPoint stays null, and the face has
    // at most one dart here, so its first dart is also its last. With two or more, the walk is
    // needed to find the last.
    if (KEPPolyDartAccess::CountsPoints(vertex) && !KEPPolyDartAccess::MayHavePoint(vertex, point)) {
        KEPPolyDart* first = FindFaceDart(vertex, face);
        const auto isAnother = [&](const KEPPolyDart& dart) { return &dart != first; };
        if (!first || !FindFaceDart(vertex, face, isAnother)) {
            onFace = first;
            return;
        }
    }
    constexpr int ManyDarts = 32;
    int nbDarts = 0;
    for (KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
        if (dart->GetFace() == &face)
            onFace = dart;
        else if (dart->GetPoint() == &point)
            onPoint = dart;
        ++nbDarts;
    }
    // Counting starts only after a walk has met at least 33 darts, so small vertices never pay for
    // it.
    if (nbDarts > ManyDarts && !KEPPolyDartAccess::CountsPoints(vertex))
        KEPPolyDartAccess::CountPoints(vertex);
}

} // namespace

// The body's list owns the dart. It belongs to no vertex, face or edge until the caller places it.
KEPPolyDart& KEPPolyBody::NewDart(KEPIPolyPoint& point)
{
    return _darts.Append(std::make_unique<KEPPolyDart>(point));
}

KEPPolyEdge& KEPPolyBody::NewEdge()
{
    return _edges.Append(std::unique_ptr<KEPPolyEdge>(new KEPPolyEdge(TakeCellTag())));
}

// Ties two darts into one side that carries the curve and the edge. It does not list the side with
// the edge; the caller does that afterwards or sews the side to one already listed. EdgeUnsew0 is
// the reverse.
void KEPPolyBody::EdgeSew0(KEPPolyEdge& edge, KEPIPolyCurve& curve, KEPPolyDart& a, KEPPolyDart& b)
{
    KEPPolyDart::Sew0(a, b);
    for (KEPPolyDart* dart : {&a, &b}) {
        dart->SetCurve(curve);
        dart->SetEdge(edge);
    }
    edge.StartObserving(curve);
}

KEPPolyVertex* KEPPolyBody::MakeVertex(KEPIPolyPoint& point)
{
    if (!HasCellTags())
        return nullptr;
    KEPPolyVertex& vertex = _vertices.Append(std::unique_ptr<KEPPolyVertex>(new KEPPolyVertex(TakeCellTag())));
    vertex.AddPseudoManifoldVertex(NewDart(point));
    vertex.StartObserving(point);
    return &vertex;
}

// The first wire edge at a vertex gets its own fan, the second extends it, and the third cuts that
// pair and stands apart. From then on FindOnlyWireFan meets several fans and returns null, so a
// fourth goes straight to a fan of its own.
KEPPolyDart& KEPPolyBody::VertexAddDart(KEPPolyVertex& vertex, KEPIPolyPoint& point)
{
    KEPPolyDart& dart = NewDart(point);
    // Two wire edges that meet are joined; a third parts them again.
    if (KEPPolyDart* wireEnd = FindOnlyWireFan(vertex); wireEnd && wireEnd->GetEdge()) {
        if (wireEnd->IsFree1()) {
            KEPPolyFans::Extend(*wireEnd, dart);
            return dart;
        }
        KEPPolyFans::Cut1(*wireEnd);
    }
    vertex.AddPseudoManifoldVertex(dart);
    return dart;
}

KEPStatus KEPPolyBody::VertexAddPoint(KEPPolyVertex& vertex, KEPIPolyPoint& point)
{
    return VertexAddPointP(vertex, point, false);
}

// With apart set, the point gets its own fan even where a wire's open end could be joined. A point
// the vertex already has gives S_FALSE and adds nothing.
KEPStatus KEPPolyBody::VertexAddPointP(KEPPolyVertex& vertex, KEPIPolyPoint& point, bool apart)
{
    if (!Owns(vertex))
        return E_FAIL;
    // The first test can only rule the point out, so a possible hit is confirmed by looking at the
    // darts.
    if (KEPPolyDartAccess::MayHavePoint(vertex, point) &&
        FindDart(vertex, [&](const KEPPolyDart& dart) { return dart.GetPoint() == &point; }))
        return S_FALSE;
    if (apart)
        vertex.AddPseudoManifoldVertex(NewDart(point));
    else
        VertexAddDart(vertex, point);
    vertex.StartObserving(point);
    return S_OK;
}

KEPPolyEdge* KEPPolyBody::MakeEdge(KEPPolyVertex& start, KEPPolyVertex& end, KEPIPolyCurve& curve)
{
    if (&start == &end || !Owns(start) || !Owns(end))
        return nullptr;
    KEPPolyDart* a = FindDart(
        start, [&](const KEPPolyDart& dart) { return dart.GetPoint() && dart.GetPoint()->IsStartVertex() == &curve; });
    KEPPolyDart* b = FindDart(
        end, [&](const KEPPolyDart& dart) { return dart.GetPoint() && dart.GetPoint()->IsEndVertex() == &curve; });
    // Asking again for the same curve between the same vertices returns the edge that is there. A
    // dart already sewn to anything else makes the call fail.
    if (a && a->GetAlpha0() == b)
        return a->GetEdge();
    if ((a && !a->IsFree0()) || (b && !b->IsFree0()))
        return nullptr;

    // Both points and the tag are secured before a dart is added, so that a failure leaves neither
    // vertex with half an edge.
    const auto startPoint = KEPAdopt(a ? nullptr : KEPPolyCurveVertex::New(curve, curve.GetStartVertex()));
    const auto endPoint = KEPAdopt(b ? nullptr : KEPPolyCurveVertex::New(curve, curve.GetEndVertex()));
    if ((!a && !startPoint) || (!b && !endPoint) || !HasCellTags())
        return nullptr;
    if (!a)
        a = &VertexAddDart(start, *startPoint);
    if (!b)
        b = &VertexAddDart(end, *endPoint);

    KEPPolyEdge& edge = NewEdge();
    EdgeSew0(edge, curve, *a, *b);
    edge.AddManifoldEdge(*a);
    return &edge;
}

KEPPolyFace* KEPPolyBody::MakeFace(KEPIPolySurface& surface)
{
    if (!HasCellTags())
        return nullptr;
    return &_faces.Append(std::unique_ptr<KEPPolyFace>(new KEPPolyFace(surface, TakeCellTag())));
}

void KEPPolyBody::FaceAddLoneDart(KEPPolyFace& face, KEPPolyDart& dart)
{
    // The face's first dart links it to the body; DeleteFace takes it out of _linkedFaces again.
    if (!face._darts) {
        face.SetPolyBody(this);
        _linkedFaces.Insert(&face);
    }
    if (face.IsDirty())
        dart.SetFace(face);
    else
        face.AddOrbit01(dart);
}

KEPPolyVertex* KEPPolyBody::MakeFaceVertex(KEPPolyFace& face, KEPIPolySurfaceVertex& point)
{
    if (!Owns(face) || !point.IsLyingOn(face.GetSurface()))
        return nullptr;
    KEPPolyVertex* vertex = MakeVertex(point);
    if (!vertex)
        return nullptr;
    FaceAddLoneDart(face, *vertex->GetVeryFirstDart());
    KEPPolyFaceClaims::SetVertex(face, *vertex->GetVeryFirstDart(), vertex);
    return vertex;
}

// Calling this again with the same point only renews the claim. A face that has the vertex under
// another point is refused, and so is a point whose dart already serves another face or an edge. A
// dart on the point that serves neither is brought onto the face instead of making a second.
KEPStatus KEPPolyBody::FaceAddVertex(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point)
{
    if (!Owns(face) || !Owns(vertex) || !point.IsLyingOn(face.GetSurface()))
        return E_FAIL;
    KEPPolyDart* onFace = nullptr;
    KEPPolyDart* onPoint = nullptr;
    FindLastDarts(vertex, face, point, onFace, onPoint);
    if (onFace ? onFace->GetPoint() != &point : onPoint && (onPoint->GetFace() || onPoint->GetEdge()))
        return E_FAIL;

    if (!onFace) {
        onFace = onPoint ? onPoint : &NewDart(point);
        if (!onPoint)
            vertex.AddPseudoManifoldVertex(*onFace);
        else if (!onPoint->IsFree1()) // It was joined to a wire, which does not come onto the face with it.
            KEPPolyFans::Cut1(*onPoint);
        FaceAddLoneDart(face, *onFace);
    }
    KEPPolyFaceClaims::SetVertex(face, *onFace, &vertex);
    return S_OK;
}

// Adds one more dart at a vertex the face already has, under the same point, so that several sides
// can each start from their own. Unlike FaceAddVertex, it adds a dart on every successful call.
KEPStatus KEPPolyBody::FaceAddLoneFan(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point)
{
    const KEPPolyDart* onFace = Owns(face) && Owns(vertex) ? FindFaceDart(vertex, face) : nullptr;
    if (!onFace || onFace->GetPoint() != &point)
        return E_FAIL;
    KEPPolyDart& dart = NewDart(point);
    vertex.AddPseudoManifoldVertex(dart);
    FaceAddLoneDart(face, dart);
    KEPPolyFaceClaims::SetVertex(face, dart, &vertex);
    return S_OK;
}

// Carries out one planned end. Both plans of a side are made before either runs, which works
// because the two ends lie at different vertices. A new dart shares the point of the dart it was
// planned from.
KEPPolyDart& KEPPolyBody::MakeEndDart(KEPPolyFace& face, const SideEnd& end)
{
    if (end.way == SideEnd::eTakeDart)
        return *end.dart;

    KEPPolyDart& dart = NewDart(*end.dart->GetPoint());
    dart.SetFace(face);
    if (end.way == SideEnd::eCutDartAndNewFan)
        KEPPolyFans::Cut1(*end.dart);
    if (end.way == SideEnd::eJoinDart)
        KEPPolyFans::Extend(*end.dart, dart);
    else
        end.dart->GetVertex()->AddPseudoManifoldVertex(dart);
    return dart;
}

KEPStatus KEPPolyBody::FaceAddEdgeP(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line,
                                    const SideEnd& start, const SideEnd& end, Neighbour neighbour, OrbitPlace place)
{
    if (!Owns(edge) || !start.dart || !end.dart || !line.IsLyingOn(face.GetSurface()))
        return E_FAIL;
    KEPPolyDart* partner = nullptr;
    KEP_TRY(FindPartner(edge, neighbour, partner));
    return SewFaceSide(face, edge, line, start, end, partner, place) ? S_OK : E_FAIL;
}

// Joins no neighbouring side of the face. The null neighbour lets it sew to a side on no face;
// failing that, it becomes the edge's last orbit.
KEPStatus KEPPolyBody::FaceAddLastSide(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line)
{
    return FaceAddEdgeP(face, edge, line, SideEnd::Beside(face, edge.GetStartVertex(), nullptr),
                        SideEnd::Beside(face, edge.GetEndVertex(), nullptr), nullptr, OrbitPlace::eLast);
}

KEPPolyDart* KEPPolyBody::SewFaceSide(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line,
                                      const SideEnd& start, const SideEnd& end, KEPPolyDart* partner, OrbitPlace place)
{
    if (!Owns(edge) || !start.dart || !end.dart || !line.IsLyingOn(face.GetSurface()))
        return nullptr;
    // A partner has to be a side of this same edge with nothing sewn to it at either end.
    if (partner && (partner->GetEdge() != &edge || !partner->IsFree2() || !partner->GetAlpha0()->IsFree2()))
        return nullptr;

    // All refusals lie above this line. The loops go before the darts change, since they describe
    // the face without the new side.
    face.ForgetLoops();
    KEPPolyDart& a = MakeEndDart(face, start);
    KEPPolyDart& b = MakeEndDart(face, end);
    EdgeSew0(edge, line, a, b);
    if (partner) {
        // Start is sewn to start and end to end, so partner must be the dart at the edge's start
        // vertex. The partner's orbit already stands for the pair, so no orbit is listed.
        KEPPolyFans::Sew2(a, *partner);
        KEPPolyFans::Sew2(b, *partner->GetAlpha0());
    } else if (place == OrbitPlace::eLast) {
        edge.AppendManifoldEdge(a);
    } else {
        edge.AddManifoldEdge(a);
    }
    KEPPolyFaceClaims::AddLine(face, edge, line);
    return &a;
}

// Uses exactly the open ends it is given. A given edge must run from start to end: one from A to B
// cannot be laid from B to A, and gives null.
KEPPolyDart* KEPPolyBody::LayFaceSide(KEPPolyFace& face, KEPPolyEdge* edge, KEPPolyVertex& start, KEPPolyDart* previous,
                                      KEPPolyVertex& end, KEPPolyDart* next, KEPIPolySurfaceVertexLine& line,
                                      KEPPolyDart* partner)
{
    const SideEnd first = SideEnd::Joining(face, start, previous);
    const SideEnd last = SideEnd::Joining(face, end, next);
    if (edge)
        return edge->GetStartVertex() == &start && edge->GetEndVertex() == &end
                   ? SewFaceSide(face, *edge, line, first, last, partner, OrbitPlace::eLast)
                   : nullptr;
    // These tests come before NewEdge because a refusal inside SewFaceSide would leave an edge
    // without darts in the body. A new edge has no other side, so partner is not used.
    if (!Owns(face) || &start == &end || !first.dart || !last.dart || !line.IsLyingOn(face.GetSurface()) ||
        !HasCellTags())
        return nullptr;
    return SewFaceSide(face, NewEdge(), line, first, last, nullptr);
}

// More lenient than LayFaceSide: an end that no longer fits is replaced by another open end of its
// edge. With an edge given, start and end are not read, and previous is tried at the edge's start
// vertex and next at its end.
KEPPolyDart* KEPPolyBody::LayLoopSide(KEPPolyFace& face, KEPPolyEdge* edge, KEPPolyVertex& start, KEPPolyDart* previous,
                                      KEPPolyVertex& end, KEPPolyDart* next, KEPIPolySurfaceVertexLine& line,
                                      KEPPolyDart* partner)
{
    // A second side lies between the edge's own vertices, as FaceAddEdge lays it.
    KEPPolyVertex* from = edge ? edge->GetStartVertex() : &start;
    KEPPolyVertex* to = edge ? edge->GetEndVertex() : &end;
    const SideEnd first = SideEnd::Meeting(face, from, previous);
    const SideEnd last = SideEnd::Meeting(face, to, next);
    if (!edge) {
        const KEPPolyEdge* made = MakeFaceEdge(face, first, last, line);
        return made ? made->GetVeryFirstDart() : nullptr;
    }
    return SewFaceSide(face, *edge, line, first, last, partner);
}

KEPPolyEdge* KEPPolyBody::MakeFaceEdge(KEPPolyFace& face, const SideEnd& start, const SideEnd& end,
                                       KEPIPolySurfaceVertexLine& line)
{
    if (!Owns(face) || !start.dart || !end.dart || start.dart->GetVertex() == end.dart->GetVertex() ||
        !line.IsLyingOn(face.GetSurface()) || !HasCellTags())
        return nullptr;
    // The status can be ignored: everything FaceAddEdgeP refuses was tested above, and an edge
    // with no orbits has no partner to conflict with.
    KEPPolyEdge& edge = NewEdge();
    FaceAddEdgeP(face, edge, line, start, end, std::nullopt);
    return &edge;
}

KEPPolyEdge* KEPPolyBody::MakeFaceEdge(KEPPolyFace& face, KEPPolyVertex& start, KEPPolyVertex& end,
                                       KEPIPolySurfaceVertexLine& line)
{
    return MakeFaceEdge(face, SideEnd::Guess(face, &start), SideEnd::Guess(face, &end), line);
}

KEPPolyEdge* KEPPolyBody::MakeFaceEdge(KEPPolyFace& face, KEPPolyVertex& start, KEPPolyEdge* previous,
                                       KEPPolyVertex& end, KEPPolyEdge* next, KEPIPolySurfaceVertexLine& line)
{
    return MakeFaceEdge(face, SideEnd::Beside(face, &start, previous), SideEnd::Beside(face, &end, next), line);
}

KEPStatus KEPPolyBody::FaceAddEdge(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line)
{
    return FaceAddEdgeP(face, edge, line, SideEnd::Guess(face, edge.GetStartVertex()),
                        SideEnd::Guess(face, edge.GetEndVertex()), std::nullopt);
}

KEPStatus KEPPolyBody::FaceAddEdge(KEPPolyFace& face, KEPPolyEdge* previous, KEPPolyEdge& edge, KEPPolyEdge* next,
                                   KEPIPolySurfaceVertexLine& line)
{
    return FaceAddEdgeP(face, edge, line, SideEnd::Beside(face, edge.GetStartVertex(), previous),
                        SideEnd::Beside(face, edge.GetEndVertex(), next), std::nullopt);
}

// Names the side to sew to by its face, which an edge with several orbits needs. If F and G are
// already sewn along the edge, a third side with a null neighbour finds no side without a face and
// gets its own orbit, while the overloads without a neighbour fail.
KEPStatus KEPPolyBody::FaceAddEdge(KEPPolyFace& face, KEPPolyEdge* previous, KEPPolyEdge& edge, KEPPolyEdge* next,
                                   KEPIPolySurfaceVertexLine& line, KEPPolyFace* neighbour)
{
    return FaceAddEdgeP(face, edge, line, SideEnd::Beside(face, edge.GetStartVertex(), previous),
                        SideEnd::Beside(face, edge.GetEndVertex(), next), neighbour);
}

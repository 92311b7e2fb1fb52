#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyLineEnds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

/// A dart of a face that has no edge and no other dart in its fan: what a vertex on a face has there before a side
/// comes, and what edits that take sides off the face leave.
inline bool KEPPolyIsLoneDartOnAFace(const KEPPolyDart& dart)
{
    return dart.GetFace() && !dart.GetEdge() && dart.IsFree1() && dart.IsFree2();
}

/// Which points the writer lists for a fan of a vertex, the vertex's fans taken in the order of its walk: the point of
/// each dart that starts a run of darts on one point, walking the fan from its first dart. Calls visit(dart, isListed)
/// for every dart of the fan in that order.
template <class Visit>
void KEPPolyWalkListings(const KEPPolyDart& fan, Visit visit)
{
    const KEPIPolyPoint* last = nullptr;
    for (const KEPPolyDart* dart : KEPEach(KEPPolyOrbit12Iterator(&fan))) {
        visit(*dart, KEPPolyStartsRunOfPoint(*dart, dart == &fan, last));
        last = dart->GetPoint();
    }
}

/// How many times the writer can list a point of a vertex's fans: once for each run of darts on it, and once more for
/// a closed fan that holds another point too, where a walk that starts inside a run leaves the point and comes back.
/// Which dart a closed fan is walked from is not kept, so this counts the most. Without `countsLoneDarts`, the lone
/// darts on faces are left out.
int KEPPolyCountListings(const KEPPolyVertex& vertex, const KEPIPolyPoint& point, bool countsLoneDarts);

/// An edge that a wire entry or a side made.
struct KEPPolyKnownEdge {
    KEPPolyEdge* edge = nullptr;
};

/// The rules by which a body reader lays the cells of a topology section, kept in one place because the writer runs
/// them too, over the body's own cells, before it writes: whatever a reader would build otherwise, the writer refuses.
///
/// The stream names a vertex's points but not its faces. A point on the surface of a face waits for the first side of
/// a loop that needs a vertex at that surface vertex, which takes the oldest point waiting there, and what no loop
/// takes goes to the first face on its surface that lacks its vertex, or stays off the faces. Without loops (before
/// 1712) every side goes to the first face on the surface of its line.
///
/// `Cells` makes the cells, or matches them against a body that has them: it answers MakeFace, MakeVertex,
/// FaceAddVertex, VertexAddPoint, VertexKeepsPoint, MakeEdge, MakeFaceEdge, FaceAddEdge, LaySide (the reader's
/// KEPPolyBodyTags::LayLoopSide), IsOnFace, IsOnFaceAt,
/// HasSideOn, CountListings, AddLoneFan and JoinWireEnds as the body's own operations of those names do;
/// JoinsWireEnds says whether the joins of wire ends matter to it. It also keeps the edges known by cell tag:
/// KnownEdgeOf gives the entry of a tag, empty at first, which stays where it is until the side that asked for it is
/// laid.
template <class Cells>
class KEPPolyCellPlacement {
public:
    using KnownEdge = KEPPolyKnownEdge;

    /// An entry of a loop. The ends are those of its line, found on the face.
    struct Side {
        unsigned int cellTag = 0;
        /// The edge of that cell tag, as FindEnds found it.
        KnownEdge* known = nullptr;
        bool runsForward = true;
        KEPIPolySurfaceVertexLine* line = nullptr;
        KEPPolyVertex* start = nullptr;
        KEPPolyVertex* end = nullptr;

        KEPPolyVertex* Entry() const { return runsForward ? start : end; }
        KEPPolyVertex* Exit() const { return runsForward ? end : start; }
    };

    /// Where a loop stands as its sides are laid.
    struct Loop {
        std::int64_t nbLeft;
        bool isClosed;
        Side first{};
        Side previous{};
        KEPPolyEdge* firstEdge = nullptr;
        KEPPolyEdge* lastEdge = nullptr;
        /// The open ends that the loop's first side entered by and its last side left by.
        KEPPolyDart* firstEntry = nullptr;
        KEPPolyDart* lastExit = nullptr;

        explicit Loop(std::int64_t length) : nbLeft(length < 0 ? -length : length), isClosed(length > 0) {}
    };

    KEPPolyCellPlacement(Cells& cells, bool hasLoops) : _cells(cells), _hasLoops(hasLoops) {}

    /// Room for that many faces and points of vertices.
    void Reserve(int nbFaces, int nbPoints)
    {
        _surfaceNumbers.Reserve(nbFaces);
        _surfaces.reserve(static_cast<std::size_t>(nbFaces));
        _surfaceOfFace.reserve(static_cast<std::size_t>(nbFaces));
        _faces.reserve(static_cast<std::size_t>(nbFaces));
        _claims.reserve(static_cast<std::size_t>(nbPoints));
        _nbPointsExpected = nbPoints;
    }

    KEPPolyFace* MakeFace(KEPIPolySurface& surface)
    {
        KEPPolyFace* face = _cells.MakeFace(surface);
        if (!face)
            return nullptr;
        _lastFace = nullptr;
        const auto position = static_cast<FaceIndex>(_faces.size());
        const auto [number, isFirst] =
            _surfaceNumbers.FindOrInsert(&surface, static_cast<std::uint32_t>(_surfaces.size()));
        if (isFirst)
            _surfaces.push_back({position, position, 1, 0, {}});
        const std::size_t place = KEPPolyBodyList<KEPPolyFace>::IndexOf(*face);
        if (place >= _surfaceOfFace.size())
            _surfaceOfFace.resize(std::max(place + 1, 2 * _surfaceOfFace.size()), NoSurface);
        _surfaceOfFace[place] = number;
        FacesOfSurface& faces = _surfaces[number];
        if (!isFirst && !_hasLoops)
            return face;
        if (!isFirst) {
            _faces[faces.last].next = position;
            faces.last = position;
            ++faces.count;
        }
        _faces.push_back({face, NoFace});
        return face;
    }

    /// Gives the point to the vertex, which is made when it is null.
    KEPStatus AddPoint(KEPPolyVertex*& vertex, KEPIPolyPoint& point)
    {
        const bool isFirst = !vertex;
        if (isFirst && !(vertex = _cells.MakeVertex(point)))
            return E_FAIL;
        if (!_hasLoops)
            _vertexOfPoint.FindOrInsert(&point, vertex);
        KEPIPolySurfaceVertex* onSurface = point.CastToSurfaceVertex();
        FacesOfSurface* faces = onSurface ? FacesOn(onSurface->GetSurface()) : nullptr;
        if (!faces)
            return isFirst ? S_OK : _cells.VertexAddPoint(*vertex, point);

        ClaimIndex& newest = NewestClaimAt(*faces, *onSurface->GetSurface(), onSurface->GetSurfaceVertexIndex());
        for (ClaimIndex claim = newest; claim != NoClaim && _claims[claim].vertex == vertex;
             claim = _claims[claim].next) {
            if (_claims[claim].point != onSurface)
                continue;
            // A point is listed again for each fan that holds it: on a surface of one face, the fans that the sides
            // do not make are lone darts.
            if (faces->count == 1)
                ++_nbListings.FindOrInsert({vertex, onSurface}, 1).first;
            return S_OK;
        }
        // Every point waits for a loop that needs it, even on a surface of one face: a vertex that has two points
        // there is on the face by the one that its sides take.
        if (_claims.size() >= NoClaim)
            return E_FAIL;
        _claims.push_back({vertex, onSurface, newest, true});
        newest = static_cast<ClaimIndex>(_claims.size() - 1);
        ++_nbWaitingClaims;
        return S_OK;
    }

    /// The vertex that the layout before 1712 names by one of its points: the first that was given it.
    KEPPolyVertex* FindVertexOf(const KEPIPolyPoint* point) const { return _vertexOfPoint.GetOr(point); }

    KEPPolyEdge* MakeWire(KEPPolyVertex* start, KEPPolyVertex* end, KEPIPolyCurve* curve)
    {
        KEPPolyEdge* edge = start && end && curve ? _cells.MakeEdge(*start, *end, *curve) : nullptr;
        if (edge && Cells::JoinsWireEnds)
            _wires.push_back(edge);
        return edge;
    }

    /// The edge that a wire entry of that cell tag made, which a side of the same tag names.
    void KnowWire(unsigned int cellTag, KEPPolyEdge* edge)
    {
        if (KnownEdge& known = _cells.KnownEdgeOf(cellTag); !known.edge)
            known = {edge};
    }

    /// Finds the ends of a side on the face, by the vertices of its edge when the edge is known already, and where
    /// the loop comes from and goes back to otherwise. `noted`, when given, holds the ends of the curve, which is its
    /// own line (as KEPPolyNotedLineEnds notes them), so the line is not read again.
    KEPStatus FindEnds(KEPPolyFace& face, KEPIPolyCurve& curve, const KEPPolyLineEnds* noted, const Loop& loop,
                       Side& side)
    {
        side.line = noted ? static_cast<KEPIPolySurfaceVertexLine*>(&curve) : curve.CastToSurfaceVertexLine();
        if (!side.line)
            return E_FAIL;
        const KEPPolyLineEnds ends = noted ? *noted : KEPPolyEndsOf(*side.line, curve);
        side.known = &_cells.KnownEdgeOf(side.cellTag);
        const KEPPolyEdge* edge = side.known->edge;
        if (edge) {
            const KEPPolyDart* first = edge->GetVeryFirstDart();
            side.start = TakeVertex(face, ends.start, first ? first->GetVertex() : nullptr);
            side.end = TakeVertex(face, ends.end, first ? first->GetAlpha0()->GetVertex() : nullptr);
        } else {
            KEPPolyVertex* entry = loop.lastEdge ? loop.previous.Exit() : nullptr;
            KEPPolyVertex* exit = loop.isClosed && loop.nbLeft == 1 ? loop.first.Entry() : nullptr;
            side.start = FindVertex(face, ends.start, side.runsForward ? entry : exit);
            side.end = FindVertex(face, ends.end, side.runsForward ? exit : entry);
        }
        return side.start && side.end ? S_OK : E_FAIL;
    }

    /// Lays the next side of a loop: the first side of an edge makes it, and a later one adds the face to it, joined
    /// to the open ends by which the loop comes and goes. On an edge of one orbit a later side is sewn to the first.
    /// A side of an edge of several orbits names the face of its partner, read by readPartner (null for none): it is
    /// sewn to the oldest side laid on that face that waits for a partner on this one, or else waits itself. Sets
    /// `made` when the side made its edge.
    template <class ReadPartner>
    KEPStatus LayLoopSide(KEPPolyFace& face, Loop& loop, const Side& side, bool isMultiLink, ReadPartner readPartner,
                          bool& made)
    {
        made = false;
        const bool closes = loop.isClosed && --loop.nbLeft == 0;
        if (!loop.lastEdge)
            loop.first = side;
        if ((loop.lastEdge && side.Entry() != loop.previous.Exit()) || (closes && side.Exit() != loop.first.Entry()))
            return E_FAIL;

        KnownEdge& known = side.known ? *side.known : _cells.KnownEdgeOf(side.cellTag);
        KEPPolyFace* partnerFace = nullptr;
        if (isMultiLink)
            KEP_TRY(readPartner(partnerFace));
        KEPPolyDart* partner = isMultiLink ? TakeWaitingSide(side.cellTag, partnerFace, face)
                                           : (known.edge ? known.edge->GetVeryFirstDart() : nullptr);
        // The very open ends are passed, not their edges: an edge with two sides on the face may have two open ends
        // at the vertex, and only the loop tells which one it goes on by.
        KEPPolyDart* atEntry = loop.lastExit;
        KEPPolyDart* atExit = closes ? loop.firstEntry : nullptr;
        KEPPolyDart* atStart = side.runsForward ? atEntry : atExit;
        KEPPolyDart* atEnd = side.runsForward ? atExit : atEntry;
        KEPPolyDart* laid =
            _cells.LaySide(face, known.edge, *side.start, atStart, *side.end, atEnd, *side.line, partner);
        if (!laid)
            return E_FAIL;
        if (isMultiLink && !partner && partnerFace)
            _waitingSides.push_back({side.cellTag, laid, &face, partnerFace});
        KEPPolyEdge* edge = laid->GetEdge();
        if (!known.edge) {
            known = {edge};
            made = true;
        }
        KEPPolyDart* entry = side.runsForward ? laid : laid->GetAlpha0();
        loop.firstEdge = loop.firstEdge ? loop.firstEdge : edge;
        loop.firstEntry = loop.firstEntry ? loop.firstEntry : entry;
        loop.lastEdge = edge;
        loop.lastExit = entry->GetAlpha0();
        loop.previous = side;
        return S_OK;
    }

    /// The first face on the surface of a line, null for any other curve.
    KEPPolyFace* FindFace(const KEPIPolyCurve& curve) const
    {
        const KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine();
        const FacesOfSurface* faces = line ? FacesOn(line->GetSurface()) : nullptr;
        return faces ? _faces[faces->first].face : nullptr;
    }

    /// Lays one curve of an edge of the layout before 1712, the rank-th on a face: a line on the surface of a face is a
    /// side of the first face there, and an edge of one curve elsewhere is a wire between the vertices of the points
    /// that readEnds gives. Other curves are passed over.
    template <class ReadEnds>
    KEPStatus LayEdgeCurve(KEPIPolyCurve& curve, int nbCurves, int& rank, KEPPolyEdge*& edge, ReadEnds readEnds)
    {
        if (KEPPolyFace* face = FindFace(curve))
            return LaySideWithoutLoops(*face, curve, ++rank, edge);
        if (nbCurves != 1)
            return S_OK;
        const auto [start, end] = readEnds();
        edge = MakeWire(FindVertexOf(start), FindVertexOf(end), &curve);
        return edge ? S_OK : E_FAIL;
    }

    /// Once every cell is read: gives each point that no loop needed to the first face on its surface that lacks its
    /// vertex, adds the lone darts that the repeats of points call for, and joins the ends of wires as building does.
    KEPStatus Finish()
    {
        KEP_TRY(PlaceWaitingPoints());
        KEP_TRY(AddLoneFans());
        JoinWires();
        return S_OK;
    }

private:
    /// Claims go by their places in _claims, in 32 bits, which keeps the tables of claims small.
    using ClaimIndex = std::uint32_t;
    static constexpr ClaimIndex NoClaim = UINT32_MAX;
    /// Faces on surfaces go by their positions in _faces, in 32 bits, as claims do.
    using FaceIndex = std::uint32_t;
    static constexpr FaceIndex NoFace = UINT32_MAX;
    static constexpr std::uint32_t NoSurface = UINT32_MAX;

    /// The newest claim at a surface vertex.
    struct ClaimedVertex {
        int surfaceVertex;
        ClaimIndex newest;
    };

    /// A surface of faces seldom has more claimed vertices than a face of a few triangles, whose claims are kept with
    /// the surface; past that many, those of the surface go to _newestClaim.
    static constexpr int NbClaimedVerticesInPlace = 4;

    /// The faces on one surface, by their positions in _faces, chained in face order. Before 1712 only the first.
    /// Also the newest claims at its vertices, while there are few.
    struct FacesOfSurface {
        FaceIndex first = NoFace;
        FaceIndex last = NoFace;
        int count = 0;
        /// How many of claimed are used; -1 once the claims of the surface are in _newestClaim.
        int nbClaimed = 0;
        std::array<ClaimedVertex, NbClaimedVerticesInPlace> claimed;
    };

    struct FaceOnSurface {
        KEPPolyFace* face;
        FaceIndex next;
    };

    /// A point by which a vertex stands at a surface vertex. The claims on one surface vertex are chained from the
    /// newest.
    struct Claim {
        KEPPolyVertex* vertex;
        KEPIPolySurfaceVertex* point;
        ClaimIndex next;
        bool isWaiting;
    };

    /// A side of an edge of several orbits, laid on its face, whose partner on the face named is still to come.
    struct WaitingSide {
        unsigned int cellTag;
        KEPPolyDart* side;
        KEPPolyFace* face;
        KEPPolyFace* partnerFace;
    };

    /// The faces on the surface, null when there are none.
    const FacesOfSurface* FacesOn(const KEPIPolySurface* surface) const
    {
        const std::uint32_t* number = _surfaceNumbers.Find(surface);
        return number ? &_surfaces[*number] : nullptr;
    }
    FacesOfSurface* FacesOn(const KEPIPolySurface* surface)
    {
        return const_cast<FacesOfSurface*>(std::as_const(*this).FacesOn(surface));
    }

    /// The faces on the surface of the face, found by the face's place in the body's list when it was made here.
    const FacesOfSurface* FacesOnSurfaceOf(const KEPPolyFace& face) const
    {
        const std::size_t place = KEPPolyBodyList<KEPPolyFace>::IndexOf(face);
        const std::uint32_t number = place < _surfaceOfFace.size() ? _surfaceOfFace[place] : NoSurface;
        return number != NoSurface ? &_surfaces[number] : FacesOn(&face.GetSurface());
    }

    /// The position of the first face on the surface, NoFace when there is none.
    FaceIndex FirstFaceOn(const KEPIPolySurface* surface) const
    {
        const FacesOfSurface* faces = FacesOn(surface);
        return faces ? faces->first : NoFace;
    }

    /// The newest claim at the surface vertex, NoClaim when there is none, to be set when a claim is added there.
    ClaimIndex& NewestClaimAt(FacesOfSurface& faces, const KEPIPolySurface& surface, int surfaceVertex)
    {
        if (faces.nbClaimed >= 0) {
            const auto used = std::span(faces.claimed).first(static_cast<std::size_t>(faces.nbClaimed));
            if (const auto found = std::ranges::find(used, surfaceVertex, &ClaimedVertex::surfaceVertex);
                found != used.end())
                return found->newest;
            if (faces.nbClaimed < NbClaimedVerticesInPlace)
                return (faces.claimed[static_cast<std::size_t>(faces.nbClaimed++)] = {surfaceVertex, NoClaim}).newest;
            if (_newestClaim.IsEmpty())
                _newestClaim.Reserve(_nbPointsExpected);
            for (const ClaimedVertex& claimed : used)
                _newestClaim.FindOrInsert({&surface, claimed.surfaceVertex}, claimed.newest);
            faces.nbClaimed = -1;
        }
        return _newestClaim.FindOrInsert({&surface, surfaceVertex}, NoClaim).first;
    }

    /// The newest claim at the face's surface vertex, NoClaim when there is none.
    ClaimIndex FindNewestClaim(const KEPPolyFace& face, int surfaceVertex)
    {
        // The sides of a loop ask for one face in a row.
        if (&face != _lastFace) {
            _lastFace = &face;
            _facesOfLastFace = FacesOnSurfaceOf(face);
        }
        const FacesOfSurface* faces = _facesOfLastFace;
        if (!faces)
            return NoClaim;
        if (faces->nbClaimed < 0)
            return _newestClaim.GetOr({&face.GetSurface(), surfaceVertex}, NoClaim);
        const auto used = std::span(faces->claimed).first(static_cast<std::size_t>(faces->nbClaimed));
        const auto found = std::ranges::find(used, surfaceVertex, &ClaimedVertex::surfaceVertex);
        return found != used.end() ? found->newest : NoClaim;
    }

    /// The oldest side of the edge on the partner's face that waits for a partner on this face, which stops waiting;
    /// null when there is none.
    KEPPolyDart* TakeWaitingSide(unsigned int cellTag, const KEPPolyFace* partnerFace, const KEPPolyFace& face)
    {
        if (!partnerFace)
            return nullptr;
        const auto waiting = std::ranges::find_if(_waitingSides, [&](const WaitingSide& candidate) {
            return candidate.cellTag == cellTag && candidate.face == partnerFace && candidate.partnerFace == &face;
        });
        if (waiting == _waitingSides.end())
            return nullptr;
        KEPPolyDart* side = waiting->side;
        _waitingSides.erase(waiting);
        return side;
    }

    /// The vertex at the face's surface vertex, the one where a neighbouring side of the loop ends when that is there
    /// already, as it is whenever a face has one vertex at a surface vertex; else as TakeVertex finds it.
    KEPPolyVertex* FindVertex(KEPPolyFace& face, int surfaceVertex, KEPPolyVertex* neighbour)
    {
        if (neighbour && _cells.IsOnFaceAt(*neighbour, face, surfaceVertex))
            return neighbour;
        return TakeVertex(face, surfaceVertex, nullptr);
    }

    /// Among the claims on the face's surface vertex, the oldest whose vertex is on the face there already, else the
    /// oldest one still waiting whose vertex is on no other place of the face, which is then put on the face. Only the
    /// claims of the expected vertex count while it has one there. Null when none is found or the placing fails.
    KEPPolyVertex* TakeVertex(KEPPolyFace& face, int surfaceVertex, KEPPolyVertex* expected)
    {
        // The expected vertex on the face at that surface vertex was put there by a claim on it, which wins.
        if (expected && _cells.IsOnFaceAt(*expected, face, surfaceVertex))
            return expected;
        return TakeClaimedVertex(face, surfaceVertex, expected);
    }

    KEPPolyVertex* TakeClaimedVertex(KEPPolyFace& face, int surfaceVertex, KEPPolyVertex* expected)
    {
        const ClaimIndex newest = FindNewestClaim(face, surfaceVertex);
        Claim* placed = nullptr;
        Claim* waiting = nullptr;
        for (ClaimIndex index = newest; index != NoClaim; index = _claims[index].next) {
            Claim& claim = _claims[index];
            if (expected && claim.vertex != expected)
                continue;
            if (_cells.IsOnFaceAt(*claim.vertex, face, surfaceVertex))
                placed = &claim;
            else if (claim.isWaiting && !_cells.IsOnFace(*claim.vertex, face))
                waiting = &claim;
        }
        if (placed)
            return placed->vertex;
        if (!waiting)
            return expected ? TakeVertex(face, surfaceVertex, nullptr) : nullptr;
        waiting->isWaiting = false;
        --_nbWaitingClaims;
        return KEPSucceeded(_cells.FaceAddVertex(face, *waiting->vertex, *waiting->point)) ? waiting->vertex : nullptr;
    }

    KEPStatus LaySideWithoutLoops(KEPPolyFace& face, KEPIPolyCurve& curve, int rank, KEPPolyEdge*& edge)
    {
        Side side;
        side.line = curve.CastToSurfaceVertexLine();
        side.start = TakeVertex(face, side.line->GetSurfaceVertex(curve.GetStartVertex()),
                                edge ? edge->GetStartVertex() : nullptr);
        side.end =
            TakeVertex(face, side.line->GetSurfaceVertex(curve.GetEndVertex()), edge ? edge->GetEndVertex() : nullptr);
        if (!side.start || !side.end)
            return E_FAIL;
        if (rank > 2)
            return _cells.FaceAddEdge(face, nullptr, *edge, nullptr, *side.line, nullptr);
        if (rank == 2)
            return _cells.FaceAddEdge(face, *edge, *side.line);
        edge = _cells.MakeFaceEdge(face, *side.start, *side.end, *side.line);
        return edge ? S_OK : E_FAIL;
    }

    KEPStatus PlaceWaitingPoints()
    {
        // Where the loops took every point, as on a body of sewn faces, the claims need not be read again.
        if (_nbWaitingClaims == 0)
            return S_OK;
        for (const Claim& claim : _claims) {
            if (!claim.isWaiting)
                continue;
            KEPPolyFace* lacking = nullptr;
            for (FaceIndex position = FirstFaceOn(claim.point->GetSurface()); position != NoFace && !lacking;
                 position = _faces[position].next) {
                if (!_cells.IsOnFace(*claim.vertex, *_faces[position].face))
                    lacking = _faces[position].face;
            }
            KEP_TRY(lacking ? _cells.FaceAddVertex(*lacking, *claim.vertex, *claim.point)
                            : _cells.VertexKeepsPoint(*claim.vertex, *claim.point));
        }
        return S_OK;
    }

    /// A point of a surface of one face that is listed more often than the vertex, as it stands, can list it was in
    /// fans of lone darts too, as edits that take sides off a face leave them. Before 1712 the sides are joined as
    /// the reader guesses, so only a vertex with no side on the face is given them. A lone dart that cannot be added
    /// is passed over, as readers before this rule did.
    KEPStatus AddLoneFans()
    {
        for (const auto& [place, nbListed] : _nbListings) {
            auto [vertex, point] = place;
            KEPPolyFace& face = *_faces[FirstFaceOn(point->GetSurface())].face;
            if (!_hasLoops && _cells.HasSideOn(*vertex, face))
                continue;
            for (int nbMissing = nbListed - _cells.CountListings(*vertex, *point); nbMissing > 0; --nbMissing) {
                if (_cells.AddLoneFan(face, *vertex, *point) != S_OK)
                    break;
            }
        }
        return S_OK;
    }

    /// Building joins a new end of a wire to the vertex's only other dart off its faces when that ends a wire too;
    /// the stream does not say how wires are joined, so the reader joins them so. Each vertex is joined once.
    void JoinWires()
    {
        KEPHashSet<const KEPPolyVertex*> joined;
        for (const KEPPolyEdge* wire : _wires) {
            for (KEPPolyVertex* vertex : {wire->GetStartVertex(), wire->GetEndVertex()}) {
                if (joined.Insert(vertex) == S_OK)
                    _cells.JoinWireEnds(*vertex);
            }
        }
    }

    Cells& _cells;
    bool _hasLoops;
    /// The faces on each surface, by the number that the surface has here.
    KEPHashMap<const KEPIPolySurface*, std::uint32_t> _surfaceNumbers;
    std::vector<FacesOfSurface> _surfaces;
    /// The number of the surface of each face made here, by the face's place in the body's list.
    std::vector<std::uint32_t> _surfaceOfFace;
    std::vector<FaceOnSurface> _faces;
    /// The face that claims were last looked for on, and its surface's entry, until a face is made.
    const KEPPolyFace* _lastFace = nullptr;
    const FacesOfSurface* _facesOfLastFace = nullptr;
    /// The newest claims at the vertices of surfaces that have more claimed vertices than they keep.
    KEPHashMap<std::pair<const KEPIPolySurface*, int>, ClaimIndex> _newestClaim;
    int _nbPointsExpected = 0;
    std::vector<Claim> _claims;
    /// How many claims still wait for a loop.
    std::size_t _nbWaitingClaims = 0;
    /// How many times each point of a surface of one face was listed for its vertex, where it was listed again.
    KEPHashMap<std::pair<KEPPolyVertex*, KEPIPolySurfaceVertex*>, int> _nbListings;
    KEPHashMap<const KEPIPolyPoint*, KEPPolyVertex*> _vertexOfPoint;
    std::vector<KEPPolyEdge*> _wires;
    std::vector<WaitingSide> _waitingSides;
};

/// The rules by which a reader refuses the cell tags of a topology section (from 1712), kept in one place because the
/// writer judges by them what it writes. A cell keeps 25 bits of its tag, so a tag of 2^25 or more is refused. A next
/// cell tag below 2^25 numbers the new cells from there, so it must be above every tag read; any other is taken as it
/// stands, since the body then skips the tags that its cells hold. A tag that a cell read before holds is no refusal,
/// since earlier builds wrote such bodies past 2^25: the reader gives the later cell a fresh tag, and a body never
/// holds two cells of one tag for a writer to write.
class KEPPolyCellTagRules {
public:
    /// Whether a reader refuses a cell of that tag; the tags that it takes count for the next cell tag.
    bool Refuses(unsigned int tag)
    {
        if (tag >= KEPPolyCell::NbCellTags)
            return true;
        _highest = std::max<std::int64_t>(_highest, tag);
        return false;
    }

    bool RefusesNextTag(unsigned int nextTag) const { return nextTag < KEPPolyCell::NbCellTags && nextTag <= _highest; }

    /// The next cell tag to write for the body's counter, once every cell is taken: the counter, where a reader takes
    /// it, else the tag after the highest, as a body that a read cut short leaves may need.
    unsigned int NextTagFor(unsigned int counter) const
    {
        return RefusesNextTag(counter) ? static_cast<unsigned int>(_highest + 1) : counter;
    }

private:
    std::int64_t _highest = -1;
};

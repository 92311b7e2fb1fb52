#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyLoopSides.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyPointClaims.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologySection.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

bool AreAtOneSurfaceVertex(const KEPIPolySurfaceVertex& one, const KEPIPolySurfaceVertex& other)
{
    return one.GetSurface() == other.GetSurface() && one.GetSurfaceVertexIndex() == other.GetSurfaceVertexIndex();
}

/// Plays the reading of a body before it is written, and fails where the reader would put a vertex elsewhere.
///
/// A vertex is written as its points alone, so the reader chooses the faces of those that are surface vertices: a
/// point on a surface that carries one face goes to that face; on a surface that several faces share, it waits for the
/// first side of a loop that needs a vertex at that surface vertex, which takes the oldest point waiting there; what is
/// left then goes to the first face on its surface that lacks its vertex. Without loops, the older layout gives every
/// point and every side to the first face on its surface. This follows those rules step by step over the body's own
/// cells, which stand for the cells that the reader makes as long as each step agrees with the body. Two points at one
/// surface vertex of one vertex are alike to a reader, so either may take the other's place.
class ReadingRehearsal {
public:
    ReadingRehearsal(const KEPPolyBody& body, bool hasLoops)
        : _body(body),
          _hasLoops(hasLoops),
          _facesOfSurface(body.GetNbFaces()),
          _newestClaim(body.GetNbVertices()),
          _places(body.GetDarts().Size() / 2)
    {
        _claims.reserve(body.GetNbVertices());
    }

    bool IsFaithful()
    {
        for (const KEPPolyFace* face : _body.GetFaces())
            AddFace(*face);
        for (const KEPPolyVertex* vertex : _body.GetVertices()) {
            if (!GatherPlaces(*vertex))
                return false;
            for (const KEPIPolyPoint* point : _pointsOfVertex) {
                if (!AddPoint(*vertex, *point))
                    return false;
            }
        }
        return std::ranges::none_of(_body.GetEdges(), HasSideOffItsFaces) && (_hasLoops ? LayLoops() : LayEdges()) &&
               PlaceWaitingPoints();
    }

private:
    static constexpr std::size_t NoClaim = KEPPolyNoClaim;
    static constexpr std::size_t NoFace = SIZE_MAX;

    /// A point of a vertex at a surface vertex, as the reader keeps it. The claims at one surface vertex are chained.
    struct Claim {
        const KEPPolyVertex* vertex;
        const KEPIPolySurfaceVertex* point;
        bool isWaiting;
        bool hasNewer;
        std::size_t next;
    };

    /// Where the body has a vertex on a face, by which point, and the claim by which the reader has put it there.
    struct Place {
        const KEPIPolySurfaceVertex* point;
        std::size_t takenBy;

        bool IsTaken() const { return takenBy != NoClaim; }
    };

    /// The faces on one surface, by their positions in _faces, which _nextFace chains in face order.
    struct FacesOfSurface {
        std::size_t first;
        std::size_t last;
        int count;
    };

    /// A point of the vertex on no face, which the reader gives to no face either.
    struct LonePoint {
        const KEPPolyVertex* vertex;
        const KEPIPolySurfaceVertex* point;
        bool isTaken;
    };

    /// How the darts of a vertex that are on no face are joined. Neither layout says it: the reader joins the ends of
    /// two wires when they are the vertex's only darts off its faces, as building a chain of wires does, and leaves
    /// every other dart off a face a fan of its own.
    class WireJoins {
    public:
        void Add(const KEPPolyDart& dart)
        {
            if (_nbDarts < _darts.size())
                _darts[_nbDarts] = &dart;
            ++_nbDarts;
            _nbWireEnds += dart.GetEdge() ? 1 : 0;
            _nbJoined += dart.IsFree1() ? 0 : 1;
        }

        bool AreRebuilt() const
        {
            if (_nbDarts == 2 && _nbWireEnds == 2)
                return _darts[0]->GetAlpha1() == _darts[1];
            return _nbJoined == 0;
        }

    private:
        std::array<const KEPPolyDart*, 2> _darts{};
        std::size_t _nbDarts = 0;
        int _nbWireEnds = 0;
        int _nbJoined = 0;
    };

    /// Both layouts write the sides of an edge that has faces by their faces, and lose one on no face.
    static bool HasSideOffItsFaces(const KEPPolyEdge* edge)
    {
        if (!edge->HasIncidentFaces())
            return false;
        for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*edge))) {
            if (!side->GetFace())
                return true;
        }
        return false;
    }

    /// The older layout knows only the first face on each surface.
    void AddFace(const KEPPolyFace& face)
    {
        const std::size_t position = _faces.size();
        const auto [faces, isFirst] = _facesOfSurface.FindOrInsert(&face.GetSurface(), {position, position, 1});
        if (!isFirst && !_hasLoops)
            return;
        if (!isFirst) {
            _nextFace[faces.last] = position;
            faces.last = position;
            ++faces.count;
        }
        _faces.push_back(&face);
        _nextFace.push_back(NoFace);
    }

    const FacesOfSurface* FacesOn(const KEPIPolyPoint* point) const
    {
        const KEPIPolySurfaceVertex* onSurface = KEPIPolySurfaceVertex::Cast(point);
        return onSurface ? _facesOfSurface.Find(onSurface->GetSurface()) : nullptr;
    }

    const KEPPolyFace* FirstFaceOn(const KEPIPolySurface* surface) const
    {
        const FacesOfSurface* faces = _facesOfSurface.Find(surface);
        return faces ? _faces[faces->first] : nullptr;
    }

    /// The first face on the surface of the claim's point that lacks its vertex, else null.
    const KEPPolyFace* FindFaceLacking(const Claim& claim) const
    {
        for (std::size_t position = FacesOn(claim.point)->first; position != NoFace; position = _nextFace[position]) {
            if (!IsTaken(claim.vertex, _faces[position]))
                return _faces[position];
        }
        return nullptr;
    }

    /// Lists the places of the vertex, and its points in the order in which they are written, in one walk. A point
    /// that lies both on a face and on no face of one vertex would come back once only, and so would darts off faces
    /// joined otherwise than the reader joins them.
    bool GatherPlaces(const KEPPolyVertex& vertex)
    {
        _pointsOfVertex.clear();
        KEPPolyVertexFilters::NewPoint isWritten;
        WireJoins joins;
        bool hasLonePoints = false;
        // The darts of a face come one after the other around a vertex, as a rule, and a repeat changes nothing.
        const KEPPolyFace* lastFace = nullptr;
        for (KEPPolyVertexDartIterator dart(vertex); !dart.End(); ++dart) {
            if (isWritten.Accepts(dart))
                _pointsOfVertex.push_back(dart->GetPoint());
            if (const KEPPolyFace* face = dart->GetFace(); face && face != std::exchange(lastFace, face)) {
                _places.Insert({&vertex, face}, {dart->GetSurfaceVertex(), NoClaim});
            } else if (!face) {
                hasLonePoints = hasLonePoints || FacesOn(dart->GetPoint());
                joins.Add(**dart);
            }
        }
        return joins.AreRebuilt() && (!hasLonePoints || GatherLonePoints(vertex)) &&
               (!HasRepeatedPoint() || AreFansOfRepeatedPointsRebuilt(vertex));
    }

    /// Whether a point is written twice for the vertex: it is written once for each fan that holds it, and again where
    /// a walk of a closed fan starts and ends on it.
    bool HasRepeatedPoint()
    {
        if (_pointsOfVertex.size() < 2)
            return false;
        _sortedPoints.assign(_pointsOfVertex.begin(), _pointsOfVertex.end());
        std::ranges::sort(_sortedPoints);
        return std::ranges::adjacent_find(_sortedPoints) != _sortedPoints.end();
    }

    /// The fans of one point of a vertex.
    struct FansOfPoint {
        int nbWritten = 0;
        int nbFans = 0;
        int nbLoneFans = 0;
        int nbFansWithSides = 0;
        const KEPPolyFace* face = nullptr;
        bool isOnOneFace = true;
        int lastFan = 0;
    };

    /// The reader gives a vertex one dart for each point of a surface of several faces or of none, and as many fans of
    /// a point of a surface of one face as it is written, the fans that the sides there do not make being lone darts.
    /// Without loops it does so only where the vertex has no side on the face, since its guesses may part or join
    /// the fans of sides otherwise.
    bool AreFansOfRepeatedPointsRebuilt(const KEPPolyVertex& vertex)
    {
        _fansOfPoint.RemoveAll();
        for (const KEPIPolyPoint* point : _pointsOfVertex)
            ++_fansOfPoint[point].nbWritten;
        int fanNumber = 0;
        for (const KEPPolyDart* fan : KEPEach(KEPPolyCellOrbitIterator(vertex))) {
            _dartsOfFan.clear();
            bool hasSides = false;
            for (const KEPPolyDart* dart : KEPEach(KEPPolyOrbit12Iterator(fan))) {
                hasSides = hasSides || dart->GetEdge();
                _dartsOfFan.push_back(dart);
            }
            ++fanNumber;
            for (const KEPPolyDart* dart : _dartsOfFan)
                CountFan(*dart, fanNumber, hasSides, _dartsOfFan.size() == 1);
        }
        for (const auto& [point, fans] : _fansOfPoint) {
            if (fans.nbWritten > 1 && !AreRebuilt(*point, fans))
                return false;
        }
        return true;
    }

    /// Each point of a fan counts it once.
    void CountFan(const KEPPolyDart& dart, int fanNumber, bool hasSides, bool isLone)
    {
        FansOfPoint& fans = _fansOfPoint[dart.GetPoint()];
        if (std::exchange(fans.lastFan, fanNumber) == fanNumber)
            return;
        ++fans.nbFans;
        fans.nbLoneFans += isLone && !hasSides ? 1 : 0;
        fans.nbFansWithSides += hasSides ? 1 : 0;
        if (!fans.face)
            fans.face = dart.GetFace();
        fans.isOnOneFace = fans.isOnOneFace && dart.GetFace() && dart.GetFace() == fans.face;
    }

    bool AreRebuilt(const KEPIPolyPoint& point, const FansOfPoint& fans) const
    {
        const FacesOfSurface* faces = FacesOn(&point);
        if (!faces)
            return fans.nbFans == 1;
        if (faces->count > 1)
            return fans.nbLoneFans == 0;
        if (!fans.isOnOneFace || fans.nbWritten != fans.nbFans)
            return false;
        return _hasLoops || fans.nbLoneFans == 0 || fans.nbFansWithSides == 0;
    }

    bool GatherLonePoints(const KEPPolyVertex& vertex)
    {
        _pointsOnFaces.clear();
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
            if (dart->GetFace())
                _pointsOnFaces.push_back(dart->GetPoint());
        }
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
            if (dart->GetFace() || !FacesOn(dart->GetPoint()))
                continue;
            if (std::ranges::find(_pointsOnFaces, dart->GetPoint()) != _pointsOnFaces.end())
                return false;
            _lonePoints.push_back({&vertex, dart->GetSurfaceVertex(), false});
        }
        return true;
    }

    bool IsTaken(const KEPPolyVertex* vertex, const KEPPolyFace* face) const
    {
        const Place* place = _places.Find({vertex, face});
        return place && place->IsTaken();
    }

    /// Whether the body has the claim's vertex on the face, at the claim's surface vertex.
    bool Take(Claim& claim, const KEPPolyFace& face) { return Take(claim, _places.Find({claim.vertex, &face})); }

    bool Take(Claim& claim, Place* place)
    {
        claim.isWaiting = false;
        if (!place || place->IsTaken() || !AreAtOneSurfaceVertex(*place->point, *claim.point))
            return false;
        place->takenBy = static_cast<std::size_t>(&claim - _claims.data());
        return true;
    }

    /// Whether the body has the claim's vertex at the claim's surface vertex on no face.
    bool TakeAlone(const Claim& claim)
    {
        const auto lone = std::ranges::find_if(_lonePoints, [&](const LonePoint& candidate) {
            return candidate.vertex == claim.vertex && !candidate.isTaken &&
                   AreAtOneSurfaceVertex(*candidate.point, *claim.point);
        });
        if (lone == _lonePoints.end())
            return false;
        lone->isTaken = true;
        return true;
    }

    bool AddPoint(const KEPPolyVertex& vertex, const KEPIPolyPoint& point)
    {
        const FacesOfSurface* faces = FacesOn(&point);
        if (!faces)
            return true;
        const KEPIPolySurfaceVertex& onSurface = *point.CastToSurfaceVertex();
        std::size_t& newest =
            _newestClaim.FindOrInsert({onSurface.GetSurface(), onSurface.GetSurfaceVertexIndex()}, NoClaim).first;
        for (std::size_t claim = newest; claim != NoClaim && _claims[claim].vertex == &vertex;
             claim = _claims[claim].next) {
            if (_claims[claim].point == &onSurface)
                return true;
        }
        Place* onFirstFace = _places.Find({&vertex, _faces[faces->first]});
        const bool waits = faces->count > 1 || (onFirstFace && onFirstFace->IsTaken());
        if (newest != NoClaim)
            _claims[newest].hasNewer = true;
        _claims.push_back({&vertex, &onSurface, waits, false, newest});
        newest = _claims.size() - 1;
        return waits || Take(_claims.back(), onFirstFace);
    }

    /// The vertex that the reader puts at the surface vertex of the face, null when it finds none or the body has
    /// another there.
    const KEPPolyVertex* TakeVertex(const KEPPolyFace& face, int surfaceVertex, const KEPPolyVertex* expected)
    {
        return KEPPolyTakeClaimedVertex(
            _claims, _newestClaim.GetOr({&face.GetSurface(), surfaceVertex}, NoClaim), expected,
            [&](const KEPPolyVertex* vertex) { return IsTaken(vertex, &face); },
            [&](Claim& claim) { return Take(claim, face); });
    }

    /// Whether the reader finds the vertex at the surface vertex of the face. It does at once when the vertex is
    /// there already, by the one claim on that surface vertex.
    bool FindsVertex(const KEPPolyFace& face, int surfaceVertex, const KEPPolyVertex* vertex, bool isEdgeKnown)
    {
        if (const Place* place = _places.Find({vertex, &face}); place && place->IsTaken()) {
            const Claim& claim = _claims[place->takenBy];
            if (claim.next == NoClaim && !claim.hasNewer && claim.point->GetSurfaceVertexIndex() == surfaceVertex)
                return true;
        }
        return TakeVertex(face, surfaceVertex, isEdgeKnown ? vertex : nullptr) == vertex;
    }

    /// Whether the reader finds the side's own vertices at the ends of its line.
    bool FindsEnds(const KEPPolyFace& face, const KEPPolyDart& side, bool isEdgeKnown)
    {
        const KEPPolyEdge& edge = *side.GetEdge();
        const KEPIPolySurfaceVertexLine* line = side.GetLine();
        return line &&
               FindsVertex(face, line->GetSurfaceVertex(line->GetStartVertex()), edge.GetStartVertex(), isEdgeKnown) &&
               FindsVertex(face, line->GetSurfaceVertex(line->GetEndVertex()), edge.GetEndVertex(), isEdgeKnown);
    }

    bool LayLoops()
    {
        KEPSetOfPtr metEdges(_body.GetNbEdges());
        for (const KEPPolyFace* face : _body.GetFaces()) {
            for (const KEPPolyDart* loop : KEPEach(KEPPolyFaceOrbitIterator(*face))) {
                const KEPPolyDart* first = KEPPolyFirstSideOf(*loop);
                if (!first)
                    continue;
                KEPPolyCollectSides(*first, _sides);
                for (const KEPPolyDart* side : _sides) {
                    const bool isEdgeKnown = metEdges.Insert(side->GetEdge()) != S_OK;
                    if (!FindsEnds(*face, *side, isEdgeKnown) || (isEdgeKnown && !SewsAsWritten(*side)))
                        return false;
                    LaySide(*side);
                }
            }
        }
        return true;
    }

    /// Whether the reader sews the side, laid after the first of its edge, to its own partner. On an edge of one orbit
    /// the partner is the first side. On an edge of several, the stream names the face of the partner, and the reader
    /// sews the side to the side of that face that it has laid already, if any: so that face must have the partner
    /// laid there, and only it, or else nothing yet.
    bool SewsAsWritten(const KEPPolyDart& side) const
    {
        const KEPPolyEdge& edge = *side.GetEdge();
        if (!edge.HasMultipleOrbits() || side.IsFree2())
            return true;
        const KEPPolyDart& partner = *side.GetAlpha2();
        const int nbLaidOnPartnerFace = _nbSidesLaidOn.GetOr({&edge, partner.GetFace()}, 0);
        return _laidSides.Contains(&partner) ? nbLaidOnPartnerFace == 1 : nbLaidOnPartnerFace == 0;
    }

    void LaySide(const KEPPolyDart& side)
    {
        if (!side.GetEdge()->HasMultipleOrbits())
            return;
        _laidSides.Insert(&side);
        _laidSides.Insert(side.GetAlpha0());
        ++_nbSidesLaidOn[{side.GetEdge(), side.GetFace()}];
    }

    /// The older layout finds the face of a side by the surface of its line.
    bool LayEdges()
    {
        for (const KEPPolyEdge* edge : _body.GetEdges()) {
            bool isEdgeKnown = false;
            for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*edge))) {
                const KEPIPolySurfaceVertexLine* line = side->GetLine();
                const KEPPolyFace* face = line ? FirstFaceOn(line->GetSurface()) : nullptr;
                if (face != side->GetFace() || (face && !FindsEnds(*face, *side, std::exchange(isEdgeKnown, true))))
                    return false;
            }
        }
        return true;
    }

    bool PlaceWaitingPoints()
    {
        for (Claim& claim : _claims) {
            if (!claim.isWaiting)
                continue;
            const KEPPolyFace* face = FindFaceLacking(claim);
            if (!(face ? Take(claim, *face) : TakeAlone(claim)))
                return false;
        }
        return true;
    }

    const KEPPolyBody& _body;
    bool _hasLoops;
    KEPHashMap<const KEPIPolySurface*, FacesOfSurface> _facesOfSurface;
    std::vector<const KEPPolyFace*> _faces;
    std::vector<std::size_t> _nextFace;
    KEPHashMap<std::pair<const KEPIPolySurface*, int>, std::size_t> _newestClaim;
    std::vector<Claim> _claims;
    KEPHashMap<std::pair<const KEPPolyVertex*, const KEPPolyFace*>, Place> _places;
    std::vector<LonePoint> _lonePoints;
    std::vector<const KEPIPolyPoint*> _pointsOfVertex;
    std::vector<const KEPIPolyPoint*> _pointsOnFaces;
    std::vector<const KEPIPolyPoint*> _sortedPoints;
    std::vector<const KEPPolyDart*> _dartsOfFan;
    KEPHashMap<const KEPIPolyPoint*, FansOfPoint> _fansOfPoint;
    std::vector<const KEPPolyDart*> _sides;
    /// The darts of the sides of edges of several orbits that the reader has laid, and their number on each face.
    KEPHashSet<const KEPPolyDart*> _laidSides;
    KEPHashMap<std::pair<const KEPPolyEdge*, const KEPPolyFace*>, int> _nbSidesLaidOn;
};

} // namespace

KEPStatus KEPPolyCheckTopology(const KEPMathStream& stream, const KEPPolyBody& body)
{
    return ReadingRehearsal(body, Poly::IsVersionSupported(stream, Poly::eLayerLevel)).IsFaithful() ? S_OK : E_FAIL;
}

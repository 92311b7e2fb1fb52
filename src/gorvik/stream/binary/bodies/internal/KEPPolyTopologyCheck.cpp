#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyCellPlacement.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologyJudgement.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace {

using Refusal = KEPPolyTopologyRefusal;

bool AreAtOneSurfaceVertex(const KEPIPolySurfaceVertex& one, const KEPIPolySurfaceVertex& other)
{
    return &one == &other ||
           (one.GetSurface() == other.GetSurface() && one.GetSurfaceVertexIndex() == other.GetSurfaceVertexIndex());
}

/// The body's own cells, standing for those that a reader lays: each step of the reader is answered as the body's
/// operation would answer it, as long as the cells that it names are where the body has them, and the first step that
/// would build something else is the reason to refuse the body.
class MirroredCells {
public:
    /// Where the body has a vertex on a face: whether with sides, and how many lone darts; whether the reader puts it
    /// there, and how many lone fans the reader adds. The face is kept apart, in _faceOfPlace, so that looking a place
    /// up reads the faces of the vertex alone.
    struct Place {
        /// The point by which the body has the vertex here, and once the reader puts it here, the one by which it does.
        const KEPIPolySurfaceVertex* point;
        int surfaceVertex;
        bool hasSide = false;
        bool isPlaced = false;
        int nbLoneDarts = 0;
        int nbLoneDartsAdded = 0;

        /// The lone darts that the reader's vertex has here, once placed.
        int CountLoneDartsLaid() const { return KEPPolyBodyTags::CountLoneDarts(hasSide, nbLoneDartsAdded); }
    };

    /// A point of the vertex at a vertex of a face's surface, on no face.
    struct LonePoint {
        const KEPPolyVertex* vertex;
        const KEPIPolySurfaceVertex* point;
        bool isTaken;
    };

    Refusal reason = Refusal::eNone;
    /// The cell that the reader is about to make or lay, in the order of the stream.
    KEPPolyFace* nextFace = nullptr;
    const KEPPolyEdge* nextWire = nullptr;
    const KEPPolyDart* nextSide = nullptr;
    /// The ends of the edge of nextSide.
    const KEPPolyVertex* nextStart = nullptr;
    const KEPPolyVertex* nextEnd = nullptr;

    void SetNextSide(const KEPPolyDart& side, const KEPPolyVertex* start, const KEPPolyVertex* end)
    {
        nextSide = &side;
        nextStart = start;
        nextEnd = end;
    }

    void Reserve(const KEPPolyBody& body)
    {
        _placesOf.assign(body.GetVertices().GetNbIndices(), {0, 0});
        _knownEdges.assign(body.GetEdges().GetNbIndices(), {});
        // A vertex is on a face by a run of darts, which on a sewn surface takes two darts of each face.
        const auto nbPlaces = static_cast<std::size_t>(std::max(body.GetNbVertices(), body.GetDarts().Size() / 2));
        _places.reserve(nbPlaces);
        _faceOfPlace.reserve(nbPlaces);
    }

    /// Notes where the vertex has the dart: the places of a vertex are gathered together, before the reader is given
    /// its points.
    void StartVertex(KEPPolyVertex& vertex)
    {
        _vertex = &vertex;
        _lastVertex = nullptr;
        _firstPlace = static_cast<PlaceIndex>(_places.size());
        _givenPoints.clear();
    }
    void Gather(const KEPPolyDart& dart)
    {
        if (const KEPPolyFace* face = dart.GetFace()) {
            Place* place = FindAmong(_firstPlace, static_cast<PlaceIndex>(_places.size()), *face);
            if (!place) {
                const KEPIPolySurfaceVertex* point = dart.GetSurfaceVertex();
                place = &_places.emplace_back(Place{point, point ? point->GetSurfaceVertexIndex() : -1});
                _faceOfPlace.push_back(face);
            }
            place->hasSide = place->hasSide || dart.GetEdge();
            place->nbLoneDarts += KEPPolyIsLoneDartOnAFace(dart) ? 1 : 0;
        } else if (!dart.GetEdge() && dart.GetSurfaceVertex()) {
            _lonePoints.push_back({_vertex, dart.GetSurfaceVertex(), false});
        } else if (dart.GetEdge() && dart.GetEdge()->HasIncidentFaces()) {
            // Both layouts write the sides of an edge that has faces by their faces, and lose one on no face.
            Refuse(Refusal::eSideOffItsFaces);
        }
    }
    void EndVertex() { _placesOf[IndexOf(*_vertex)] = {_firstPlace, static_cast<PlaceIndex>(_places.size())}; }
    const std::vector<Place>& Places() const { return _places; }

    KEPPolyFace* MakeFace(KEPIPolySurface&) { return nextFace; }
    KEPPolyVertex* MakeVertex(KEPIPolyPoint& point)
    {
        _givenPoints.push_back(&point);
        return _vertex;
    }

    KEPStatus FaceAddVertex(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point)
    {
        Place* place = Find(vertex, face);
        if (!place || place->isPlaced || !place->point ||
            (place->point != &point && !AreAtOneSurfaceVertex(*place->point, point)))
            return Refuse(Refusal::eVertexElsewhere);
        place->isPlaced = true;
        place->point = &point;
        return S_OK;
    }

    /// The body gives no second dart to a point that a vertex has. The reader gives a vertex its points together.
    KEPStatus VertexAddPoint(KEPPolyVertex& vertex, KEPIPolyPoint& point)
    {
        if (&vertex != _vertex || std::ranges::find(_givenPoints, &point) != _givenPoints.end())
            return Refuse(Refusal::ePointInSeveralFans);
        _givenPoints.push_back(&point);
        return S_OK;
    }

    KEPStatus VertexKeepsPoint(KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point)
    {
        const auto lone = std::ranges::find_if(_lonePoints, [&](const LonePoint& candidate) {
            return candidate.vertex == &vertex && !candidate.isTaken && AreAtOneSurfaceVertex(*candidate.point, point);
        });
        if (lone == _lonePoints.end())
            return Refuse(Refusal::eVertexElsewhere);
        lone->isTaken = true;
        return S_OK;
    }

    KEPPolyEdge* MakeEdge(KEPPolyVertex& start, KEPPolyVertex& end, KEPIPolyCurve&)
    {
        const KEPPolyEdge* wire = nextWire;
        if (!wire || wire->HasIncidentFaces() || &start != wire->GetStartVertex() || &end != wire->GetEndVertex())
            return Refuse<KEPPolyEdge*>(Refusal::eSideElsewhere, nullptr);
        return const_cast<KEPPolyEdge*>(wire);
    }

    /// The side that the writer is at, laid as the loop joins it and sewn to the partner that the reader chose; its
    /// dart at the edge's start.
    KEPPolyDart* LaySide(KEPPolyFace& face, KEPPolyEdge* edge, KEPPolyVertex& start, KEPPolyDart*, KEPPolyVertex& end,
                         KEPPolyDart*, KEPIPolySurfaceVertexLine& line, KEPPolyDart* partner)
    {
        if (edge ? !nextSide || nextSide->GetFace() != &face || nextSide->GetEdge() != edge
                 : !MakeFaceEdge(face, start, end, line))
            return Refuse<KEPPolyDart*>(Refusal::eSideElsewhere, nullptr);
        const bool runsForward = nextSide->GetVertex() == nextStart;
        auto* laid = const_cast<KEPPolyDart*>(runsForward ? nextSide : nextSide->GetAlpha0());
        // The body sews the side to the partner that the placement chose, so on an edge of several orbits that must
        // be the side it is sewn to here; a side laid with none stays open for the later one that chooses it. On an
        // edge of one orbit the partner is the edge's first side, which the body's edge here cannot name.
        const KEPPolyDart* own = laid->IsFree2() ? nullptr : laid->GetAlpha2();
        if (laid->GetEdge()->HasMultipleOrbits() && partner && partner != own)
            return Refuse<KEPPolyDart*>(Refusal::eSewingPartner, nullptr);
        return laid;
    }

    KEPPolyEdge* MakeFaceEdge(KEPPolyFace& face, KEPPolyVertex& start, KEPPolyVertex& end, KEPIPolySurfaceVertexLine&)
    {
        KEPPolyEdge* edge = nextSide ? nextSide->GetEdge() : nullptr;
        if (!edge || nextSide->GetFace() != &face || &start != nextStart || &end != nextEnd)
            return Refuse<KEPPolyEdge*>(Refusal::eSideElsewhere, nullptr);
        return edge;
    }

    /// Without loops, the third and later sides of an edge.
    KEPStatus FaceAddEdge(KEPPolyFace& face, KEPPolyEdge*, KEPPolyEdge& edge, KEPPolyEdge*,
                          KEPIPolySurfaceVertexLine& line, KEPPolyFace*)
    {
        return FaceAddEdge(face, edge, line);
    }

    KEPStatus FaceAddEdge(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine&)
    {
        if (!nextSide || nextSide->GetFace() != &face || nextSide->GetEdge() != &edge)
            return Refuse(Refusal::eSideElsewhere);
        if (!IsOnFace(*edge.GetStartVertex(), face) || !IsOnFace(*edge.GetEndVertex(), face))
            return Refuse(Refusal::eVertexElsewhere);
        return S_OK;
    }

    bool IsOnFace(const KEPPolyVertex& vertex, const KEPPolyFace& face)
    {
        const Place* place = Find(vertex, face);
        return place && place->isPlaced;
    }

    bool IsOnFaceAt(const KEPPolyVertex& vertex, const KEPPolyFace& face, int surfaceVertex)
    {
        const Place* place = Find(vertex, face);
        return place && place->isPlaced && place->surfaceVertex == surfaceVertex;
    }

    bool HasSideOn(const KEPPolyVertex& vertex, const KEPPolyFace& face)
    {
        const Place* place = Find(vertex, face);
        return place && place->hasSide;
    }

    /// What the vertex as the reader rebuilds it lists: the body's fans but its lone darts on faces, and the lone
    /// darts that the reader has laid where it put the vertex on a face by that point.
    int CountListings(const KEPPolyVertex& vertex, const KEPIPolyPoint& point) const
    {
        int count = KEPPolyCountListings(vertex, point, false);
        for (const Place& place : PlacesOf(vertex))
            count += place.isPlaced && place.point == &point ? place.CountLoneDartsLaid() : 0;
        return count;
    }

    /// The body gives a vertex a lone fan on a face only where it put the vertex by that point.
    KEPStatus AddLoneFan(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point)
    {
        Place* place = Find(vertex, face);
        if (!place)
            return Refuse(Refusal::eLoneDarts);
        if (!place->isPlaced || place->point != &point)
            return E_FAIL;
        ++place->nbLoneDartsAdded;
        return S_OK;
    }

    /// No two cells of a body have one tag, so the edge of the side about to be laid, which carries it, stands for it.
    KEPPolyKnownEdge& KnownEdgeOf(unsigned int)
    {
        return _knownEdges[KEPPolyBodyList<KEPPolyEdge>::IndexOf(*nextSide->GetEdge())];
    }

    /// How wire ends are joined at a vertex is what a layout may lose.
    static constexpr bool JoinsWireEnds = false;
    void JoinWireEnds(KEPPolyVertex&) {}

    KEPStatus Refuse(Refusal why) { return Refuse<KEPStatus>(why, E_FAIL); }

    /// Whether a vertex holds a point off the faces, on the surface of a face where it is, that no step kept apart: the
    /// reader took the listing of that point for one more of its fans on a face, and makes no dart off the faces for
    /// it.
    bool HasPointTakenForAnotherFan() const
    {
        return std::ranges::any_of(_lonePoints, [this](const LonePoint& lone) {
            return !lone.isTaken && std::ranges::any_of(FacesOfPlacesOf(*lone.vertex), [&](const KEPPolyFace* face) {
                return &face->GetSurface() == lone.point->GetSurface();
            });
        });
    }

private:
    /// Places go by their positions in _places, in 32 bits: a body has fewer places than darts.
    using PlaceIndex = std::uint32_t;

    std::span<const Place> PlacesOf(const KEPPolyVertex& vertex) const
    {
        const auto [first, end] = _placesOf[IndexOf(vertex)];
        return std::span(_places).subspan(first, end - first);
    }
    std::span<const KEPPolyFace* const> FacesOfPlacesOf(const KEPPolyVertex& vertex) const
    {
        const auto [first, end] = _placesOf[IndexOf(vertex)];
        return std::span(_faceOfPlace).subspan(first, end - first);
    }

    Place* FindAmong(PlaceIndex first, PlaceIndex end, const KEPPolyFace& face)
    {
        for (PlaceIndex position = end; position > first; --position) {
            if (_faceOfPlace[position - 1] == &face)
                return &_places[position - 1];
        }
        return nullptr;
    }

    /// The steps of a reader name one vertex on one face several times in a row, so the last place found is kept.
    Place* Find(const KEPPolyVertex& vertex, const KEPPolyFace& face)
    {
        if (&vertex != _lastVertex || &face != _lastFace) {
            const auto [first, end] = _placesOf[IndexOf(vertex)];
            _lastVertex = &vertex;
            _lastFace = &face;
            _lastPlace = FindAmong(first, end, face);
        }
        return _lastPlace;
    }

    /// Every vertex that a step names is one of the body's own, which stays as it is while it is judged.
    static std::size_t IndexOf(const KEPPolyVertex& vertex) { return KEPPolyBodyList<KEPPolyVertex>::IndexOf(vertex); }

    template <class Answer>
    Answer Refuse(Refusal why, Answer answer)
    {
        if (reason == Refusal::eNone)
            reason = why;
        return answer;
    }

    /// The places of each vertex lie together, from the first to the end that _placesOf gives.
    std::vector<Place> _places;
    std::vector<const KEPPolyFace*> _faceOfPlace;
    /// By the index of the vertex in the body's list.
    std::vector<std::pair<PlaceIndex, PlaceIndex>> _placesOf;
    /// By the index of the edge in the body's list.
    std::vector<KEPPolyKnownEdge> _knownEdges;
    /// The place found last; gathering a vertex, which may move the places, forgets it.
    const KEPPolyVertex* _lastVertex = nullptr;
    const KEPPolyFace* _lastFace = nullptr;
    Place* _lastPlace = nullptr;
    KEPPolyVertex* _vertex = nullptr;
    PlaceIndex _firstPlace = 0;
    std::vector<const KEPIPolyPoint*> _givenPoints;
    std::vector<LonePoint> _lonePoints;
};

using Placement = KEPPolyCellPlacement<MirroredCells>;

} // namespace

/// Runs the reader's placement over the body, entry by entry in the order in which the writer writes them.
class KEPPolyTopologyJudgement::Mirror {
public:
    Mirror(const KEPPolyBody& body, bool hasLoops, std::span<const KEPPolyLineEnds> ends)
        : placement(cells, hasLoops), notedEnds(ends)
    {
        cells.Reserve(body);
        // A vertex lists a point for each run of darts, which on a sewn surface takes two darts of each face, and a
        // vertex of lone darts one for each.
        const int nbPoints = std::max(body.GetNbVertices(), body.GetDarts().Size() / 2);
        placement.Reserve(body.GetNbFaces(), nbPoints);
    }

    bool Refuse(Refusal why)
    {
        cells.Refuse(why);
        return false;
    }

    /// The reason that a step gave, or the one that its failure stands for.
    bool Failed(Refusal otherwise) { return Refuse(cells.reason != Refusal::eNone ? cells.reason : otherwise); }

    /// The ends noted for the curve when it is the next line noted, which is then passed; null otherwise.
    const KEPPolyLineEnds* TakeNotedEnds(const KEPIPolyCurve& curve)
    {
        if (nextNoted == notedEnds.size() || notedEnds[nextNoted].line != &curve)
            return nullptr;
        return &notedEnds[nextNoted++];
    }

    MirroredCells cells;
    Placement placement;
    std::span<const KEPPolyLineEnds> notedEnds;
    std::size_t nextNoted = 0;
};

KEPPolyTopologyJudgement::KEPPolyTopologyJudgement(const KEPPolyBody& body, bool hasLoops,
                                                   std::span<const KEPPolyLineEnds> notedEnds)
    : _mirror(std::make_unique<Mirror>(body, hasLoops, notedEnds))
{}

KEPPolyTopologyJudgement::~KEPPolyTopologyJudgement() = default;

void KEPPolyTopologyJudgement::Face(KEPPolyFace& face)
{
    _mirror->cells.nextFace = &face;
    _mirror->placement.MakeFace(face.GetSurface());
}

bool KEPPolyTopologyJudgement::Vertex(KEPPolyVertex& vertex, std::span<const KEPPolyDart* const> darts,
                                      std::span<KEPIPolyPoint* const> points)
{
    _mirror->cells.StartVertex(vertex);
    for (const KEPPolyDart* dart : darts)
        _mirror->cells.Gather(*dart);
    _mirror->cells.EndVertex();
    if (_mirror->cells.reason != Refusal::eNone)
        return false;
    KEPPolyVertex* made = nullptr;
    for (KEPIPolyPoint* point : points) {
        if (_mirror->placement.AddPoint(made, *point) != S_OK)
            return _mirror->Failed(Refusal::eVertexElsewhere);
    }
    return true;
}

bool KEPPolyTopologyJudgement::Wire(const KEPPolyEdge& wire)
{
    // An edge without darts is the writer's to refuse.
    const KEPPolyDart* first = wire.GetVeryFirstDart();
    if (!first)
        return true;
    _mirror->cells.nextWire = &wire;
    if (first->GetCurve())
        _mirror->TakeNotedEnds(*first->GetCurve());
    // No side names a wire, which has no faces, so the reader's table of edges by tag need not know it.
    return _mirror->placement.MakeWire(wire.GetStartVertex(), wire.GetEndVertex(), first->GetCurve()) ||
           _mirror->Failed(Refusal::eSideElsewhere);
}

bool KEPPolyTopologyJudgement::Loop(KEPPolyFace& face, std::span<const KEPPolyDart* const> sides, bool isOpen)
{
    const auto length = static_cast<std::int64_t>(sides.size());
    Placement::Loop loop(isOpen ? -length : length);
    for (const KEPPolyDart* side : sides) {
        const KEPPolyEdge& edge = *side->GetEdge();
        const KEPPolyVertex* start = edge.GetStartVertex();
        const KEPPolyVertex* end = edge.GetEndVertex();
        Placement::Side entry;
        entry.cellTag = edge.GetCellTag();
        entry.runsForward = side->GetVertex() == start;
        _mirror->cells.SetNextSide(*side, start, end);
        KEPIPolyCurve* curve = side->GetCurve();
        if (!curve || _mirror->placement.FindEnds(face, *curve, _mirror->TakeNotedEnds(*curve), loop, entry) != S_OK)
            return _mirror->Failed(Refusal::eVertexElsewhere);
        if (entry.start != start || entry.end != end)
            return _mirror->Refuse(Refusal::eVertexElsewhere);
        const auto partnerOf = [side](KEPPolyFace*& partner) {
            partner = side->IsFree2() ? nullptr : side->GetAlpha2()->GetFace();
            return S_OK;
        };
        bool made = false;
        if (_mirror->placement.LayLoopSide(face, loop, entry, edge.HasMultipleOrbits(), partnerOf, made) != S_OK)
            return _mirror->Failed(Refusal::eSideElsewhere);
    }
    return true;
}

bool KEPPolyTopologyJudgement::Edge(const KEPPolyEdge& edge)
{
    const KEPPolyDart* start = edge.GetVeryFirstDart();
    if (!start)
        return true;
    int nbCurves = 0;
    for (KEPPolyEdgeDartIterator side(edge); !side.End(); ++side)
        ++nbCurves;
    const auto endsOf = [start] {
        return std::pair<KEPIPolyPoint*, KEPIPolyPoint*>(start->GetPoint(), start->GetAlpha0()->GetPoint());
    };
    KEPPolyEdge* made = nullptr;
    int rank = 0;
    _mirror->cells.nextWire = &edge;
    const KEPPolyVertex* startVertex = edge.GetStartVertex();
    const KEPPolyVertex* endVertex = edge.GetEndVertex();
    for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(edge))) {
        _mirror->cells.SetNextSide(*side, startVertex, endVertex);
        if (!side->GetCurve() ||
            _mirror->placement.LayEdgeCurve(*side->GetCurve(), nbCurves, rank, made, endsOf) != S_OK)
            return _mirror->Failed(Refusal::eSideElsewhere);
    }
    return made == &edge || _mirror->Refuse(Refusal::eSideElsewhere);
}

bool KEPPolyTopologyJudgement::Finish()
{
    if (_mirror->placement.Finish() != S_OK)
        return _mirror->Failed(Refusal::eVertexElsewhere);
    // The body has each vertex on each face where the reader puts it, with as many lone darts there, and each point
    // off the faces where the reader keeps it.
    for (const MirroredCells::Place& place : _mirror->cells.Places()) {
        if (!place.isPlaced)
            return _mirror->Refuse(Refusal::eVertexElsewhere);
        if (place.nbLoneDarts != place.CountLoneDartsLaid())
            return _mirror->Refuse(Refusal::eLoneDarts);
    }
    return !_mirror->cells.HasPointTakenForAnotherFan() || _mirror->Refuse(Refusal::eLoneDarts);
}

KEPPolyTopologyRefusal KEPPolyTopologyJudgement::Reason() const
{
    return _mirror->cells.reason;
}

const char* KEPPolyNameOf(KEPPolyTopologyRefusal reason)
{
    switch (reason) {
    case Refusal::eNone:
        return "none";
    case Refusal::eSideOffItsFaces:
        return "side off its faces";
    case Refusal::eVertexElsewhere:
        return "vertex elsewhere";
    case Refusal::eSideElsewhere:
        return "side elsewhere";
    case Refusal::eSewingPartner:
        return "sewing partner";
    case Refusal::ePointInSeveralFans:
        return "point in several fans";
    case Refusal::eLoneDarts:
        return "lone darts";
    }
    return "unknown";
}

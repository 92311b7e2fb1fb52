#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyCellPlacement.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyLoopSides.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologySection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

constexpr std::size_t WordSize = sizeof(std::uint32_t);

/// The end of a wire that is still a fan of its own.
bool IsLoneWireEnd(const KEPPolyDart& dart)
{
    return dart.GetEdge() && dart.IsFree1() && dart.IsFree2();
}

/// The two darts of the vertex that are on no face, in the order of its walk; null when it has more or fewer.
std::array<KEPPolyDart*, 2> FindOnlyTwoDartsOffFaces(const KEPPolyVertex& vertex)
{
    std::array<KEPPolyDart*, 2> found{};
    std::size_t count = 0;
    for (KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
        if (dart->GetFace())
            continue;
        if (count == found.size())
            return {};
        found[count++] = dart;
    }
    return count == found.size() ? found : std::array<KEPPolyDart*, 2>{};
}

/// How many points the writer lists for the fan walked from that dart (KEPPolyWalkListings), where they begin the
/// listing; 0 where they do not.
std::size_t CountListedFrom(const KEPPolyDart& start, std::span<KEPIPolyPoint* const> listing)
{
    std::size_t next = 0;
    bool matches = true;
    KEPPolyWalkListings(start, [&](const KEPPolyDart& dart, bool isListed) {
        if (!matches || !isListed)
            return;
        matches = next < listing.size() && listing[next] == dart.GetPoint();
        ++next;
    });
    return matches ? next : 0;
}

/// Whether the vertex lists its points as the listing does, fan by fan in the order of its walk.
bool ListsAsWritten(const KEPPolyVertex& vertex, std::span<KEPIPolyPoint* const> listed)
{
    std::size_t next = 0;
    for (const KEPPolyDart* fan : KEPEach(KEPPolyCellOrbitIterator(vertex))) {
        const std::size_t count = CountListedFrom(*fan, listed.subspan(next));
        if (count == 0)
            return false;
        next += count;
    }
    return next == listed.size();
}

/// Where a walk of a fan lists the points that begin the listing, and how many it lists.
struct FanStart {
    KEPPolyDart* dart = nullptr;
    std::size_t nbListed = 0;
};

/// The dart of the fan, given by its representative, from which a walk lists the points that begin the listing: the
/// representative, or for an open fan its other end, or for a closed one any dart. Which dart a closed fan was walked
/// from is not written, so the first that fits is taken.
FanStart FindStart(KEPPolyDart& representative, std::span<KEPIPolyPoint* const> listing)
{
    if (listing.empty())
        return {};
    if (const std::size_t count = CountListedFrom(representative, listing))
        return {&representative, count};
    if (representative.IsFree1() || representative.IsFree2()) {
        KEPPolyDart* otherEnd = KEPPolyDartAccess::FanEnd(representative);
        const std::size_t count = otherEnd ? CountListedFrom(*otherEnd, listing) : 0;
        return count != 0 ? FanStart{otherEnd, count} : FanStart{};
    }
    for (KEPPolyDart* start : KEPEach(KEPPolyOrbit12Iterator(&representative))) {
        if (start->GetPoint() != listing.front() || start == &representative)
            continue;
        if (const std::size_t count = CountListedFrom(*start, listing))
            return {start, count};
    }
    return {};
}

/// Has the fan walked from that dart.
void WalkFrom(KEPPolyDart& representative, KEPPolyDart& start)
{
    if (&start != &representative)
        KEPPolyFans::FanOf(representative).SetDart(start);
}

/// Puts the fans of a vertex in the order in which its points were listed, each walked the way it was written, so
/// that the vertex read lists them as the one written did: the stream says which point of a surface a vertex is on a
/// face by only through that order. Of the fans that list the points next in the listing, the one that lists most
/// goes next, turned where it lists them otherwise; what matches nothing keeps its place and its way after those
/// that do.
void OrderFansAsListed(KEPPolyVertex& vertex, std::span<KEPIPolyPoint* const> listed)
{
    if (ListsAsWritten(vertex, listed))
        return;
    if (vertex.IsManifold()) {
        KEPPolyDart& fan = *vertex.GetVeryFirstDart();
        if (const FanStart start = FindStart(fan, listed); start.dart)
            WalkFrom(fan, *start.dart);
        return;
    }
    std::vector<KEPPolyDart*> fans;
    for (KEPPolyDart* fan : KEPEach(KEPPolyCellOrbitIterator(vertex)))
        fans.push_back(fan);
    std::vector<std::size_t> order;
    std::vector<bool> isPlaced(fans.size(), false);
    for (std::size_t next = 0; next < listed.size();) {
        std::size_t found = fans.size();
        FanStart longest;
        for (std::size_t fan = 0; fan < fans.size(); ++fan) {
            if (isPlaced[fan])
                continue;
            if (const FanStart start = FindStart(*fans[fan], listed.subspan(next)); start.nbListed > longest.nbListed) {
                found = fan;
                longest = start;
            }
        }
        if (!longest.dart)
            break;
        WalkFrom(*fans[found], *longest.dart);
        fans[found] = longest.dart;
        isPlaced[found] = true;
        order.push_back(found);
        next += longest.nbListed;
    }
    for (std::size_t fan = 0; fan < fans.size(); ++fan) {
        if (!isPlaced[fan])
            order.push_back(fan);
    }
    if (std::ranges::is_sorted(order))
        return;
    // The walk meets the newest fan first, so the last goes in first.
    for (auto fan = order.rbegin(); fan != order.rend(); ++fan) {
        vertex.RemovePseudoManifoldVertex(*fans[*fan]);
        vertex.AddPseudoManifoldVertex(*fans[*fan]);
    }
}

/// The cells that a reader lays, made in the body.
class BodyCells {
public:
    static constexpr bool JoinsWireEnds = true;

    explicit BodyCells(KEPPolyBody& body) : _body(body) {}

    KEPPolyFace* MakeFace(KEPIPolySurface& surface) { return _body.MakeFace(surface); }
    KEPPolyVertex* MakeVertex(KEPIPolyPoint& point) { return _body.MakeVertex(point); }
    KEPStatus FaceAddVertex(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point)
    {
        return _body.FaceAddVertex(face, vertex, point);
    }
    KEPStatus VertexAddPoint(KEPPolyVertex& vertex, KEPIPolyPoint& point)
    {
        return _body.VertexAddPoint(vertex, point);
    }
    /// A point that no face takes is given once the wires are made, and is left apart from their ends.
    KEPStatus VertexKeepsPoint(KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point)
    {
        return KEPPolyBodyTags::AddPointApart(_body, vertex, point);
    }
    KEPPolyEdge* MakeEdge(KEPPolyVertex& start, KEPPolyVertex& end, KEPIPolyCurve& curve)
    {
        return _body.MakeEdge(start, end, curve);
    }
    KEPPolyDart* LaySide(KEPPolyFace& face, KEPPolyEdge* edge, KEPPolyVertex& start, KEPPolyDart* atStart,
                         KEPPolyVertex& end, KEPPolyDart* atEnd, KEPIPolySurfaceVertexLine& line, KEPPolyDart* partner)
    {
        return KEPPolyBodyTags::LayLoopSide(_body, face, edge, start, atStart, end, atEnd, line, partner);
    }
    KEPPolyEdge* MakeFaceEdge(KEPPolyFace& face, KEPPolyVertex& start, KEPPolyVertex& end,
                              KEPIPolySurfaceVertexLine& line)
    {
        return _body.MakeFaceEdge(face, start, end, line);
    }
    /// Only the layout before 1712 adds a side so, without neighbours nor partner, as the third or a later side of an
    /// edge, which goes after the others, so that the edge lists its sides in the order read.
    KEPStatus FaceAddEdge(KEPPolyFace& face, KEPPolyEdge* atStart, KEPPolyEdge& edge, KEPPolyEdge* atEnd,
                          KEPIPolySurfaceVertexLine& line, KEPPolyFace* partner)
    {
        if (!atStart && !atEnd && !partner)
            return KEPPolyBodyTags::AddLastSide(_body, face, edge, line);
        return _body.FaceAddEdge(face, atStart, edge, atEnd, line, partner);
    }
    KEPStatus FaceAddEdge(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line)
    {
        return _body.FaceAddEdge(face, edge, line);
    }
    bool IsOnFace(const KEPPolyVertex& vertex, const KEPPolyFace& face) const
    {
        return KEPPolyGetPoint(&vertex, &face) != nullptr;
    }
    bool IsOnFaceAt(const KEPPolyVertex& vertex, const KEPPolyFace& face, int surfaceVertex) const
    {
        const KEPIPolySurfaceVertex* point = KEPIPolySurfaceVertex::Cast(KEPPolyGetPoint(&vertex, &face));
        return point && point->GetSurfaceVertexIndex() == surfaceVertex;
    }
    bool HasSideOn(const KEPPolyVertex& vertex, const KEPPolyFace& face) const
    {
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
            if (dart->GetFace() == &face && dart->GetEdge())
                return true;
        }
        return false;
    }
    int CountListings(const KEPPolyVertex& vertex, const KEPIPolyPoint& point) const
    {
        return KEPPolyCountListings(vertex, point, true);
    }
    KEPStatus AddLoneFan(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point)
    {
        return KEPPolyBodyTags::AddLoneFan(_body, face, vertex, point);
    }
    KEPPolyKnownEdge& KnownEdgeOf(unsigned int cellTag) { return _knownEdges[cellTag]; }
    void JoinWireEnds(KEPPolyVertex& vertex)
    {
        const auto [newer, older] = FindOnlyTwoDartsOffFaces(vertex);
        if (!newer || !IsLoneWireEnd(*newer) || !IsLoneWireEnd(*older))
            return;
        // The walk meets the newest fan first. The joined fan walks from the end that was read first, as the
        // written one did.
        vertex.RemovePseudoManifoldVertex(*older);
        KEPPolyFans::Extend(*newer, *older);
    }

private:
    KEPPolyBody& _body;
    KEPHashMap<unsigned int, KEPPolyKnownEdge> _knownEdges;
};

using Placement = KEPPolyCellPlacement<BodyCells>;

class TopologyReader {
public:
    TopologyReader(KEPMathStream& stream, KEPPolyBody& body, KEPPolyUnstreamRecord& record)
        : _stream(stream),
          _body(body),
          _record(record),
          _hasLoops(Poly::IsVersionSupported(stream, Poly::eLayerLevel)),
          _bodyCells(body),
          _placement(_bodyCells, _hasLoops)
    {}

    KEPStatus Read()
    {
        const int nbFormerEdges = _body.GetNbEdges();
        // The cells read must not take the tags of those that the body has already.
        if (_hasLoops && _body.GetNbCells() != 0)
            KEPPolyBodyTags::HoldTags(_body);
        KEP_TRY(Repeat(_stream.ReadLong(), [&] { return ReadFace(); }));
        KEP_TRY(Repeat(_stream.ReadLong(), [&] { return ReadVertex(); }));
        const int nbEdges = _stream.ReadLong();
        if (!_hasLoops)
            KEP_TRY(Repeat(nbEdges, [&] { return ReadEdgeWithoutLoops(); }));
        else if (nbEdges != 0)
            KEP_TRY(ReadEdgesAndLoops());
        KEP_TRY(_placement.Finish());
        OrderFans();
        OrderLoops();

        if (_hasLoops)
            KEP_TRY(ReadNextTag());
        else
            RecordAllCells();
        return _body.GetNbEdges() - nbFormerEdges == nbEdges ? _stream.GetStatus() : E_FAIL;
    }

    /// Cut short, the read may leave a cell with the tag that it was made with, which a cell read earlier may have
    /// been given, and cells with tags above the counter: the body then renumbers the one, the cells read with a tag
    /// held already first, and skips the others.
    void HoldTags() { KEPPolyBodyTags::HoldTags(_body, _renamed); }

private:
    using Side = Placement::Side;

    struct LoopStart {
        KEPPolyDart* side;
        bool isOpen;
    };
    struct FaceLoops {
        KEPPolyFace* face;
        std::size_t first;
        std::size_t end;
    };

    /// Every entry takes at least a word.
    template <class ReadEntry>
    KEPStatus Repeat(std::int64_t count, ReadEntry readEntry)
    {
        _stream.Expect(count, WordSize);
        for (; count > 0 && !_stream.HasFailed(); --count)
            KEP_TRY(readEntry());
        return _stream.GetStatus();
    }

    template <class Object>
    Object* Find(int tag)
    {
        Object* object = nullptr;
        return _record.Find(tag, object) ? object : nullptr;
    }

    /// Only the cells of this body can be named.
    KEPPolyCell* ReadCell() { return _cellOfTag.GetOr(_stream.ReadULong()); }
    unsigned int ReadCellTag() { return _hasLoops ? _stream.ReadULong() : 0; }

    void Record(KEPPolyCell* cell)
    {
        const unsigned int tag = _record.GenerateTag();
        _record.Record(tag, cell);
        _cellOfTag.Insert(tag, cell);
    }

    KEPStatus Adopt(KEPPolyCell* cell, unsigned int cellTag)
    {
        if (!cell)
            return E_FAIL;
        if (_hasLoops) {
            if (_tagRules.Refuses(cellTag))
                return E_FAIL;
            // A cell read with the tag of one read before keeps the tag that it was made with until every tag is
            // known, and then takes a fresh one. Where a cell that the body had before holds the tag, the cell read
            // keeps the new one it was made with.
            if (_tagsRead.Insert(cellTag) != S_OK)
                _renamed.push_back(cell);
            else if (!KEPPolyBodyTags::IsTagHeldBesides(_body, *cell, cellTag))
                KEPPolyBodyTags::SetCellTag(_body, *cell, cellTag);
            Record(cell);
        }
        return S_OK;
    }

    KEPStatus ReadNextTag()
    {
        const unsigned int nextTag = _stream.ReadULong();
        if (_tagRules.RefusesNextTag(nextTag))
            return E_FAIL;
        KEPPolyBodyTags::SetNextTag(_body, nextTag, _renamed);
        return S_OK;
    }

    void RecordAllCells()
    {
        for (KEPPolyFace* face : _body.GetFaces())
            Record(face);
        for (KEPPolyVertex* vertex : _body.GetVertices())
            Record(vertex);
        for (KEPPolyEdge* edge : _body.GetEdges())
            Record(edge);
    }

    KEPStatus ReadFace()
    {
        const unsigned int cellTag = ReadCellTag();
        auto* surface = Find<KEPIPolySurface>(_stream.ReadLong());
        return Adopt(surface ? _placement.MakeFace(*surface) : nullptr, cellTag);
    }

    KEPStatus ReadVertex()
    {
        const unsigned int cellTag = ReadCellTag();
        KEPPolyVertex* vertex = nullptr;
        const int nbPoints = _stream.ReadLong();
        const std::size_t firstListed = _listedPoints.size();
        const auto readPoint = [&] {
            auto* point = Find<KEPIPolyPoint>(_stream.ReadLong());
            if (point && nbPoints > 1)
                _listedPoints.push_back(point);
            return point ? _placement.AddPoint(vertex, *point) : E_FAIL;
        };
        KEP_TRY(Repeat(nbPoints, readPoint));
        // Edits may leave a vertex without darts, and so without points.
        if (nbPoints == 0)
            vertex = KEPPolyBodyTags::MakeVertexWithoutDarts(_body);
        if (vertex && nbPoints > 1)
            _listings.push_back({vertex, firstListed, _listedPoints.size()});
        return Adopt(vertex, cellTag);
    }

    void OrderFans()
    {
        const std::span<KEPIPolyPoint* const> listed(_listedPoints);
        for (const Listing& listing : _listings)
            OrderFansAsListed(*listing.vertex, listed.subspan(listing.first, listing.end - listing.first));
    }

    KEPStatus ReadEdgesAndLoops()
    {
        const int nbWires = _stream.ReadLong();
        const int nbMultiLinks = _stream.ReadLong();
        KEP_TRY(Repeat(nbWires, [&] { return ReadWire(); }));
        KEP_TRY(Repeat(nbMultiLinks, [&] { return _multiLinkTags.Insert(_stream.ReadULong()); }));
        return Repeat(_stream.ReadLong(), [&] {
            KEPPolyFace* face = KEPPolyFace::Cast(ReadCell());
            if (!face)
                return E_FAIL;
            const std::size_t firstLoop = _loopStarts.size();
            const KEPStatus status = Repeat(_stream.ReadLong(), [&] { return ReadLoop(*face); });
            if (KEPSucceeded(status))
                _loopsOfFaces.push_back({face, firstLoop, _loopStarts.size()});
            return status;
        });
    }

    /// Gives each face its loops in the order in which they were read, each walked from the side that it was written
    /// from, and then the loops on no edge, which the stream does not name, as they come: so that the face read is
    /// written as it was. Where the loops read are not those of the face, as building may join them, they are left
    /// as the face finds them.
    void OrderLoops()
    {
        std::vector<KEPPolyDart*> loops;
        for (const FaceLoops& read : _loopsOfFaces) {
            if (read.end - read.first == 1) {
                OrderLoopsAround(*read.face, _loopStarts[read.first], loops);
                continue;
            }
            const std::span starts = std::span(_loopStarts).subspan(read.first, read.end - read.first);
            loops.clear();
            bool isEachAnEnd = true;
            for (const LoopStart& start : starts) {
                // An open loop is represented by an end: the side's own dart, or the dart off the edges before it.
                KEPPolyDart* loop = start.isOpen && !start.side->IsFree1() ? start.side->GetAlpha1() : start.side;
                isEachAnEnd = isEachAnEnd && (!start.isOpen || loop->IsFree0() || loop->IsFree1());
                loops.push_back(loop);
            }
            std::size_t nbOnEdges = 0;
            for (KEPPolyDart* loop : KEPEach(KEPPolyFaceOrbitIterator(*read.face))) {
                if (KEPPolyFirstSideOf(*loop))
                    ++nbOnEdges;
                else
                    loops.push_back(loop);
            }
            if (isEachAnEnd && nbOnEdges == starts.size())
                KEPPolyBodyTags::SetLoops(*read.face, loops);
        }
    }

    /// The loops of a face of one loop on edges, as most faces are, without finding them all again: its other loops
    /// are its darts on no edge that are alone. Left as it is where that loop does not hold every side of the face.
    static void OrderLoopsAround(KEPPolyFace& face, const LoopStart& start, std::vector<KEPPolyDart*>& loops)
    {
        KEPPolyDart* loop = start.isOpen && !start.side->IsFree1() ? start.side->GetAlpha1() : start.side;
        if (start.isOpen && !loop->IsFree0() && !loop->IsFree1())
            return;
        std::size_t nbSides = 0;
        KEPPolyForEachSide(*start.side, [&](const KEPPolyDart&) { ++nbSides; });
        loops.assign(1, loop);
        std::size_t nbDartsOnEdges = 0;
        for (KEPPolyDart* dart = KEPPolyDartAccess::First(face); dart; dart = KEPPolyDartAccess::Next(*dart)) {
            if (dart->GetEdge())
                ++nbDartsOnEdges;
            else if (dart->IsFree1())
                loops.push_back(dart);
        }
        if (nbDartsOnEdges == 2 * nbSides)
            KEPPolyBodyTags::SetLoops(face, loops);
    }

    KEPStatus ReadWire()
    {
        const unsigned int cellTag = ReadCellTag();
        KEPPolyVertex* start = KEPPolyVertex::Cast(ReadCell());
        KEPPolyVertex* end = KEPPolyVertex::Cast(ReadCell());
        auto* curve = Find<KEPIPolyCurve>(_stream.ReadLong());
        KEPPolyEdge* edge = _placement.MakeWire(start, end, curve);
        _placement.KnowWire(cellTag, edge);
        return Adopt(edge, cellTag);
    }

    KEPStatus ReadLoop(KEPPolyFace& face)
    {
        Placement::Loop loop(_stream.ReadLong());
        const auto readPartner = [&](KEPPolyFace*& partner) {
            const unsigned int partnerTag = _stream.ReadULong();
            partner = KEPPolyFace::Cast(_cellOfTag.GetOr(partnerTag));
            return partner || partnerTag == 0 ? S_OK : E_FAIL;
        };
        const KEPStatus status = Repeat(loop.nbLeft, [&] {
            Side side;
            KEP_TRY(ReadSide(face, loop, side));
            bool made = false;
            KEP_TRY(_placement.LayLoopSide(face, loop, side, _multiLinkTags.Contains(side.cellTag), readPartner, made));
            return made ? Adopt(loop.lastEdge, side.cellTag) : S_OK;
        });
        KEP_TRY(status);
        if (loop.firstEntry)
            _loopStarts.push_back({loop.firstEntry, !loop.isClosed});
        return S_OK;
    }

    KEPStatus ReadSide(KEPPolyFace& face, const Placement::Loop& loop, Side& side)
    {
        side.cellTag = ReadCellTag();
        const int curveTag = _stream.ReadLong();
        side.runsForward = curveTag > 0;
        KEPIPolyCurve* curve =
            curveTag != std::numeric_limits<int>::min() ? Find<KEPIPolyCurve>(std::abs(curveTag)) : nullptr;
        return curve ? _placement.FindEnds(face, *curve, nullptr, loop, side) : E_FAIL;
    }

    KEPStatus ReadEdgeWithoutLoops()
    {
        const int nbCurves = _stream.ReadLong();
        KEPPolyEdge* edge = nullptr;
        int nbSides = 0;
        const auto readEnds = [&] {
            KEPIPolyPoint* start = Find<KEPIPolyPoint>(_stream.ReadLong());
            return std::pair(start, Find<KEPIPolyPoint>(_stream.ReadLong()));
        };
        KEP_TRY(Repeat(nbCurves, [&] {
            auto* curve = Find<KEPIPolyCurve>(_stream.ReadLong());
            return curve ? _placement.LayEdgeCurve(*curve, nbCurves, nbSides, edge, readEnds) : E_FAIL;
        }));
        return edge ? S_OK : E_FAIL;
    }

    KEPMathStream& _stream;
    KEPPolyBody& _body;
    KEPPolyUnstreamRecord& _record;
    bool _hasLoops;
    BodyCells _bodyCells;
    Placement _placement;
    KEPHashMap<unsigned int, KEPPolyCell*> _cellOfTag;
    KEPHashSet<unsigned int> _multiLinkTags;
    KEPPolyCellTagRules _tagRules;
    /// The cell tags read so far.
    KEPHashSet<unsigned int> _tagsRead;
    /// The cells read with a tag that a cell read before them holds.
    std::vector<KEPPolyCell*> _renamed;
    /// The points listed for each vertex of several points, in the order of the stream.
    struct Listing {
        KEPPolyVertex* vertex;
        std::size_t first;
        std::size_t end;
    };
    std::vector<KEPIPolyPoint*> _listedPoints;
    std::vector<Listing> _listings;
    /// The dart by which each loop read enters its first side, and the loops of each face among them.
    std::vector<LoopStart> _loopStarts;
    std::vector<FaceLoops> _loopsOfFaces;
};

} // namespace

KEPStatus KEPPolyReadTopology(KEPMathStream& stream, KEPPolyBody& body, KEPPolyUnstreamRecord& record)
{
    TopologyReader reader(stream, body, record);
    const KEPStatus status = reader.Read();
    if (KEPFailed(status))
        reader.HoldTags();
    return status;
}

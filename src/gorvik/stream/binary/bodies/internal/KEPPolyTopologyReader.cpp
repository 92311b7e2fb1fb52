#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyCellAssembler.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologySection.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::size_t WordSize = sizeof(std::uint32_t);

class TopologyReader {
public:
    TopologyReader(KEPMathStream& stream, KEPPolyBody& body, KEPPolyUnstreamRecord& record)
        : _stream(stream),
          _body(body),
          _record(record),
          _hasLoops(Poly::IsVersionSupported(stream, Poly::eLayerLevel)),
          _cells(body, _hasLoops)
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
        KEP_TRY(_cells.PlaceWaitingPoints());
        KEP_TRY(_cells.AddLoneFans());
        _cells.JoinWires();

        if (_hasLoops)
            KEP_TRY(ReadNextTag());
        else
            RecordAllCells();
        return _body.GetNbEdges() - nbFormerEdges == nbEdges ? _stream.GetStatus() : E_FAIL;
    }

private:
    /// One entry of a loop. The ends are those of its line.
    struct Side {
        unsigned int cellTag = 0;
        bool runsForward = true;
        KEPIPolySurfaceVertexLine* line = nullptr;
        KEPPolyVertex* start = nullptr;
        KEPPolyVertex* end = nullptr;

        KEPPolyVertex* Entry() const { return runsForward ? start : end; }
        KEPPolyVertex* Exit() const { return runsForward ? end : start; }
    };

    struct KnownEdge {
        KEPPolyEdge* edge = nullptr;
        KEPPolyFace* firstFace = nullptr;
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
            // A tag that the cell cannot keep, or that another cell read has, would name some other cell once written.
            if (cellTag >= KEPPolyCell::NbCellTags || _cellTags.Insert(cellTag) != S_OK)
                return E_FAIL;
            _highestTag = std::max<std::int64_t>(_highestTag, cellTag);
            // Where a cell that the body had before holds the tag, the cell read keeps the new one it was made with.
            if (!KEPPolyBodyTags::IsTagHeldBesides(_body, *cell, cellTag))
                KEPPolyBodyTags::SetCellTag(_body, *cell, cellTag);
            Record(cell);
        }
        return S_OK;
    }

    /// A counter below 2^25 numbers the new cells from there, so it must be above every tag read. Any other value will
    /// do, since the body then skips the tags that its cells hold, as it does once it has made 2^25 cells.
    KEPStatus ReadNextTag()
    {
        const unsigned int nextTag = _stream.ReadULong();
        if (nextTag < KEPPolyCell::NbCellTags && nextTag <= _highestTag)
            return E_FAIL;
        KEPPolyBodyTags::SetNextTag(_body, nextTag);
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
        return Adopt(surface ? _cells.MakeFace(*surface) : nullptr, cellTag);
    }

    KEPStatus ReadVertex()
    {
        const unsigned int cellTag = ReadCellTag();
        KEPPolyVertex* vertex = nullptr;
        const auto readPoint = [&] {
            const int tag = _stream.ReadLong();
            auto* point = Find<KEPIPolyPoint>(tag);
            if (!point)
                return E_FAIL;
            KEP_TRY(_cells.AddPoint(vertex, *point));
            if (!_hasLoops)
                _vertexOfPointTag.Insert(tag, vertex);
            return S_OK;
        };
        const int nbPoints = _stream.ReadLong();
        KEP_TRY(Repeat(nbPoints, readPoint));
        // Edits may leave a vertex without darts, and so without points.
        if (nbPoints == 0)
            vertex = KEPPolyBodyTags::MakeVertexWithoutDarts(_body);
        return Adopt(vertex, cellTag);
    }

    KEPStatus ReadEdgesAndLoops()
    {
        const int nbWires = _stream.ReadLong();
        const int nbMultiLinks = _stream.ReadLong();
        KEP_TRY(Repeat(nbWires, [&] { return ReadWire(); }));
        KEP_TRY(Repeat(nbMultiLinks, [&] { return _multiLinkTags.Insert(_stream.ReadULong()); }));
        return Repeat(_stream.ReadLong(), [&] {
            KEPPolyFace* face = KEPPolyFace::Cast(ReadCell());
            return face ? Repeat(_stream.ReadLong(), [&] { return ReadLoop(*face); }) : E_FAIL;
        });
    }

    KEPStatus ReadWire()
    {
        const unsigned int cellTag = ReadCellTag();
        KEPPolyVertex* start = KEPPolyVertex::Cast(ReadCell());
        KEPPolyVertex* end = KEPPolyVertex::Cast(ReadCell());
        auto* curve = Find<KEPIPolyCurve>(_stream.ReadLong());
        KEPPolyEdge* edge = start && end && curve ? _body.MakeEdge(*start, *end, *curve) : nullptr;
        _edgeOfCellTag.Insert(cellTag, {edge, nullptr});
        return Adopt(edge, cellTag);
    }

    KEPStatus ReadLoop(KEPPolyFace& face)
    {
        const std::int64_t length = _stream.ReadLong();
        std::int64_t nbLeft = std::abs(length);
        Side first;
        Side previous;
        KEPPolyEdge* firstEdge = nullptr;
        KEPPolyEdge* edge = nullptr;
        return Repeat(nbLeft, [&] {
            Side side;
            KEP_TRY(ReadSide(face, side));
            if (!edge)
                first = side;
            const bool closes = length > 0 && --nbLeft == 0;
            if ((edge && side.Entry() != previous.Exit()) || (closes && side.Exit() != first.Entry()))
                return E_FAIL;
            KEP_TRY(LaySide(face, side, edge, closes ? firstEdge : nullptr, edge));
            firstEdge = firstEdge ? firstEdge : edge;
            previous = side;
            return S_OK;
        });
    }

    KEPStatus ReadSide(KEPPolyFace& face, Side& side)
    {
        side.cellTag = ReadCellTag();
        const int curveTag = _stream.ReadLong();
        side.runsForward = curveTag > 0;
        KEPIPolyCurve* curve =
            curveTag != std::numeric_limits<int>::min() ? Find<KEPIPolyCurve>(std::abs(curveTag)) : nullptr;
        return curve ? FindEnds(face, *curve, _edgeOfCellTag.GetOr(side.cellTag).edge, side) : E_FAIL;
    }

    KEPStatus FindEnds(KEPPolyFace& face, KEPIPolyCurve& curve, const KEPPolyEdge* edge, Side& side)
    {
        side.line = curve.CastToSurfaceVertexLine();
        if (!side.line)
            return E_FAIL;
        side.start = _cells.TakeVertex(face, side.line->GetSurfaceVertex(curve.GetStartVertex()),
                                       edge ? edge->GetStartVertex() : nullptr);
        side.end = _cells.TakeVertex(face, side.line->GetSurfaceVertex(curve.GetEndVertex()),
                                     edge ? edge->GetEndVertex() : nullptr);
        return side.start && side.end ? S_OK : E_FAIL;
    }

    /// Makes the side's edge, or adds the face to it, between the edges by which the loop comes and goes.
    KEPStatus LaySide(KEPPolyFace& face, const Side& side, KEPPolyEdge* atEntry, KEPPolyEdge* atExit,
                      KEPPolyEdge*& edge)
    {
        KnownEdge& known = _edgeOfCellTag[side.cellTag];
        KEPPolyFace* partner = known.firstFace;
        if (_multiLinkTags.Contains(side.cellTag)) {
            const unsigned int partnerTag = _stream.ReadULong();
            partner = KEPPolyFace::Cast(_cellOfTag.GetOr(partnerTag));
            if (!partner && partnerTag != 0)
                return E_FAIL;
        }

        KEPPolyEdge* atStart = side.runsForward ? atEntry : atExit;
        KEPPolyEdge* atEnd = side.runsForward ? atExit : atEntry;
        if ((edge = known.edge))
            return _body.FaceAddEdge(face, atStart, *edge, atEnd, *side.line, partner);
        edge = _body.MakeFaceEdge(face, *side.start, atStart, *side.end, atEnd, *side.line);
        known = {edge, &face};
        return Adopt(edge, side.cellTag);
    }

    KEPStatus ReadEdgeWithoutLoops()
    {
        const int nbCurves = _stream.ReadLong();
        KEPPolyEdge* edge = nullptr;
        int nbSides = 0;
        const auto readSide = [&] {
            auto* curve = Find<KEPIPolyCurve>(_stream.ReadLong());
            if (!curve)
                return E_FAIL;
            if (KEPPolyFace* face = _cells.FindFace(*curve))
                return AddSideWithoutLoops(*face, *curve, ++nbSides, edge);
            return nbCurves == 1 ? ReadWireEnds(*curve, edge) : S_OK;
        };
        KEP_TRY(Repeat(nbCurves, readSide));
        return edge ? S_OK : E_FAIL;
    }

    KEPStatus AddSideWithoutLoops(KEPPolyFace& face, KEPIPolyCurve& curve, int rank, KEPPolyEdge*& edge)
    {
        Side side;
        KEP_TRY(FindEnds(face, curve, edge, side));
        if (rank > 2)
            return _body.FaceAddEdge(face, nullptr, *edge, nullptr, *side.line, nullptr);
        if (rank == 2)
            return _body.FaceAddEdge(face, *edge, *side.line);
        edge = _body.MakeFaceEdge(face, *side.start, *side.end, *side.line);
        return edge ? S_OK : E_FAIL;
    }

    KEPStatus ReadWireEnds(KEPIPolyCurve& curve, KEPPolyEdge*& edge)
    {
        KEPPolyVertex* start = _vertexOfPointTag.GetOr(_stream.ReadLong());
        KEPPolyVertex* end = _vertexOfPointTag.GetOr(_stream.ReadLong());
        edge = start && end ? _body.MakeEdge(*start, *end, curve) : nullptr;
        return edge ? S_OK : E_FAIL;
    }

    KEPMathStream& _stream;
    KEPPolyBody& _body;
    KEPPolyUnstreamRecord& _record;
    bool _hasLoops;
    KEPPolyCellAssembler _cells;
    KEPHashMap<unsigned int, KEPPolyCell*> _cellOfTag;
    KEPHashMap<unsigned int, KnownEdge> _edgeOfCellTag;
    KEPHashSet<unsigned int> _multiLinkTags;
    KEPHashSet<unsigned int> _cellTags;
    std::int64_t _highestTag = -1;
    KEPHashMap<int, KEPPolyVertex*> _vertexOfPointTag;
};

} // namespace

KEPStatus KEPPolyReadTopology(KEPMathStream& stream, KEPPolyBody& body, KEPPolyUnstreamRecord& record)
{
    const KEPStatus status = TopologyReader(stream, body, record).Read();
    // Cut short, the read may leave a cell with the tag that it was made with, which a cell read earlier may have
    // been given, and cells with tags above the counter: the body then renumbers the one and skips the others.
    if (KEPFailed(status))
        KEPPolyBodyTags::HoldTags(body);
    return status;
}

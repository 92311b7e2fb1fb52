/*
 * Turns a body's faces, vertices and edges into the topology section of a stream, or runs the same
 * steps without output to learn whether the layout can carry the body. One writer template serves
 * both uses: its sink either writes and records tags or drops everything. Faces go first, then
 * vertices, then edges, because later entries name earlier cells by the tags these were given.
 * Vertices, wires, loops and old-layout edges pass through the judgement before their own words
 * are written, and a refusal ends the run with E_FAIL. The stream's version decides whether edges
 * are written loop by loop around the faces or one by one with their curves.
 */
#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyCellPlacement.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyLoopSides.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologyJudgement.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologySection.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The walk is taken by value and used up here, so a caller that also needs the darts starts a
// second one, as WriteEdgesWithoutLoops does.
template <class Walk>
int CountDarts(Walk walk)
{
    int count = 0;
    for (; !walk.End(); ++walk)
        ++count;
    return count;
}

/// Where the entries go: into a stream, tagged by its record.
class StreamSink {
public:
    StreamSink(KEPMathStream& stream, KEPPolyStreamRecord& record) : _stream(stream), _record(record) {}

    void WriteLong(int value) { _stream.WriteLong(value); }
    void WriteULong(unsigned int value) { _stream.WriteULong(value); }
    void WriteArray(const unsigned int* values, std::size_t count) { _stream.WriteArray(values, count); }

    // Answers 0 both for null and for an object that the record does not hold; the callers take 0
    // as the reason to fail.
    template <class Object>
    unsigned int TagOf(const Object* object) const
    {
        unsigned int tag = 0;
        return object && _record.Find(object, tag) ? tag : 0;
    }

    unsigned int Record(const KEPPolyCell* cell)
    {
        const unsigned int tag = _record.GenerateTag();
        _record.Record(cell, tag);
        return tag;
    }

private:
    KEPMathStream& _stream;
    KEPPolyStreamRecord& _record;
};

/// Where the entries of a body that is only judged go: nowhere. Every object stands as tagged.
class NoSink {
public:
    void WriteLong(int) {}
    void WriteULong(unsigned int) {}
    void WriteArray(const unsigned int*, std::size_t) {}

    // Null still gives 0, so a judged body is refused for an absent object just as a written one
    // is. The 1 also passes the test for a positive curve tag in WriteSide.
    template <class Object>
    unsigned int TagOf(const Object* object) const
    {
        return object ? 1 : 0;
    }

    // Any value but 0 would do: CellTags reads 0 as not written yet, so an edge met again from its
    // second side is still recognised.
    unsigned int Record(const KEPPolyCell*) { return 1; }
};

/// The tags that the writer gave the body's cells, by their places in the body's lists; 0 for a cell not written yet.
class CellTags {
public:
    // Sized by the number of indices, not of cells, since IndexOf is the subscript. The tables
    // never grow, so the body must not gain cells while the writer is in use.
    explicit CellTags(const KEPPolyBody& body)
        : _faces(body.GetFaces().GetNbIndices()),
          _vertices(body.GetVertices().GetNbIndices()),
          _edges(body.GetEdges().GetNbIndices())
    {}

    template <class Cell>
    unsigned int& operator[](const Cell& cell)
    {
        return TableOf(cell)[KEPPolyBodyList<Cell>::IndexOf(cell)];
    }

    template <class Cell>
    unsigned int Of(const Cell* cell)
    {
        return cell ? (*this)[*cell] : 0;
    }

private:
    std::vector<unsigned int>& TableOf(const KEPPolyFace&) { return _faces; }
    std::vector<unsigned int>& TableOf(const KEPPolyVertex&) { return _vertices; }
    std::vector<unsigned int>& TableOf(const KEPPolyEdge&) { return _edges; }

    std::vector<unsigned int> _faces;
    std::vector<unsigned int> _vertices;
    std::vector<unsigned int> _edges;
};

/// Writes the topology section, and hands each entry to the judgement as it goes, which refuses the body when a
/// reader would build it otherwise.
template <class Sink>
class TopologyWriter {
public:
    TopologyWriter(Sink& sink, const KEPPolyBody& body, bool hasLoops, std::span<const KEPPolyLineEnds> notedEnds)
        : _sink(sink), _body(body), _hasLoops(hasLoops), _tagOfCell(body), _judgement(body, hasLoops, notedEnds)
    {}

    // The order is the layout itself and has to match TopologyReader::Read step by step. With
    // loops and no edges, the counts of wires, multi-link edges and bounded faces are left out
    // altogether, and the reader skips them on the same condition.
    KEPStatus Write()
    {
        KEP_TRY(WriteFaces());
        KEP_TRY(WriteVertices());
        _sink.WriteLong(_body.GetNbEdges());
        if (!_hasLoops) {
            KEP_TRY(WriteEdgesWithoutLoops());
        } else if (_body.GetNbEdges() != 0) {
            KEP_TRY(WriteWireAndMultiLinkEdges());
            KEP_TRY(WriteLoops());
        }
        // The body's tag counter closes the section; the reader sets it only after every cell has
        // been read with its own tag.
        if (_hasLoops)
            _sink.WriteULong(_tagRules.NextTagFor(KEPPolyBodyTags::GetNextTag(_body)));
        return _judgement.Finish() ? S_OK : E_FAIL;
    }

    KEPPolyTopologyRefusal Reason() const { return _judgement.Reason(); }

private:
    // The tag goes out even when it is 0, and the failure follows, so a refused body leaves a
    // partial entry behind.
    template <class Object>
    KEPStatus WriteTagOf(const Object* object)
    {
        const unsigned int tag = _sink.TagOf(object);
        _sink.WriteULong(tag);
        return tag != 0 ? S_OK : E_FAIL;
    }

    // This is the number that the body itself keeps for the cell, unlike the record's tag, by
    // which later entries refer to faces and vertices. The layout without loops has no place for
    // it.
    void WriteCellTag(const KEPPolyCell& cell)
    {
        if (_hasLoops)
            _sink.WriteULong(cell.GetCellTag());
    }

    /// The tags are also kept here, since the record keeps the first ones when a body is written twice. The cell's
    /// own tag is judged as the reader will judge it, where it reads it.
    template <class Cell>
    KEPStatus Record(const Cell* cell)
    {
        // An edge is reached once for each of its sides, but takes a record tag only the first
        // time. The reader likewise adopts an edge only when a side makes it; a second tag here
        // would shift every tag after it.
        unsigned int& tag = _tagOfCell[*cell];
        if (tag != 0)
            return S_OK;
        tag = _sink.Record(cell);
        return _hasLoops && _tagRules.Refuses(cell->GetCellTag()) ? E_FAIL : S_OK;
    }

    KEPStatus WriteFaces()
    {
        _sink.WriteLong(_body.GetNbFaces());
        for (KEPPolyFace* face : _body.GetFaces()) {
            const unsigned int surfaceTag = _sink.TagOf(&face->GetSurface());
            if (surfaceTag == 0)
                return E_FAIL;
            WriteCellTag(*face);
            _sink.WriteULong(surfaceTag);
            KEP_TRY(Record(face));
            _judgement.Face(*face);
        }
        return S_OK;
    }

    KEPStatus WriteVertices()
    {
        _sink.WriteLong(_body.GetNbVertices());
        for (KEPPolyVertex* vertex : _body.GetVertices()) {
            ListPoints(*vertex);
            // Uses the lists that ListPoints has just filled, so the two calls belong together. A
            // vertex without darts lists no points and is written with the count 0, for which the
            // reader makes a vertex without darts.
            if (!_judgement.Vertex(*vertex, _darts, _points))
                return E_FAIL;
            WriteCellTag(*vertex);
            _sink.WriteLong(static_cast<int>(_points.size()));
            for (const KEPIPolyPoint* point : _points)
                KEP_TRY(WriteTagOf(point));
            KEP_TRY(Record(vertex));
        }
        return S_OK;
    }

    /// The points that the vertex lists, and its darts in the order of its walk.
    void ListPoints(const KEPPolyVertex& vertex)
    {
        _points.clear();
        _darts.clear();
        for (const KEPPolyDart* fan : KEPEach(KEPPolyCellOrbitIterator(vertex))) {
            KEPPolyWalkListings(*fan, [this](const KEPPolyDart& dart, bool isListed) {
                if (isListed)
                    _points.push_back(dart.GetPoint());
                // Every dart is kept, listed or not: the judgement needs the whole walk, while the
                // stream gets only the listed points.
                _darts.push_back(&dart);
            });
        }
    }

    KEPStatus WriteWireAndMultiLinkEdges()
    {
        _wires.clear();
        _multiLinkTags.clear();
        for (const KEPPolyEdge* edge : _body.GetEdges()) {
            // Both counts precede both lists in the stream, so the edges are sorted into the two
            // lists before anything is written.
            if (!edge->HasIncidentFaces())
                _wires.push_back(edge);
            if (edge->HasMultipleOrbits())
                _multiLinkTags.push_back(edge->GetCellTag());
        }
        // By their tags, which a body read back keeps, where the order of its edges is that of the loops.
        std::ranges::sort(_multiLinkTags);
        _sink.WriteLong(static_cast<int>(_wires.size()));
        _sink.WriteLong(static_cast<int>(_multiLinkTags.size()));
        for (const KEPPolyEdge* edge : _wires) {
            // A wire entry has room for one curve and two vertices, so a wire of more darts is
            // refused. That test comes first, which leaves the judgement's reason at eNone.
            if (CountDarts(KEPPolyEdgeDartIterator(*edge)) != 1 || !_judgement.Wire(*edge))
                return E_FAIL;
            WriteCellTag(*edge);
            _sink.WriteULong(_tagOfCell.Of(edge->GetStartVertex()));
            _sink.WriteULong(_tagOfCell.Of(edge->GetEndVertex()));
            KEP_TRY(WriteTagOf(edge->GetVeryFirstDart()->GetCurve()));
            KEP_TRY(Record(edge));
        }
        // These are cell tags, written ahead of the loops: the reader looks up each side's cell
        // tag among them to know whether a partner face follows.
        _sink.WriteArray(_multiLinkTags.data(), _multiLinkTags.size());
        return S_OK;
    }

    KEPStatus WriteLoops()
    {
        // Counted once, in face order, for the number of faces that has to come first.
        _nbLoopsOfFaces.clear();
        _nbLoopsOfFaces.reserve(static_cast<std::size_t>(_body.GetNbFaces()));
        int nbBoundedFaces = 0;
        for (const KEPPolyFace* face : _body.GetFaces()) {
            const int nbLoops = KEPPolyCountLoopsOnEdges(*face);
            _nbLoopsOfFaces.push_back(nbLoops);
            nbBoundedFaces += nbLoops != 0 ? 1 : 0;
        }
        _sink.WriteLong(nbBoundedFaces);

        auto nbLoopsOfFace = _nbLoopsOfFaces.begin();
        for (KEPPolyFace* face : _body.GetFaces()) {
            // The iterator moves on before the test for 0, so that the counts stay in step with
            // the faces that are skipped.
            const int nbLoops = *nbLoopsOfFace++;
            if (nbLoops == 0)
                continue;
            _sink.WriteULong(_tagOfCell.Of(face));
            _sink.WriteLong(nbLoops);
            for (const KEPPolyDart* loop : KEPEach(KEPPolyFaceOrbitIterator(*face))) {
                // Loops on no edge yield no first side and are passed over, so the number written
                // above must count only loops on edges.
                if (const KEPPolyDart* first = KEPPolyFirstSideOf(*loop))
                    KEP_TRY(WriteLoop(*face, *first, loop->IsFree0() || loop->IsFree1()));
            }
        }
        return S_OK;
    }

    KEPStatus WriteLoop(KEPPolyFace& face, const KEPPolyDart& first, bool isOpen)
    {
        KEPPolyCollectSides(first, _sides);
        if (!_judgement.Loop(face, _sides, isOpen))
            return E_FAIL;
        const int length = static_cast<int>(_sides.size());
        // The sign carries openness: a closed loop of three sides is written as 3, an open one as
        // -3.
        _sink.WriteLong(isOpen ? -length : length);
        for (const KEPPolyDart* side : _sides)
            KEP_TRY(WriteSide(*side));
        return S_OK;
    }

    KEPStatus WriteSide(const KEPPolyDart& side)
    {
        const KEPPolyEdge& edge = *side.GetEdge();
        const std::pair ends(side.GetVertex(), side.GetAlpha0()->GetVertex());
        // An edge that starts and ends at the same vertex has equal pairs both ways and so counts
        // as forward.
        const bool runsForward = ends == std::pair(edge.GetStartVertex(), edge.GetEndVertex());
        const auto curveTag = static_cast<int>(_sink.TagOf(side.GetCurve()));
        // A tag too large for an int turns negative in the cast and is refused here with the
        // untagged curves, since the sign is needed for the direction. Ends that match the edge's
        // neither way round are refused too.
        if (curveTag <= 0 || (!runsForward && ends != std::pair(edge.GetEndVertex(), edge.GetStartVertex())))
            return E_FAIL;

        WriteCellTag(edge);
        // With curve tag 7, a side running from the edge's start to its end writes 7, and one
        // running back writes -7.
        _sink.WriteLong(runsForward ? curveTag : -curveTag);
        // For an edge of several orbits the curve does not tell which sides belong together, so
        // the face across is named as well; 0 means that the side has no partner. Faces are all
        // tagged by now, so 0 cannot stand for one of them.
        if (edge.HasMultipleOrbits())
            _sink.WriteULong(side.IsFree2() ? 0 : _tagOfCell.Of(side.GetAlpha2()->GetFace()));
        return Record(&edge);
    }

    KEPStatus WriteEdgesWithoutLoops()
    {
        for (const KEPPolyEdge* edge : _body.GetEdges()) {
            if (!_judgement.Edge(*edge))
                return E_FAIL;
            const int nbSides = CountDarts(KEPPolyEdgeDartIterator(*edge));
            _sink.WriteLong(nbSides);
            for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*edge)))
                KEP_TRY(WriteTagOf(side->GetCurve()));
            // An edge on no face also gives the points at its two ends, after its single curve.
            if (!edge->HasIncidentFaces()) {
                const KEPPolyDart* start = edge->GetVeryFirstDart();
                if (nbSides != 1)
                    return E_FAIL;
                KEP_TRY(WriteTagOf(start->GetPoint()));
                KEP_TRY(WriteTagOf(start->GetAlpha0()->GetPoint()));
            }
            KEP_TRY(Record(edge));
        }
        return S_OK;
    }

    Sink& _sink;
    const KEPPolyBody& _body;
    bool _hasLoops;
    CellTags _tagOfCell;
    KEPPolyCellTagRules _tagRules;
    KEPPolyTopologyJudgement _judgement;
    // Working lists, refilled for each vertex, loop or body to reuse their memory. The judgement
    // is handed views of the points, darts and sides, which hold only until the next refill.
    std::vector<KEPIPolyPoint*> _points;
    std::vector<const KEPPolyDart*> _darts;
    std::vector<const KEPPolyEdge*> _wires;
    std::vector<unsigned int> _multiLinkTags;
    std::vector<const KEPPolyDart*> _sides;
    std::vector<int> _nbLoopsOfFaces;
};

// The reader picks its layout by the same version test; the two must change together.
bool HasLoops(const KEPMathStream& stream)
{
    return Poly::IsVersionSupported(stream, Poly::eLayerLevel);
}

} // namespace

KEPStatus KEPPolyWriteTopology(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord& record,
                               const KEPPolyNotedLineEnds* lineEnds)
{
    StreamSink sink(stream, record);
    const std::span<const KEPPolyLineEnds> notedEnds = lineEnds ? lineEnds->Ends() : std::span<const KEPPolyLineEnds>();
    KEP_TRY(TopologyWriter(sink, body, HasLoops(stream), notedEnds).Write());
    // The sink's writes report nothing, so a failure of the stream itself comes out only here.
    return stream.GetStatus();
}

KEPStatus KEPPolyCheckTopology(const KEPMathStream& stream, const KEPPolyBody& body, KEPPolyTopologyRefusal& reason)
{
    NoSink sink;
    // The stream is asked for its version alone. Without noted ends, the judgement reads the lines
    // itself.
    TopologyWriter writer(sink, body, HasLoops(stream), {});
    const KEPStatus status = writer.Write();
    reason = writer.Reason();
    if (KEPFailed(status) && reason == KEPPolyTopologyRefusal::eNone)
        return S_OK; // What the writer refuses of its own is not the layout's.
    return reason == KEPPolyTopologyRefusal::eNone ? S_OK : E_FAIL;
}

/*
 * Records the events of each run and rewrites them at once in terms of the first input, so that at
 * the end only the last run has to be replayed to the wrapped observer. Begins makes sure of a
 * record in _current, the cell events fill it while looking origins up in _previous, and NextRun
 * moves _current to _previous. If run one makes face B from A and run two makes C from B, the
 * second record already says that C comes from A. Concatenate replays _current, so it has to come
 * before any further NextRun.
 */
#include "gorvik/operations/observers/chains/KEPPolyBodyConcatenateUnaryObserver.h"

#include "gorvik/operations/observers/chains/KEPPolyBodyOperandContainer.h"
#include "gorvik/operations/observers/chains/internal/KEPPolyUneditedRecord.h"

namespace {

/// An entry that the later map does not follow up is dropped.
KEPMapOfIntToInt Compose(const KEPMapOfIntToInt& earlier, const KEPMapOfIntToInt& later)
{
    KEPMapOfIntToInt composed(earlier.Size());
    for (const auto& [vertex, intermediate] : earlier) {
        // Follows each vertex through both maps: earlier {0 to 5, 1 to 6} with later {5 to 2}
        // gives {0 to 2}, since 6 leads nowhere.
        if (const int* last = later.Find(intermediate))
            composed.Insert(vertex, *last);
    }
    return composed;
}

/// An orientation that is not given leaves the other one as it is.
KEPPolyUneditedRecord Compose(KEPPolyUneditedRecord earlier, const KEPPolyUneditedRecord& later)
{
    // 0 means not given, so multiplying by it would wipe out the other value. -1 followed by -1
    // gives 1, while 0 followed by -1 gives -1.
    if (later.orientation != 0)
        earlier.orientation = earlier.orientation == 0 ? later.orientation : earlier.orientation * later.orientation;
    // A missing map counts as no renumbering, so the one that exists is taken alone. Origin, body
    // and tag stay those of the earlier record, which names a cell of the first input.
    if (later.vertexMap)
        earlier.vertexMap = earlier.vertexMap ? Compose(*earlier.vertexMap, *later.vertexMap) : *later.vertexMap;
    return earlier;
}

} // namespace

/// One operation of the sequence. Its origins are already translated into cells of the first input.
struct KEPPolyBodyConcatenateUnaryObserver::Run {
    struct CellRecord {
        KEPPolyCell* origin = nullptr;
        std::optional<KEPPolyCellPoint> point;
    };
    using CellRecords = KEPHashMap<KEPPolyCell*, CellRecord>;

    /// Null when the cell has no record, or no origin in it. The cell itself is not read.
    KEPPolyCell* RecordedOriginOf(KEPPolyCell* cell) const
    {
        // An origin can be of another kind than the cell made from it, and the pointer alone does
        // not tell the kind, so the three maps are searched in turn.
        for (const CellRecords* records : {&vertices, &edges, &faces}) {
            if (const CellRecord* record = records->Find(cell); record && record->origin)
                return record->origin;
        }
        return nullptr;
    }

    static KEPPolyCell* OriginOf(KEPPolyCell* cell, const Run* previous)
    {
        KEPPolyCell* origin = previous ? previous->RecordedOriginOf(cell) : nullptr;
        return origin ? origin : cell;
    }

    void RecordUnedited(const KEPPolyCell& cell, KEPPolyUneditedRecord record, const Run* previous)
    {
        // Unlike an origin, this has no fallback: in a later run a cell counts as unedited only if
        // the previous run too has an unedited record for its origin. Otherwise an earlier change
        // would be hidden.
        if (!previous)
            unedited.Insert(&cell, std::move(record));
        else if (const KEPPolyUneditedRecord* earlier = previous->unedited.Find(record.origin))
            unedited.Insert(&cell, Compose(*earlier, record));
    }

    void ReplayUnedited(KEPPolyCell& cell, KEPPolyBodyUnaryObserver& observer) const
    {
        if (const KEPPolyUneditedRecord* record = unedited.Find(&cell))
            record->Replay(cell, observer);
    }

    void ReplayCells(KEPPolyBodyUnaryObserver& observer) const
    {
        for (const auto& [vertex, record] : vertices) {
            observer.BeginVertex(record.point ? &*record.point : nullptr);
            observer.EndVertex(vertex->CastToVertex(), record.origin);
            ReplayUnedited(*vertex, observer);
        }
        for (const auto& [edge, record] : edges) {
            observer.BeginEdge();
            observer.EndEdge(edge->CastToEdge(), record.origin);
            ReplayUnedited(*edge, observer);
        }
        for (const auto& [face, record] : faces) {
            observer.BeginFace();
            observer.EndFace(face->CastToFace(), KEPPolyFace::Cast(record.origin));
            ReplayUnedited(*face, observer);
        }
    }

    /// Each holds one body at most.
    KEPPolyBodyOperandContainer input;
    KEPPolyBodyOperandContainer result;
    // What the wrapped observer is told if Ends was not heard for this run.
    KEPStatus status = E_NOTIMPL;
    /// The first point told of the coming vertex; no other is replayed.
    std::optional<KEPPolyCellPoint> pendingPoint;
    CellRecords vertices;
    CellRecords edges;
    CellRecords faces;
    KEPHashMap<const KEPPolyCell*, KEPPolyUneditedRecord> unedited;
};

KEPPolyBodyConcatenateUnaryObserver::KEPPolyBodyConcatenateUnaryObserver(KEPPolyBodyUnaryObserver& wrapped)
    : _wrapped(wrapped), _wantsGeometry(wrapped.RequestGeometryEvents())
{}

KEPPolyBodyConcatenateUnaryObserver::~KEPPolyBodyConcatenateUnaryObserver() = default;

// Begins and Result create the run on demand; the other events are ignored while there is none.
KEPPolyBodyConcatenateUnaryObserver::Run& KEPPolyBodyConcatenateUnaryObserver::CurrentRun()
{
    if (!_current)
        _current = std::make_unique<Run>();
    return *_current;
}

void KEPPolyBodyConcatenateUnaryObserver::Begins(const KEPPolyBody& body, const KEPMathTransformation* position,
                                                 int tag)
{
    // From the second run on, body is an intermediate result. It is kept, as later origins may
    // point into it, and the first input is carried over with its position.
    if (_previous && _previous->input.Size() != 0) {
        _intermediateBodies.push_back(KEPShare(&body));
        CurrentRun().input = _previous->input;
    } else {
        KEPPolyBodyOperandIteratorOne operand(body, position, tag);
        CurrentRun().input = KEPPolyBodyOperandContainer(operand);
    }
}

void KEPPolyBodyConcatenateUnaryObserver::Result(KEPPolyBody& result, const KEPMathTransformation* position)
{
    KEPPolyBodyOperandIteratorOne operand(result, position);
    CurrentRun().result = KEPPolyBodyOperandContainer(operand);
}

void KEPPolyBodyConcatenateUnaryObserver::Ends(KEPStatus status)
{
    if (_current)
        _current->status = status;
}

void KEPPolyBodyConcatenateUnaryObserver::BeginVertex(const KEPPolyCellPoint* point)
{
    if (!_current || !point || _current->pendingPoint)
        return;
    // In a later run the point lies on an intermediate cell, so only the cell is translated and
    // the other members keep their defaults. A point whose cell has no recorded origin is skipped,
    // and the next one may take its place.
    if (!_previous)
        _current->pendingPoint = *point;
    else if (KEPPolyCell* origin = _previous->RecordedOriginOf(point->cell))
        _current->pendingPoint = KEPPolyCellPoint{.cell = origin};
}

void KEPPolyBodyConcatenateUnaryObserver::EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin)
{
    if (!_current)
        return;
    if (vertex)
        _current->vertices.Insert(vertex, {Run::OriginOf(origin, _previous.get()), _current->pendingPoint});
    // Reset even for a null vertex; otherwise its point would be passed on to the next one.
    _current->pendingPoint.reset();
}

void KEPPolyBodyConcatenateUnaryObserver::EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin)
{
    if (_current && edge)
        _current->edges.Insert(edge, {Run::OriginOf(origin, _previous.get()), {}});
}

void KEPPolyBodyConcatenateUnaryObserver::EndFace(KEPPolyFace* face, KEPPolyFace* origin)
{
    if (_current && face)
        _current->faces.Insert(face, {Run::OriginOf(origin, _previous.get()), {}});
}

void KEPPolyBodyConcatenateUnaryObserver::UneditedSurface(KEPPolyFace& face, const KEPPolyFace& origin,
                                                          const KEPPolyBody& body, int tag, int orientation,
                                                          const KEPMapOfIntToInt* vertexMap)
{
    if (_current)
        _current->RecordUnedited(face, {origin, body, tag, orientation, vertexMap}, _previous.get());
}

void KEPPolyBodyConcatenateUnaryObserver::UneditedCurves(KEPPolyEdge& edge, const KEPPolyEdge& origin,
                                                         const KEPPolyBody& body, int tag, int orientation)
{
    if (_current)
        _current->RecordUnedited(edge, {origin, body, tag, orientation}, _previous.get());
}

void KEPPolyBodyConcatenateUnaryObserver::UneditedPoints(KEPPolyVertex& vertex, const KEPPolyVertex& origin,
                                                         const KEPPolyBody& body, int tag)
{
    if (_current)
        _current->RecordUnedited(vertex, {origin, body, tag, 0}, _previous.get());
}

void KEPPolyBodyConcatenateUnaryObserver::NextRun()
{
    // The next run looks cells of this result up by address and may keep them as origins, so the
    // body is held before the records move on. The run that was _previous is destroyed below; its
    // contents are already worked into _current.
    if (_current)
        _intermediateBodies.push_back(KEPShare(_current->result.GetPolyBody(0)));
    _previous = std::exchange(_current, std::make_unique<Run>());
}

void KEPPolyBodyConcatenateUnaryObserver::Concatenate(bool withBeginsAndEnds)
{
    if (!_current)
        return;
    // Without an input Begins is left out, but Ends is still sent below.
    if (const KEPPolyBody* input = _current->input.GetPolyBody(0); input && withBeginsAndEnds)
        _wrapped.Begins(*input, _current->input.GetPosition(0), 0);
    _current->ReplayCells(_wrapped);
    if (!withBeginsAndEnds)
        return;
    if (const KEPPolyBody* result = _current->result.GetPolyBody(0))
        _wrapped.Result(const_cast<KEPPolyBody&>(*result), _current->result.GetPosition(0));
    _wrapped.Ends(_current->status);
}

/*
 * Keeps a line of surface vertices in step with its surface in both directions: splits and merges
 * made on the line are passed to the surface, and those made on the surface are replayed on the
 * line by an observer. _isBusy marks the surface edits that the line itself started, so that the
 * observer does not replay them. A split goes to the surface first, because the line needs the new
 * surface vertex, while a merge changes the line first. _pendingVertex reports a vertex that was
 * added to the line while the surface was still splitting.
 */
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"

/// Replays the edits of a surface on the line that registered it.
class KEPPolySurfaceVertexLineLocalObserver final : public KEPIPolySurfaceObserver {
public:
    explicit KEPPolySurfaceVertexLineLocalObserver(KEPPolySurfaceVertexLine& line) : _line(line) {}

    KEPStatus ReactToSplitBar(int start, int end, int newVertex) override
    {
        // The line's own split inserts the vertex once the surface has answered; replaying it here
        // would insert it twice.
        if (_line._isBusy)
            return S_OK;
        int first = 0, second = 0, added = 0;
        const KEPStatus found = _line.FindBar(start, end, first, second);
        // For a line through surface vertices 5, 8, 9, splitting the bar 5 to 8 at 12 gives 5, 12,
        // 8, 9. A bar that is not on the line returns the search's status and changes nothing.
        return found == S_OK ? _line.SplitBarWithSurfaceVertex(first, second, newVertex, added) : found;
    }

    KEPStatus PrepareToMergeVertices(int kept, int removed) override
    {
        int keptOnLine = 0, removedOnLine = 0;
        // The line loses a vertex only when the two make a bar on it. The answer is S_OK either
        // way, so a merge elsewhere on the surface is not reported as refused.
        if (!_line._isBusy && _line.FindBar(kept, removed, keptOnLine, removedOnLine) == S_OK)
            _line.MergeVerticesLocal(keptOnLine, removedOnLine);
        return S_OK;
    }

    KEPStatus ReactToSetVertexPosition(int vertex, const KEPMathPoint& position) override
    {
        return _line._isBusy ? S_OK : _line.RelaySurfaceMove(vertex, position);
    }

private:
    // A plain reference, so the line must outlive its registration with the surface.
    KEPPolySurfaceVertexLine& _line;
};

namespace {

/// Raises a flag while it lives.
class Raised {
public:
    explicit Raised(bool& flag) : _flag(flag), _before(std::exchange(flag, true)) {}
    ~Raised() { _flag = _before; }

private:
    bool& _flag;
    // The earlier value is put back, not false, so an inner guard that found the flag raised
    // leaves it raised for the outer one.
    bool _before;
};

} // namespace

KEPPolySurfaceVertexLine* KEPPolySurfaceVertexLine::New(KEPIPolySurface& surface, bool withW, bool withTangents)
{
    return new KEPPolySurfaceVertexLine(surface, withW, withTangents);
}

KEPPolySurfaceVertexLine::KEPPolySurfaceVertexLine(KEPIPolySurface& surface, bool withW, bool withTangents)
    : KEPPolyObservingLine(surface)
{
    _vertices = KEPPolyLinkedSequence<int, true>(withW, withTangents);
    // Called from this constructor because a virtual call made in a base constructor would not yet
    // reach this class's MakeSurfaceObserver.
    UpdateSurfaceObserver();
}

KEPRef<KEPIPolySurfaceObserver> KEPPolySurfaceVertexLine::MakeSurfaceObserver()
{
    return KEPMake<KEPPolySurfaceVertexLineLocalObserver>(*this);
}

KEPStatus KEPPolySurfaceVertexLine::SplitBar(int first, int second, int& newVertex)
{
    newVertex = 0;
    // Zero means that the two make no bar; this is settled before the surface is touched.
    const int later = _vertices.LaterOf(first, second);
    if (later == 0)
        return S_FALSE;

    // Clears what an earlier split may have left, since any other value is read below as a vertex
    // added during this one.
    _pendingVertex = 0;
    int surfaceVertex = 0;
    if (const KEPStatus status = SplitSurfaceBar(first, second, surfaceVertex); status != S_OK)
        return status;
    // Set when SplitBarWithSurfaceVertex ran on this line during the surface's split. The vertex
    // is then already in place, and a local split would add it again.
    newVertex = _pendingVertex;
    return newVertex != 0 ? S_OK : SplitBarLocal(first, second, later, surfaceVertex, newVertex);
}

KEPStatus KEPPolySurfaceVertexLine::SplitSurfaceBar(int first, int second, int& surfaceVertex)
{
    // Covers both surface calls below and is lowered on every way out.
    const Raised busy(_isBusy);
    const KEPStatus status = _surface->SplitBar(_vertices[first], _vertices[second], surfaceVertex);
    // When the surface answers S_FALSE to the split, a new vertex is added to it instead, so the
    // line can still be split. Failures are passed on.
    return status == S_FALSE ? _surface->AddVertex(surfaceVertex) : status;
}

KEPStatus KEPPolySurfaceVertexLine::SplitBarWithSurfaceVertex(int first, int second, int surfaceVertex, int& newVertex)
{
    const int later = _vertices.LaterOf(first, second);
    if (later == 0)
        return KEPRefuseAddition(newVertex, S_FALSE);
    KEP_TRY(SplitBarLocal(first, second, later, surfaceVertex, newVertex));
    // Only a surface edit started by this line raises the flag; this is how a waiting SplitBar
    // learns of the vertex.
    if (_isBusy)
        _pendingVertex = newVertex;
    return S_OK;
}

KEPStatus KEPPolySurfaceVertexLine::SplitBarLocal(int first, int second, int before, int surfaceVertex, int& newVertex)
{
    KEP_TRY(_vertices.Insert(before, surfaceVertex, newVertex));
    // Comes after the insertion, so observers find the new vertex on the line.
    _observers.Tell(&KEPIPolyCurveObserver::ReactToSplitBar, *this, first, second, newVertex);
    return S_OK;
}

KEPStatus KEPPolySurfaceVertexLine::MergeVertices(int kept, int removed)
{
    if (_vertices.LaterOf(kept, removed) == 0)
        return S_FALSE;
    // Both are read before the local merge, which erases one of the line's vertices and with it
    // the way to its surface vertex.
    const int keptOnSurface = _vertices[kept];
    const int removedOnSurface = _vertices[removed];
    KEP_TRY(MergeVerticesLocal(kept, removed));

    // Without the flag, the observer would search for the same two surface vertices again and
    // could merge another bar of the line that joins them.
    const Raised busy(_isBusy);
    return _surface->MergeVertices(keptOnSurface, removedOnSurface);
}

// Merges on the line alone and leaves the surface as it is. During the line's own surface edit it
// does nothing and answers S_OK.
KEPStatus KEPPolySurfaceVertexLine::MergeVerticesSVL(int kept, int removed)
{
    if (_isBusy)
        return S_OK;
    return _vertices.LaterOf(kept, removed) != 0 ? MergeVerticesLocal(kept, removed) : S_FALSE;
}

KEPStatus KEPPolySurfaceVertexLine::MergeVerticesLocal(int kept, int removed)
{
    // Observers hear of the merge before the erasure, while the removed vertex can still be read
    // from the line.
    _observers.TellBackwards(&KEPIPolyCurveObserver::PrepareToMergeVertices, *this, kept, removed);
    _vertices.Erase(removed);
    return S_OK;
}

KEPStatus KEPPolySurfaceVertexLine::GetVertexPosition(int vertex, KEPMathPoint& position) const
{
    // A triangle mesh answers without making a layer.
    if (KEPPolyObservingLine::GetVertexPosition(vertex, position) == S_OK)
        return S_OK;
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
    _surface->GetVertexPositionLayer(positions.Out());
    // The layer is tried after any answer but S_OK above, so a vertex that is not on the line is
    // looked up twice before its failure comes back.
    return positions ? ReaderThrough(positions)(vertex, position) : E_OUTOFMEMORY;
}

KEPStatus KEPPolySurfaceVertexLine::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    // As the line's position layer would, without making one.
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    _surface->GetVertexPositionLayer(positions.Out());
    return positions ? WriteThrough(*positions, vertex, position) : E_OUTOFMEMORY;
}

// Changes the line only: the surface is not called and the observers are not told.
KEPStatus KEPPolySurfaceVertexLine::InsertSurfaceVertex(int surfaceVertex, int before, int& vertex)
{
    return _vertices.Insert(before, surfaceVertex, vertex);
}

KEPStatus KEPPolySurfaceVertexLine::FindBar(int surfaceVertexA, int surfaceVertexB, int& vertexA, int& vertexB) const
{
    return ScanForBar(surfaceVertexA, surfaceVertexB, 0, vertexA, vertexB);
}

KEPPolyMeshVertexLine* KEPPolyMeshVertexLine::New(KEPIPolyMesh& mesh, bool withW, bool withTangents)
{
    return new KEPPolyMeshVertexLine(mesh, withW, withTangents);
}

KEPStatus KEPPolyMeshVertexLine::GetVertexPosition(int vertex, KEPMathPoint& position) const
{
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): only the line's own positions, never the mesh's.
    return KEPPolyObservingLine::GetVertexPosition(vertex, position);
}

KEPStatus KEPPolyMeshVertexLine::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    // The mesh is moved first, and the status of that move goes into the announcement. The vertex
    // is the line's own, not the mesh's.
    return AnnounceMove(MoveOnMesh(vertex, position), vertex, position);
}

/*
 * Edits a chain of vertices that stand on a surface, leaving the parent line as it is. Each node
 * stores a surface vertex, positions come from the surface's own layer, and tangents sit in a map
 * by vertex id. Splits and merges asked of the line go through DriveSurface, which suspends the
 * surface observer so that they are not replayed; those made on the surface come back through that
 * observer to SplitBarWithSurfaceVertex and MergeVerticesSVL. The curve observers are kept in the
 * surface observer, so there are none to tell while it is disabled.
 */
#include "gorvik/geometry/curves/overlay/KEPPolyEditableSurfaceVertexLine.h"

KEPPolyEditableSurfaceVertexLine::KEPPolyEditableSurfaceVertexLine(KEPIPolySurface& surface,
                                                                   const KEPIPolySurfaceVertexLine& parent)
    : _surface(KEPShare(&surface)), _parent(KEPShare(&parent))
{
    surface.GetVertexPositionLayer(_positions.Out());
    InheritTangents();
}

KEPPolyEditableSurfaceVertexLine::~KEPPolyEditableSurfaceVertexLine()
{
    // The surface observer only borrows the line, so the surface must not be left with one that
    // still points to it.
    DisableSurfaceObserver();
}

KEPPolyEditableSurfaceVertexLine* KEPPolyEditableSurfaceVertexLine::New(KEPIPolySurface& surface,
                                                                        const KEPIPolySurfaceVertexLine& parent,
                                                                        bool noObserver)
{
    auto overlay = KEPAdopt(new KEPPolyEditableSurfaceVertexLine(surface, parent));
    if (KEPFailed(overlay->InheritAll(
            parent, [&](int vertex) { return overlay->AddNode(0, parent.GetSurfaceVertex(vertex), vertex); })))
        return nullptr;
    overlay->_nodes.closed = parent.IsClosed();
    // Switched on last, so that no change of the surface is replayed on a line that is still being
    // filled.
    if (!noObserver)
        overlay->EnableSurfaceObserver();
    return overlay.Detach();
}

KEPPolyEditableSurfaceVertexLine* KEPPolyEditableSurfaceVertexLine::New(KEPIPolySurface& surface,
                                                                        const KEPIPolySurfaceVertexLine& parent,
                                                                        const int* labels, const int* ids,
                                                                        const int* surfaceVertices, unsigned int count,
                                                                        int base, bool noObserver)
{
    if (count > 0 && (!ids || !surfaceVertices))
        return nullptr;
    auto overlay = KEPAdopt(new KEPPolyEditableSurfaceVertexLine(surface, parent));
    // An inherited vertex keeps its id, but its surface vertex comes from the description and not
    // from the parent.
    const auto add = [&](std::size_t rank, int vertex, bool) {
        return overlay->AddNode(0, surfaceVertices[rank], vertex);
    };
    if (KEPFailed(overlay->FollowDescription(parent, labels, {ids, count}, base, add)))
        return nullptr;
    if (!noObserver)
        overlay->EnableSurfaceObserver();
    return overlay.Detach();
}

void KEPPolyEditableSurfaceVertexLine::InheritTangents()
{
    KEPRef<KEPIPolyCurveVertexTangentConstLayer> inherited;
    _parent->GetVertexTangentLayer(inherited.Out());
    if (!inherited)
        return;
    _tangents.emplace(_parent->GetNbVertices());
    for (const int vertex : KEPEach(KEPPolyVerticesOf(*_parent)))
        inherited->Get(vertex, (*_tangents)[vertex]);
}

int KEPPolyEditableSurfaceVertexLine::GetSurfaceVertex(int vertex) const
{
    const int node = NodeOf(vertex);
    return node != 0 ? _nodes[node] : 0;
}

KEPStatus KEPPolyEditableSurfaceVertexLine::FindBar(int surfaceVertexA, int surfaceVertexB, int& vertexA,
                                                    int& vertexB) const
{
    vertexA = vertexB = 0;
    // Stops before the end vertex, so the bar that closes the line is not tried and an empty line
    // is left at once. With vertices on 10, 20 and 30, asking for 20 and 10 matches the first bar
    // backwards: vertexA is the one on 20 and vertexB the one on 10.
    for (int node = _nodes.Start(); node != _nodes.End(); node = _nodes.Next(node)) {
        const int next = _nodes.Next(node);
        const bool isForward = _nodes[node] == surfaceVertexA && _nodes[next] == surfaceVertexB;
        if (isForward || (_nodes[node] == surfaceVertexB && _nodes[next] == surfaceVertexA)) {
            vertexA = VertexAt(isForward ? node : next);
            vertexB = VertexAt(isForward ? next : node);
            return S_OK;
        }
    }
    return S_FALSE;
}

KEPStatus KEPPolyEditableSurfaceVertexLine::AddNewVertex(int before, int surfaceVertex, int& vertex)
{
    _isEdited = true;
    vertex = 0;
    // The overlay's own ids are reused, last removed first, while an inherited vertex leaves a 0.
    // If -1 and then an inherited vertex are removed, the next addition pops the 0 and takes a
    // fresh id, and the one after it gets -1 again.
    if (!_freeVertices.empty()) {
        vertex = _freeVertices.back();
        _freeVertices.pop_back();
    }
    if (vertex == 0)
        vertex = NextNewVertex();
    return AddNode(before, surfaceVertex, vertex);
}

void KEPPolyEditableSurfaceVertexLine::RemoveVertex(int vertex)
{
    // Without this, removing a vertex twice would list its id as free twice, and AddNode would
    // refuse the second use.
    if (NodeOf(vertex) == 0)
        return;
    RemoveNode(vertex);
    _freeVertices.push_back(IsParentVertex(vertex) ? 0 : vertex);
    // Otherwise a vertex that reuses the id would start with the old tangent.
    if (_tangents)
        _tangents->Remove(vertex);
}

KEPStatus KEPPolyEditableSurfaceVertexLine::AppendVertex(int& vertex)
{
    _isEdited = true;
    // Checked before the surface is asked, which would otherwise gain a vertex that the line
    // cannot take.
    if (IsClosed())
        return KEPRefuseAddition(vertex, S_FALSE);
    int surfaceVertex = 0;
    const KEPStatus status = _surface->AddVertex(surfaceVertex);
    return status == S_OK ? AppendSurfaceVertex(surfaceVertex, vertex) : KEPRefuseAddition(vertex, status);
}

KEPStatus KEPPolyEditableSurfaceVertexLine::AppendSurfaceVertex(int surfaceVertex, int& vertex)
{
    return IsClosed() ? KEPRefuseAddition(vertex, S_FALSE) : AddNewVertex(0, surfaceVertex, vertex);
}

KEPStatus KEPPolyEditableSurfaceVertexLine::InsertSurfaceVertex(int surfaceVertex, int before, int& vertex)
{
    // AddNode takes node 0 as the end of the line, so an unknown vertex is refused here rather
    // than appended.
    const int node = NodeOf(before);
    return node != 0 ? AddNewVertex(node, surfaceVertex, vertex) : KEPRefuseAddition(vertex, S_FALSE);
}

template <class Work>
KEPStatus KEPPolyEditableSurfaceVertexLine::WithoutFollowing(Work work)
{
    // This reference keeps the observer alive even if the work disables it.
    const KEPRef follower = _surfaceObserver;
    if (follower)
        follower->Suspend();
    const KEPStatus status = work();
    // While an outer DriveSurface is still running, _isBusy is set and the observer must stay
    // suspended; resuming it here would let the rest of that edit be replayed.
    if (follower && !_isBusy)
        follower->Resume();
    return status;
}

template <class Edit>
KEPStatus KEPPolyEditableSurfaceVertexLine::DriveSurface(Edit edit)
{
    return WithoutFollowing([&] {
        // The old value is put back rather than false, so an edit nested in another does not end
        // the outer one's busy state. WithoutFollowing reads the flag after that.
        const bool wasBusy = std::exchange(_isBusy, true);
        const KEPStatus status = edit();
        _isBusy = wasBusy;
        return status;
    });
}

KEPStatus KEPPolyEditableSurfaceVertexLine::SplitBar(int first, int second, int& newVertex)
{
    const int later = LaterNodeOf(first, second);
    if (later == 0)
        return KEPRefuseAddition(newVertex, S_FALSE);
    int surfaceVertex = 0;
    const KEPStatus status = DriveSurface([&] {
        const KEPStatus split = _surface->SplitBar(_nodes[_nodes.Prev(later)], _nodes[later], surfaceVertex);
        return split == S_FALSE ? _surface->AddVertex(surfaceVertex) : split;
    });
    // Another observer of the surface may have called SplitBarWithSurfaceVertex during the edit.
    // Its vertex is then the answer, and no second one is inserted. Taking it resets the field for
    // the next split.
    newVertex = std::exchange(_pendingVertex, 0);
    if (status != S_OK || newVertex != 0)
        return status;
    return SplitBarWithSurfaceVertex(first, second, surfaceVertex, newVertex);
}

KEPStatus KEPPolyEditableSurfaceVertexLine::SplitBarWithSurfaceVertex(int first, int second, int surfaceVertex,
                                                                      int& newVertex)
{
    const int later = LaterNodeOf(first, second);
    if (later == 0)
        return KEPRefuseAddition(newVertex, S_FALSE);
    KEP_TRY(AddNewVertex(later, surfaceVertex, newVertex));
    // Recorded for the SplitBar that is still waiting for the surface.
    if (_isBusy)
        _pendingVertex = newVertex;
    if (const KEPRef follower = _surfaceObserver)
        follower->GetSVLObservers().Tell(&KEPIPolyCurveObserver::ReactToSplitBar, *this, first, second, newVertex);
    return S_OK;
}

/// Tells the curve observers; false when the two make no bar.
bool KEPPolyEditableSurfaceVertexLine::PrepareToMerge(int kept, int removed)
{
    _isEdited = true;
    if (LaterNodeOf(kept, removed) == 0)
        return false;
    if (const KEPRef follower = _surfaceObserver)
        follower->GetSVLObservers().TellBackwards(&KEPIPolyCurveObserver::PrepareToMergeVertices, *this, kept, removed);
    return true;
}

KEPStatus KEPPolyEditableSurfaceVertexLine::MergeVertices(int kept, int removed)
{
    if (!PrepareToMerge(kept, removed))
        return S_FALSE;
    // The vertex must stay in the line until the surface has answered, as its surface vertex is
    // looked up for the call. It also stays when the answer is not S_OK.
    const KEPStatus status =
        DriveSurface([&] { return _surface->MergeVertices(GetSurfaceVertex(kept), GetSurfaceVertex(removed)); });
    if (status == S_OK)
        RemoveVertex(removed);
    return status;
}

KEPStatus KEPPolyEditableSurfaceVertexLine::MergeVerticesSVL(int kept, int removed)
{
    // MergeVertices is driving the surface and removes the vertex itself once that is done, so the
    // echo has nothing left to do.
    if (_isBusy)
        return S_OK;
    if (!PrepareToMerge(kept, removed))
        return S_FALSE;
    RemoveVertex(removed);
    return S_OK;
}

KEPStatus KEPPolyEditableSurfaceVertexLine::GetVertexPosition(int vertex, KEPMathPoint& position) const
{
    return _positions ? _positions->Get(GetSurfaceVertex(vertex), position) : S_FALSE;
}

KEPStatus KEPPolyEditableSurfaceVertexLine::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    if (!_positions)
        return S_FALSE;
    _isEdited = true;
    const KEPStatus status = _positions->Set(GetSurfaceVertex(vertex), position);
    KEP_TRY(status);
    return WithoutFollowing([&] {
        if (_surfaceObserver)
            _surfaceObserver->GetSVLObservers().Tell(&KEPIPolyCurveObserver::ReactToCurveVertexMoved, *this, vertex,
                                                     position);
        return status;
    });
}

KEPStatus KEPPolyEditableSurfaceVertexLine::GetVertexPositionLayer(KEPIPolyCurveVertexPositionLayer*& layer)
{
    return _positions ? KEPPolyHandOutView<KEPMathPoint>(layer, PositionReader(), PositionWriter())
                      : KEPHandOutNothing(layer);
}

KEPStatus KEPPolyEditableSurfaceVertexLine::GetVertexPositionLayer(KEPIPolyCurveVertexPositionConstLayer*& layer) const
{
    return _positions ? KEPPolyHandOutView<KEPMathPoint>(layer, PositionReader()) : KEPHandOutNothing(layer);
}

KEPStatus KEPPolyEditableSurfaceVertexLine::ReadTangent(int vertex, KEPMathVector& tangent) const
{
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the tangent view is only handed out when there are tangents.
    const KEPMathVector* found = _tangents->Find(vertex);
    // A vertex added by an edit has no entry until a tangent is written for it; reading it answers
    // S_FALSE and leaves the caller's value unchanged.
    if (found)
        tangent = *found;
    return found ? S_OK : S_FALSE;
}

KEPStatus KEPPolyEditableSurfaceVertexLine::GetVertexTangentLayer(KEPIPolyCurveVertexTangentLayer*& layer)
{
    // The reading function carries a reference to the line, which lives at least as long as that
    // function does; the writing one only borrows the line.
    const auto read = [line = KEPShare(this)](int vertex, KEPMathVector& tangent) {
        return line->ReadTangent(vertex, tangent);
    };
    const auto write = [this](int vertex, const KEPMathVector& tangent) {
        _isEdited = true;
        (*_tangents)[vertex] = tangent;
        return S_OK;
    };
    return _tangents ? KEPPolyHandOutView<KEPMathVector>(layer, read, write) : KEPHandOutNothing(layer);
}

KEPStatus KEPPolyEditableSurfaceVertexLine::GetVertexTangentLayer(KEPIPolyCurveVertexTangentConstLayer*& layer) const
{
    const auto read = [line = KEPShare(this)](int vertex, KEPMathVector& tangent) {
        return line->ReadTangent(vertex, tangent);
    };
    return _tangents ? KEPPolyHandOutView<KEPMathVector>(layer, read) : KEPHandOutNothing(layer);
}

KEPStatus KEPPolyEditableSurfaceVertexLine::RegisterObserver(KEPIPolyCurveObserver& observer)
{
    if (_surfaceObserver)
        _surfaceObserver->GetSVLObservers().Append(observer);
    return _surfaceObserver ? S_OK : S_FALSE;
}

KEPStatus KEPPolyEditableSurfaceVertexLine::UnregisterObserver(KEPIPolyCurveObserver& observer)
{
    if (_surfaceObserver)
        _surfaceObserver->GetSVLObservers().Remove(observer);
    return _surfaceObserver ? S_OK : S_FALSE;
}

void KEPPolyEditableSurfaceVertexLine::DisableSurfaceObserver()
{
    if (const KEPRef follower = std::move(_surfaceObserver)) {
        // Taking the line away first leaves the observer idle, should it still be called before
        // the surface lets it go.
        follower->SetLine(nullptr);
        _surface->UnregisterObserver(*follower);
    }
}

void KEPPolyEditableSurfaceVertexLine::EnableSurfaceObserver()
{
    if (_surfaceObserver)
        return;
    // A new observer starts with an empty list, so curve observers registered before a disabling
    // have to register again.
    _surfaceObserver = KEPMake<KEPPolySurfaceVertexLineSurfaceObserver>(this);
    _surface->RegisterObserver(*_surfaceObserver);
}

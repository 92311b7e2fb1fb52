/*
 * Copies a curve into a chain of nodes and edits the copy, leaving the parent as it is. Vertex ids
 * are turned into nodes, where node 0 stands for an unknown id; positions are the elements of the
 * chain, and tangents and W values sit in columns indexed by the same nodes. The layers handed out
 * work on this storage, so they show later edits. Observers hear of a split once it is done, but
 * of a merge before it.
 */
#include "gorvik/geometry/curves/overlay/KEPPolyEditableCurve.h"

/// Gives an empty overlay the layers that its parent has, and copies vertices into it.
class KEPPolyEditableCurve::ParentReader {
public:
    // Replaces the whole sequence, so it must run before the first vertex is added. The overlay
    // gets a tangent or W column only if the parent hands out that layer now.
    explicit ParentReader(KEPPolyEditableCurve& overlay) : _overlay(overlay)
    {
        overlay._parent->GetVertexTangentLayer(_tangents.Out());
        overlay._parent->GetVertexWLayer(_wValues.Out());
        overlay._nodes = KEPPolyLinkedSequence<KEPMathPoint>(_wValues != nullptr, _tangents != nullptr);
    }

    KEPStatus Inherit(int vertex) const
    {
        KEPMathPoint position;
        KEP_TRY(_overlay._parent->GetVertexPosition(vertex, position));
        KEP_TRY(_overlay.AddNode(0, position, vertex));
        // AddNode was given 0 and so appended, which makes the end node the new one.
        const int node = _overlay._nodes.End();
        // The results of reading tangents and W values are not checked: only a missing position
        // stops the copy.
        if (_tangents)
            _tangents->Get(vertex, _overlay._nodes.tangents[node]);
        if (_wValues)
            _wValues->Get(vertex, _overlay._nodes.w[node]);
        return S_OK;
    }

private:
    KEPPolyEditableCurve& _overlay;
    KEPRef<KEPIPolyCurveVertexTangentConstLayer> _tangents;
    KEPRef<KEPIPolyCurveVertexWConstLayer> _wValues;
};

KEPPolyEditableCurve* KEPPolyEditableCurve::New(const KEPIPolyCurve& parent)
{
    auto overlay = KEPAdopt(new KEPPolyEditableCurve(parent));
    const ParentReader reader(*overlay);
    const KEPStatus status = overlay->InheritAll(parent, [&](int vertex) { return reader.Inherit(vertex); });
    return KEPSucceeded(status) ? overlay.Detach() : nullptr;
}

KEPPolyEditableCurve* KEPPolyEditableCurve::New(const KEPIPolyCurve& parent, const int* labels, const int* ids,
                                                unsigned int count, int base)
{
    if (count > 0 && !ids)
        return nullptr;
    auto overlay = KEPAdopt(new KEPPolyEditableCurve(parent));
    const ParentReader reader(*overlay);
    // With base -1, no labels and ids 1, -1, 3, the overlay holds the parent's first vertex, a new
    // vertex -1 and the parent's third. The parent is walked once, forwards, so an entry that lies
    // behind an earlier one is not found and the call gives null.
    const KEPStatus status =
        overlay->FollowDescription(parent, labels, {ids, count}, base, [&](std::size_t, int vertex, bool isInherited) {
            // AddNode is called directly because the description dictates the id, and because
            // rebuilding must not mark the overlay as edited.
            return isInherited ? reader.Inherit(vertex) : overlay->AddNode(0, {}, vertex);
        });
    return KEPSucceeded(status) ? overlay.Detach() : nullptr;
}

KEPStatus KEPPolyEditableCurve::AddNewVertex(int before, const KEPMathPoint& position, int& vertex)
{
    _isEdited = true;
    // For a parent with ids 1 to 4 the base is -1, and new vertices get -1, then -2. When no id is
    // left this is 0, which AddNode refuses.
    vertex = NextNewVertex();
    return AddNode(before, position, vertex);
}

KEPStatus KEPPolyEditableCurve::SplitBar(int first, int second, int& newVertex)
{
    _isEdited = true;
    const int later = LaterNodeOf(first, second);
    if (later == 0)
        return KEPRefuseAddition(newVertex, S_FALSE);
    // Inserting in front of the later node puts the vertex inside the bar whichever way round it
    // was given. The observers are told afterwards, so they can already look the new vertex up.
    KEP_TRY(AddNewVertex(later, {}, newVertex));
    _observers.Tell(&KEPIPolyCurveObserver::ReactToSplitBar, *this, first, second, newVertex);
    return S_OK;
}

KEPStatus KEPPolyEditableCurve::MergeVertices(int kept, int removed)
{
    _isEdited = true;
    if (LaterNodeOf(kept, removed) == 0)
        return S_FALSE;
    // Told before the removal, while both vertices can still be read.
    _observers.TellBackwards(&KEPIPolyCurveObserver::PrepareToMergeVertices, *this, kept, removed);
    RemoveNode(removed);
    return S_OK;
}

KEPStatus KEPPolyEditableCurve::SetClosed(bool closed)
{
    _isEdited = true;
    _nodes.closed = closed;
    return S_OK;
}

KEPStatus KEPPolyEditableCurve::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    _isEdited = true;
    return _nodes.Set(NodeOf(vertex), position);
}

KEPStatus KEPPolyEditableCurve::GetVertexPositionLayer(KEPIPolyCurveVertexPositionLayer*& layer)
{
    return KEPPolyHandOutView<KEPMathPoint>(layer, PositionReader(), [this](int vertex, const KEPMathPoint& position) {
        KEP_TRY(SetVertexPosition(vertex, position));
        _observers.Tell(&KEPIPolyCurveObserver::ReactToCurveVertexMoved, *this, vertex, position);
        return S_OK;
    });
}

template <class Value>
auto KEPPolyEditableCurve::ReaderOf(const KEPPolyCurveColumn<Value>& column) const
{
    return [this, &column](int vertex, Value& value) {
        const int node = NodeOf(vertex);
        if (node != 0)
            value = column[node];
        return node != 0 ? S_OK : E_FAIL;
    };
}

template <class Value, class Layer>
KEPStatus KEPPolyEditableCurve::HandOut(const KEPPolyCurveColumn<Value>& column, Layer*& layer) const
{
    return column.Exists() ? KEPPolyHandOutView<Value>(layer, ReaderOf(column)) : KEPHandOutNothing(layer);
}

template <class Value, class Layer>
KEPStatus KEPPolyEditableCurve::HandOutWritable(KEPPolyCurveColumn<Value>& column, Layer*& layer)
{
    if (!column.Exists())
        return KEPHandOutNothing(layer);
    return KEPPolyHandOutView<Value>(layer, ReaderOf(column), [this, &column](int vertex, const Value& value) {
        const int node = NodeOf(vertex);
        if (node == 0)
            return E_FAIL;
        // Reached for a known vertex only, so a refused write does not mark the overlay as edited.
        // No observer is told of the new value.
        column[node] = value;
        _isEdited = true;
        return S_OK;
    });
}

KEPStatus KEPPolyEditableCurve::GetVertexTangentLayer(KEPIPolyCurveVertexTangentLayer*& layer)
{
    return HandOutWritable(_nodes.tangents, layer);
}

KEPStatus KEPPolyEditableCurve::GetVertexTangentLayer(KEPIPolyCurveVertexTangentConstLayer*& layer) const
{
    return HandOut(_nodes.tangents, layer);
}

KEPStatus KEPPolyEditableCurve::GetVertexWLayer(KEPIPolyCurveVertexWLayer*& layer)
{
    return HandOutWritable(_nodes.w, layer);
}

KEPStatus KEPPolyEditableCurve::GetVertexWLayer(KEPIPolyCurveVertexWConstLayer*& layer) const
{
    return HandOut(_nodes.w, layer);
}

KEPStatus KEPPolyEditableCurve::RegisterObserver(KEPIPolyCurveObserver& observer)
{
    _observers.Append(observer);
    return S_OK;
}

KEPStatus KEPPolyEditableCurve::UnregisterObserver(KEPIPolyCurveObserver& observer)
{
    _observers.Remove(observer);
    return S_OK;
}

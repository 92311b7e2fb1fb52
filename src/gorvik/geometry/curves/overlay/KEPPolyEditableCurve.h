#pragma once

#include "gorvik/geometry/curves/overlay/KEPPolyCurveOverlay.h"
#include "gorvik/geometry/supports/KEPPolySupportHolder.h"

/// An editable copy of any curve, under the parent's vertex ids. It has the parent's positions, tangents and W values,
/// but starts open and without support. Ids are never used twice; one that is unknown gives E_FAIL in the layers.
class KEP_EXPORT KEPPolyEditableCurve final
    : public KEPPolySupportHolder<KEPPolyCurveOverlay<KEPPolyEditableCurve, KEPIPolyCurve, KEPMathPoint>> {
public:
    /// An overlay for the caller to release, which holds the parent; null when a position cannot be read.
    static KEPPolyEditableCurve* New(const KEPIPolyCurve& parent);
    /// Rebuilds an overlay from the sequence of its vertices. An id at or below the base is a new vertex, at the
    /// origin. Any other is the label of a vertex of the parent, in the parent's order; without labels, those count
    /// from 1. Null when an id is repeated or matches no label.
    static KEPPolyEditableCurve* New(const KEPIPolyCurve& parent, const int* labels, const int* ids, unsigned int count,
                                     int base);

    const KEPIPolyCurve* GetParentCurve() const { return _parent.Get(); }

    KEPStatus AppendVertex(const KEPMathPoint& position, int& vertex) override
    {
        return AddNewVertex(0, position, vertex);
    }
    KEPStatus AppendVertex(int& vertex) override { return AddNewVertex(0, {}, vertex); }
    /// The new vertex stands at the origin. Both answer S_FALSE, and tell nobody, when the two make no bar.
    KEPStatus SplitBar(int first, int second, int& newVertex) override;
    KEPStatus MergeVertices(int kept, int removed) override;

    bool IsClosed() const override { return _nodes.closed; }
    KEPStatus Close() override { return SetClosed(true); }
    KEPStatus Open() override { return SetClosed(false); }

    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const override
    {
        return _nodes.Get(NodeOf(vertex), position);
    }
    /// Tells no observer, whereas a write to the position layer does.
    KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) override;

    using KEPPolyNativeCurve::GetVertexPositionLayer;
    KEPStatus GetVertexPositionLayer(KEPIPolyCurveVertexPositionLayer*& layer) override;
    KEPStatus GetVertexTangentLayer(KEPIPolyCurveVertexTangentLayer*& layer) override;
    KEPStatus GetVertexTangentLayer(KEPIPolyCurveVertexTangentConstLayer*& layer) const override;
    KEPStatus GetVertexWLayer(KEPIPolyCurveVertexWLayer*& layer) override;
    KEPStatus GetVertexWLayer(KEPIPolyCurveVertexWConstLayer*& layer) const override;

    /// Both always succeed.
    KEPStatus RegisterObserver(KEPIPolyCurveObserver& observer) override;
    KEPStatus UnregisterObserver(KEPIPolyCurveObserver& observer) override;

private:
    class ParentReader;

    explicit KEPPolyEditableCurve(const KEPIPolyCurve& parent) : _parent(KEPShare(&parent)) {}
    ~KEPPolyEditableCurve() override = default;

    KEPStatus AddNewVertex(int before, const KEPMathPoint& position, int& vertex);
    KEPStatus SetClosed(bool closed);
    template <class Value>
    auto ReaderOf(const KEPPolyCurveColumn<Value>& column) const;
    template <class Value, class Layer>
    KEPStatus HandOut(const KEPPolyCurveColumn<Value>& column, Layer*& layer) const;
    template <class Value, class Layer>
    KEPStatus HandOutWritable(KEPPolyCurveColumn<Value>& column, Layer*& layer);

    KEPRef<const KEPIPolyCurve> _parent;
    KEPPolyCurveObserverList _observers;
};

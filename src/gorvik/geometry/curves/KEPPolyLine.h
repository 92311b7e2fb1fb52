#pragma once

#include "gorvik/geometry/curves/parts/KEPPolyStoredCurve.h"
#include "gorvik/geometry/supports/KEPPolySupportHolder.h"

/// A new view of a curve's positions in single precision. It holds no reference on the curve.
KEP_EXPORT KEPIPolyVertexFloatPositionConstLayer* KEPPolyNewFloatPositionView(const KEPIPolyCurve& curve);

/// What a polyline and its read-only twin share: positions of their own, in one of two precisions.
template <class Concrete, class Interface>
class KEP_EXPORT KEPPolyLineBase
    : public KEPPolySupportHolder<KEPPolyStoredCurve<Concrete, Interface, KEPPolyLinkedSequence<KEPMathPoint>>> {
public:
    using KEPPolyNativeCurve<Concrete, Interface>::GetVertexPositionLayer;
    /// Null and S_FALSE for a line in double precision.
    KEPStatus GetVertexPositionLayer(KEPIPolyVertexFloatPositionConstLayer*& layer) const
    {
        layer = _isFloat ? KEPPolyNewFloatPositionView(*this) : nullptr;
        return layer ? S_OK : S_FALSE;
    }

    KEPStatus GetVertexPosition(int vertex, KEPMathPoint& position) const override
    {
        return this->_vertices.Get(vertex, position);
    }

protected:
    bool _isFloat = false;
};

/// A free polyline. It takes one observer at most, and tells it only of moves.
class KEP_EXPORT KEPPolyLine : public KEPPolyLineBase<KEPPolyLine, KEPIPolyCurve> {
public:
    /// In single precision, positions are rounded as they are stored.
    static KEPPolyLine* New(PrecisionVertexPosition precision, bool withW, bool withTangents);
    /// These three make a line in double precision.
    static KEPPolyLine* New(bool withW = false, bool withTangents = false);
    KEPPolyLine() = default;
    explicit KEPPolyLine(const KEPListValKEPMathPoint& points);

    bool IsEditable() const override { return true; }

    KEPStatus AppendVertex(const KEPMathPoint& position, int& vertex) override;
    KEPStatus AppendVertex(int& vertex) override { return _vertices.Append({}, vertex); }

    using KEPPolyLineBase::GetVertexPositionLayer;
    KEPStatus GetVertexPositionLayer(KEPIPolyCurveVertexPositionLayer*& layer) override;

    /// The new vertex stands at the origin until it is moved. Both answer S_FALSE when the two make no bar.
    KEPStatus SplitBar(int first, int second, int& newVertex) override;
    KEPStatus MergeVertices(int kept, int removed) override { return _vertices.Merge(kept, removed); }

    KEPStatus RegisterObserver(KEPIPolyCurveObserver& observer) override { return _observer.Register(observer); }
    KEPStatus UnregisterObserver(KEPIPolyCurveObserver& observer) override { return _observer.Unregister(observer); }

    KEPStatus SetVertexPosition(int vertex, const KEPMathPoint& position) override;

protected:
    explicit KEPPolyLine(PrecisionVertexPosition precision) { _isFloat = precision == eFloatPrecision; }

private:
    friend class KEPPolyLineConst;

    KEPMathPoint Rounded(const KEPMathPoint& position) const;

    KEPPolySoleObserver<KEPIPolyCurveObserver> _observer;
};

/// A read-only polyline, filled once through a builder.
class KEP_EXPORT KEPPolyLineConst final : public KEPPolyLineBase<KEPPolyLineConst, KEPPolyCurveBaseConst> {
public:
    static KEPPolyLineConst* New();

    /// A line for the caller to fill, and to give to Finalize or else release. Null when one was asked for before.
    KEPPolyLine* Initialize(PrecisionVertexPosition precision, bool withW, bool withTangents);
    /// Takes the builder's contents with their ids, releases it and nulls the pointer. S_FALSE for any other line.
    KEPStatus Finalize(KEPPolyLine*& builder);

private:
    KEPPolyLineConst() = default;
    ~KEPPolyLineConst() override = default;

    const KEPPolyLine* _builder = nullptr;
    bool _isInitialized = false;
};

#pragma once

#include "gorvik/geometry/curves/parts/KEPPolyCurveSequence.h"
#include "gorvik/geometry/curves/parts/KEPPolyNativeCurve.h"

/// A curve that keeps its vertices in a sequence. For an id that is not one of its vertices, links answer 0 and layers
/// E_FAIL. When it is read-only it hands out no writable layer and cannot be closed or opened (S_FALSE).
template <class Concrete, class Interface, class Sequence>
class KEP_EXPORT KEPPolyStoredCurve : public KEPPolyNativeCurve<Concrete, Interface> {
public:
    /// Reads a column of the curve for its views. It keeps the curve alive when the class says so.
    template <class Value, class Column>
    class ColumnReader {
    public:
        ColumnReader(const KEPPolyStoredCurve& curve, const Column& column)
            : _curve(&curve), _column(&column), _hold(KEPShare(curve.IsHeldByViews() ? &curve : nullptr))
        {}

        KEPStatus operator()(int vertex, Value& value) const
        {
            if (!_curve->_vertices.Contains(vertex))
                return E_FAIL;
            value = (*_column)[vertex];
            return S_OK;
        }

    private:
        const KEPPolyStoredCurve* _curve;
        const Column* _column;
        KEPRef<const KEPPolyStoredCurve> _hold;
    };

    /// Writes a column of the curve for its views.
    template <class Value, class Column>
    class ColumnWriter {
    public:
        ColumnWriter(const KEPPolyStoredCurve& curve, Column& column) : _curve(&curve), _column(&column) {}

        KEPStatus operator()(int vertex, const Value& value) const
        {
            if (!_curve->_vertices.Contains(vertex))
                return E_FAIL;
            (*_column)[vertex] = typename Column::Stored(value);
            return S_OK;
        }

    private:
        const KEPPolyStoredCurve* _curve;
        Column* _column;
    };

    // The classes of the views of the tangents and the W values.

    using TangentColumn = decltype(Sequence::tangents);
    using WColumn = decltype(Sequence::w);
    using TangentConstView = KEPPolyCurveViewOf<KEPMathVector, KEPIPolyCurveVertexTangentConstLayer,
                                                ColumnReader<KEPMathVector, TangentColumn>>;
    using TangentView =
        KEPPolyCurveViewOf<KEPMathVector, KEPIPolyCurveVertexTangentLayer, ColumnReader<KEPMathVector, TangentColumn>,
                           ColumnWriter<KEPMathVector, TangentColumn>>;
    using WConstView = KEPPolyCurveViewOf<double, KEPIPolyCurveVertexWConstLayer, ColumnReader<double, WColumn>>;
    using WView = KEPPolyCurveViewOf<double, KEPIPolyCurveVertexWLayer, ColumnReader<double, WColumn>,
                                     ColumnWriter<double, WColumn>>;

    int GetNbVertices() const override { return _vertices.Size(); }
    int GetStartVertex() const override { return _vertices.Start(); }
    int GetEndVertex() const override { return _vertices.End(); }
    int GetNextVertex(int vertex) const override { return _vertices.Next(vertex); }
    int GetPrevVertex(int vertex) const override { return _vertices.Prev(vertex); }

    /// Calls visit(vertex, element) for each vertex, in the order of the vertex iterator, straight from the storage.
    /// The element is what the vertex holds: a surface vertex, a position or a place on a mesh.
    template <class Visit>
    void ForEachVertex(Visit&& visit) const
    {
        for (int vertex = _vertices.Size() > 0 ? _vertices.Start() : 0; vertex != 0; vertex = _vertices.Next(vertex))
            visit(vertex, _vertices[vertex]);
    }

    KEPStatus GetVertexTangentLayer(KEPIPolyCurveVertexTangentLayer*& layer) override
    {
        return HandOutWritable<KEPMathVector>(_vertices.tangents, layer);
    }
    KEPStatus GetVertexTangentLayer(KEPIPolyCurveVertexTangentConstLayer*& layer) const override
    {
        return HandOutReadable<KEPMathVector>(_vertices.tangents, layer);
    }
    KEPStatus GetVertexWLayer(KEPIPolyCurveVertexWLayer*& layer) override
    {
        return HandOutWritable<double>(_vertices.w, layer);
    }
    KEPStatus GetVertexWLayer(KEPIPolyCurveVertexWConstLayer*& layer) const override
    {
        return HandOutReadable<double>(_vertices.w, layer);
    }

    /// Closing changes no link, and no observer is told.
    bool IsClosed() const override { return _vertices.closed; }
    KEPStatus Close() override { return SetClosed(true); }
    KEPStatus Open() override { return SetClosed(false); }

protected:
    /// Whether the views of tangents and W values keep the curve alive.
    virtual bool IsHeldByViews() const { return false; }

    Sequence _vertices;

private:
    KEPStatus SetClosed(bool closed)
    {
        if (!this->IsEditable())
            return S_FALSE;
        _vertices.closed = closed;
        return S_OK;
    }

    template <class Value, class Column, class Layer>
    KEPStatus HandOutReadable(const Column& column, Layer*& layer) const
    {
        if (!column.Exists())
            return KEPHandOutNothing(layer);
        return KEPPolyHandOutView<Value>(layer, ColumnReader<Value, Column>(*this, column));
    }

    template <class Value, class Column, class Layer>
    KEPStatus HandOutWritable(Column& column, Layer*& layer)
    {
        if (!column.Exists() || !this->IsEditable())
            return KEPHandOutNothing(layer);
        return KEPPolyHandOutView<Value>(layer, ColumnReader<Value, Column>(*this, column),
                                         ColumnWriter<Value, Column>(*this, column));
    }
};

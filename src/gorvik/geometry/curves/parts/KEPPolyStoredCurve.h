#pragma once

#include "gorvik/geometry/curves/parts/KEPPolyCurveSequence.h"
#include "gorvik/geometry/curves/parts/KEPPolyNativeCurve.h"

/// A curve that keeps its vertices in a sequence. For an id that is not one of its vertices, links answer 0 and layers
/// E_FAIL. When it is read-only it hands out no writable layer and cannot be closed or opened (S_FALSE).
template <class Concrete, class Interface, class Sequence>
class KEP_EXPORT KEPPolyStoredCurve : public KEPPolyNativeCurve<Concrete, Interface> {
public:
    int GetNbVertices() const override { return _vertices.Size(); }
    int GetStartVertex() const override { return _vertices.Start(); }
    int GetEndVertex() const override { return _vertices.End(); }
    int GetNextVertex(int vertex) const override { return _vertices.Next(vertex); }
    int GetPrevVertex(int vertex) const override { return _vertices.Prev(vertex); }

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

    template <class Value, class Stored>
    auto ReaderOf(const KEPPolyCurveColumn<Stored>& column) const
    {
        return [this, &column, hold = KEPShare(IsHeldByViews() ? this : nullptr)](int vertex, Value& value) {
            if (!_vertices.Contains(vertex))
                return E_FAIL;
            value = column[vertex];
            return S_OK;
        };
    }

    template <class Value, class Stored, class Layer>
    KEPStatus HandOutReadable(const KEPPolyCurveColumn<Stored>& column, Layer*& layer) const
    {
        return column.Exists() ? KEPPolyHandOutView<Value>(layer, ReaderOf<Value>(column)) : KEPHandOutNothing(layer);
    }

    template <class Value, class Stored, class Layer>
    KEPStatus HandOutWritable(KEPPolyCurveColumn<Stored>& column, Layer*& layer)
    {
        if (!column.Exists() || !this->IsEditable())
            return KEPHandOutNothing(layer);
        return KEPPolyHandOutView<Value>(layer, ReaderOf<Value>(column),
                                         [this, &column](int vertex, const Value& value) {
                                             if (!_vertices.Contains(vertex))
                                                 return E_FAIL;
                                             column[vertex] = Stored(value);
                                             return S_OK;
                                         });
    }
};

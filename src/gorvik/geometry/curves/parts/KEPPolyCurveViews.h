#pragma once

#include "gorvik/platform/interfaces/KEPIPolyCurve.h"

/// Walks any curve from its start vertex to its end vertex, closed or not.
class KEP_EXPORT KEPPolyCurveVertexIterator final : public KEPIPolyCurveVertexIterator {
public:
    explicit KEPPolyCurveVertexIterator(const KEPIPolyCurve& curve) : _curve(curve) { Begin(); }

    /// An empty compact line still names a start vertex, hence the count.
    void Begin() override { _vertex = _curve.GetNbVertices() > 0 ? _curve.GetStartVertex() : 0; }
    bool End() const override { return _vertex == 0; }
    int Get() const override { return _vertex; }
    void operator++() override { _vertex = _curve.GetNextVertex(_vertex); }

private:
    const KEPIPolyCurve& _curve;
    int _vertex = 0;
};

/// A layer of a curve that reads through a function of (vertex, value).
template <class Layer, class Value, class Read>
class KEP_EXPORT KEPPolyCurveConstView : public Layer {
public:
    explicit KEPPolyCurveConstView(Read read) : _read(std::move(read)) {}

    using Layer::Get;
    KEPStatus Get(int vertex, Value& value) const override { return _read(vertex, value); }

private:
    Read _read;
};

/// One that also writes through such a function. Parts are what the layer's Set takes to make a value.
template <class Layer, class Value, class Read, class Write, class... Parts>
class KEP_EXPORT KEPPolyCurveView final : public KEPPolyCurveConstView<Layer, Value, Read> {
public:
    KEPPolyCurveView(Read read, Write write)
        : KEPPolyCurveConstView<Layer, Value, Read>(std::move(read)), _write(std::move(write))
    {}

    KEPStatus Set(int vertex, Parts... parts) override { return _write(vertex, Value(parts...)); }

private:
    Write _write;
};

/// The class of the layer of positions, tangents or W values that reads through Read and, unless it is void, writes
/// through Write.
template <class Value, class Layer, class Read, class Write = void>
using KEPPolyCurveViewOf = std::conditional_t<
    std::is_void_v<Write>, KEPPolyCurveConstView<Layer, Value, Read>,
    std::conditional_t<
        std::same_as<Value, KEPMathPoint>, KEPPolyCurveView<Layer, Value, Read, Write, double, double, double>,
        KEPPolyCurveView<Layer, Value, Read, Write, std::conditional_t<std::is_scalar_v<Value>, Value, const Value&>>>>;

/// Hands out a new read-only layer of positions, tangents or W values.
template <class Value, class Layer, class Read>
KEPStatus KEPPolyHandOutView(Layer*& layer, Read read)
{
    layer = new KEPPolyCurveViewOf<Value, Layer, Read>(std::move(read));
    return S_OK;
}

/// Hands out a new writable layer.
template <class Value, class Layer, class Read, class Write>
KEPStatus KEPPolyHandOutView(Layer*& layer, Read read, Write write)
{
    layer = new KEPPolyCurveViewOf<Value, Layer, Read, Write>(std::move(read), std::move(write));
    return S_OK;
}

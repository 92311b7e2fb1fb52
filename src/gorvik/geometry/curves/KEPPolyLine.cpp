/*
 * Stores a polyline's positions, rounding each to float on the way in when the line is in single
 * precision, and tells the line's observer of moves. The float view keeps no copy and asks the
 * curve at each read. The read-only twin is filled in a fixed order: Initialize hands out one
 * builder, the caller fills it, and Finalize moves its vertices, precision and support across.
 */
#include "gorvik/geometry/curves/KEPPolyLine.h"

namespace {

class FloatPositionView final : public KEPIPolyVertexFloatPositionConstLayer {
public:
    explicit FloatPositionView(const KEPIPolyCurve& curve) : _curve(curve) {}

    KEPStatus Get(int vertex, float& x, float& y, float& z) const override
    {
        KEPMathPoint position;
        // A failed read returns here, before x, y and z are written.
        KEP_TRY(_curve.GetVertexPosition(vertex, position));
        x = static_cast<float>(position.x);
        y = static_cast<float>(position.y);
        z = static_cast<float>(position.z);
        return S_OK;
    }

private:
    const KEPIPolyCurve& _curve;
};

/// The volatile keeps the rounding: the vectorizer of GCC 12 drops a narrowing that is widened again at once.
double RoundedToFloat(double value)
{
    // The result is a double that holds a float's value: 16777217 comes back as 16777216.
    const volatile auto rounded = static_cast<float>(value);
    return rounded;
}

} // namespace

KEPIPolyVertexFloatPositionConstLayer* KEPPolyNewFloatPositionView(const KEPIPolyCurve& curve)
{
    return new FloatPositionView(curve);
}

KEPPolyLine* KEPPolyLine::New(PrecisionVertexPosition precision, bool withW, bool withTangents)
{
    auto* line = new KEPPolyLine(precision);
    // The constructor only sets the precision; the sequence can be replaced here because the line
    // is still empty.
    line->_vertices = KEPPolyLinkedSequence<KEPMathPoint>(withW, withTangents);
    return line;
}

KEPPolyLine* KEPPolyLine::New(bool withW, bool withTangents)
{
    return New(eDoublePrecision, withW, withTangents);
}

KEPPolyLine::KEPPolyLine(const KEPListValKEPMathPoint& points)
{
    int vertex = 0;
    for (const KEPMathPoint& point : points)
        _vertices.Append(point, vertex);
}

KEPStatus KEPPolyLine::AppendVertex(const KEPMathPoint& position, int& vertex)
{
    return _vertices.Append(Rounded(position), vertex);
}

KEPStatus KEPPolyLine::GetVertexPositionLayer(KEPIPolyCurveVertexPositionLayer*& layer)
{
    return KEPPolyHandOutView<KEPMathPoint>(layer, PositionReader(), PositionWriter());
}

KEPStatus KEPPolyLine::SplitBar(int first, int second, int& newVertex)
{
    return _vertices.Split(first, second, newVertex);
}

KEPStatus KEPPolyLine::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    KEP_TRY(_vertices.Set(vertex, Rounded(position)));
    // Told only once the new position is stored, so an observer that reads the line back finds the
    // vertex already moved.
    _observer.Tell(&KEPIPolyCurveObserver::ReactToCurveVertexMoved, *this, vertex, position);
    return S_OK;
}

KEPMathPoint KEPPolyLine::Rounded(const KEPMathPoint& position) const
{
    if (!_isFloat)
        return position;
    return {RoundedToFloat(position.x), RoundedToFloat(position.y), RoundedToFloat(position.z)};
}

KEPPolyLineConst* KEPPolyLineConst::New()
{
    return new KEPPolyLineConst;
}

KEPPolyLine* KEPPolyLineConst::Initialize(PrecisionVertexPosition precision, bool withW, bool withTangents)
{
    // The flag goes up on the first call and never comes down, so releasing the builder unused
    // does not earn another one.
    if (std::exchange(_isInitialized, true))
        return nullptr;
    KEPPolyLine* builder = KEPPolyLine::New(precision, withW, withTangents);
    // Kept only to recognise the builder in Finalize; it holds no reference.
    _builder = builder;
    return builder;
}

KEPStatus KEPPolyLineConst::Finalize(KEPPolyLine*& builder)
{
    if (!builder || builder != _builder)
        return S_FALSE;
    // Takes over the caller's reference, which is released on return, after the contents have been
    // moved out.
    const auto filled = KEPAdopt(std::exchange(builder, nullptr));
    _builder = nullptr;
    // The builder is left empty and in double precision, so anyone else still holding it shares
    // nothing with this line.
    _vertices = std::exchange(filled->_vertices, KEPPolyLinkedSequence<KEPMathPoint>());
    _isFloat = std::exchange(filled->_isFloat, false);
    TakeSupportOf(*filled);
    return S_OK;
}

/*
 * Wraps getters that fill an argument into functions that return the value, so that the dumps can
 * use them in the middle of an output chain.
 */
#pragma once

#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

// What the dumps read. Whatever is missing reads as zero.
namespace KEPPolyPrinting {

template <class Object>
unsigned int IdOf(const Object* object)
{
    unsigned int id = 0;
    // Only S_OK counts: S_FALSE, though a success code, also gives 0.
    return object && KEPPolyGetID(*object, id) == S_OK ? id : 0;
}

template <class Value, class Layer>
Value ValueOf(const KEPRef<Layer>& layer, int vertex)
{
    // Stays zero when the layer is missing.
    Value value{};
    if (layer)
        layer->Get(vertex, value);
    return value;
}

inline KEPMathPoint PositionOf(const KEPIPolyCurve& curve, int vertex)
{
    KEPMathPoint position;
    curve.GetVertexPosition(vertex, position);
    return position;
}

inline KEPMathPoint PositionOf(const KEPIPolyPoint& point)
{
    KEPMathPoint position;
    point.GetPosition(position);
    return position;
}

} // namespace KEPPolyPrinting

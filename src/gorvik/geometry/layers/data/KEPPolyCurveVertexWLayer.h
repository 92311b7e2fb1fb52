/*
 * Keeps a sparse map from vertex to parameter, filled by Set and looked up by Get with no range
 * check on the vertex.
 */
#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"

/// A parameter for some vertices of a curve. A vertex that has none gives S_FALSE.
class KEP_EXPORT KEPPolyCurveVertexWLayer final : public KEPIPolyCurveVertexWLayer {
public:
    static KEPPolyCurveVertexWLayer* New(unsigned int expectedSize)
    {
        return new KEPPolyCurveVertexWLayer(static_cast<int>(expectedSize));
    }

    KEPStatus Get(int vertex, double& w) const override
    {
        const double* value = _values.Find(vertex);
        // S_FALSE is not a failure code, and w keeps its old value here, so a caller must compare
        // with S_OK before using w.
        if (!value)
            return S_FALSE;
        w = *value;
        return S_OK;
    }

    KEPStatus Set(int vertex, double w) override
    {
        _values[vertex] = w;
        return S_OK;
    }

private:
    explicit KEPPolyCurveVertexWLayer(int expectedSize) : _values(expectedSize) {}

    KEPHashMap<int, double> _values;
};

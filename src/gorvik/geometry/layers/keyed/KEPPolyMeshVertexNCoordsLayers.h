#pragma once

#include "gorvik/geometry/layers/keyed/KEPPolyKeyedVertexValues.h"
#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/math/KEPMathVector.h"

/// Several (u, v) pairs for each vertex from 1, each under a key of the caller's choice.
class KEP_EXPORT KEPPolyMeshVertexNCoordsLayer : public KEPPolyRefCounted {
public:
    KEPPolyMeshVertexNCoordsLayer(const KEPPolyMeshVertexNCoordsLayer&) = delete;
    KEPPolyMeshVertexNCoordsLayer& operator=(const KEPPolyMeshVertexNCoordsLayer&) = delete;

    /// E_FAIL when the vertex has no pair under the key.
    KEPStatus GetCoords(int vertex, double& u, double& v, int key) const
    {
        const KEPMathVector2D* coords = _coords.Find(vertex, key);
        if (!coords)
            return E_FAIL;
        u = coords->x;
        v = coords->y;
        return S_OK;
    }

    KEPStatus SetCoords(int vertex, double u, double v, int key) { return _coords.Set(vertex, key, {u, v}); }

protected:
    KEPPolyMeshVertexNCoordsLayer() = default;

private:
    KEPPolyKeyedVertexValues<KEPMathVector2D> _coords;
};

class KEP_EXPORT KEPPolyMeshVertexNTexCoordsLayer final : public KEPPolyMeshVertexNCoordsLayer {};
class KEP_EXPORT KEPPolyMeshVertexNUVsLayer final : public KEPPolyMeshVertexNCoordsLayer {};

#pragma once

#include "gorvik/geometry/layers/keyed/KEPPolyKeyedVertexValues.h"
#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"
#include "gorvik/platform/math/KEPMathPoint.h"

/// Several normals, in single precision, for each vertex from 1, each under a key of the caller's choice such as a
/// smoothing group. The layer keeps no link to its surface.
class KEP_EXPORT KEPPolySurfaceVertexNNormalsLayer : public KEPPolyRefCounted {
public:
    KEPPolySurfaceVertexNNormalsLayer() = default;
    explicit KEPPolySurfaceVertexNNormalsLayer(const KEPIPolySurface& /*surface*/) {}
    KEPPolySurfaceVertexNNormalsLayer(const KEPPolySurfaceVertexNNormalsLayer&) = delete;
    KEPPolySurfaceVertexNNormalsLayer& operator=(const KEPPolySurfaceVertexNNormalsLayer&) = delete;

    /// E_FAIL, with a zero vector, when the vertex has no normal under the key.
    KEPStatus Get(int vertex, KEPMathVector& normal, int key) const;
    /// The keys of the vertex; E_FAIL beyond the largest vertex that was ever set.
    KEPStatus GetIndices(int vertex, KEPRawCollint& keys) const;
    int GetNbNormals(int vertex) const { return _normals.Count(vertex); }

    KEPStatus Set(int vertex, const KEPMathVector& normal, int key);
    /// E_FAIL when there is no such normal. The last key takes the place of the first.
    KEPStatus Unset(int vertex, int key);

private:
    KEPPolyKeyedVertexValues<KEPMathPointf> _normals;
};

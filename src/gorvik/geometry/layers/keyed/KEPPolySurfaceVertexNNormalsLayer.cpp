/*
 * Keeps the normals in one table by vertex and key, turning each vector into a single-precision
 * point on the way in and back on the way out.
 */
#include "gorvik/geometry/layers/keyed/KEPPolySurfaceVertexNNormalsLayer.h"

KEPStatus KEPPolySurfaceVertexNNormalsLayer::Get(int vertex, KEPMathVector& normal, int key) const
{
    const KEPMathPointf* found = _normals.Find(vertex, key);
    // A stored normal may be zero too, so only the status tells a missing one.
    normal = found ? KEPMathVector(found->x, found->y, found->z) : KEPMathVector();
    return found ? S_OK : E_FAIL;
}

KEPStatus KEPPolySurfaceVertexNNormalsLayer::GetIndices(int vertex, KEPRawCollint& keys) const
{
    return _normals.GetKeys(vertex, keys);
}

KEPStatus KEPPolySurfaceVertexNNormalsLayer::Set(int vertex, const KEPMathVector& normal, int key)
{
    return _normals.Set(vertex, key, KEPMathPointf(KEPMathPoint(normal)));
}

KEPStatus KEPPolySurfaceVertexNNormalsLayer::Unset(int vertex, int key)
{
    return _normals.Unset(vertex, key);
}

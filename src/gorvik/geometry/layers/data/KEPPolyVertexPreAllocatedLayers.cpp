/*
 * Keeps positions as floats in a flat array, with vertex n at slot n - 1. Normals are stored as
 * points in a position layer of their own, from which they take their growth and range rules.
 */
#include "gorvik/geometry/layers/data/KEPPolyVertexPreAllocatedLayers.h"

#include "gorvik/geometry/containers/KEPPolyFlatStorage.h"

KEPPolyVertexPositionPreAllocatedLayer::KEPPolyVertexPositionPreAllocatedLayer(int nbVertices)
{
    // Room that is refused here is asked for again by Set.
    KEPPolySetCapacity(_positions, nbVertices);
}

KEPStatus KEPPolyVertexPositionPreAllocatedLayer::Get(int vertex, KEPMathPoint& position) const
{
    const KEPMathPointf* found = KEPPolyFindRecord(_positions, vertex);
    // position is left as it was on failure, so the status must be tested first.
    if (!found)
        return E_FAIL;
    position = *found;
    return S_OK;
}

KEPStatus KEPPolyVertexPositionPreAllocatedLayer::Set(int vertex, double x, double y, double z)
{
    if (vertex < 1)
        return E_FAIL;
    KEP_TRY(KEPPolyGrowTo(_positions, vertex));
    _positions[vertex - 1] = KEPMathPointf(KEPMathPoint(x, y, z));
    return S_OK;
}

KEPStatus KEPPolyVertexNormalPreAllocatedLayer::Get(int vertex, KEPMathVector& normal) const
{
    KEPMathPoint tip;
    KEP_TRY(_tips.Get(vertex, tip));
    normal = tip.ToVector();
    return S_OK;
}

/*
 * Keeps vertex positions as floats or doubles behind an interface that speaks doubles. Set stores
 * the position and then tells the owner; Append and ReallocatePositions tell nobody.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactVertexPositionLayer.h"

#include "gorvik/geometry/containers/KEPPolyFlatStorage.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"

KEPStatus KEPPolyCompactVertexPositionLayer::Set(int vertex, double x, double y, double z)
{
    const KEPMathPoint position(x, y, z);
    // An unknown id ends here, so the owner hears only of moves that were stored.
    KEP_TRY(Store(vertex, position));
    if (_owner)
        _owner->ReactToSetVertexPosition(vertex, position);
    return S_OK;
}

template <class Point>
KEPStatus KEPPolyCompactTypedVertexPositionLayer<Point>::Get(int vertex, KEPMathPoint& position) const
{
    const Point* stored = Find(vertex);
    if (!stored)
        return E_FAIL;
    position = *stored;
    return S_OK;
}

template <class Point>
KEPStatus KEPPolyCompactTypedVertexPositionLayer<Point>::ReallocatePositions(int capacity)
{
    KEP_TRY(KEPPolySetCapacity(_positions, capacity));
    // Recorded only once the array has changed, so a failure keeps the old capacity.
    _capacity = capacity;
    return S_OK;
}

template <class Point>
int KEPPolyCompactTypedVertexPositionLayer<Point>::Append()
{
    _positions.emplace_back();
    // Record 0 gets id 1: with four vertices present, the new one is record 4 and id 5.
    return ++_count;
}

template <class Point>
KEPStatus KEPPolyCompactTypedVertexPositionLayer<Point>::Store(int vertex, const KEPMathPoint& position)
{
    Point* stored = KEPPolyFindRecord(_positions, vertex);
    if (!stored)
        return E_FAIL;
    *stored = Point(position);
    return S_OK;
}

template class KEPPolyCompactTypedVertexPositionLayer<KEPMathPointf>;
template class KEPPolyCompactTypedVertexPositionLayer<KEPMathPoint>;

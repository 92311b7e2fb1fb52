/*
 * Writes to the two layers go to their value stores first, and the overlay is touched only once
 * the store holds the vertex, which it never does after Orphan.
 */
#include "gorvik/geometry/meshes/overlay/internal/KEPPolyEditableMeshLayers.h"

#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"

KEPPolyEditableMeshVertexPositionLayer::KEPPolyEditableMeshVertexPositionLayer(
    KEPPolyEditableMesh& overlay, const KEPIPolySurfaceVertexPositionConstLayer& parentLayer)
    : _overlay(overlay), _values(overlay._vertices, parentLayer)
{}

KEPStatus KEPPolyEditableMeshVertexPositionLayer::Set(int vertex, double x, double y, double z)
{
    const KEPMathPoint position(x, y, z);
    // Must stay ahead of the uses of _overlay: for an orphaned layer it fails, and the reference
    // is then dangling.
    KEP_TRY(_values.Set(vertex, position));
    _overlay._isEdited = true;
    _overlay._container.React(&KEPIPolySurfaceObserver::ReactToSetVertexPosition, vertex, position);
    return S_OK;
}

KEPPolyEditableMeshVertexNormalLayer::KEPPolyEditableMeshVertexNormalLayer(
    KEPPolyEditableMesh& overlay, const KEPIPolySurfaceVertexNormalConstLayer& parentLayer)
    : _overlay(overlay), _values(overlay._vertices, parentLayer)
{
    if (KEPMathVector normal; parentLayer.HasUniqueNormal(normal) == S_OK)
        _uniqueNormal = normal;
}

KEPStatus KEPPolyEditableMeshVertexNormalLayer::Get(int vertex, KEPMathVector& normal) const
{
    // An unknown vertex falls through to the store, which gives E_FAIL.
    return _uniqueNormal && _values.Holds(vertex) ? HasUniqueNormal(normal) : _values.Get(vertex, normal);
}

KEPStatus KEPPolyEditableMeshVertexNormalLayer::HasUniqueNormal(KEPMathVector& normal) const
{
    if (!_uniqueNormal)
        return S_FALSE;
    normal = *_uniqueNormal;
    return S_OK;
}

KEPStatus KEPPolyEditableMeshVertexNormalLayer::Set(int vertex, const KEPMathVector& normal)
{
    if (!_values.Holds(vertex))
        return E_FAIL;
    if (_uniqueNormal) {
        // Writing the common normal again changes nothing, so no copy is made.
        if (normal == *_uniqueNormal)
            return S_OK;
        // The common normal must reach the new vertices too, whose storage holds only zeros until
        // now.
        _values.Detach();
        _values.FillNewVertices(*_uniqueNormal);
        _uniqueNormal.reset();
    }
    _overlay._isEdited = true;
    return _values.Set(vertex, normal);
}

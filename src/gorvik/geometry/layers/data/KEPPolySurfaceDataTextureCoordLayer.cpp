/*
 * Adapts a float layer to the texture interface by asking it, on each call, whether it casts to
 * pairs. If it does not, it is used as 1D data with no further test. That rests on New, which
 * gives null for a layer of any class but the two float ones.
 */
#include "gorvik/geometry/layers/data/KEPPolySurfaceDataTextureCoordLayer.h"

#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"

KEPPolySurfaceDataTextureCoordLayer* KEPPolySurfaceDataTextureCoordLayer::New(KEPIPolySurfaceVertexDataLayer& data)
{
    return KEPPolyIsFloatTexCoordLayer(data) ? new KEPPolySurfaceDataTextureCoordLayer(data) : nullptr;
}

KEPStatus KEPPolySurfaceDataTextureCoordLayer::GetCoords(int vertex, double& u, double& v, double& w) const
{
    w = 0;
    return GetCoords(vertex, u, v);
}

KEPStatus KEPPolySurfaceDataTextureCoordLayer::GetCoords(int vertex, double& u, double& v) const
{
    if (const auto* pairs = _data->CastAsSurfaceVertexData2DConstLayer())
        return pairs->Get(vertex, u, v);
    v = 0;
    return _data->CastAsSurfaceVertexData1DConstLayer()->Get(vertex, u);
}

KEPStatus KEPPolySurfaceDataTextureCoordLayer::SetCoords(int vertex, double u, double v)
{
    if (auto* pairs = _data->CastAsSurfaceVertexData2DLayer())
        return pairs->Set(vertex, u, v);
    return _data->CastAsSurfaceVertexData1DLayer()->Set(vertex, u);
}

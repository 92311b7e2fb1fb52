/*
 * Supplies the class ids by which layers are recognised, and the forms of Get that return three
 * separate coordinates. Each ClassID function returns a reference to a constant of this file, so
 * the reference stays valid for the whole run. The coordinate forms go through one template, which
 * calls the layer's own Get for a point or vector and unpacks the result.
 */
#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

namespace {

// Streams store class ids: these never change.
constexpr _GUID PositionID = {0x4D1A7C01, 0x52B3, 0x4E08, {0x9A, 0x61, 0x0C, 0x7E, 0x35, 0xD2, 0x88, 0x10}};
// Only the first field tells these ids apart. Two layers with equal ids would both pass a filter
// by class id.
constexpr _GUID FloatPositionID = {0x4D1A7C02, 0x52B3, 0x4E08, {0x9A, 0x61, 0x0C, 0x7E, 0x35, 0xD2, 0x88, 0x10}};
constexpr _GUID NormalID = {0x4D1A7C03, 0x52B3, 0x4E08, {0x9A, 0x61, 0x0C, 0x7E, 0x35, 0xD2, 0x88, 0x10}};
constexpr _GUID FloatNormalID = {0x4D1A7C04, 0x52B3, 0x4E08, {0x9A, 0x61, 0x0C, 0x7E, 0x35, 0xD2, 0x88, 0x10}};
constexpr _GUID UVID = {0x4D1A7C05, 0x52B3, 0x4E08, {0x9A, 0x61, 0x0C, 0x7E, 0x35, 0xD2, 0x88, 0x10}};
constexpr _GUID TextureCoordID = {0x4D1A7C06, 0x52B3, 0x4E08, {0x9A, 0x61, 0x0C, 0x7E, 0x35, 0xD2, 0x88, 0x10}};
constexpr _GUID TextureVertexID = {0x4D1A7C07, 0x52B3, 0x4E08, {0x9A, 0x61, 0x0C, 0x7E, 0x35, 0xD2, 0x88, 0x10}};
constexpr _GUID BarTangentID = {0x4D1A7C08, 0x52B3, 0x4E08, {0x9A, 0x61, 0x0C, 0x7E, 0x35, 0xD2, 0x88, 0x10}};

// Value is named by the caller and selects which Get overload of the layer is called.
template <class Value, class Layer>
KEPStatus GetCoordinates(const Layer& layer, int vertex, double& x, double& y, double& z)
{
    Value value;
    const KEPStatus status = layer.Get(vertex, value);
    // On failure this returns before x, y and z are written, so they keep what the caller had in
    // them.
    KEP_TRY(status);
    x = value.x;
    y = value.y;
    z = value.z;
    return status;
}

} // namespace

const _GUID& KEPIPolyVertexPositionConstLayer::ClassID()
{
    return PositionID;
}

const _GUID& KEPIPolyVertexFloatPositionConstLayer::ClassID()
{
    return FloatPositionID;
}

const _GUID& KEPIPolySurfaceVertexNormalConstLayer::ClassID()
{
    return NormalID;
}

const _GUID& KEPIPolyVertexFloatNormalConstLayer::ClassID()
{
    return FloatNormalID;
}

const _GUID& KEPIPolySurfaceVertexUVConstLayer::ClassID()
{
    return UVID;
}

const _GUID& KEPIPolySurfaceVertexTextureCoordConstLayer::ClassID()
{
    return TextureCoordID;
}

const _GUID& KEPIPolyTextureVertexCoords2DLayer::ClassID()
{
    return TextureVertexID;
}

const _GUID& KEPIPolySurfaceOrientedBarTangentConstLayer::ClassID()
{
    return BarTangentID;
}

KEPStatus KEPIPolyVertexPositionConstLayer::Get(int vertex, double& x, double& y, double& z) const
{
    return GetCoordinates<KEPMathPoint>(*this, vertex, x, y, z);
}

KEPStatus KEPIPolySurfaceVertexNormalConstLayer::Get(int vertex, double& x, double& y, double& z) const
{
    return GetCoordinates<KEPMathVector>(*this, vertex, x, y, z);
}

const KEPUnicodeString& KEPIPolySurfaceVertexDataLayer::GetIdentifier() const
{
    // Static because the function returns a reference, which must outlive the call; all layers
    // that keep this default share the one string.
    static const KEPUnicodeString none;
    return none;
}

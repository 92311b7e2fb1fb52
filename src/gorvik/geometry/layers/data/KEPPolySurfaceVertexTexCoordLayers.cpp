/*
 * Stores texture coordinates in a flat float array, with vertex n at slot n - 1. The shared
 * template does the storage and the range checks, and the 1D and 2D classes convert between double
 * and float and add a class ID. That ID is how a generic layer is recognised as one of the two.
 */
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"

#include "gorvik/geometry/containers/KEPPolyFlatStorage.h"

namespace {

template <class Layer>
Layer* CastByClassID(KEPIPolyLayer* layer)
{
    // The ID alone vouches for the type in this static_cast, so no two layer classes may share
    // one.
    return layer && layer->GetClassID() == Layer::ClassID() ? static_cast<Layer*>(layer) : nullptr;
}

} // namespace

template <class Interface, std::size_t Dimension>
KEPPolySurfaceVertexTexCoordFloatLayer<Interface, Dimension>::KEPPolySurfaceVertexTexCoordFloatLayer(
    unsigned int nbVertices, KEPUnicodeString identifier)
    : _identifier(std::move(identifier))
{
    // A constructor cannot return the status. If the room is refused, the layer stays empty and
    // Write asks for room again.
    Resize(nbVertices);
}

template <class Interface, std::size_t Dimension>
KEPStatus KEPPolySurfaceVertexTexCoordFloatLayer<Interface, Dimension>::Resize(unsigned int nbVertices)
{
    KEP_TRY(KEPPolySetCapacity(_values, nbVertices));
    _values.resize(nbVertices);
    return S_OK;
}

template <class Interface, std::size_t Dimension>
KEPStatus KEPPolySurfaceVertexTexCoordFloatLayer<Interface, Dimension>::Read(int vertex, Coords& coords) const
{
    const Coords* found = KEPPolyFindRecord(_values, vertex);
    // coords is written on every path, so both Get methods can copy it out before they return the
    // status.
    coords = found ? *found : Coords();
    return found || _values.empty() ? S_OK : E_FAIL;
}

template <class Interface, std::size_t Dimension>
KEPStatus KEPPolySurfaceVertexTexCoordFloatLayer<Interface, Dimension>::Write(int vertex, const Coords& coords)
{
    // Vertex 0 or below would give a negative slot. Above that, growing to the vertex makes its
    // slot exist: vertex 5 needs 5 values and goes to slot 4.
    if (vertex < 1)
        return E_FAIL;
    KEP_TRY(KEPPolyGrowTo(_values, vertex));
    _values[vertex - 1] = coords;
    return S_OK;
}

// The template's bodies are in this file, and the header declares these two instances extern, so
// they must be made here. Another dimension needs a line in both places.
template class KEPPolySurfaceVertexTexCoordFloatLayer<KEPIPolySurfaceVertexData1DLayer, 1>;
template class KEPPolySurfaceVertexTexCoordFloatLayer<KEPIPolySurfaceVertexData2DLayer, 2>;

const _GUID KEPPolySurfaceVertexTexCoordFloat1DLayer::_ClassID = {
    0xEF210AC8, 0x7DEF, 0x491C, {0xA3, 0x29, 0x8D, 0x1F, 0x1C, 0x2A, 0x37, 0x62}};
const _GUID KEPPolySurfaceVertexTexCoordFloat2DLayer::_ClassID = {
    0x8F1ADDB4, 0xA735, 0x4A72, {0xB8, 0x05, 0x56, 0xAB, 0x45, 0xD5, 0xB6, 0x9C}};

KEPPolySurfaceVertexTexCoordFloat1DLayer* KEPPolySurfaceVertexTexCoordFloat1DLayer::Cast(KEPIPolyLayer* layer)
{
    return CastByClassID<KEPPolySurfaceVertexTexCoordFloat1DLayer>(layer);
}

KEPStatus KEPPolySurfaceVertexTexCoordFloat1DLayer::Get(int vertex, double& u) const
{
    Coords coords;
    const KEPStatus status = Read(vertex, coords);
    u = coords[0];
    return status;
}

KEPPolySurfaceVertexTexCoordFloat2DLayer* KEPPolySurfaceVertexTexCoordFloat2DLayer::Cast(KEPIPolyLayer* layer)
{
    return CastByClassID<KEPPolySurfaceVertexTexCoordFloat2DLayer>(layer);
}

KEPStatus KEPPolySurfaceVertexTexCoordFloat2DLayer::Get(int vertex, double& u, double& v) const
{
    Coords coords;
    const KEPStatus status = Read(vertex, coords);
    u = coords[0];
    v = coords[1];
    return status;
}

bool KEPPolyIsFloatTexCoordLayer(const KEPIPolyLayer& layer)
{
    return layer.GetClassID() == KEPPolySurfaceVertexTexCoordFloat1DLayer::ClassID() ||
           layer.GetClassID() == KEPPolySurfaceVertexTexCoordFloat2DLayer::ClassID();
}

bool KEPPolyIsTexCoordLayer(const KEPIPolyLayer& layer)
{
    // The float layers derive from the 1D and 2D data interfaces, so they are asked for by ID as
    // well.
    return dynamic_cast<const KEPIPolySurfaceVertexTextureCoordConstLayer*>(&layer) ||
           KEPPolyIsFloatTexCoordLayer(layer);
}

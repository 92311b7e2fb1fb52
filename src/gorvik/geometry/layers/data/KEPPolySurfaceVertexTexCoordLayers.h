#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

/// A named set of texture coordinates in single precision, for the vertices from 1 to its size.
/// A read outside gives zeros, and E_FAIL unless the layer is empty. A write beyond the size extends it.
template <class Interface, std::size_t Dimension>
class KEP_EXPORT KEPPolySurfaceVertexTexCoordFloatLayer : public Interface {
public:
    const KEPUnicodeString& GetIdentifier() const override { return _identifier; }
    /// New vertices get zeros.
    KEPStatus Resize(unsigned int nbVertices);

protected:
    using Coords = std::array<float, Dimension>;

    KEPPolySurfaceVertexTexCoordFloatLayer(unsigned int nbVertices, KEPUnicodeString identifier);

    KEPStatus Read(int vertex, Coords& coords) const;
    KEPStatus Write(int vertex, const Coords& coords);

private:
    std::vector<Coords> _values;
    KEPUnicodeString _identifier;
};

extern template class KEPPolySurfaceVertexTexCoordFloatLayer<KEPIPolySurfaceVertexData1DLayer, 1>;
extern template class KEPPolySurfaceVertexTexCoordFloatLayer<KEPIPolySurfaceVertexData2DLayer, 2>;

class KEP_EXPORT KEPPolySurfaceVertexTexCoordFloat1DLayer final
    : public KEPPolySurfaceVertexTexCoordFloatLayer<KEPIPolySurfaceVertexData1DLayer, 1> {
public:
    KEPPolySurfaceVertexTexCoordFloat1DLayer(unsigned int nbVertices, const KEPUnicodeString& identifier)
        : KEPPolySurfaceVertexTexCoordFloatLayer(nbVertices, identifier)
    {}

    static const _GUID _ClassID;
    static const _GUID& ClassID() { return _ClassID; }
    /// The layer itself when it is of this class, else null.
    static KEPPolySurfaceVertexTexCoordFloat1DLayer* Cast(KEPIPolyLayer* layer);
    const _GUID& GetClassID() const override { return _ClassID; }

    KEPStatus Get(int vertex, double& u) const override;
    KEPStatus Set(int vertex, double u) override { return Set(vertex, static_cast<float>(u)); }
    KEPStatus Set(int vertex, float u) { return Write(vertex, {u}); }
};

class KEP_EXPORT KEPPolySurfaceVertexTexCoordFloat2DLayer final
    : public KEPPolySurfaceVertexTexCoordFloatLayer<KEPIPolySurfaceVertexData2DLayer, 2> {
public:
    KEPPolySurfaceVertexTexCoordFloat2DLayer(unsigned int nbVertices, const KEPUnicodeString& identifier)
        : KEPPolySurfaceVertexTexCoordFloatLayer(nbVertices, identifier)
    {}

    static const _GUID _ClassID;
    static const _GUID& ClassID() { return _ClassID; }
    /// The layer itself when it is of this class, else null.
    static KEPPolySurfaceVertexTexCoordFloat2DLayer* Cast(KEPIPolyLayer* layer);
    const _GUID& GetClassID() const override { return _ClassID; }

    KEPStatus Get(int vertex, double& u, double& v) const override;
    KEPStatus Set(int vertex, double u, double v) override
    {
        return Set(vertex, static_cast<float>(u), static_cast<float>(v));
    }
    KEPStatus Set(int vertex, float u, float v) { return Write(vertex, {u, v}); }
};

/// Whether the layer is of one of the two classes above.
KEP_EXPORT bool KEPPolyIsFloatTexCoordLayer(const KEPIPolyLayer& layer);
/// Whether the layer holds texture coordinates: a texture-coordinate layer, or one of the two classes above.
KEP_EXPORT bool KEPPolyIsTexCoordLayer(const KEPIPolyLayer& layer);

/*
 * Gives read access to the positions, normals, texture coordinates, tangents and binormals in the
 * caller's buffers, one layer object at a time. Each getter builds a new layer from a raw pointer
 * and a range of readable vertices, which comes from the mesh's vertex range and a count. Reads go
 * through that range, which refuses a null array or a vertex outside it before any float is
 * touched. The exception is a normal shared by all vertices, whose values are passed to a layer
 * that needs no range. Const and non-const getters share one builder, and the setters of the
 * layers defined here fail.
 */
#include "gorvik/geometry/layers/KEPPolyUniqueNormalLayers.h"
#include "gorvik/geometry/meshes/views/KEPPolyRawBuffersMesh.h"

namespace {

/// The vertex numbers that may be read: those within the mesh's range whose three floats lie within the count.
class VertexRange {
public:
    // A mesh without triangles reports 1 and 0, which makes the range empty, so every read fails.
    VertexRange(const KEPIPolyMesh& mesh, int count)
        : _min(std::max(mesh.GetMinVertexIndex(), 0)), _max(mesh.GetMaxVertexIndex())
    {
        // The last x coordinate of count entries lies at 3 * (count - 1): with 4 entries that is
        // 9, whose read takes floats 9, 10 and 11. The product is formed in 64 bits so that a
        // large count cannot overflow.
        if (count != 0)
            _max = std::min(_max, 3 * (std::int64_t(count) - 1));
    }

    /// From an array that runs alongside the positions.
    KEPStatus ReadThree(const float* values, int vertex, double& x, double& y, double& z) const
    {
        if (!CanRead(values, vertex))
            return E_FAIL;
        // A vertex number is already an offset in floats, so it must not be multiplied by 3 here.
        const float* value = values + vertex;
        x = value[0];
        y = value[1];
        z = value[2];
        return S_OK;
    }

    /// The first two floats of an array that has that many for each vertex.
    KEPStatus ReadTwo(const float* values, int dimension, int vertex, double& u, double& v) const
    {
        if (!CanRead(values, vertex))
            return E_FAIL;
        // The vertex number counts three floats for each position, so it is divided by 3 to get
        // the rank, then scaled. Vertex 6 is the third position: its pair starts at float 4 with
        // dimension 2, and at 6 with dimension 3.
        const float* value = values + std::ptrdiff_t(vertex / 3) * dimension;
        u = value[0];
        v = value[1];
        return S_OK;
    }

private:
    bool CanRead(const float* values, int vertex) const { return values && vertex >= _min && vertex <= _max; }

    std::int64_t _min;
    std::int64_t _max;
};

// Holds the pointer, not the values, so the buffer must stay alive for as long as the layer is
// read.
template <class Interface>
class RawLayer : public Interface {
public:
    RawLayer(const float* values, VertexRange range) : _values(values), _range(range) {}

protected:
    const float* _values;
    VertexRange _range;
};

class KEPPolyRawBuffersPositionLayer final : public RawLayer<KEPIPolySurfaceVertexPositionConstLayer> {
public:
    using RawLayer::Get;
    using RawLayer::RawLayer;
    KEPStatus Get(int vertex, KEPMathPoint& point) const override
    {
        return _range.ReadThree(_values, vertex, point.x, point.y, point.z);
    }
};

class KEPPolyRawBuffersNormalLayer final : public RawLayer<KEPIPolySurfaceVertexNormalLayer> {
public:
    using RawLayer::Get;
    using RawLayer::RawLayer;
    KEPStatus Get(int vertex, KEPMathVector& normal) const override
    {
        return _range.ReadThree(_values, vertex, normal.x, normal.y, normal.z);
    }
    // The interface is the writable one because the non-const getter hands it out, yet the buffers
    // are const.
    KEPStatus Set(int, const KEPMathVector&) override { return E_FAIL; }
};

class KEPPolyRawBuffersUVLayer final : public RawLayer<KEPIPolySurfaceVertexUVLayer> {
public:
    using RawLayer::RawLayer;
    KEPStatus Get(int vertex, double& u, double& v) const override { return _range.ReadTwo(_values, 2, vertex, u, v); }
    KEPStatus Set(int, double, double) override { return E_FAIL; }
};

class KEPPolyRawBuffersTextureCoordLayer final : public RawLayer<KEPIPolySurfaceVertexTextureCoordLayer> {
public:
    KEPPolyRawBuffersTextureCoordLayer(const float* coords, int dimension, const float* tangents,
                                       const float* binormals, VertexRange range)
        : RawLayer(coords, range), _dimension(dimension), _tangents(tangents), _binormals(binormals)
    {}

    // This is the dimension given to the mesh, even when there are no coordinates; HasCoords tells
    // whether there are some.
    unsigned int GetDimension() const override { return _dimension; }
    KEPStatus GetCoords(int vertex, double& u, double& v, double& w) const override
    {
        // With three floats for each vertex, the coordinates run in step with the positions, so
        // the vertex number serves as the offset unchanged.
        return _dimension == 3 ? _range.ReadThree(_values, vertex, u, v, w) : E_FAIL;
    }
    KEPStatus GetCoords(int vertex, double& u, double& v) const override
    {
        // Two coordinates can also be read from an array of three, where the third is passed over.
        // With another dimension both forms of GetCoords fail.
        return _dimension == 2 || _dimension == 3 ? _range.ReadTwo(_values, _dimension, vertex, u, v) : E_FAIL;
    }
    KEPStatus GetTangent(int vertex, double& x, double& y, double& z) const override
    {
        // Tangents, like binormals, take three floats for each vertex whatever the dimension of
        // the coordinates. A missing array makes the read fail.
        return _range.ReadThree(_tangents, vertex, x, y, z);
    }
    KEPStatus GetBinormal(int vertex, double& x, double& y, double& z) const override
    {
        return _range.ReadThree(_binormals, vertex, x, y, z);
    }
    KEPStatus GetScale(double&) const override { return E_FAIL; }
    bool HasCoords() const override { return _values != nullptr; }
    bool HasTangents() const override { return _tangents != nullptr; }
    bool HasBinormals() const override { return _binormals != nullptr; }

    KEPStatus SetCoords(int, double, double, double) override { return E_FAIL; }
    KEPStatus SetCoords(int, double, double) override { return E_FAIL; }
    KEPStatus SetTangent(int, double, double, double) override { return E_FAIL; }
    KEPStatus SetBinormal(int, double, double, double) override { return E_FAIL; }
    KEPStatus SetScale(double) override { return E_FAIL; }
    KEPStatus Empty() override { return E_FAIL; }

private:
    int _dimension;
    const float* _tangents;
    const float* _binormals;
};

} // namespace

KEPStatus KEPPolyRawBuffersMesh::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const
{
    if (!_positions)
        return KEPHandOutNothing(layer);
    return KEPHandOut(KEPMake<KEPPolyRawBuffersPositionLayer>(_positions, VertexRange(*this, _nbPositions)), layer);
}

KEPRef<KEPIPolySurfaceVertexNormalLayer> KEPPolyRawBuffersMesh::MakeNormalLayer() const
{
    if (!_normals)
        return nullptr;
    // This must come before the ranged layer: with a single normal, that layer would answer for
    // vertex 0 alone. Here three floats are read at once, so the array must hold at least that
    // many.
    if (_hasUniqueNormal)
        return KEPMake<KEPPolySurfaceVertexUniqueNormalLayer>(_normals[0], _normals[1], _normals[2]);
    return KEPMake<KEPPolyRawBuffersNormalLayer>(_normals, VertexRange(*this, _nbNormals));
}

KEPRef<KEPIPolySurfaceVertexUVLayer> KEPPolyRawBuffersMesh::MakeUVLayer() const
{
    // The range comes from the number of positions, so the array needs a pair for each position
    // that triangles use.
    return _uvs ? KEPMake<KEPPolyRawBuffersUVLayer>(_uvs, VertexRange(*this, _nbPositions)) : nullptr;
}

KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> KEPPolyRawBuffersMesh::MakeTextureCoordLayer() const
{
    // One array of the three is enough for a layer. Those that are missing show in HasCoords,
    // HasTangents and HasBinormals, and their reads fail.
    if (!_textureCoords && !_tangents && !_binormals)
        return nullptr;
    return KEPMake<KEPPolyRawBuffersTextureCoordLayer>(_textureCoords, _textureDimension, _tangents, _binormals,
                                                       VertexRange(*this, _nbPositions));
}

KEPStatus KEPPolyRawBuffersMesh::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer)
{
    return KEPHandOut(MakeNormalLayer(), layer);
}

KEPStatus KEPPolyRawBuffersMesh::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const
{
    // The builder returns the writable kind of layer, which is handed out here through the const
    // interface.
    return KEPHandOut(MakeNormalLayer(), layer);
}

KEPStatus KEPPolyRawBuffersMesh::GetVertexUVLayer(KEPIPolySurfaceVertexUVLayer*& layer)
{
    return KEPHandOut(MakeUVLayer(), layer);
}

KEPStatus KEPPolyRawBuffersMesh::GetVertexUVLayer(KEPIPolySurfaceVertexUVConstLayer*& layer) const
{
    return KEPHandOut(MakeUVLayer(), layer);
}

KEPStatus KEPPolyRawBuffersMesh::GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordLayer*& layer)
{
    return KEPHandOut(MakeTextureCoordLayer(), layer);
}

KEPStatus KEPPolyRawBuffersMesh::GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const
{
    return KEPHandOut(MakeTextureCoordLayer(), layer);
}

/*
 * Writes the vertex layers of curves and surfaces into flat arrays of float or double, vertex
 * after vertex in the order of the walk. The public methods only choose a type and pass on to
 * templates, which fetch the layer and, for a surface, its vertex iterator, and end in Fill. Fill
 * alone writes values and reports failed reads; tangents and UVs pass that report on, while W
 * values and texture data answer S_OK regardless. Except where a method makes the array itself,
 * the caller must provide room for every vertex walked, as no length is checked.
 */
#include "gorvik/geometry/layers/transfer/KEPPolyLayerSerializers.h"

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"

namespace {

using TextureLayer = KEPIPolySurfaceVertexTextureCoordConstLayer;

/// Walks a curve from its start, for no more vertices than it counts.
class CurveWalk {
public:
    // A new walk is already at its end, since its vertex is 0. Begin has to be called before it
    // gives anything.
    explicit CurveWalk(const KEPIPolyCurve& curve) : _curve(curve) {}

    void Begin()
    {
        _vertex = _curve.GetStartVertex();
        _nbLeft = _curve.GetNbVertices();
    }
    // The count ends a walk whose next vertex leads back to the start: 1, 2, 3, 1 with a count of
    // 3 stops after 3. The 0 ends one that runs out of vertices earlier.
    bool End() const { return _vertex == 0 || _nbLeft <= 0; }
    void operator++()
    {
        _vertex = _curve.GetNextVertex(_vertex);
        --_nbLeft;
    }
    int operator*() const { return _vertex; }

private:
    const KEPIPolyCurve& _curve;
    int _vertex = 0;
    int _nbLeft = 0;
};

/// Writes the first coordinates of what read gives for each vertex, and answers the first failure.
template <class Walk, class Real, class Read>
KEPStatus Fill(Walk&& vertices, Real* values, int width, Read read)
{
    // Callers that drop the status of Fill thereby accept a null array and write nothing.
    if (!values)
        return E_FAIL;
    KEPStatus status = S_OK;
    for (const int vertex : KEPEach(vertices)) {
        // Starts at zero for each vertex, so a coordinate that read leaves alone is written as 0.
        KEPMathVector value;
        const KEPStatus readStatus = read(vertex, value);
        status = KEPCombine(status, readStatus);
        // A failed vertex still takes up its width in zeros, so the later ones keep their places.
        // With a width of 2, the third vertex is always at 4 and 5.
        for (int axis = 0; axis < width; ++axis)
            *values++ = KEPFailed(readStatus) ? 0 : static_cast<Real>(value[axis]);
    }
    return status;
}

struct Tangents {
    static constexpr int Width = 3;
    KEPRef<KEPIPolyCurveVertexTangentConstLayer> layer;

    KEPStatus Fetch(const KEPIPolyCurve& curve) { return curve.GetVertexTangentLayer(layer.Out()); }

    template <class Real>
    KEPStatus Write(const KEPIPolyCurve& curve, Real* values) const
    {
        // A curve without a start vertex is a failure here, whereas W values answer S_OK for it.
        if (curve.GetStartVertex() == 0)
            return E_FAIL;
        return Fill(CurveWalk(curve), values, Width,
                    [&](int vertex, KEPMathVector& tangent) { return layer->Get(vertex, tangent); });
    }
};

struct WValues {
    static constexpr int Width = 1;
    KEPRef<KEPIPolyCurveVertexWConstLayer> layer;

    KEPStatus Fetch(const KEPIPolyCurve& curve) { return curve.GetVertexWLayer(layer.Out()); }

    template <class Real>
    KEPStatus Write(const KEPIPolyCurve& curve, Real* values) const
    {
        // The single value travels in x, and the width of 1 keeps y and z out of the array. Failed
        // reads show only as zeros.
        Fill(CurveWalk(curve), values, Width, [&](int vertex, KEPMathVector& w) { return layer->Get(vertex, w.x); });
        return S_OK;
    }
};

template <class Data, class Real>
KEPStatus WriteToNewArray(const KEPIPolyCurve& curve, Real*& values, int& count)
{
    // Returns before touching values and count, so the caller must not rely on them after S_FALSE.
    // The same holds when there is no layer.
    if (curve.GetNbVertices() < 1)
        return S_FALSE;
    Data data;
    if (const KEPStatus status = data.Fetch(curve); !data.layer)
        return status;
    // Four vertices give 12 tangent values, or 4 W values.
    count = Data::Width * curve.GetNbVertices();
    // The array starts as zeros, which remain at the end if the walk stops before the count. The
    // caller has to release it with delete[], also when the write below fails, since the pointer
    // is already handed out.
    values = new Real[count]();
    return data.Write(curve, values);
}

template <class Real>
KEPStatus WriteTangents(const KEPIPolyCurve& curve, Real* values)
{
    Tangents tangents;
    tangents.Fetch(curve);
    // The status of the request is dropped: a missing layer is always E_FAIL. WriteWValues passes
    // that status on instead.
    return tangents.layer ? tangents.Write(curve, values) : E_FAIL;
}

template <class Real>
KEPStatus WriteWValues(const KEPIPolyCurve& curve, Real* values)
{
    WValues wValues;
    const KEPStatus status = wValues.Fetch(curve);
    return wValues.layer ? wValues.Write(curve, values) : status;
}

/// Which of the two a serializer asks the surface for first.
enum class Asked { eLayerFirst, eIteratorFirst };

/// Runs write on a layer of the surface and its vertex iterator. Without one of them, answers the status of the
/// request that gave nothing, so the order of the two requests tells which status a caller sees when both fail.
template <class Layer, class Write>
KEPStatus WithLayer(const KEPIPolySurface& surface, KEPStatus (KEPIPolySurface::*getLayer)(Layer*&) const, Asked order,
                    Write write)
{
    KEPRef<Layer> layer;
    KEPRef<KEPIPolySurfaceVertexIterator> vertices;
    const auto askIterator = [&] { return surface.GetVertexIterator(vertices.Out()); };
    if (order == Asked::eIteratorFirst) {
        // Only a missing object stops the work. A failure status that comes with one is ignored.
        if (const KEPStatus status = askIterator(); !vertices)
            return status;
    }
    if (const KEPStatus status = (surface.*getLayer)(layer.Out()); !layer)
        return status;
    if (order == Asked::eLayerFirst) {
        if (const KEPStatus status = askIterator(); !vertices)
            return status;
    }
    return write(*layer, *vertices);
}

template <class Real>
KEPStatus WriteTexCoords(const TextureLayer& layer, KEPIPolySurfaceVertexIterator& vertices, Real* values,
                         int dimension)
{
    // Any other dimension is no error: the array stays untouched and the answer is S_OK.
    if (dimension < 1 || dimension > 3)
        return S_OK;
    // The layer's own dimension decides how it is read, the requested one how much is written.
    // Stored (0.5, 0.25) asked for in 3 gives 0.5, 0.25, 0, and a third stored coordinate is left
    // out when 2 are asked for.
    Fill(vertices, values, dimension, [&, stored = layer.GetDimension()](int vertex, KEPMathVector& coords) {
        if (stored == 1 || stored == 2)
            return layer.GetCoords(vertex, coords.x, coords.y);
        // S_FALSE is not a failure, but nothing has been read, so zeros are written for a layer of
        // any other dimension.
        return stored == 3 ? layer.GetCoords(vertex, coords.x, coords.y, coords.z) : S_FALSE;
    });
    return S_OK;
}

template <class Real>
KEPStatus WriteTexCoords(const KEPIPolySurface& surface, Real* values, int dimension)
{
    return WithLayer(surface, &KEPIPolySurface::GetVertexTextureCoordLayer, Asked::eLayerFirst,
                     [&](auto& layer, auto& vertices) { return WriteTexCoords(layer, vertices, values, dimension); });
}

template <class Real>
KEPStatus WriteTextureFrames(const KEPIPolySurface& surface, Real* tangents, Real* binormals)
{
    return WithLayer(surface, &KEPIPolySurface::GetVertexTextureCoordLayer, Asked::eLayerFirst,
                     [&](auto& layer, auto& vertices) {
                         // The two arrays are filled in separate walks over the same iterator. A
                         // null for one of them skips only that one.
                         Fill(vertices, tangents, 3,
                              [&](int vertex, KEPMathVector& v) { return layer.GetTangent(vertex, v.x, v.y, v.z); });
                         Fill(vertices, binormals, 3,
                              [&](int vertex, KEPMathVector& v) { return layer.GetBinormal(vertex, v.x, v.y, v.z); });
                         return S_OK;
                     });
}

template <class Real>
KEPStatus WriteUVs(const KEPIPolySurfaceVertexUVConstLayer& layer, KEPIPolySurfaceVertexIterator& vertices,
                   Real* values)
{
    // Looks for a first vertex, since Fill would answer S_OK for a surface without any. Fill then
    // walks from the start again.
    vertices.Begin();
    if (vertices.End())
        return E_FAIL;
    return Fill(vertices, values, 2, [&](int vertex, KEPMathVector& uv) { return layer.Get(vertex, uv.x, uv.y); });
}

template <class Real>
KEPStatus WriteUVs(const KEPIPolySurface& surface, Real* values)
{
    // The iterator is asked for first here, unlike for texture coordinates, so its status is the
    // one seen when both requests fail.
    return WithLayer(surface, &KEPIPolySurface::GetVertexUVLayer, Asked::eIteratorFirst,
                     [&](auto& layer, auto& vertices) { return WriteUVs(layer, vertices, values); });
}

} // namespace

KEPStatus KEPPolyCurveVertexTangentLayerSerializer::Serialize(const KEPIPolyCurve& curve, float*& values,
                                                              int& count) const
{
    return WriteToNewArray<Tangents>(curve, values, count);
}

KEPStatus KEPPolyCurveVertexTangentLayerSerializer::Serialize(const KEPIPolyCurve& curve, double*& values,
                                                              int& count) const
{
    return WriteToNewArray<Tangents>(curve, values, count);
}

// The array needs three values for each vertex of the curve.
KEPStatus KEPPolyCurveVertexTangentLayerSerializer::Serialize(const KEPIPolyCurve& curve, float* values) const
{
    return WriteTangents(curve, values);
}

KEPStatus KEPPolyCurveVertexTangentLayerSerializer::Serialize(const KEPIPolyCurve& curve, double* values) const
{
    return WriteTangents(curve, values);
}

KEPStatus KEPPolyCurveVertexWLayerSerializer::Serialize(const KEPIPolyCurve& curve, float*& values, int& count) const
{
    return WriteToNewArray<WValues>(curve, values, count);
}

KEPStatus KEPPolyCurveVertexWLayerSerializer::Serialize(const KEPIPolyCurve& curve, double*& values, int& count) const
{
    return WriteToNewArray<WValues>(curve, values, count);
}

// The array needs one value for each vertex of the curve.
KEPStatus KEPPolyCurveVertexWLayerSerializer::Serialize(const KEPIPolyCurve& curve, float* values) const
{
    return WriteWValues(curve, values);
}

KEPStatus KEPPolyCurveVertexWLayerSerializer::Serialize(const KEPIPolyCurve& curve, double* values) const
{
    return WriteWValues(curve, values);
}

// The array needs as many values for each vertex as the dimension says.
KEPStatus KEPPolySurfaceVertexTextureLayerSerializer::SerializeTexCoords(const KEPIPolySurface& surface, float* values,
                                                                         int dimension) const
{
    return WriteTexCoords(surface, values, dimension);
}

KEPStatus KEPPolySurfaceVertexTextureLayerSerializer::SerializeTexCoords(const KEPIPolySurface& surface, double* values,
                                                                         int dimension) const
{
    return WriteTexCoords(surface, values, dimension);
}

// For a caller that already has the layer and an iterator, which this moves.
KEPStatus KEPPolySurfaceVertexTextureLayerSerializer::SerializeTexCoords(const TextureLayer& layer,
                                                                         KEPIPolySurfaceVertexIterator& vertices,
                                                                         float* values, int dimension) const
{
    return WriteTexCoords(layer, vertices, values, dimension);
}

// Each array needs three values for each vertex.
KEPStatus KEPPolySurfaceVertexTextureLayerSerializer::SerializeTanBinormals(const KEPIPolySurface& surface,
                                                                            float* tangents, float* binormals) const
{
    return WriteTextureFrames(surface, tangents, binormals);
}

KEPStatus KEPPolySurfaceVertexTextureLayerSerializer::SerializeTanBinormals(const KEPIPolySurface& surface,
                                                                            double* tangents, double* binormals) const
{
    return WriteTextureFrames(surface, tangents, binormals);
}

// The array needs two values, u and v, for each vertex.
KEPStatus KEPPolySurfaceVertexUVLayerSerializer::Serialize(const KEPIPolySurface& surface, float* values) const
{
    return WriteUVs(surface, values);
}

KEPStatus KEPPolySurfaceVertexUVLayerSerializer::Serialize(const KEPIPolySurface& surface, double* values) const
{
    return WriteUVs(surface, values);
}

KEPStatus KEPPolySurfaceVertexUVLayerSerializer::Serialize(const KEPIPolySurfaceVertexUVConstLayer& layer,
                                                           KEPIPolySurfaceVertexIterator& vertices, float* values) const
{
    return WriteUVs(layer, vertices, values);
}

KEPStatus KEPPolySurfaceVertexUVLayerSerializer::Serialize(const KEPIPolySurfaceVertexUVConstLayer& layer,
                                                           KEPIPolySurfaceVertexIterator& vertices,
                                                           double* values) const
{
    return WriteUVs(layer, vertices, values);
}

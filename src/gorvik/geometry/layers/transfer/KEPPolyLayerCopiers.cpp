/*
 * Copies vertex layers from one surface to another along a map of source to target vertices. The
 * overloads that take surfaces fetch both layers through WithLayers and hand them to the loop that
 * copies. The copiers move the caller's iterator forward and never restart it, so it has to be set
 * back before another copier can use the same map. They differ in how they take failure: positions
 * stop at it, while the others go on and answer S_OK once both layers are there.
 */
#include "gorvik/geometry/layers/transfer/KEPPolyLayerCopiers.h"

namespace {

/// Runs copy on the two layers. The target is asked last, since asking may make its layer.
template <class ConstLayer, class Layer, class Copy>
KEPStatus WithLayers(const KEPIPolySurface& source, KEPStatus (KEPIPolySurface::*getSource)(ConstLayer*&) const,
                     KEPIPolySurface& target, KEPStatus (KEPIPolySurface::*getTarget)(Layer*&), Copy copy)
{
    // The pointer types choose between the getters of the same name: the const one for the source,
    // the one that gives a writable layer for the target.
    KEPRef<ConstLayer> from;
    // A request can succeed and still give no layer. Then its success is the answer, though
    // nothing was copied.
    if (const KEPStatus status = (source.*getSource)(from.Out()); !from || KEPFailed(status))
        return status;
    KEPRef<Layer> to;
    if (const KEPStatus status = (target.*getTarget)(to.Out()); !to || KEPFailed(status))
        return status;
    return copy(*from, *to);
}

} // namespace

KEPStatus KEPPolySurfaceVertexPositionLayerCopier::Copy(const KEPIPolySurface& source, KEPIPolySurface& target,
                                                        KEPMapOfIntToIntIterator& vertices) const
{
    return WithLayers(source, &KEPIPolySurface::GetVertexPositionLayer, target,
                      &KEPIPolySurface::GetVertexPositionLayer,
                      [&](auto& from, auto& to) { return Copy(from, to, vertices); });
}

KEPStatus KEPPolySurfaceVertexPositionLayerCopier::Copy(const KEPIPolySurfaceVertexPositionConstLayer& source,
                                                        KEPIPolySurfaceVertexPositionLayer& target,
                                                        KEPMapOfIntToIntIterator& vertices) const
{
    // Answers the status of the last write, so a success other than S_OK is passed on. An empty
    // walk gives S_OK.
    KEPStatus status = S_OK;
    for (; !vertices.End(); ++vertices) {
        KEPMathPoint position;
        // On failure the iterator still stands at the vertex concerned, and the vertices before it
        // have already been copied.
        KEP_TRY(source.Get(vertices->key, position));
        KEP_TRY(status = target.Set(vertices->value, position));
    }
    return status;
}

KEPStatus KEPPolySurfaceVertexNormalLayerCopier::Copy(const KEPIPolySurface& source, KEPIPolySurface& target,
                                                      KEPMapOfIntToIntIterator& vertices) const
{
    return WithLayers(source, &KEPIPolySurface::GetVertexNormalLayer, target, &KEPIPolySurface::GetVertexNormalLayer,
                      [&](auto& from, auto& to) { return Copy(from, to, vertices); });
}

KEPStatus KEPPolySurfaceVertexNormalLayerCopier::Copy(const KEPIPolySurfaceVertexNormalConstLayer& source,
                                                      KEPIPolySurfaceVertexNormalLayer& target,
                                                      KEPMapOfIntToIntIterator& vertices) const
{
    for (; !vertices.End(); ++vertices) {
        // A skipped vertex leaves the target's normal as it was. The status of the write is not
        // looked at either.
        if (KEPMathVector normal; KEPSucceeded(source.Get(vertices->key, normal)))
            target.Set(vertices->value, normal);
    }
    return S_OK;
}

KEPStatus KEPPolySurfaceVertexUVLayerCopier::Copy(const KEPIPolySurface& source, KEPIPolySurface& target,
                                                  KEPMapOfIntToIntIterator& vertices) const
{
    return WithLayers(source, &KEPIPolySurface::GetVertexUVLayer, target, &KEPIPolySurface::GetVertexUVLayer,
                      [&](auto& from, auto& to) {
                          for (; !vertices.End(); ++vertices) {
                              // Works as for normals: an unread vertex leaves its counterpart
                              // alone, and a failed write goes unnoticed.
                              if (double u = 0, v = 0; KEPSucceeded(from.Get(vertices->key, u, v)))
                                  to.Set(vertices->value, u, v);
                          }
                          return S_OK;
                      });
}

KEPStatus KEPPolySurfaceVertexCoordLayerCopier::Copy(const KEPIPolySurface& source, KEPIPolySurface& target,
                                                     KEPMapOfIntToIntIterator& vertices) const
{
    return WithLayers(source, &KEPIPolySurface::GetVertexTextureCoordLayer, target,
                      &KEPIPolySurface::GetVertexTextureCoordLayer,
                      [&](auto& from, auto& to) { return Copy(from, to, vertices); });
}

KEPStatus KEPPolySurfaceVertexCoordLayerCopier::Copy(const KEPIPolySurfaceVertexTextureCoordConstLayer& source,
                                                     KEPIPolySurfaceVertexTextureCoordLayer& target,
                                                     KEPMapOfIntToIntIterator& vertices) const
{
    for (; !vertices.End(); ++vertices) {
        const auto [vertex, copy] = *vertices;
        // Each part is copied only when the source has it, so the target keeps its own otherwise.
        // The vector is new for each vertex, so a failed read cannot carry over the values of the
        // one before.
        if (KEPMathVector coords; source.HasCoords()) {
            source.GetCoords(vertex, coords.x, coords.y, coords.z);
            target.SetCoords(copy, coords.x, coords.y, coords.z);
        }
        if (KEPMathVector tangent; source.HasTangents()) {
            source.GetTangent(vertex, tangent.x, tangent.y, tangent.z);
            target.SetTangent(copy, tangent.x, tangent.y, tangent.z);
        }
        if (KEPMathVector binormal; source.HasBinormals()) {
            source.GetBinormal(vertex, binormal.x, binormal.y, binormal.z);
            target.SetBinormal(copy, binormal.x, binormal.y, binormal.z);
        }
    }
    // The scale belongs to the whole layer and is copied once, even when the walk had no vertices.
    double scale = 0;
    source.GetScale(scale);
    target.SetScale(scale);
    return S_OK;
}

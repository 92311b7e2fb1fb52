/*
 * Copies curves by walking the source's vertices in order and having a callback append each one to
 * the target, which is where the two kinds of curve differ. The shared loop then uses the id that
 * the callback gave to copy the tangent and W value. Points have no vertices and just hand over
 * their position.
 */
#include "gorvik/geometry/copy/KEPPolyMeshCopier.h"
#include "gorvik/geometry/copy/internal/KEPPolyLayerPair.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

using Curve = KEPIPolyCurve;

/// Has append add each vertex of the source to the target, and copies its tangent and W value.
template <class Append>
KEPStatus CopyCurve(const Curve& source, Curve& target, Append append)
{
    const auto vertices = KEPPolyVerticesOf(source);
    // Checked before anything is appended, since a curve copied into itself would grow while it is
    // being walked.
    if (!vertices || &source == &target)
        return E_FAIL;
    const KEPPolyLayerPair<Curve, KEPIPolyCurveVertexTangentConstLayer, KEPIPolyCurveVertexTangentLayer> tangents(
        source, &Curve::GetVertexTangentLayer, target, &Curve::GetVertexTangentLayer);
    const KEPPolyLayerPair<Curve, KEPIPolyCurveVertexWConstLayer, KEPIPolyCurveVertexWLayer> wValues(
        source, &Curve::GetVertexWLayer, target, &Curve::GetVertexWLayer);
    for (const int vertex : KEPEach(vertices)) {
        int copy = 0;
        KEP_TRY(append(vertex, copy));
        // The results of these two calls are dropped, so a tangent or W value that cannot be read
        // does not end the copy, whereas a failed append does.
        tangents.template Copy<KEPMathVector>(vertex, copy);
        wValues.template Copy<double>(vertex, copy);
    }
    return S_OK;
}

} // namespace

KEPStatus KEPPolyMeshCopier::Copy(const KEPIPolyCurve& curve, KEPPolyLine& line, KEPMapOfIntToInt* vertexMap)
{
    return CopyCurve(curve, line, [&](int vertex, int& copy) {
        KEPMathPoint position;
        // Reading comes first, so a failure here appends nothing.
        KEP_TRY(curve.GetVertexPosition(vertex, position));
        KEP_TRY(line.AppendVertex(position, copy));
        if (vertexMap)
            (*vertexMap)[vertex] = copy;
        return S_OK;
    });
}

KEPStatus KEPPolyMeshCopier::Copy(const KEPIPolySurfaceVertexLine& source, KEPIPolySurfaceVertexLine& target,
                                  const KEPMapOfIntToInt& surfaceVertexMap)
{
    const KEPPolyLayerPair<Curve, KEPIPolyCurveVertexPositionConstLayer, KEPIPolyCurveVertexPositionLayer> positions(
        source, &Curve::GetVertexPositionLayer, target, &Curve::GetVertexPositionLayer);
    return CopyCurve(source, target, [&](int vertex, int& copy) {
        const int surfaceVertex = surfaceVertexMap.GetOr(source.GetSurfaceVertex(vertex));
        if (surfaceVertex == 0)
            return E_FAIL;
        KEP_TRY(target.AppendSurfaceVertex(surfaceVertex, copy));
        // An id of 0 counts as a failure even if the append reported success. When either line
        // lacks a position layer, the pair's Copy gives S_OK and no position is written.
        return copy != 0 ? positions.Copy<KEPMathPoint>(vertex, copy) : E_FAIL;
    });
}

KEPStatus KEPPolyMeshCopier::Copy(const KEPIPolyPoint& source, KEPPolyPoint& target)
{
    KEPMathPoint position;
    source.GetPosition(position);
    target.SetPosition(position);
    return S_OK;
}

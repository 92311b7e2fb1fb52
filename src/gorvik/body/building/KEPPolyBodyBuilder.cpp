/*
 * Turns mesh, curve and position data into points and hands these to the body, which makes the
 * cells. The builder's methods refuse to work once the body is detached, and otherwise pass to the
 * body or to the free functions in Poly. Vertices reach a face through CustomFaceAddVertex, which
 * first looks up what already occupies the mesh vertex, so the edge methods can ask for the same
 * vertex again.
 */
#include "gorvik/body/building/KEPPolyBodyBuilder.h"

#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

namespace {

// The out-parameter is written on failure too, so a caller's old pointer never survives a refused
// call.
template <class Cell>
KEPStatus Deliver(Cell* made, Cell*& out)
{
    out = made;
    return made ? S_OK : E_FAIL;
}

} // namespace

KEPPolyVertex* Poly::MakeVertex(KEPPolyBody& body, const KEPMathPoint& position)
{
    // The temporary keeps its reference to the new point until the whole expression ends, thus
    // until the body has returned.
    return body.MakeVertex(*KEPAdopt(KEPPolyPoint::New(position)));
}

KEPPolyVertex* Poly::MakeVertex(KEPPolyBody& body, KEPIPolyCurve& curve, int curveVertex)
{
    const auto point = KEPAdopt(KEPPolyCurveVertex::New(curve, curveVertex));
    return point ? body.MakeVertex(*point) : nullptr;
}

KEPPolyVertex* Poly::MakeFaceVertex(KEPPolyBody& body, KEPPolyFace& face, int surfaceVertex)
{
    return body.MakeFaceVertex(face, *KEPAdopt(KEPPolySurfaceVertex::New(face.GetSurface(), surfaceVertex)));
}

KEPStatus Poly::CustomFaceAddVertex(KEPPolyBody& body, KEPPolyFace& face, int meshVertex, KEPPolyVertex& vertex)
{
    KEPPolyCell* cell = nullptr;
    int index = 0;
    if (const KEPIPolySurfaceVertexCellConstLayer* layer = face.GetVertexCellConstLayer())
        layer->Get(meshVertex, cell, index);
    // An occupied mesh vertex is settled here, without touching the body: the same vertex counts
    // as success, and any other cell, be it a vertex or not, as a conflict.
    if (cell)
        return cell == &vertex ? S_OK : E_FAIL;

    KEPIPolyMesh* mesh = face.GetSurface().CastToTriMesh();
    return mesh ? body.FaceAddVertex(face, vertex, *KEPMake<KEPPolyMeshVertex>(*mesh, meshVertex)) : E_FAIL;
}

KEPStatus KEPPolyBodyBuilder::MakeVertex(const KEPMathPoint& position, KEPPolyVertex*& vertex)
{
    return Deliver(_body ? Poly::MakeVertex(*_body, position) : nullptr, vertex);
}

KEPStatus KEPPolyBodyBuilder::MakeVertex(KEPIPolyCurve& curve, int curveVertex, KEPPolyVertex*& vertex)
{
    return Deliver(_body ? Poly::MakeVertex(*_body, curve, curveVertex) : nullptr, vertex);
}

KEPStatus KEPPolyBodyBuilder::MakeEdge(KEPPolyVertex& start, KEPPolyVertex& end, KEPIPolyCurve& curve,
                                       KEPPolyEdge*& edge)
{
    return Deliver(_body ? _body->MakeEdge(start, end, curve) : nullptr, edge);
}

KEPStatus KEPPolyBodyBuilder::MakeFace(KEPIPolySurface& surface, KEPPolyFace*& face)
{
    return Deliver(_body ? _body->MakeFace(surface) : nullptr, face);
}

KEPStatus KEPPolyBodyBuilder::MakeFaceVertex(KEPPolyFace& face, KEPIPolyMesh& mesh, int meshVertex,
                                             KEPPolyVertex*& vertex)
{
    // Cleared at once because the early return does not pass through Deliver.
    vertex = nullptr;
    if (!_body || &face.GetSurface() != &mesh)
        return E_FAIL;
    return Deliver(_body->MakeFaceVertex(face, *KEPMake<KEPPolyMeshVertex>(mesh, meshVertex)), vertex);
}

KEPStatus KEPPolyBodyBuilder::FaceAddVertex(KEPPolyFace& face, int meshVertex, KEPPolyVertex& vertex)
{
    return _body ? Poly::CustomFaceAddVertex(*_body, face, meshVertex, vertex) : E_FAIL;
}

KEPStatus KEPPolyBodyBuilder::MakeFaceEdge(KEPPolyFace& face, KEPPolyVertex& start, KEPPolyVertex& end,
                                           KEPIPolySurfaceVertexLine& line, KEPPolyEdge*& edge)
{
    edge = nullptr;
    if (!_body || &start == &end)
        return E_FAIL;
    // A vertex with a dart on the face is left where it is. Otherwise the line decides the place:
    // if it runs from surface vertex 7 to 12, start goes to 7 and end to 12.
    if (!KEPPolyFans::FindFaceDart(start, face))
        KEP_TRY(FaceAddVertex(face, line.GetSurfaceVertex(line.GetStartVertex()), start));
    if (!KEPPolyFans::FindFaceDart(end, face))
        KEP_TRY(FaceAddVertex(face, line.GetSurfaceVertex(line.GetEndVertex()), end));
    return Deliver(_body->MakeFaceEdge(face, start, end, line), edge);
}

KEPStatus KEPPolyBodyBuilder::FaceAddEdge(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line)
{
    // Tested before either vertex is placed, so that these refusals leave the face as it was.
    if (!_body || !face.GetSurface().CastToTriMesh() || !edge.GetStartVertex() || !edge.GetEndVertex())
        return E_FAIL;
    // Unlike MakeFaceEdge, this does not skip a vertex that is already on the face, so one that
    // sits at a different mesh vertex than the line's end is refused by the body. The line must
    // run from the edge's start to its end.
    KEP_TRY(FaceAddVertex(face, line.GetSurfaceVertex(line.GetStartVertex()), *edge.GetStartVertex()));
    KEP_TRY(FaceAddVertex(face, line.GetSurfaceVertex(line.GetEndVertex()), *edge.GetEndVertex()));
    return _body->FaceAddEdge(face, edge, line);
}

/*
 * Applies one affine transformation in place to a point, a curve, a surface or a whole body. The
 * overloads for curves and surfaces rewrite the position layer vertex by vertex and combine the
 * statuses, so the result covers the whole pass. The body overload suspends the vertex and edge
 * cells, plans the moves of the geometry that no face's surface carries, transforms each distinct
 * surface, and then writes the planned moves. That order matters: planned positions must be read
 * while everything still stands at its old place.
 */
#include "gorvik/body/editing/KEPPolyBodyTransformOper.h"

#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/editing/KEPPolyBodyFlipTrianglesOper.h"
#include "gorvik/body/editing/internal/KEPPolyEditingWalks.h"
#include "gorvik/body/editing/internal/KEPPolyNormalEdits.h"

#include <deque>

namespace {

// Works on curve and surface layers alike. When the position cannot be read, the vertex is not
// written and the failure is returned.
template <class Layer>
KEPStatus MoveVertex(Layer& positions, int vertex, const KEPMathTransformation& transformation)
{
    KEPMathPoint position;
    KEP_TRY(positions.Get(vertex, position));
    return positions.Set(vertex, transformation * position);
}

// A vertex with no cell counts as inner, just like one whose cell is a face.
bool IsOnBoundary(const KEPIPolySurfaceVertexCellConstLayer& cells, int vertex)
{
    KEPPolyCell* cell = nullptr;
    int index = 0;
    cells.Get(vertex, cell, index);
    return cell && !cell->IsFace();
}

/// The new positions of the points and curves that the faces' surfaces do not carry along. All are read before any is
/// written, so one that is reached in two ways is still transformed once.
class LooseMoves {
public:
    LooseMoves(const KEPPolyBody& body, const KEPHashSet<KEPIPolySurface*>& surfaces,
               const KEPMathTransformation& transformation)
        : _transformation(transformation)
    {
        // One set serves points and curves. Several darts can share either, and an insert that
        // does not answer S_OK marks one that is already planned.
        KEPSetOfPtr met;
        for (const KEPPolyDart* dart : body.GetDarts()) {
            KEPIPolySurfaceVertex* surfaceVertex = dart->GetSurfaceVertex();
            // A point on one of the body's surfaces moves when that surface's vertices do, so
            // planning it here as well would move it twice.
            if (dart->GetPoint() && !(surfaceVertex && surfaces.Contains(surfaceVertex->GetSurface())) &&
                met.Insert(dart->GetPoint()) == S_OK)
                Note(Plan(*dart->GetPoint()));
            // The same holds for a line on a surface, whose vertices are vertices of that surface.
            KEPIPolySurfaceVertexLine* line = dart->GetLine();
            if (dart->GetCurve() && !(line && surfaces.Contains(line->GetSurface())) &&
                met.Insert(dart->GetCurve()) == S_OK)
                Note(Plan(*dart->GetCurve()));
        }
    }

    KEPStatus Apply()
    {
        // Writing twice does no harm, because the values are fixed beforehand. With a shift of 5,
        // a curve end at x = 1 is planned as 6 both as a point and as a curve vertex. Reading it
        // again between the two writes would give 11.
        for (const auto& [point, position] : _points)
            Note(point->SetPosition(position));
        for (const auto& [positions, vertex, position] : _curveVertices)
            Note(positions->Set(vertex, position));
        return _status;
    }

private:
    // Failures met while planning are kept as well, and come out of Apply after the remaining
    // moves are done.
    void Note(KEPStatus status) { _status = KEPCombine(_status, status); }

    KEPStatus Plan(KEPIPolyPoint& point)
    {
        KEPMathPoint position;
        KEP_TRY(point.GetPosition(position));
        _points.emplace_back(&point, _transformation * position);
        return S_OK;
    }

    KEPStatus Plan(KEPIPolyCurve& curve)
    {
        KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
        KEP_TRY(curve.GetVertexPositionLayer(positions.Out()));
        // A curve without a position layer plans nothing, and S_FALSE goes into the combined
        // status.
        if (!positions)
            return S_FALSE;
        for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
            KEPMathPoint position;
            KEP_TRY(positions->Get(vertex, position));
            _curveVertices.emplace_back(positions, vertex, _transformation * position);
        }
        return S_OK;
    }

    // Held by reference, so the transformation must outlive this object.
    const KEPMathTransformation& _transformation;
    // These are plain pointers: the body has to keep its points until Apply has run.
    std::vector<std::pair<KEPIPolyPoint*, KEPMathPoint>> _points;
    std::vector<std::tuple<KEPRef<KEPIPolyCurveVertexPositionLayer>, int, KEPMathPoint>> _curveVertices;
    KEPStatus _status = S_OK;
};

} // namespace

KEPStatus KEPPolyBodyTransformOper::Transform(KEPIPolyPoint& point, const KEPMathTransformation& transformation) const
{
    KEPMathPoint position;
    KEP_TRY(point.GetPosition(position));
    return point.SetPosition(transformation * position);
}

KEPStatus KEPPolyBodyTransformOper::Transform(KEPIPolyCurve& curve, const KEPMathTransformation& transformation,
                                              bool withEnds) const
{
    KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
    KEPStatus status = curve.GetVertexPositionLayer(positions.Out());
    if (!positions)
        return status;
    // A closed curve has no free ends to hold in place, so it moves as a whole even when withEnds
    // is false.
    const bool movesAll = withEnds || curve.IsClosed();
    for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
        // For an open curve that runs from vertex 1 to vertex 5, withEnds = false moves 2, 3 and
        // 4.
        if (movesAll || (vertex != curve.GetStartVertex() && vertex != curve.GetEndVertex()))
            status = KEPCombine(status, MoveVertex(*positions, vertex, transformation));
    }
    return status;
}

KEPStatus KEPPolyBodyTransformOper::Transform(KEPIPolySurface& surface, const KEPMathTransformation& transformation,
                                              const KEPIPolySurfaceVertexCellConstLayer* cells) const
{
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    KEPStatus status = surface.GetVertexPositionLayer(positions.Out());
    if (!positions)
        return status;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(surface))) {
        if (!cells || !IsOnBoundary(*cells, vertex))
            status = KEPCombine(status, MoveVertex(*positions, vertex, transformation));
    }
    status = KEPCombine(
        status, KEPPolyMapNormals(surface, [&](const KEPMathVector& normal) { return transformation * normal; }));
    // A negative determinant means a mirror: scaling by (-1, 1, 1) gives -1. The winding of the
    // triangles would then disagree with the transformed normals, so it is reversed. After a
    // failure the triangles are left as they are.
    if (KEPSucceeded(status) && transformation.GetMatrix().Determinant() < 0)
        status = KEPCombine(status, KEPPolyBodyFlipTrianglesOper().Run(surface, false));
    return status;
}

KEPStatus KEPPolyBodyTransformOper::Transform(KEPPolyBody& body, const KEPMathTransformation& transformation) const
{
    // Everything is moved from here, so no cell may pass a move on.
    std::deque<KEPPolyCellSuspension> suspensions;
    // The deque builds each suspension in place and does not move it afterwards. All of them last
    // until the function returns, after the final write.
    for (KEPPolyVertex* vertex : body.GetVertices())
        suspensions.emplace_back(*vertex);
    for (KEPPolyEdge* edge : body.GetEdges())
        suspensions.emplace_back(*edge);

    // Faces may share a surface. The set makes sure that it is transformed once.
    KEPHashSet<KEPIPolySurface*> surfaces;
    for (KEPPolyFace* face : body.GetFaces())
        surfaces.Insert(&face->GetSurface());
    LooseMoves looseMoves(body, surfaces, transformation);

    KEPStatus status = S_OK;
    // Without cells, the vertices on edges and corners move too. LooseMoves counts on this when it
    // skips points and lines that lie on these surfaces.
    for (KEPIPolySurface* surface : surfaces)
        status = KEPCombine(status, Transform(*surface, transformation, nullptr));
    status = KEPCombine(status, looseMoves.Apply());
    // Done even after a failure, since part of the body may have moved by then.
    KEPPolyBodyGeoServicesHelper::UnsetFlags(body);
    return status;
}

/*
 * Fills the copied cells with positions, normals, data layers and texture coordinates, once the
 * topology has been laid. The _faces and _edges maps say which copy belongs to which source cell,
 * and each face's vertexMap pairs source with new mesh vertices. Positions come first, for faces
 * and then for free curves, and the other layers follow. With frame layers in the request,
 * positions, normals and texture coordinates are read from the frame instead of the source's
 * geometry.
 */
#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/geometry/copy/KEPPolyMeshCopier.h"
#include "gorvik/operations/copy/internal/KEPPolyBodyCopy.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

namespace {

/// Copies the point or the vector of each mapped vertex that has one, under an optional transformation.
template <class Value, class From, class To>
void CopyPlaced(const From& from, To& to, const KEPMapOfIntToInt& vertexMap,
                const KEPMathTransformation* transformation)
{
    // A vertex whose value cannot be read is skipped, so the target keeps what it had there.
    for (const auto& [vertex, newVertex] : vertexMap) {
        if (Value value; KEPSucceeded(from.Get(vertex, value)))
            to.Set(newVertex, KEPPlace(transformation, value));
    }
}

template <class Geometry>
KEPRef<KEPIPolyVertexPositionConstLayer> PositionsOf(KEPPolyCell& cell, const Geometry& geometry,
                                                     const KEPIPolyBodyFrameLayers* frameLayers, unsigned int frame)
{
    if (!frameLayers)
        return KEPPolyPositionsOf(geometry);
    // The status is not looked at; callers test the returned layer for null instead, and then copy
    // no positions for the cell.
    KEPRef<KEPIPolyVertexPositionConstLayer> positions;
    frameLayers->GetVertexPositionLayer(&cell, frame, positions.Out());
    return positions;
}

// Coordinates, tangent and binormal are copied independently, so a vertex that lacks one of them
// still gets the others. The number of coordinates follows the source's dimension: three values
// for 3, two for anything below, and none for anything above.
void CopyTextureVertex(const KEPIPolySurfaceVertexTextureCoordConstLayer& from, int vertex,
                       KEPIPolySurfaceVertexTextureCoordLayer& to, int newVertex)
{
    double x = 0, y = 0, z = 0;
    if (from.HasCoords()) {
        const unsigned int dimension = from.GetDimension();
        if (dimension == 3 && from.GetCoords(vertex, x, y, z) == S_OK)
            to.SetCoords(newVertex, x, y, z);
        else if (dimension < 3 && from.GetCoords(vertex, x, y) == S_OK)
            to.SetCoords(newVertex, x, y);
    }
    if (from.HasTangents() && from.GetTangent(vertex, x, y, z) == S_OK)
        to.SetTangent(newVertex, x, y, z);
    if (from.HasBinormals() && from.GetBinormal(vertex, x, y, z) == S_OK)
        to.SetBinormal(newVertex, x, y, z);
}

} // namespace

/// The body vertex that a vertex of the copied face's mesh lies on, if any.
const KEPPolyVertex* BodyVertexAt(const KEPPolyFace& face, int vertex)
{
    KEPPolyCell* cell = nullptr;
    int index = 0;
    // A face without a first dart is not asked for its cell layer, and cell stays null. A mesh
    // vertex that lies inside an edge or the face finds a cell of another kind, which the cast
    // does not accept as a vertex.
    if (const auto* cells = KEPPolyDartAccess::First(face) ? face.GetVertexCellConstLayer() : nullptr)
        cells->Get(vertex, cell, index);
    return KEPPolyVertex::Cast(cell);
}

void KEPPolyBodyCopy::CopyGeometry()
{
    // Must be worked out before the first position is set, and _faces and the vertex maps must not
    // change until the loop below is done: which move is last depends on both walks having the
    // same order.
    const LastMoves lastMoves = FindLastMoves();
    for (const auto& [face, copy] : _faces)
        CopyPositions(*face, copy, lastMoves);
    for (const auto& [edge, copy] : _edges)
        CopyPositions(*edge, *copy);

    for (const auto& [face, copy] : _faces) {
        CopyNormals(*face, copy);
        KEPPolyMeshCopier::CopyDataLayers(face->GetSurface(), _request.transformation, copy.face->GetSurface(),
                                          copy.vertexMap);
        CopyTextureCoords(*face, copy);
    }
}

// Replays the walk of CopyGeometry without moving anything, and lets later entries overwrite
// earlier ones. If a body vertex is mesh vertex 4 of face A and 7 of face B, and A is visited
// first, its entry ends as B with 7.
KEPPolyBodyCopy::LastMoves KEPPolyBodyCopy::FindLastMoves() const
{
    LastMoves lastMoves;
    for (const auto& [face, copy] : _faces) {
        const auto from = PositionsOf(*face, face->GetSurface(), _request.frameLayers, _request.frame);
        for (const auto& [vertex, newVertex] : copy.vertexMap) {
            KEPMathPoint position;
            // The position must be readable here as well, since CopyPositions skips the vertex
            // otherwise. A skipped move recorded as the last one would leave the body vertex with
            // no move that is passed on.
            if (const KEPPolyVertex* bodyVertex = BodyVertexAt(*copy.face, newVertex);
                bodyVertex && from && KEPSucceeded(from->Get(vertex, position)))
                lastMoves[bodyVertex] = {copy.face, newVertex};
        }
    }
    return lastMoves;
}

// Moving a point of a body vertex moves all its other points. Only the last move at each vertex is passed on: each
// move in turn would leave the points where that one leaves them, at a cost that grows with the square of its points.
void KEPPolyBodyCopy::CopyPositions(KEPPolyFace& face, const FaceCopy& copy, const LastMoves& lastMoves)
{
    const auto from = PositionsOf(face, face.GetSurface(), _request.frameLayers, _request.frame);
    KEPRef<KEPIPolySurfaceVertexPositionLayer> to;
    copy.face->GetSurface().GetVertexPositionLayer(to.Out());
    if (!from || !to)
        return;
    for (const auto& [vertex, newVertex] : copy.vertexMap) {
        KEPMathPoint position;
        if (!KEPSucceeded(from->Get(vertex, position)))
            continue;
        const KEPPolyVertex* bodyVertex = lastMoves.IsEmpty() ? nullptr : BodyVertexAt(*copy.face, newVertex);
        const LastMove* last = bodyVertex ? lastMoves.Find(bodyVertex) : nullptr;
        // Both face and index are compared, because meshes number their vertices separately and
        // the same index can occur on several faces. In the example of A with 4 and B with 7, the
        // move on A is made under suspension, and the one on B then moves all points of the
        // vertex, that of A included.
        if (last && (last->face != copy.face || last->vertex != newVertex)) {
            // The suspension ends with this block, so it covers this one Set and the later, last
            // move is passed on as usual.
            const KEPPolyCellSuspension suspension(*const_cast<KEPPolyVertex*>(bodyVertex));
            to->Set(newVertex, KEPPlace(_request.transformation, position));
        } else {
            to->Set(newVertex, KEPPlace(_request.transformation, position));
        }
    }
}

void KEPPolyBodyCopy::CopyPositions(KEPPolyEdge& edge, const KEPPolyEdge& copy)
{
    const KEPIPolyCurve* curve = KEPPolyGetACurve(&edge);
    KEPIPolyCurve* newCurve = KEPPolyGetACurve(&copy);
    // A line on surface vertices has no positions of its own to copy: its points are mesh
    // vertices, which the loop over the faces has already placed.
    if (!curve || !newCurve || curve->CastToSurfaceVertexLine())
        return;
    const auto from = PositionsOf(edge, *curve, _request.frameLayers, _request.frame);
    KEPRef<KEPIPolyCurveVertexPositionLayer> to;
    newCurve->GetVertexPositionLayer(to.Out());
    if (!from || !to)
        return;

    // Curve vertices are paired by their order, not by their index, as the two curves may number
    // them differently. The walk stops when the new curve is used up: with 3 vertices there, a
    // fourth source vertex is not mapped.
    KEPMapOfIntToInt vertexMap(curve->GetNbVertices());
    int newVertex = newCurve->GetStartVertex();
    for (const int vertex : KEPEach(KEPPolyVerticesOf(*curve))) {
        if (vertexMap.Size() == newCurve->GetNbVertices())
            break;
        // The exchange yields the current new vertex for this pair and moves newVertex on to the
        // next.
        vertexMap.Insert(vertex, std::exchange(newVertex, newCurve->GetNextVertex(newVertex)));
    }
    CopyPlaced<KEPMathPoint>(*from, *to, vertexMap, _request.transformation);
}

void KEPPolyBodyCopy::CopyNormals(KEPPolyFace& face, const FaceCopy& copy)
{
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> from;
    if (_request.frameLayers)
        _request.frameLayers->GetVertexNormalLayer(&face, _request.frame, from.Out());
    else
        face.GetSurface().GetVertexNormalLayer(from.Out());

    KEPRef<KEPIPolySurfaceVertexNormalLayer> to;
    // The target layer is used on S_OK alone, so another success code also leaves the normals
    // uncopied.
    if (from && copy.face->GetSurface().GetVertexNormalLayer(to.Out()) == S_OK)
        CopyPlaced<KEPMathVector>(*from, *to, copy.vertexMap, _request.transformation);
}

void KEPPolyBodyCopy::CopyTextureCoords(KEPPolyFace& face, const FaceCopy& copy)
{
    KEPRef<KEPIPolySurfaceVertexTextureCoordConstLayer> from;
    if (_request.frameLayers)
        _request.frameLayers->GetVertexTextureCoordLayer(&face, _request.frame, from.Out());
    else
        face.GetSurface().GetVertexTextureCoordLayer(from.Out());

    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> to;
    if (!from || copy.face->GetSurface().GetVertexTextureCoordLayer(to.Out()) != S_OK)
        return;
    // The scale belongs to the whole layer, so it is set once, ahead of the vertices, and stays
    // untouched when the source gives none.
    if (double scale = 0; from->GetScale(scale) == S_OK)
        to->SetScale(scale);
    for (const auto& [vertex, newVertex] : copy.vertexMap)
        CopyTextureVertex(*from, vertex, *to, newVertex);
}

/*
 * Rebuilds the cells of a source body in a target body in three passes, faces, then vertices, then
 * edges, since each pass looks up what the earlier ones recorded. _faces holds the copy of a face
 * with the map from its old mesh vertices to the new ones, _vertices holds the copied vertices,
 * and _newDarts pairs source darts with laid ones so that edge sides can be joined. A cell that is
 * excluded or cannot be made gets no entry, and later passes leave out what depends on it. The
 * observer hears of the cells as they are made.
 */
#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/geometry/containers/internal/KEPPolyIdTable.h"
#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/operations/copy/internal/KEPPolyBodyCopy.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

namespace {

// The copy has a single operand, and this is the tag that the Unedited events give for it.
constexpr int SourceTag = 0;
constexpr int SameOrientation = 1;

// The point holds the address of the cell and not a copy, so the cell has to outlive it.
KEPPolyCellPoint PointAt(KEPPolyCell& cell, int vertex)
{
    KEPPolyCellPoint point{.cell = &cell};
    point.Set(vertex);
    return point;
}

/// Names a mesh vertex through the body vertex or edge that it lies on, and else through the face.
KEPPolyCellPoint PointOnFace(KEPPolyFace& face, int vertex)
{
    // This stays null when the face has no vertex cell layer, so the fallback to the face's own
    // vertex number covers that case too.
    KEPPolyCell* cell = nullptr;
    int index = 0;
    if (const auto* cells = face.GetVertexCellConstLayer())
        cells->Get(vertex, cell, index);
    return cell ? PointAt(*cell, index) : PointAt(face, vertex);
}

// Works for meshes and curves alike, so that a copy stores its positions with the same precision
// as its source.
template <class Geometry>
KEPIPolyObject::PrecisionVertexPosition PrecisionOf(const Geometry& geometry)
{
    return Poly::HasFloatVertexPositionLayer(geometry) ? KEPIPolyObject::eFloatPrecision
                                                       : KEPIPolyObject::eDoublePrecision;
}

/// The vertices of the face's triangles, then of its lines, then of its body vertices, each mapped to 0.
KEPMapOfIntToInt UsedVerticesOf(const KEPPolyFace& face, const KEPIPolyMesh& mesh)
{
    // The 0 means that no new number is given yet; AddVertices replaces it. The size of this map
    // is also the vertex count of the new mesh, so mesh vertices that nothing uses are left
    // behind.
    KEPMapOfIntToInt used(mesh.GetNbVertices());
    // Most vertices are in several triangles: the table answers for those seen already, faster than the map.
    KEPPolyIdTable seen(mesh.GetNbVertices());
    for (const auto& triangle : KEPEach(KEPPolyTriangleVerticesOf(mesh))) {
        for (const int vertex : triangle) {
            // Set tells whether the vertex is new to the table. Triangles 1 2 3 and 2 3 4 have six
            // corners but lead to four insertions.
            if (seen.Set(vertex, 1))
                used.Insert(vertex, 0);
        }
    }
    // A side can run through vertices that no triangle has, and CopyFaceSide looks every one of
    // them up in this map. Meeting a vertex again is harmless, since the value is 0 here in each
    // case.
    for (const KEPPolyDart* side : KEPEach(KEPPolyFaceEdgeIterator(face))) {
        const KEPIPolySurfaceVertexLine* line = side->GetLine();
        // The loop variable is a position along the line; GetSurfaceVertex turns it into the
        // number of the mesh vertex. A side without a line adds nothing.
        for (const int vertex : KEPEach(line ? KEPPolyVerticesOf(*line) : nullptr))
            used.Insert(line->GetSurfaceVertex(vertex), 0);
    }
    // This catches body vertices that lie on the face with neither a triangle nor a side, whose
    // number CopyPoint needs later.
    for (const KEPPolyDart* loop : KEPEach(KEPPolyFaceOrbitIterator(face))) {
        for (const KEPPolyDart* dart : KEPEach(KEPPolyOrbit01Iterator(loop))) {
            if (const KEPIPolySurfaceVertex* point = dart->GetSurfaceVertex())
                used.Insert(point->GetSurfaceVertexIndex(), 0);
        }
    }
    return used;
}

} // namespace

void KEPPolyBodyCopy::CopyTopology()
{
    // By position, and counted beforehand: the target may be the source itself.
    const KEPPolyBody& source = _request.source;
    const int nbFaces = source.GetNbFaces(), nbVertices = source.GetNbVertices(), nbEdges = source.GetNbEdges();
    _faces.Reserve(nbFaces);
    _vertices.Reserve(nbVertices);
    _edges.Reserve(nbEdges);
    // The keys are source darts, so their number is an upper bound for the table.
    _newDarts.Reserve(source.GetDarts().Size());

    // Positions start at 1. Faces have to come first: a vertex on a face is placed by its number
    // in the new mesh, which only the face's vertex map gives.
    for (int position = 1; position <= nbFaces; ++position)
        CopyFace(*source.GetFace(position));
    for (int position = 1; position <= nbVertices; ++position)
        CopyVertex(*source.GetVertex(position));
    // Edges come last because a side needs the copies of both its end vertices and of its face.
    for (int position = 1; position <= nbEdges; ++position)
        CopyEdge(*source.GetEdge(position));
}

// Does nothing when the request has no cell map. It is called only once a copy exists, so a
// skipped cell gets no entry from here.
void KEPPolyBodyCopy::Publish(const KEPPolyCell& cell, KEPPolyCell& copy) const
{
    if (_request.cellMap)
        (*_request.cellMap)[&cell] = &copy;
}

void KEPPolyBodyCopy::CopyFace(KEPPolyFace& face)
{
    using enum KEPPolyBodyCopier::MeshImplementation;
    // With any other implementation no face is copied here, and CopyPoint and CopyFaceSide then
    // pass over whatever lies on a face without an entry.
    const bool makesMeshes =
        _implementation == eEditableMesh || _implementation == ePreAllocatedMesh || _implementation == eCompactMesh;
    // Null for a surface that is not a triangle mesh; such a face is skipped without any event.
    const KEPIPolyMesh* mesh = face.GetSurface().CastToTriMesh();
    if (IsExcluded(face) || !mesh || !makesMeshes)
        return;

    KEPMapOfIntToInt vertexMap = UsedVerticesOf(face, *mesh);
    const KEPRef<KEPIPolyMesh> newMesh = NewMesh(*mesh, vertexMap.Size());
    if (!Require(newMesh != nullptr))
        return;

    // The face is made on a mesh that is still empty. The vertices and triangles are added
    // afterwards through newMesh.
    KEPPolyFace* const made = _target.MakeFace(*newMesh);
    if (!Require(made != nullptr))
        return;
    KEPPolyFace& newFace = *made;
    _observer.BeginFace();
    // The order matters: AddVertices writes the new numbers into the map, and AddTriangles reads
    // them from it.
    AddVertices(face, *newMesh, vertexMap);
    AddTriangles(face, *newMesh, vertexMap);
    _observer.EndFace(&newFace, &face);
    // This has to come before the map is moved into _faces, or the observer would be given a map
    // already emptied. The address is that of a local, so it is good only during the call.
    _observer.UneditedSurface(newFace, face, _request.source, SourceTag, SameOrientation, &vertexMap);
    _faces.Insert(&face, {&newFace, std::move(vertexMap)});
    Publish(face, newFace);
}

// Gives an empty mesh, or null when it cannot be made, which the caller checks. Each
// implementation other than the editable one ends in the compact branch.
KEPRef<KEPIPolyMesh> KEPPolyBodyCopy::NewMesh(const KEPIPolyMesh& mesh, int nbVertices) const
{
    // No texture layer is asked for at construction. It is added below, and only when the source
    // has one with a dimension other than 0.
    constexpr bool withNormals = true, withUVs = false;
    KEPRef<KEPIPolySurfaceVertexTextureCoordConstLayer> texture;
    mesh.GetVertexTextureCoordLayer(texture.Out());
    const int textureDimension = texture ? static_cast<int>(texture->GetDimension()) : 0;

    if (_implementation == KEPPolyBodyCopier::eEditableMesh) {
        const auto editable = KEPAdopt(KEPPolyMeshImpl::New(PrecisionOf(mesh), withNormals, withUVs));
        if (editable && textureDimension != 0)
            editable->AddVertexTextureCoordLayer("");
        return editable;
    }
    // The compact mesh is told its size beforehand: a source with 12 triangles that use 8 of its
    // 10 vertices asks for 8 vertices and 12 facets.
    const auto compact =
        KEPAdopt(KEPPolyCompactMesh::New(PrecisionOf(mesh), nbVertices, mesh.GetNbFacets(), withNormals, withUVs));
    if (compact && textureDimension != 0)
        compact->AddVertexTextureCoordLayer(textureDimension, "");
    return compact;
}

void KEPPolyBodyCopy::AddVertices(KEPPolyFace& face, KEPIPolyMesh& newMesh, KEPMapOfIntToInt& vertexMap)
{
    // The binding is by reference, so AddVertex writes the new number straight into the map. Only
    // numbers are handed out here; no position is set.
    for (auto& [vertex, newVertex] : vertexMap) {
        if (Require(newMesh.AddVertex(newVertex) == S_OK) && _observer.RequestGeometryEvents()) {
            const KEPPolyCellPoint point = PointOnFace(face, vertex);
            _observer.AddSurfaceVertex(newVertex, &point);
        }
    }
}

void KEPPolyBodyCopy::AddTriangles(KEPPolyFace& face, KEPIPolyMesh& newMesh, const KEPMapOfIntToInt& vertexMap)
{
    const KEPIPolyMesh& mesh = *face.GetSurface().CastToTriMesh();
    // Each corner of each triangle needs a lookup, so the map is first spread into a table indexed
    // by source vertex.
    KEPPolyIdTable copies(mesh.GetNbVertices());
    for (const auto& [vertex, copy] : vertexMap)
        copies.Set(vertex, copy);
    for (const int triangle : KEPEach(KEPPolyTrianglesOf(mesh))) {
        int corners[3] = {};
        if (!Check(mesh.GetTriangle(triangle, corners)))
            continue;
        // The corners are renumbered in place and keep their order, which keeps the orientation.
        // With 4 to 1, 7 to 2 and 9 to 3, the triangle 4 9 7 becomes 1 3 2. A 0 means that the
        // vertex has no copy.
        for (int& corner : corners) {
            corner = copies.GetOr(corner);
            Require(corner != 0);
        }

        int newTriangle = 0;
        const KEPStatus status = newMesh.AddTriangle(corners, newTriangle);
        // A success code other than S_OK passes the check, but is not reported as a new triangle.
        if (Check(status) && status == S_OK && _observer.RequestGeometryEvents())
            _observer.AddTriangle(newTriangle, &face, triangle);
    }
}

// Makes one body vertex out of all the points that the source vertex has on its faces. EndVertex
// is sent even when none could be copied, with a null vertex then.
void KEPPolyBodyCopy::CopyVertex(KEPPolyVertex& vertex)
{
    if (IsExcluded(vertex))
        return;
    if (_observer.RequestGeometryEvents()) {
        const KEPPolyCellPoint point = PointAt(vertex, 0);
        _observer.BeginVertex(&point);
    }

    KEPPolyVertex* newVertex = nullptr;
    // The set is a member shared by all vertices, so it has to be emptied before each one.
    _handledPoints.RemoveAll();
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
        // Several darts can share one point, and Insert answers S_OK only the first time. A vertex
        // with six darts and three points leads to three calls of CopyPoint: the first to succeed
        // makes the vertex, the later ones add to it.
        if (dart->GetPoint() && _handledPoints.Insert(dart->GetPoint()) == S_OK)
            CopyPoint(*dart, newVertex);
    }

    _observer.EndVertex(newVertex, &vertex);
    if (!newVertex)
        return;
    _observer.UneditedPoints(*newVertex, vertex, _request.source, SourceTag);
    _vertices.Insert(&vertex, newVertex);
    Publish(vertex, *newVertex);
}

// newVertex is both input and output: null until some point has made the vertex, and then the
// vertex that further face points are added to.
void KEPPolyBodyCopy::CopyPoint(const KEPPolyDart& dart, KEPPolyVertex*& newVertex)
{
    const KEPIPolySurfaceVertex* onSurface = dart.GetSurfaceVertex();
    // A point off any face carries its own position, which is transformed here. It is needed only
    // while there is no vertex yet.
    if (!dart.GetFace() || !onSurface) {
        if (KEPMathPoint position; !newVertex && Check(dart.GetPoint()->GetPosition(position)))
            newVertex = _target.MakeVertex(*KEPAdopt(KEPPolyPoint::New(KEPPlace(_request.transformation, position))));
        return;
    }

    const FaceCopy* copy = _faces.Find(dart.GetFace());
    // The face was not copied, so this point is dropped. A vertex whose points are all dropped
    // stays null and is not recorded.
    if (!copy)
        return;
    // On a face the point is just a number in the new mesh, so no position is read or transformed.
    const int index = copy->vertexMap.GetOr(onSurface->GetSurfaceVertexIndex());
    const auto point = KEPAdopt(KEPPolySurfaceVertex::New(copy->face->GetSurface(), index));
    if (newVertex) {
        Check(_target.FaceAddVertex(*copy->face, *newVertex, *point));
    } else {
        newVertex = _target.MakeFaceVertex(*copy->face, *point);
        Require(newVertex != nullptr);
    }
}

// Copies the sides of the edge one after another onto a single new edge. BeginEdge and EndEdge are
// sent even when an end vertex is missing, and the edge is null then.
void KEPPolyBodyCopy::CopyEdge(KEPPolyEdge& edge)
{
    if (IsExcluded(edge))
        return;
    _observer.BeginEdge();

    KEPPolyEdge* newEdge = nullptr;
    // A side on a face needs a line on the mesh, while a side without one is copied from its own
    // curve. A side with neither adds nothing.
    const auto copySide = [&](const KEPPolyDart& side, const KEPPolyDart& first) {
        if (side.GetFace() && side.GetLine())
            CopyFaceSide(side, first, newEdge);
        else if (side.GetCurve())
            CopyFreeSide(side, newEdge);
    };
    // The functions that copy a side dereference the copies of both ends without a check of their
    // own, and rely on this test.
    if (_vertices.Contains(edge.GetStartVertex()) && _vertices.Contains(edge.GetEndVertex())) {
        for (const KEPPolyDart* first : KEPEach(KEPPolyCellOrbitIterator(edge))) {
            copySide(*first, *first);
            // A dart that is free in this direction has no opposite side to copy.
            if (!first->IsFree2())
                copySide(*first->GetAlpha2(), *first);
        }
    }

    _observer.EndEdge(newEdge, &edge);
    if (!newEdge)
        return;
    _observer.UneditedCurves(*newEdge, edge, _request.source, SourceTag, SameOrientation);
    _edges.Insert(&edge, newEdge);
    Publish(edge, *newEdge);
}

void KEPPolyBodyCopy::CopyFaceSide(const KEPPolyDart& side, const KEPPolyDart& first, KEPPolyEdge*& newEdge)
{
    const FaceCopy* copy = _faces.Find(side.GetFace());
    if (!copy)
        return;
    KEPPolyEdge& edge = *side.GetEdge();
    const KEPIPolySurfaceVertexLine& line = *side.GetLine();
    // The line refers to vertices of the copied mesh, so unlike a free curve it needs no
    // transformation.
    const auto newLine = NewSurfaceVertexLine(copy->face->GetSurface(), line.GetNbVertices());
    if (!Require(newLine != nullptr))
        return;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(line))) {
        int newVertex = 0;
        if (Require(newLine->AppendSurfaceVertex(copy->vertexMap.GetOr(line.GetSurfaceVertex(vertex)), newVertex) ==
                    S_OK))
            ReportCurveVertex(edge, vertex, newVertex);
    }

    // The darts tell the neighbours of this very side, which the face and the edge do not when it is a seam: a side
    // joins the copies of the very ends that it meets, and is sewn to the copy of its orbit's first side. What is not
    // laid yet is met later, from its own side.
    const KEPPolyDart& start = side.GetVertex() == edge.GetStartVertex() ? side : *side.GetAlpha0();
    // Finds the dart that an end of the new side should join: the copy of the source's neighbour
    // if that is laid, else a dart without an edge that the vertex pass left on the face, else
    // null.
    const auto endAt = [&](const KEPPolyDart& end) -> KEPPolyDart* {
        if (KEPPolyDart* laidMate = end.GetAlpha1() == &end ? nullptr : _newDarts.GetOr(end.GetAlpha1()))
            return laidMate;
        // The first side to reach the vertex takes its dart on the face, unless the source kept one apart there.
        return LoneDartOf(*end.GetVertex(), *end.GetFace())
                   ? nullptr
                   : LoneDartOf(*_vertices.GetOr(end.GetVertex()), *copy->face);
    };
    // _newDarts is keyed by dart, so both sides must be looked up at the same end of the edge. The
    // first dart may sit at the other end, and is then swapped for its alpha0.
    const KEPPolyDart& firstAtStart = first.GetVertex() == edge.GetStartVertex() ? first : *first.GetAlpha0();
    // For an edge between two faces, the side on the first face is laid with no partner, and the
    // side on the second finds that laid dart and is sewn to it.
    KEPPolyDart* partner = &side == &first ? nullptr : _newDarts.GetOr(&firstAtStart);
    KEPPolyDart* laid =
        _target.LayFaceSide(*copy->face, newEdge, *_vertices.GetOr(edge.GetStartVertex()), endAt(start),
                            *_vertices.GetOr(edge.GetEndVertex()), endAt(*start.GetAlpha0()), *newLine, partner);
    if (Require(laid != nullptr)) {
        // The first side laid brings the edge into being; later sides are handed it through
        // newEdge.
        newEdge = laid->GetEdge();
        Remember(start, *laid);
    }
}

// Both arguments must be at matching ends of the edge. Both ends are stored, because a
// neighbouring side may meet this one at either.
void KEPPolyBodyCopy::Remember(const KEPPolyDart& start, KEPPolyDart& newStart)
{
    _newDarts.Insert(&start, &newStart);
    _newDarts.Insert(start.GetAlpha0(), newStart.GetAlpha0());
}

// A dart without an edge marks a vertex that is on the face but not joined to a side there. Null
// when there is none.
KEPPolyDart* KEPPolyBodyCopy::LoneDartOf(const KEPPolyVertex& vertex, const KEPPolyFace& face)
{
    return KEPPolyFans::FindFaceDart(vertex, face, [](const KEPPolyDart& dart) { return !dart.GetEdge(); });
}

void KEPPolyBodyCopy::CopyFreeSide(const KEPPolyDart& side, KEPPolyEdge*& newEdge)
{
    KEPPolyEdge& edge = *side.GetEdge();
    const KEPIPolyCurve& curve = *side.GetCurve();
    const auto positions = KEPPolyPositionsOf(curve);
    // A curve needs at least two vertices and readable positions to give an edge.
    if (curve.GetNbVertices() < 2 || !positions)
        return;

    // A free curve holds its own positions, so each one is transformed as it is appended.
    const auto line = KEPAdopt(KEPPolyLine::New(PrecisionOf(curve), false, false));
    for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
        KEPMathPoint position;
        int newVertex = 0;
        if (Check(positions->Get(vertex, position)) &&
            Check(line->AppendVertex(KEPPlace(_request.transformation, position), newVertex)))
            ReportCurveVertex(edge, vertex, newVertex);
    }
    if (curve.IsClosed())
        line->Close();

    KEPPolyEdge* made =
        _target.MakeEdge(*_vertices.GetOr(edge.GetStartVertex()), *_vertices.GetOr(edge.GetEndVertex()), *line);
    if (!Require(made != nullptr))
        return;
    newEdge = made;
    KEPPolyDart& newStart = *made->GetVeryFirstDart();
    // The first dart of the new edge may be at either end, so both darts are turned to the start
    // vertex before they are paired.
    Remember(side.GetVertex() == edge.GetStartVertex() ? side : *side.GetAlpha0(),
             newStart.GetVertex() == made->GetStartVertex() ? newStart : *newStart.GetAlpha0());
}

// Only the compact line takes the capacity; the editable one is made without it.
KEPRef<KEPIPolySurfaceVertexLine> KEPPolyBodyCopy::NewSurfaceVertexLine(KEPIPolySurface& surface, int capacity) const
{
    if (_implementation == KEPPolyBodyCopier::eEditableMesh)
        return KEPAdopt(KEPPolySurfaceVertexLine::New(surface));
    return KEPAdopt(KEPPolyCompactSurfaceVertexLine::New(surface, capacity));
}

void KEPPolyBodyCopy::ReportCurveVertex(KEPPolyEdge& edge, int vertex, int newVertex)
{
    if (_observer.RequestGeometryEvents()) {
        // The vertex is named by its position on the source edge, whichever side is being copied.
        const KEPPolyCellPoint point = PointAt(edge, vertex);
        _observer.AppendCurveVertex(newVertex, &point);
    }
}

/*
 * Answers questions about a body by walking its faces, edges or vertices and reading the curve,
 * point or surface that their darts carry. The lookups for one surface share FindDartOn, and the
 * two counts share CountInMeshes with a different choice of surface. The bounding boxes are built
 * by the Add helpers, which only enlarge the box they are given, so a caller who wants the box of
 * this body alone must pass an empty one.
 */
#include "gorvik/body/walks/KEPPolyBodyUtil.h"

#include "gorvik/body/walks/KEPPolyBarQueries.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

namespace {

template <class Walk>
const KEPPolyDart* FindDartOn(const KEPIPolySurface& surface, Walk walk)
{
    // Surfaces are compared by address, so an equal copy does not match. Darts without a face are
    // passed over before their surface is asked for, and a walk that runs out yields null.
    while (!walk.End() && (!walk->GetFace() || &walk->GetFace()->GetSurface() != &surface))
        ++walk;
    return *walk;
}

/// Sums over what the choice makes of the mesh of each face, which may be null.
template <class Choice>
KEPStatus CountInMeshes(const KEPPolyBody& body, int& nbVertices, int& nbTriangles, Choice choose)
{
    nbVertices = nbTriangles = 0;
    for (const KEPPolyFace* face : body.GetFaces()) {
        const KEPIPolyMesh* mesh = face->GetSurface().CastToTriMesh();
        // The reference keeps the chosen surface alive while it is counted. Vertices are summed
        // per face and not merged along shared edges: two faces whose meshes have 4 vertices and 2
        // triangles each give 8 and 4.
        if (const KEPRef<const KEPIPolySurface> surface = mesh ? choose(*mesh) : nullptr) {
            nbVertices += surface->GetNbVertices();
            nbTriangles += surface->GetNbFacets();
        }
    }
    return S_OK;
}

void AddPosition(const KEPMathPoint& position, const KEPMathTransformation* placement, KEPMathBox& box)
{
    box.AddInside(placement ? *placement * position : position);
}

void AddVertices(const KEPIPolySurface& surface, const KEPIPolyVertexPositionConstLayer* positions,
                 const KEPMathTransformation* placement, KEPMathBox& box)
{
    if (!positions)
        return;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(surface))) {
        // A vertex whose position cannot be read is left out, so that an unset point does not
        // stretch the box.
        if (KEPMathPoint position; positions->Get(vertex, position) == S_OK)
            AddPosition(position, placement, box);
    }
}

void AddSurface(const KEPIPolySurface& surface, const KEPMathTransformation* placement, KEPMathBox& box)
{
    KEPMathBox own;
    // The mesh's own box serves only without a placement, because the box of a rotated box can be
    // larger than the box of the rotated vertices.
    if (const KEPIPolyMesh* mesh = surface.CastToTriMesh(); mesh && !placement)
        mesh->GetBoundingBox(own);
    // The box is still empty for a surface that is no triangle mesh, for a placed one, and for a
    // mesh that gave no extent; all three go vertex by vertex.
    if (own.IsEmpty())
        AddVertices(surface, KEPPolyPositionsOf(surface).Get(), placement, box);
    else
        box.SetToUnion(box, own);
}

void AddCurve(const KEPIPolyCurve& curve, const KEPMathTransformation* placement, KEPMathBox& box)
{
    for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
        if (KEPMathPoint position; curve.GetVertexPosition(vertex, position) == S_OK)
            AddPosition(position, placement, box);
    }
}

} // namespace

KEPIPolyCurve* KEPPolyBodyUtil::GetACurve(const KEPPolyEdge& edge)
{
    return edge.HasDarts() ? edge.GetVeryFirstDart()->GetCurve() : nullptr;
}

KEPIPolyPoint* KEPPolyBodyUtil::GetAPoint(const KEPPolyVertex& vertex)
{
    return vertex.HasDarts() ? vertex.GetVeryFirstDart()->GetPoint() : nullptr;
}

KEPIPolyCurve* KEPPolyBodyUtil::GetCurve(const KEPIPolySurface& surface, const KEPPolyEdge& edge)
{
    // This walk steps across to the second dart of each sewn pair, so the curve is found whichever
    // side of the edge lies on the surface.
    const KEPPolyDart* dart = FindDartOn(surface, KEPPolyEdgeDartIterator(edge));
    return dart ? dart->GetCurve() : nullptr;
}

KEPIPolyPoint* KEPPolyBodyUtil::GetPoint(const KEPIPolySurface& surface, const KEPPolyVertex& vertex)
{
    const KEPPolyDart* dart = FindDartOn(surface, KEPPolyVertexDartIterator(vertex));
    return dart ? dart->GetPoint() : nullptr;
}

KEPIPolyPoint* KEPPolyBodyUtil::GetPoint(const KEPPolyVertex& vertex)
{
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexPointIterator(vertex))) {
        // Points that stand on a surface vertex are skipped, so a vertex that has no other kind
        // gives null.
        if (dart->GetPoint() && !dart->GetSurfaceVertex())
            return dart->GetPoint();
    }
    return nullptr;
}

KEPStatus KEPPolyBodyUtil::GetPolyBodyNbVerticesAndTriangles(const KEPPolyBody& body, int& nbVertices, int& nbTriangles)
{
    return CountInMeshes(body, nbVertices, nbTriangles, [](const KEPIPolyMesh& mesh) { return KEPShare(&mesh); });
}

KEPStatus KEPPolyBodyUtil::GetPolyBodyNbVerticesAndTrianglesInBaseMesh(const KEPPolyBody& body, int& nbVertices,
                                                                       int& nbTriangles)
{
    return CountInMeshes(body, nbVertices, nbTriangles, [](const KEPIPolyMesh& mesh) {
        KEPRef<KEPIPolySurface> base;
        // When no base surface is handed back, the reference stays null and CountInMeshes leaves
        // the face out of both sums.
        KEPPolyGetBaseSurfaceAndCurves(mesh, base.Out(), nullptr);
        return base;
    });
}

void KEPPolyBodySurfaceIterator::Begin()
{
    _position = 1;
}

bool KEPPolyBodySurfaceIterator::End() const
{
    // Positions run from 1 up to and including the number of faces. With 3 faces, positions 1, 2
    // and 3 give a surface and 4 is the end; with none, the walk is at its end from the start.
    return _position > _body.GetNbFaces();
}

void KEPPolyBodySurfaceIterator::operator++()
{
    ++_position;
}

KEPIPolySurface* KEPPolyBodySurfaceIterator::operator*() const
{
    return End() ? nullptr : &_body.GetFace(_position)->GetSurface();
}

KEPIPolySurfaceIterator* KEPPolyBodyUtil::GetSurfaceIterator(KEPPolyBody& body)
{
    return new KEPPolyBodySurfaceIterator(body);
}

void KEPPolyBodyUtil::ComputePolyBodyBoundingBox(const KEPPolyBody& body, KEPMathBox& box,
                                                 const KEPMathTransformation* placement)
{
    for (const KEPPolyFace* face : body.GetFaces())
        AddSurface(face->GetSurface(), placement, box);
    // Edges count only in a body without any face. In a body that has faces, an edge that lies on
    // none of them adds nothing to the box.
    if (body.GetNbFaces() != 0)
        return;
    for (const KEPPolyEdge* edge : body.GetEdges()) {
        if (const KEPIPolyCurve* curve = GetACurve(*edge))
            AddCurve(*curve, placement, box);
    }
}

void KEPPolyBodyUtil::ComputePolyBodyMultiLayerBoundingBox(const KEPPolyBody& body,
                                                           const KEPIPolyBodyFrameLayers& frames, KEPMathBox& box,
                                                           const KEPMathTransformation* placement)
{
    for (KEPPolyFace* face : body.GetFaces()) {
        for (unsigned int frame = 1; frame <= frames.GetNbFrames(); ++frame) {
            // A new reference for each frame starts out null, so a frame that supplies no layer
            // for the face adds nothing instead of repeating the positions of the frame before.
            // Frames are numbered from 1.
            KEPRef<KEPIPolyVertexPositionConstLayer> positions;
            frames.GetVertexPositionLayer(face, frame, positions.Out());
            AddVertices(face->GetSurface(), positions.Get(), placement, box);
        }
    }
}

KEPPolyEdge* KEPPolyBodyUtil::IsBarOnAnEdge(const KEPIPolySurface& surface,
                                            const KEPIPolySurfaceVertexCellConstLayer& cells, int a, int b, int& indexA,
                                            int& indexB)
{
    return Poly::IsBarOnAnEdge(surface, cells, a, b, indexA, indexB);
}

/*
 * Deletes cells from a body and drops its cached checks once a deletion succeeds. Vertices and
 * edges are first taken off the faces that use them, while a face goes straight to the body's own
 * deletion. DeleteCell finds the kind of cell and hands over to the matching function.
 */
#include "gorvik/body/editing/KEPPolyBodyDeletions.h"

#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/editing/internal/KEPPolyEditingWalks.h"

namespace {

// Passes the deletion's status through unchanged; any result but S_OK leaves the cached checks in
// place.
KEPStatus ForgetChecksIfDeleted(KEPPolyBody& body, KEPStatus deletion)
{
    if (deletion == S_OK)
        KEPPolyBodyGeoServicesHelper::UnsetFlags(body);
    return deletion;
}

} // namespace

KEPStatus Poly::DeleteVertex(KEPPolyBody& body, KEPPolyVertex*& vertex)
{
    if (!vertex || !KEPPolyVertexEdgeIterator(*vertex).End())
        return S_FALSE;
    // Gathered before the first removal, since taking the vertex off a face can change the darts
    // being walked. The references keep each surface vertex alive until its turn.
    std::vector<std::pair<KEPPolyFace*, KEPRef<KEPIPolySurfaceVertex>>> places;
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(*vertex))) {
        if (dart->GetFace() && dart->GetSurfaceVertex())
            places.emplace_back(dart->GetFace(), KEPShare(dart->GetSurfaceVertex()));
    }
    for (const auto& [face, point] : places)
        body.FaceRemoveVertex(*face, *vertex, *point);
    return ForgetChecksIfDeleted(body, body.DeleteVertex(vertex));
}

KEPStatus Poly::DeleteEdge(KEPPolyBody& body, KEPPolyEdge*& edge)
{
    if (!edge)
        return S_FALSE;
    for (const KEPPolyDart* side : KEPPolySidesOf(*edge)) {
        // The shared reference holds the line while it is taken off the side. Sides without a line
        // or a face have nothing to remove.
        if (const auto line = KEPShare(side->GetLine()); line && side->GetFace())
            body.FaceRemoveEdge(*side->GetFace(), *edge, *line);
    }
    return ForgetChecksIfDeleted(body, body.DeleteEdge(edge));
}

KEPStatus Poly::DeleteFace(KEPPolyBody& body, KEPPolyFace*& face)
{
    return ForgetChecksIfDeleted(body, body.DeleteFace(face));
}

KEPStatus Poly::DeleteCell(KEPPolyBody& body, KEPPolyCell*& cell)
{
    if (!cell)
        return S_FALSE;
    // Stays E_FAIL when the cell is none of the three kinds.
    KEPStatus status = E_FAIL;
    if (KEPPolyVertex* vertex = cell->CastToVertex())
        status = DeleteVertex(body, vertex);
    else if (KEPPolyEdge* edge = cell->CastToEdge())
        status = DeleteEdge(body, edge);
    else if (KEPPolyFace* face = cell->CastToFace())
        status = DeleteFace(body, face);
    // The calls above can null only the local pointer of the cast, so the caller's pointer is
    // cleared here.
    if (status == S_OK)
        cell = nullptr;
    return status;
}

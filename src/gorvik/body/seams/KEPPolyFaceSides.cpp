/*
 * Describes a face by its sides, giving for each edge the line it runs along and the surfaces that
 * meet it there, and gives access to the face's mesh.
 */
#include "gorvik/geometry/supports/internal/KEPPolyFaceSides.h"

#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"

std::vector<KEPPolyFaceSide> KEPPolyGetFaceSides(const KEPPolyFace& face)
{
    std::vector<KEPPolyFaceSide> sides;
    for (const KEPPolyDart* dart : KEPEach(KEPPolyFaceEdgeIterator(face))) {
        KEPPolyFaceSide& side = sides.emplace_back();
        // Null when the edge has no curve or one of another kind; the side is listed all the same.
        side.line = dart->GetCurve() ? dart->GetCurve()->CastToSurfaceVertexLine() : nullptr;
        for (const KEPPolyDart* other : KEPEach(KEPPolyEdgeFaceIterator(*dart->GetEdge()))) {
            // The face itself is skipped, so an edge with no other face leaves neighbors empty.
            if (other->GetFace() != &face)
                side.neighbors.push_back(&other->GetFace()->GetSurface());
        }
    }
    return sides;
}

const KEPIPolyMesh* KEPPolyGetFaceMesh(const KEPPolyFace* face)
{
    return face ? face->GetSurface().CastToTriMesh() : nullptr;
}

#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyDart.h"
#include "gorvik/bvh/attributes/KEPPolyBVHAttribute.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"

// The geometry behind cells and attributes. Everything takes null, and may answer it.

inline KEPIPolyPoint* KEPPolyPointOf(const KEPPolyVertex* vertex)
{
    return vertex && vertex->HasDarts() ? vertex->GetVeryFirstDart()->GetPoint() : nullptr;
}

inline KEPIPolyCurve* KEPPolyCurveOf(const KEPPolyEdge* edge)
{
    return edge && edge->HasDarts() ? edge->GetVeryFirstDart()->GetCurve() : nullptr;
}

/// The mesh that really holds the triangles: the surface itself unless it is a sub-mesh.
inline KEPIPolyMesh* KEPPolyBaseMeshOf(KEPIPolySurface* surface)
{
    while (const KEPPolySubMesh* subMesh = KEPPolySubMesh::Cast(surface))
        surface = &subMesh->GetParentMesh();
    return KEPIPolyMesh::Cast(surface);
}

inline KEPIPolyMesh* KEPPolyMeshOf(const KEPPolyBVHAttribute* attribute)
{
    return attribute ? KEPIPolyMesh::Cast(attribute->GetPolySurface()) : nullptr;
}

/// The id of the first face on the surface, in the attribute's body.
inline KEPRef<KEPCellId> KEPPolyFindFaceId(const KEPPolyBVHAttribute* bodyAttribute, const KEPIPolySurface* surface)
{
    const KEPPolyBody* body = bodyAttribute ? bodyAttribute->GetPolyBody() : nullptr;
    for (int index = 1; body && index <= body->GetNbFaces(); ++index) {
        if (KEPPolyFace* face = body->GetFace(index); &face->GetSurface() == surface)
            return KEPMake<KEPPolyCellId>(*face, index);
    }
    return nullptr;
}

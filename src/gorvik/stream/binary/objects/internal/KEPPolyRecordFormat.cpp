/*
 * Finds the mesh that another is built on, and limits how long such a chain may grow.
 */
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordFormat.h"

#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/tools/internal/KEPPolyViewedMesh.h"

namespace KEPPolyRecordFormat {

const KEPIPolyMesh* ParentOf(const KEPIPolySurface& surface)
{
    return ParentOf(surface, KEPPolyMeshTypeVisitor::Type(surface));
}

const KEPIPolyMesh* ParentOf(const KEPIPolySurface& surface, KEPPolyMeshTypeVisitor::MeshType type)
{
    if (type == KEPPolyMeshTypeVisitor::eEditableMesh)
        return static_cast<const KEPPolyEditableMesh&>(surface).GetParentMesh();
    return Poly::GetViewedMesh(surface, type);
}

bool CanBeParent(const KEPIPolySurface& surface)
{
    // The surface itself counts, so a chain of 128 meshes passes and the 129th link ends the walk
    // with a refusal.
    int length = 0;
    for (const KEPIPolySurface* link = &surface; link; link = ParentOf(*link)) {
        if (++length > MaxParents)
            return false;
    }
    return true;
}

} // namespace KEPPolyRecordFormat

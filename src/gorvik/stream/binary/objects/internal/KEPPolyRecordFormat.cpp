#include "gorvik/stream/binary/objects/internal/KEPPolyRecordFormat.h"

#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"

namespace KEPPolyRecordFormat {

const KEPIPolyMesh* ParentOf(const KEPIPolySurface& surface)
{
    return ParentOf(surface, KEPPolyMeshTypeVisitor::Type(surface));
}

const KEPIPolyMesh* ParentOf(const KEPIPolySurface& surface, KEPPolyMeshTypeVisitor::MeshType type)
{
    // The class tells the three apart at once, where a cast to each would visit the surface again.
    switch (type) {
    case KEPPolyMeshTypeVisitor::eEditableMesh:
        return static_cast<const KEPPolyEditableMesh&>(surface).GetParentMesh();
    case KEPPolyMeshTypeVisitor::eSubMesh:
        return &static_cast<const KEPPolySubMesh&>(surface).GetParentMesh();
    case KEPPolyMeshTypeVisitor::eProxyMesh:
        return &static_cast<const KEPPolyProxyMesh&>(surface).GetParentMesh();
    default:
        return nullptr;
    }
}

bool CanBeParent(const KEPIPolySurface& surface)
{
    int length = 0;
    for (const KEPIPolySurface* link = &surface; link; link = ParentOf(*link)) {
        if (++length > MaxParents)
            return false;
    }
    return true;
}

} // namespace KEPPolyRecordFormat

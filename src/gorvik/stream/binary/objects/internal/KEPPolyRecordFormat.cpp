#include "gorvik/stream/binary/objects/internal/KEPPolyRecordFormat.h"

#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

namespace KEPPolyRecordFormat {

const KEPIPolyMesh* ParentOf(const KEPIPolySurface& surface)
{
    // One visit tells the three classes apart, where a cast to each would make a visit of its own.
    switch (KEPPolyMeshTypeVisitor::Type(surface)) {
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

#include "gorvik/stream/binary/objects/internal/KEPPolyRecordFormat.h"

#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"

namespace KEPPolyRecordFormat {

const KEPIPolyMesh* ParentOf(const KEPIPolySurface& surface)
{
    const KEPPolyEditableMesh* overlay = KEPPolyEditableMesh::Cast(&surface);
    return overlay ? overlay->GetParentMesh() : Poly::GetViewedMesh(surface);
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

#pragma once

#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

namespace Poly {

/// `GetViewedMesh` for a surface whose class `KEPPolyMeshTypeVisitor::Type` gave already, which spares a visit for
/// each class that a cast would ask about.
inline const KEPIPolyMesh* GetViewedMesh(const KEPIPolySurface& surface, KEPPolyMeshTypeVisitor::MeshType type)
{
    switch (type) {
    case KEPPolyMeshTypeVisitor::eSubMesh:
        return &static_cast<const KEPPolySubMesh&>(surface).GetParentMesh();
    case KEPPolyMeshTypeVisitor::eProxyMesh:
        return &static_cast<const KEPPolyProxyMesh&>(surface).GetParentMesh();
    default:
        return nullptr;
    }
}

} // namespace Poly

/*
 * Adds vertex normals through a visitor: the tools pass the surface on, and the overload for the
 * mesh's concrete class calls that mesh's own method.
 */
#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceTools.h"

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

KEPStatus KEPPolyAddVertexNormalLayerVisitor::VisitConcrete(KEPIPolyMesh&, KEPPolyCompactMesh& mesh)
{
    return mesh.AddVertexNormalLayer(false);
}

KEPStatus KEPPolyAddVertexNormalLayerVisitor::VisitConcrete(KEPIPolyMesh&, KEPPolyMeshImpl& mesh)
{
    return mesh.AddVertexNormalLayer();
}

const KEPPolyDefaultSurfaceTools* KEPPolyDefaultSurfaceTools::GetInstance()
{
    // Built at the first call; the language makes this initialization happen once, even with
    // several threads.
    static const KEPPolyMeshSurfaceTools tools;
    return &tools;
}

KEPStatus KEPPolyMeshSurfaceTools::AddVertexNormalLayer(KEPIPolySurface& surface) const
{
    return KEPPolyAddVertexNormalLayerVisitor().Visit(surface);
}

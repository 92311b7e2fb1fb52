#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceTools.h"

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

namespace {

class KEPPolyAddVertexNormalLayerVisitor final : public KEPPolySurfaceVisitor {
    using KEPPolySurfaceVisitor::VisitConcrete;
    using KEPPolySurfaceVisitor::VisitDefault;
    KEPStatus VisitDefault(KEPIPolySurface&) override { return E_FAIL; }
    KEPStatus VisitConcrete(KEPIPolyMesh&, KEPPolyCompactMesh& mesh) override
    {
        return mesh.AddVertexNormalLayer(false);
    }
    KEPStatus VisitConcrete(KEPIPolyMesh&, KEPPolyMeshImpl& mesh) override { return mesh.AddVertexNormalLayer(); }
};

} // namespace

const KEPPolyDefaultSurfaceTools* KEPPolyDefaultSurfaceTools::GetInstance()
{
    static const KEPPolyMeshSurfaceTools tools;
    return &tools;
}

KEPStatus KEPPolyMeshSurfaceTools::AddVertexNormalLayer(KEPIPolySurface& surface) const
{
    return KEPPolyAddVertexNormalLayerVisitor().Visit(surface);
}

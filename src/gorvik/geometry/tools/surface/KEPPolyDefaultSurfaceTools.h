#pragma once

#include "gorvik/platform/interfaces/KEPIPolyTools.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

/// Editing tools that do nothing (S_FALSE): a base for those of other classes.
class KEP_EXPORT KEPPolyDefaultSurfaceTools : public KEPIPolySurfaceTools {
public:
    /// The tools of this library's editable meshes, a KEPPolyMeshSurfaceTools.
    static const KEPPolyDefaultSurfaceTools* GetInstance();

    KEPStatus AddVertexNormalLayer(KEPIPolySurface&) const override { return S_FALSE; }

protected:
    KEPPolyDefaultSurfaceTools() = default;
};

class KEP_EXPORT KEPPolyMeshSurfaceTools final : public KEPPolyDefaultSurfaceTools {
public:
    /// Gives a KEPPolyMeshImpl or a KEPPolyCompactMesh a normal for each vertex; E_FAIL for any other surface.
    KEPStatus AddVertexNormalLayer(KEPIPolySurface& surface) const override;
};

/// Gives a KEPPolyMeshImpl or a KEPPolyCompactMesh a normal for each vertex, with that mesh's status; any other surface
/// gives E_FAIL.
class KEP_EXPORT KEPPolyAddVertexNormalLayerVisitor final : public KEPPolySurfaceVisitor {
public:
    using KEPPolySurfaceVisitor::VisitConcrete;
    using KEPPolySurfaceVisitor::VisitDefault;
    KEPStatus VisitDefault(KEPIPolySurface&) override { return E_FAIL; }
    KEPStatus VisitConcrete(KEPIPolyMesh& mesh, KEPPolyCompactMesh& compact) override;
    KEPStatus VisitConcrete(KEPIPolyMesh& mesh, KEPPolyMeshImpl& editable) override;
};

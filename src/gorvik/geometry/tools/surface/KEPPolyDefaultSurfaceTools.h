#pragma once

#include "gorvik/platform/interfaces/KEPIPolyTools.h"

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

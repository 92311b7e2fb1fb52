#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

/// Reverses the triangles of a mesh, and its vertex normals if asked. Editable and compact meshes keep their triangle
/// ids; others may not. A surface that is no triangle mesh gives S_FALSE.
class KEP_EXPORT KEPPolyBodyFlipTrianglesOper {
public:
    KEPStatus Run(KEPIPolySurface& surface, bool flipNormals) const;
    /// Flips each surface once, however many faces lie on it, and makes the body forget its cached checks.
    KEPStatus Run(KEPPolyBody& body, bool flipNormals) const;
};

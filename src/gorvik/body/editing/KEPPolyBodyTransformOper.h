#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

/// Applies an affine transformation to geometry, in place. A failure on one vertex does not stop the others.
class KEP_EXPORT KEPPolyBodyTransformOper {
public:
    KEPStatus Transform(KEPIPolyPoint& point, const KEPMathTransformation& transformation) const;
    /// The two ends of an open curve move only when that is asked for.
    KEPStatus Transform(KEPIPolyCurve& curve, const KEPMathTransformation& transformation, bool withEnds) const;
    /// Leaves in place the vertices that the cells, if given, assign to a vertex or an edge of a body. Normals are
    /// transformed as plain vectors, and a mirror reverses the triangles. A surface without normals moves all the same,
    /// and gives S_FALSE.
    KEPStatus Transform(KEPIPolySurface& surface, const KEPMathTransformation& transformation,
                        const KEPIPolySurfaceVertexCellConstLayer* cells) const;
    /// Transforms each position and normal once, whichever cells share it, and makes the body forget its cached checks.
    KEPStatus Transform(KEPPolyBody& body, const KEPMathTransformation& transformation) const;
};

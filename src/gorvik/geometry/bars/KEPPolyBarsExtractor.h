#pragma once

#include "gorvik/geometry/bars/KEPPolyBars.h"
#include "gorvik/platform/interfaces/KEPIPolyIterators.h"

/// Adds to a set the bars of triangles that it lacks, each as the first triangle to use it runs along it.
class KEP_EXPORT KEPPolyBarsExtractor {
public:
    KEPStatus Run(const KEPIPolyMesh& mesh, KEPPolyBars& bars) const;
    KEPStatus Run(const KEPIPolyMesh& mesh, KEPIPolyMeshTriangleVertexIterator& triangles, KEPPolyBars& bars) const;
};

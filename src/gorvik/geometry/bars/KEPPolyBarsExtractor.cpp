/*
 * Offers the three sides of each triangle to a bar set, which adds those it lacks.
 */
#include "gorvik/geometry/bars/KEPPolyBarsExtractor.h"

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

KEPStatus KEPPolyBarsExtractor::Run(const KEPIPolyMesh& mesh, KEPPolyBars& bars) const
{
    KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles;
    const KEPStatus status = mesh.GetTriangleIterator(triangles.Out());
    return triangles ? Run(mesh, *triangles, bars) : status;
}

KEPStatus KEPPolyBarsExtractor::Run(const KEPIPolyMesh&, KEPIPolyMeshTriangleVertexIterator& triangles,
                                    KEPPolyBars& bars) const
{
    // Triangles 1 2 3 and 3 2 4 give five bars, since 3 2 finds the bar 2 3.
    for (const auto [a, b, c] : KEPEach(triangles)) {
        bars.Insert(a, b);
        bars.Insert(b, c);
        bars.Insert(c, a);
    }
    return S_OK;
}

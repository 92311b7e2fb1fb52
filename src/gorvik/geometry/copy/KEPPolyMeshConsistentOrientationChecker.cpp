/*
 * Gathers the triangles' uses of each bar and compares the directions in which they run.
 */
#include "gorvik/geometry/copy/KEPPolyMeshConsistentOrientationChecker.h"

#include "gorvik/geometry/tools/internal/KEPPolyBarTable.h"

KEPStatus KEPPolyMeshConsistentOrientationChecker::Check(const KEPIPolyMesh& mesh) const
{
    KEPRef<KEPIPolyMeshTriangleVertexIterator> iterator;
    if (const KEPStatus status = mesh.GetTriangleIterator(iterator.Out()); !iterator || KEPFailed(status))
        return status;
    std::vector<KEPPolyTriangleCorners> triangles;
    KEP_TRY(KEPPolyReadTriangles(iterator.Get(), mesh.GetNbTriangles(), triangles));

    KEPStatus status = S_OK;
    KEPPolyForEachBar(triangles, [&](std::span<const KEPPolyBarUse> uses) {
        // Triangles 1 2 3 and 2 1 4 pass along bar 1-2 in opposite directions and agree; 1 2 3 and
        // 1 2 4 do not.
        if (uses.size() > 2 || (uses.size() == 2 && uses[0].RunsUpward(triangles) == uses[1].RunsUpward(triangles)))
            status = S_FALSE;
    });
    return status;
}

/*
 * Cuts a mesh along an oriented box, given or fitted to the mesh, by way of the platform query.
 */
#include "gorvik/bvh/volumes/KEPPolyMeshOBBSpliter.h"

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

KEPStatus KEPPolyMeshOBBSpliter::OBBSplit(const KEPIPolyMesh& mesh, const KEPPolyOBB& obb, int maxTriangles,
                                          KEPIPolySurfaceIterator*& pieces)
{
    return KEPPolyOBBSplit(mesh, obb, maxTriangles, pieces);
}

KEPStatus KEPPolyMeshOBBSpliter::OBBSplit(const KEPIPolyMesh& mesh, int maxTriangles, double inflation,
                                          KEPIPolySurfaceIterator*& pieces)
{
    // Cleared before the fit, which can fail before any cutting starts.
    pieces = nullptr;
    KEPPolyOBB obb;
    KEP_TRY(KEPPolyGetOBB(mesh, obb));
    // Widens only the local box used for cutting.
    obb.Inflate(inflation);
    return KEPPolyOBBSplit(mesh, obb, maxTriangles, pieces);
}

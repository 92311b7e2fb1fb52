#pragma once

#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

class KEPIPolyMesh;
class KEPIPolySurfaceIterator;

/// Cuts a mesh into at most eight sub-meshes along an oriented box. The caller deletes the iterator over them.
/// S_FALSE, and no iterator, when there is nothing to cut.
class KEP_EXPORT KEPPolyMeshOBBSpliter {
public:
    static KEPStatus OBBSplit(const KEPIPolyMesh& mesh, const KEPPolyOBB& obb, int maxTriangles,
                              KEPIPolySurfaceIterator*& pieces);
    /// Along the mesh's own box.
    static KEPStatus OBBSplit(const KEPIPolyMesh& mesh, int maxTriangles, double inflation,
                              KEPIPolySurfaceIterator*& pieces);
    static KEPStatus OBBSplit(const KEPIPolyMesh& mesh, int maxTriangles, KEPIPolySurfaceIterator*& pieces)
    {
        return OBBSplit(mesh, maxTriangles, 0.0, pieces);
    }
};

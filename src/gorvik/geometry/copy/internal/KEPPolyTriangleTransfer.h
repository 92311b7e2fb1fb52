#pragma once

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

/// Adds each triangle of the source to the target once translate has turned its corners into the target's.
/// Stops at the first failure, and leaves out the triangles that the target refuses with S_FALSE.
template <class Translate>
KEPStatus KEPPolyTransferTriangles(const KEPIPolyMesh& source, KEPIPolyMesh& target, KEPMapOfIntToInt* triangleMap,
                                   Translate translate)
{
    if (&source == &target)
        return E_FAIL;
    KEPRef<KEPIPolyMeshTriangleIterator> triangles;
    if (const KEPStatus status = source.GetTriangleIterator(triangles.Out()); !triangles || KEPFailed(status))
        return status;

    if (triangleMap)
        triangleMap->Reserve(source.GetNbTriangles());
    for (const int triangle : KEPEach(triangles)) {
        int corners[3];
        KEP_TRY(source.GetTriangle(triangle, corners));
        KEP_TRY(translate(corners));
        int copy = 0;
        const KEPStatus status = target.AddTriangle(corners, copy);
        KEP_TRY(status);
        if (triangleMap && status == S_OK)
            (*triangleMap)[triangle] = copy;
    }
    return S_OK;
}

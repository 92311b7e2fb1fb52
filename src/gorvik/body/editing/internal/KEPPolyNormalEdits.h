#pragma once

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

/// Replaces each normal by its image. S_FALSE for a surface without normals that can be written.
template <class Image>
KEPStatus KEPPolyMapNormals(KEPIPolySurface& surface, Image image)
{
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    KEP_TRY(surface.GetVertexNormalLayer(normals.Out()));
    if (!normals)
        return S_FALSE;
    // A normal that all vertices share is read once, or it would be mapped once for each of them.
    KEPMathVector normal;
    const bool isUnique = normals->HasUniqueNormal(normal) == S_OK;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(surface))) {
        if (isUnique || KEPSucceeded(normals->Get(vertex, normal)))
            normals->Set(vertex, image(normal));
    }
    return S_OK;
}

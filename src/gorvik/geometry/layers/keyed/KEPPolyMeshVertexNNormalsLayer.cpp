/*
 * Finds or makes the keyed normals of a mesh. A KEPPolyMeshImpl is asked for its own layer; for
 * any other mesh a new layer is filled from the plain normals, under key 0. The observer carries
 * keyed normals over to the kept vertex when two vertices are about to merge.
 */
#include "gorvik/geometry/layers/keyed/KEPPolyMeshVertexNNormalsLayer.h"

#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

KEPStatus KEPPolyMeshVertexNNormalsLayer::GetVertexNNormalsLayer(const KEPIPolyMesh& mesh,
                                                                 KEPPolySurfaceVertexNNormalsLayer*& layer)
{
    layer = nullptr;
    if (const KEPPolyMeshImpl* carrier = KEPPolyMeshImpl::Cast(&mesh))
        return carrier->GetVertexNNormalsLayer(layer);

    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    mesh.GetVertexNormalLayer(normals.Out());
    const auto vertices = KEPPolyVerticesOf(mesh);
    if (!normals || !vertices)
        return E_FAIL;
    const auto made = KEPMake<KEPPolySurfaceVertexNNormalsLayer>(mesh);
    for (const int vertex : KEPEach(vertices)) {
        // A vertex whose normal cannot be read is passed over and does not make the whole call
        // fail.
        if (KEPMathVector normal; KEPSucceeded(normals->Get(vertex, normal)))
            made->Set(vertex, normal, 0);
    }
    return KEPHandOut(made, layer);
}

KEPPolySurfaceVertexNNormalsLayer* KEPPolyMeshVertexNNormalsLayer::NewVertexNNormalsLayer(KEPIPolyMesh& mesh)
{
    KEPPolySurfaceVertexNNormalsLayer* layer = nullptr;
    if (KEPPolyMeshImpl* carrier = KEPPolyMeshImpl::Cast(&mesh))
        carrier->AddNewVertexNNormalsLayer(layer);
    return layer;
}

KEPStatus KEPPolyMeshVertexNNormalsLayerMeshObserver::PrepareToMergeVertices(int kept, int removed)
{
    // The keys are gathered first because the loop unsets them as it goes. When both vertices are
    // the same, the list stays empty; the loop would otherwise unset each normal it had just set.
    KEPRawCollint keys;
    if (kept != removed)
        _layer->GetIndices(removed, keys);
    for (const int key : keys) {
        KEPMathVector normal;
        _layer->Get(removed, normal, key);
        _layer->Set(kept, normal, key);
        _layer->Unset(removed, key);
    }
    return S_OK;
}

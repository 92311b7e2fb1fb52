#pragma once

#include "gorvik/geometry/layers/keyed/KEPPolySurfaceVertexNNormalsLayer.h"
#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

/// The keyed normals of a mesh.
class KEP_EXPORT KEPPolyMeshVertexNNormalsLayer : public KEPPolySurfaceVertexNNormalsLayer {
public:
    explicit KEPPolyMeshVertexNNormalsLayer(const KEPIPolyMesh& /*mesh*/) {}

    /// Hands out the layer that a KEPPolyMeshImpl carries. For any other mesh it is a new one with the mesh's normals
    /// under key 0, and E_FAIL when there are none.
    static KEPStatus GetVertexNNormalsLayer(const KEPIPolyMesh& mesh, KEPPolySurfaceVertexNNormalsLayer*& layer);
    /// Gives a KEPPolyMeshImpl a layer, and the caller a reference on it. Null for other meshes and one that has it.
    static KEPPolySurfaceVertexNNormalsLayer* NewVertexNNormalsLayer(KEPIPolyMesh& mesh);
};

/// Moves the normals of a merged vertex to the kept one, where they replace those of the same key. It holds the layer.
class KEP_EXPORT KEPPolyMeshVertexNNormalsLayerMeshObserver : public KEPIPolyMeshObserver {
public:
    KEPPolyMeshVertexNNormalsLayerMeshObserver(const KEPIPolyMesh& /*mesh*/, KEPPolySurfaceVertexNNormalsLayer& layer)
        : _layer(KEPShare(&layer))
    {}

    KEPStatus PrepareToMergeVertices(int kept, int removed) override;

private:
    KEPRef<KEPPolySurfaceVertexNNormalsLayer> _layer;
};

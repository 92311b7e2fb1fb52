#pragma once

#include "gorvik/geometry/layers/KEPPolyLayerObserverContainer.h"
#include "gorvik/platform/interfaces/KEPIPolyTriQuadMesh.h"

/// Gives a mesh of triangles and quads its layers, its observers and its box. The position layer is a view that keeps
/// the mesh alive. Observers are held but hear of no edit.
class KEP_EXPORT KEPPolyTriQuadMeshBase : public KEPIPolyTriQuadMesh {
public:
    bool IsEditable() const override { return true; }
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer) override;
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const override;
    KEPStatus AddLayer(KEPIPolyLayer& layer, KEPIPolySurfaceObserver* observer) override
    {
        return _container.Add(&layer, observer);
    }
    KEPStatus RemoveLayer(KEPIPolyLayer& layer) override { return _container.Remove(&layer); }
    KEPStatus GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const override;
    KEPStatus GetLayerIterator(KEPIPolyLayerIterator*& iterator) const override
    {
        return ListLayers(nullptr, iterator);
    }
    KEPStatus GetLayerIterator(const _GUID& classID, KEPIPolyLayerIterator*& iterator) const override
    {
        return ListLayers(&classID, iterator);
    }
    int GetMaxFacetSize() const override { return 4; }
    KEPStatus RegisterObserver(KEPIPolySurfaceObserver& observer) override
    {
        return _container.Add(nullptr, &observer);
    }
    KEPStatus UnregisterObserver(KEPIPolySurfaceObserver& observer) override { return _container.Remove(&observer); }
    KEPStatus GetBoundingBox(KEPMathBox& box) const override;

private:
    KEPStatus ListLayers(const _GUID* classID, KEPIPolyLayerIterator*& iterator) const;

    KEPPolyLayerObserverContainer _container;
};

#pragma once

#include "gorvik/geometry/meshes/topology/KEPPolyMeshVertexFacetNeighborhood.h"
#include "gorvik/platform/base/KEPMutex.h"

#include <atomic>

/// The neighbourhood that a mesh builds on first request and shares until its triangles change.
/// Several readers may ask at once; the mutex is the one of the mesh's class.
class KEPPolyNeighborhoodCache {
public:
    KEPStatus Get(const KEPIPolyMesh& mesh, KEPMutex& mutex,
                  KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const
    {
        if (!_isBuilt.load(std::memory_order_acquire)) {
            const KEPLock lock(mutex);
            if (!_neighborhood)
                _neighborhood = KEPMake<KEPPolyMeshVertexFacetNeighborhood>(mesh);
            _isBuilt.store(true, std::memory_order_release);
        }
        return KEPHandOut(_neighborhood, neighborhood);
    }

    /// An edit: no reader may be at work.
    void Drop()
    {
        _isBuilt.store(false, std::memory_order_relaxed);
        _neighborhood.Reset();
    }

private:
    mutable KEPRef<KEPPolyMeshVertexFacetNeighborhood> _neighborhood;
    mutable std::atomic<bool> _isBuilt = false;
};

/*
 * Fills a read-only mesh through a writable one. Initialize makes a builder and remembers its
 * address, the caller fills it, and Finalize moves its storage and box into this mesh. The pending
 * address and the positions together say which stage the mesh is in.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

KEPPolyCompactMeshConst* KEPPolyCompactMeshConst::Cast(KEPIPolySurface* surface)
{
    return const_cast<KEPPolyCompactMeshConst*>(Cast(static_cast<const KEPIPolySurface*>(surface)));
}

const KEPPolyCompactMeshConst* KEPPolyCompactMeshConst::Cast(const KEPIPolySurface* surface)
{
    // The null test comes first because the visitor takes a reference. The static_cast relies on
    // the type having matched.
    const bool matches = surface && KEPPolyMeshTypeVisitor::Type(*surface) == KEPPolyMeshTypeVisitor::eCompactMeshConst;
    return matches ? static_cast<const KEPPolyCompactMeshConst*>(surface) : nullptr;
}

KEPPolyCompactMesh* KEPPolyCompactMeshConst::Initialize(PrecisionVertexPosition precision, int nbVertices,
                                                        int nbTriangles, bool withNormals, bool withUVs)
{
    // A pending builder blocks a second call before Finalize, and the positions block one after
    // it.
    if (_storage.positions || _pendingBuilder)
        return nullptr;
    KEPPolyCompactMesh* builder = KEPPolyCompactMesh::New(precision, nbVertices, nbTriangles, withNormals, withUVs);
    _pendingBuilder = builder;
    return builder;
}

KEPStatus KEPPolyCompactMeshConst::Finalize(KEPPolyCompactMesh*& builder)
{
    if (!builder || builder != _pendingBuilder)
        return S_FALSE;
    _pendingBuilder = nullptr;
    // The caller's reference is taken over here and dropped on return.
    const auto source = KEPAdopt(std::exchange(builder, nullptr));

    // Storage that cannot be trimmed is still good.
    source->Reserve(source->GetNbVertices(), source->GetNbTriangles());
    // Set aside first, because the next assignment replaces the whole storage, layers included.
    KEPRef<KEPPolyLayerContainer> ownLayers = std::move(_storage.layers);
    _storage = std::exchange(source->_storage, {});
    if (ownLayers) {
        // The layers added to this mesh while it was being built stay, before the builder's.
        for (unsigned int index = 0; _storage.layers && index < _storage.layers->Size(); ++index)
            ownLayers->AddLayer((*_storage.layers)[index]);
        _storage.layers = std::move(ownLayers);
    }
    // The layer still points to the builder, which is about to be released. A later Set would call
    // into it.
    _storage.positions->_owner = nullptr;
    _box = source->_box;
    // The box and its flag move together, and the builder, now empty, may no longer answer with
    // the old box.
    _isBoxValid = source->_isBoxValid.exchange(false);
    source->_triangleCapacity = 0;
    _neighborhood.Drop();
    return S_OK;
}

unsigned int KEPPolyCompactMeshConst::SizeOf() const
{
    return static_cast<unsigned int>(sizeof(*this) + _storage.SizeOfVertices() + sizeof(int[3]) * GetNbTriangles());
}

KEPStatus KEPPolyCompactMeshConst::Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const
{
    return KEPPolyAcceptMesh(surface, visitor, *this);
}

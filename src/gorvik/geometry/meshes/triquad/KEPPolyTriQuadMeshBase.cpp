/*
 * Presents the mesh's own vertex positions as a layer, through a view that stores nothing but a
 * reference to the mesh, and joins that layer with those of the container in lookups and listings.
 */
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadMeshBase.h"

#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

class PositionView final : public KEPIPolySurfaceVertexPositionLayer {
public:
    explicit PositionView(KEPIPolyTriQuadMesh& mesh) : _mesh(KEPShare(&mesh)) {}

    KEPStatus Get(int vertex, KEPMathPoint& position) const override
    {
        return _mesh->GetVertexPosition(vertex, position);
    }
    KEPStatus Set(int vertex, double x, double y, double z) override
    {
        return _mesh->SetVertexPosition(vertex, {x, y, z});
    }

private:
    KEPRef<KEPIPolyTriQuadMesh> _mesh;
};

} // namespace

KEPStatus KEPPolyTriQuadMeshBase::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer)
{
    return KEPHandOut(KEPMake<PositionView>(*this), layer);
}

KEPStatus KEPPolyTriQuadMeshBase::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const
{
    // The one view class serves both kinds of layer and holds a mutable mesh, hence the cast; the
    // caller receives it as the const kind.
    return KEPHandOut(KEPMake<PositionView>(const_cast<KEPPolyTriQuadMeshBase&>(*this)), layer);
}

KEPStatus KEPPolyTriQuadMeshBase::GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const
{
    // A layer in the container comes first; any status but S_OK falls back to the interface's own
    // lookup.
    return _container.GetLayer(classID, layer) == S_OK ? S_OK : KEPIPolySurface::GetLayer(classID, layer);
}

KEPStatus KEPPolyTriQuadMeshBase::GetBoundingBox(KEPMathBox& box) const
{
    return KEPPolyGetVertexBox(*this, box);
}

KEPStatus KEPPolyTriQuadMeshBase::ListLayers(const _GUID* classID, KEPIPolyLayerIterator*& iterator) const
{
    const auto layers = KEPMake<KEPPolyLayerListIterator>();
    // Positions lead the listing, before the container's layers.
    layers->Add(KEPPolyPositionsOf(*this).Get(), classID);
    _container.AddLayersTo(*layers, classID);
    return KEPHandOut(layers, iterator);
}

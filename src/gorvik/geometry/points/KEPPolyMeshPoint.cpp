/*
 * Keeps a definition of a place on a mesh beside the position computed from it. SetMeshPoint
 * writes both, and the getters return these stored values without reading the mesh.
 */
#include "gorvik/geometry/points/KEPPolyMeshPoint.h"

#include "gorvik/platform/interfaces/KEPPolyQueries.h"

KEPPolyMeshPoint* KEPPolyMeshPoint::New(const KEPIPolyMesh& mesh)
{
    return new KEPPolyMeshPoint(mesh);
}

KEPPolyMeshPoint::KEPPolyMeshPoint(const KEPIPolyMesh& mesh) : _mesh(KEPShare(&mesh)) {}

KEPPolyMeshPoint::~KEPPolyMeshPoint() = default;

bool KEPPolyMeshPoint::IsLyingOn(const KEPIPolySurface& surface) const
{
    return _mesh.Get() == &surface;
}

KEPStatus KEPPolyMeshPoint::GetPosition(KEPMathPoint& position) const
{
    position = _position;
    return S_OK;
}

KEPStatus KEPPolyMeshPoint::GetMeshPoint(KEPPolyMeshPointDef& definition) const
{
    definition = _definition;
    return S_OK;
}

KEPStatus KEPPolyMeshPoint::SetMeshPoint(const KEPPolyMeshPointDef& definition)
{
    _definition = definition;
    // The definition is already stored here, so when the mesh has no positions GetMeshPoint gives
    // the new place while GetPosition still gives the former position.
    if (const auto positions = KEPPolyPositionsOf(*_mesh))
        KEPPolyComputePosition(*positions, _definition, _position);
    return S_OK;
}

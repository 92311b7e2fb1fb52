/*
 * Answers questions about a surface by double dispatch: id ranges, a point on a mesh, the body
 * face lying on it, and its float position or normal layer. Visit picks the overload for the
 * concrete mesh, which reads the answer from the mesh's own data, while VisitDefault walks the
 * public interface or reports that there is nothing. Results stay in the visitor or go through a
 * reference or pointer given at construction, so the status and the result have to be read
 * together.
 */
#include "gorvik/geometry/tools/surface/KEPPolySurfaceQueryVisitors.h"

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/topology/KEPPolyDefaultMeshFunctions.h"
#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceConstTools.h"
#include "gorvik/platform/base/KEPEach.h"

#include <algorithm>

namespace {

template <class Iterator>
KEPStatus ScanRange(const KEPIPolySurface& surface, KEPStatus (KEPIPolySurface::*getIterator)(Iterator*&) const,
                    int& min, int& max)
{
    // Both bounds are cleared before the getter runs, so a failing getter or an empty walk leaves
    // 0 and 0 rather than the caller's old values.
    min = max = 0;
    KEPRef<Iterator> ids;
    const KEPStatus status = (surface.*getIterator)(ids.Out());
    KEP_TRY(status);
    bool isFirst = true;
    for (const int id : KEPEach(ids)) {
        // The first id replaces the starting 0, which would otherwise win the minimum: ids 5, 3, 9
        // give 3 and 9, not 0 and 9.
        min = isFirst ? id : std::min(min, id);
        max = isFirst ? id : std::max(max, id);
        isFirst = false;
    }
    return status;
}

} // namespace

KEPStatus KEPPolyDefaultGetVertexRange(const KEPIPolySurface& surface, int& min, int& max)
{
    return ScanRange(surface, &KEPIPolySurface::GetVertexIterator, min, max);
}

template <KEPPolySurfaceIds Ids>
KEPStatus KEPPolySurfaceRangeVisitor<Ids>::VisitDefault(const KEPIPolySurface& surface)
{
    if constexpr (Ids == KEPPolySurfaceIds::eVertices)
        return KEPPolyDefaultGetVertexRange(surface, _min, _max);
    else
        return ScanRange(surface, &KEPIPolySurface::GetFacetIterator, _min, _max);
}

template <KEPPolySurfaceIds Ids>
KEPStatus KEPPolySurfaceRangeVisitor<Ids>::VisitConcrete(const KEPIPolyMesh&, const KEPPolyCompactMeshConst& compact)
{
    return GiveUpTo(Ids == KEPPolySurfaceIds::eVertices ? compact.GetNbVertices() : compact.GetNbTriangles());
}

template <KEPPolySurfaceIds Ids>
KEPStatus KEPPolySurfaceRangeVisitor<Ids>::VisitConcrete(const KEPIPolyMesh&, const KEPPolyCompactMesh& compact)
{
    return GiveUpTo(Ids == KEPPolySurfaceIds::eVertices ? compact.GetNbVertices() : compact.GetNbTriangles());
}

// Needs no walk because the ids are dense: a count of 8 gives 1 and 8. A count of 0 gives 1 and 0,
// whereas an empty walk gives 0 and 0.
template <KEPPolySurfaceIds Ids>
KEPStatus KEPPolySurfaceRangeVisitor<Ids>::GiveUpTo(int count)
{
    _min = 1;
    _max = count;
    return S_OK;
}

// The member bodies live in this source file and the header declares these instantiations extern,
// so another kind of id needs a line here as well as there.
template class KEPPolySurfaceRangeVisitor<KEPPolySurfaceIds::eVertices>;
template class KEPPolySurfaceRangeVisitor<KEPPolySurfaceIds::eFacets>;

KEPStatus KEPPolySurfacePointOnMeshVisitor::VisitDefault(const KEPIPolyMesh& mesh)
{
    return _point ? KEPPolyDefaultGetPointOnMesh(mesh, *_point) : E_FAIL;
}

KEPStatus KEPPolySurfacePolyFaceVisitor::VisitDefault(const KEPIPolySurface&)
{
    return Give(nullptr);
}

KEPStatus KEPPolySurfacePolyFaceVisitor::VisitConcrete(const KEPIPolyMesh&, const KEPPolyCompactMesh& compact)
{
    return Give(compact.GetObservers().FindFaceSurface());
}

KEPStatus KEPPolySurfacePolyFaceVisitor::VisitConcrete(const KEPIPolyMesh&, const KEPPolyMeshImpl& editable)
{
    return Give(editable.GetLayersAndObservers().FindFaceSurface());
}

KEPStatus KEPPolySurfacePolyFaceVisitor::Give(const KEPIPolyFaceSurface* record)
{
    // The caller's pointer is written on both paths, so no stale face survives. A record that has
    // no face counts as no record.
    _face = record ? record->GetFace() : nullptr;
    return _face ? S_OK : S_FALSE;
}

template <class Layer>
KEPStatus KEPPolySurfaceFloatLayerVisitor<Layer>::VisitDefault(const KEPIPolySurface&)
{
    // Drops a layer kept from an earlier visit, so that TakeLayer then gives null.
    _layer.Reset();
    return S_FALSE;
}

namespace {

template <class Layer, class Mesh>
KEPStatus GetFloatLayer(const Mesh& mesh, KEPRef<Layer>& layer)
{
    // The choice is made at compile time, since each getter takes its own layer type. The else
    // branch serves normals, the only other layer instantiated below.
    if constexpr (std::is_same_v<Layer, KEPIPolyVertexFloatPositionConstLayer>)
        return mesh.GetVertexPositionLayer(layer.Out());
    else
        return mesh.GetVertexNormalLayer(layer.Out());
}

} // namespace

template <class Layer>
KEPStatus KEPPolySurfaceFloatLayerVisitor<Layer>::VisitConcrete(const KEPIPolyMesh&,
                                                                const KEPPolyCompactMeshConst& compact)
{
    return GetFloatLayer(compact, _layer);
}

template <class Layer>
KEPStatus KEPPolySurfaceFloatLayerVisitor<Layer>::VisitConcrete(const KEPIPolyMesh&, const KEPPolyCompactMesh& compact)
{
    return GetFloatLayer(compact, _layer);
}

template <class Layer>
KEPStatus KEPPolySurfaceFloatLayerVisitor<Layer>::VisitConcrete(const KEPIPolyMesh&, const KEPPolyMeshImpl& editable)
{
    return GetFloatLayer(editable, _layer);
}

template class KEPPolySurfaceFloatLayerVisitor<KEPIPolyVertexFloatPositionConstLayer>;
template class KEPPolySurfaceFloatLayerVisitor<KEPIPolyVertexFloatNormalConstLayer>;

/*
 * Computes boxes, spheres and oriented boxes of a surface from its vertex positions, with an
 * optional placement. The AABB and the sphere both start from the box visitor, which uses an
 * editable mesh's own box when nothing is placed and otherwise walks the vertices. The oriented
 * box takes another path: it gathers every vertex position in a list and hands that to the compute
 * tools.
 */
#include "gorvik/geometry/tools/surface/KEPPolySurfaceVolumes.h"

#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathTransformation.h"
#include "gorvik/platform/spatial/KEPPolyBVComputeTools.h"

namespace {

/// Visits the corners of a mesh's triangles, or the vertices of another surface.
template <class Visit>
KEPStatus ForEachUsedVertex(const KEPIPolySurface& surface, Visit visit)
{
    // A corner shared by several triangles is visited once for each of them, so the visit must
    // bear repeats; growing a box does. Vertices that no triangle uses are never visited.
    if (const KEPIPolyMesh* mesh = surface.CastToTriMesh()) {
        KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles;
        KEP_TRY(mesh->GetTriangleIterator(triangles.Out()));
        for (const std::array<int, 3> corners : KEPEach(triangles)) {
            for (const int vertex : corners)
                visit(vertex);
        }
    } else {
        KEPRef<KEPIPolySurfaceVertexIterator> vertices;
        KEP_TRY(surface.GetVertexIterator(vertices.Out()));
        for (const int vertex : KEPEach(vertices))
            visit(vertex);
    }
    return S_OK;
}

KEPStatus ComputeOBB(const KEPIPolySurface& surface, KEPPolyOBB& obb, KEPPolyAABB* aabb,
                     const KEPMathTransformation* placement)
{
    if (!surface.CastToTriMesh())
        return S_OK;
    const auto positions = KEPPolyPositionsOf(surface);
    const auto vertices = KEPPolyVerticesOf(surface);
    if (!positions || !vertices)
        return E_FAIL;

    std::vector<KEPMathPoint> points;
    points.reserve(surface.GetNbVertices());
    for (const int vertex : KEPEach(vertices)) {
        // The point is added first and then read and placed where it stands; the reference holds
        // only until the next point is added.
        KEPMathPoint& point = points.emplace_back();
        if (KEPFailed(positions->Get(vertex, point)))
            return E_FAIL;
        if (placement)
            point = *placement * point;
    }
    // An empty list never reaches the compute tools, and the volumes keep their old values.
    return points.empty() ? S_FALSE : KEPPolyBVComputeTools::ComputeOBB(points, obb, aabb);
}

} // namespace

KEPStatus KEPPolyDefaultComputeBoundingBox(const KEPIPolySurface& surface, KEPMathBox& box,
                                           const KEPMathTransformation* placement)
{
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
    const KEPStatus layerStatus = surface.GetVertexPositionLayer(positions.Out());
    KEPMathBox found;
    // Each position is placed before it enters the box, which keeps the box tight. A segment from
    // (0,0) to (1,1) turned by 45 degrees gives a box of width 0; turning the corners of its
    // unplaced box would give a width of 1.41.
    const KEPStatus walkStatus = ForEachUsedVertex(surface, [&](int vertex) {
        if (KEPMathPoint position; positions && KEPSucceeded(positions->Get(vertex, position)))
            found.AddInside(KEPPlace(placement, position));
    });
    // The caller's box is replaced even when the walk or the layer getter failed, so the status
    // tells whether it can be used.
    box = found;
    return KEPCombine(walkStatus, layerStatus);
}

KEPStatus KEPPolyDefaultComputeAABB(const KEPIPolySurface& surface, KEPPolyAABB& aabb,
                                    const KEPMathTransformation* placement)
{
    if (!surface.CastToTriMesh())
        return S_OK;
    KEPMathBox box;
    // Going through the visitor rather than the default function lets an unplaced editable mesh
    // answer with its own box.
    const KEPStatus status = KEPPolySurfaceBoundingBoxVisitor(box, placement).Visit(surface);
    aabb.SetMathBox(box);
    return status;
}

KEPStatus KEPPolyDefaultComputeBoundingSphere(const KEPIPolySurface& surface, KEPPolyBoundingSphere& sphere,
                                              const KEPMathTransformation* placement)
{
    if (!surface.CastToTriMesh())
        return S_FALSE;
    KEPMathBox box;
    // The box is taken without the placement, which is applied to the sphere in the next step;
    // passing it here too would place the sphere twice.
    const KEPStatus status = KEPPolySurfaceBoundingBoxVisitor(box).Visit(surface);
    KEPPolyBVComputeTools::ComputeSphereFromBox(box, sphere, placement);
    return status;
}

KEPStatus KEPPolyDefaultComputeOBB(const KEPIPolySurface& surface, KEPPolyOBB& obb,
                                   const KEPMathTransformation* placement)
{
    return ComputeOBB(surface, obb, nullptr, placement);
}

KEPStatus KEPPolyDefaultComputeAABBAndOBB(const KEPIPolySurface& surface, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                                          const KEPMathTransformation* placement)
{
    return ComputeOBB(surface, obb, &aabb, placement);
}

KEPStatus KEPPolySurfaceBoundingBoxVisitor::VisitDefault(const KEPIPolySurface& surface)
{
    return KEPPolyDefaultComputeBoundingBox(surface, _box, _placement);
}

KEPStatus KEPPolySurfaceBoundingBoxVisitor::VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyMeshImpl& editable)
{
    // The mesh's own box knows nothing of a placement, so a placed mesh goes through the walk over
    // its vertices.
    return _placement ? VisitDefault(mesh) : editable.ComputeBoundingBox(_box);
}

KEPStatus KEPPolySurfaceBoundingVolumeVisitor::VisitDefault(const KEPIPolyMesh& mesh)
{
    return _request.ComputeAround(mesh);
}

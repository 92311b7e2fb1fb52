/*
 * Fits boxes, spheres and other volumes around geometry, and exchanges the volumes of a tree node.
 * Meshes and curves go straight to the platform queries, while the vertices of a body are fed
 * through an iterator to the shared computing tools. Canonic surfaces are first turned into a math
 * surface, whose kind decides the volume. That volume is new and handed out as a raw pointer,
 * which the last method can then pass into a node, so ownership has to be followed along this
 * path.
 */
#include "gorvik/bvh/volumes/KEPPolyBoundingVolumeCompute.h"

#include "gorvik/bvh/internal/KEPPolyBVHGeometry.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/shapes/KEPPolyMathSurfaces.h"
#include "gorvik/platform/spatial/KEPBVHNode.h"
#include "gorvik/platform/spatial/KEPPolyMathSurfaceBVComputeVisitor.h"

#include <algorithm>

namespace {

// Goes through an axis-aligned box. The result is written whatever the status, so it means
// something only after a success.
template <class Object>
KEPStatus ComputeBox(const Object& object, KEPMathBox& box, const KEPMathTransformation* position)
{
    KEPPolyAABB aabb;
    const KEPStatus status = KEPPolyGetAABB(object, aabb, position);
    box = aabb.GetMathBox();
    return status;
}

// Takes the axis and the radius from the math surface, but the extent along the axis from the
// vertices, as the math cylinder alone does not tell where the face ends.
KEPStatus ComputeCylinder(const KEPIPolySurface& surface, const KEPPolyMathCylinderSurface* cylinder,
                          const KEPMathTransformation* position, KEPPolyBoundingCylinder& volume)
{
    const auto vertices = KEPPolyVerticesOf(surface);
    const auto positions = KEPPolyPositionsOf(surface);
    if (!cylinder || !vertices || !positions)
        return E_FAIL;

    const KEPMathVector& axis = cylinder->GetAxis();
    // Start values that any real height replaces. Without vertices low stays above high, which the
    // test after the loop turns into a failure.
    double low = KEPdoubleMax;
    double high = -KEPdoubleMax;
    for (const int vertex : KEPEach(vertices)) {
        KEPMathPoint point;
        KEP_TRY(positions->Get(vertex, point));
        // The axis need not have unit length, so this is the distance along it times its norm.
        const double height = (point - cylinder->GetOrigin()).Dot(axis);
        low = std::min(low, height);
        high = std::max(high, height);
    }
    // Written as a negation so that a norm that is not a number is refused along with zero, before
    // the division below.
    if (low > high || !(axis.SquareNorm() > 0))
        return E_FAIL;

    // Lengths along the axis are in units of it, so that a placement leaves them as they are.
    const double halfUnit = 0.5 / axis.SquareNorm();
    // With origin 0, axis (0, 0, 2) and vertices from z = 0 to z = 6, the heights are 0 and 12 and
    // halfUnit is 0.125. The center is 1.5 axes up, at z = 3, and the half height is 1.5 axes,
    // which is 3.
    const KEPMathPoint center = cylinder->GetOrigin() + axis * ((low + high) * halfUnit);
    // The radius is a plain length, unlike the half height, so the placement's scale must be
    // applied to it here. The largest stretch is taken so that an uneven scale does not leave the
    // radius too small.
    const double stretch = position ? position->GetMatrix().GetLargestStretch() : 1;
    volume.Set(KEPPlace(position, center), KEPPlace(position, axis), cylinder->GetRadius() * stretch,
               (high - low) * halfUnit);
    return S_OK;
}

// Sets the caller's pointer before the volume is computed. The reference serves as an output
// argument, so the allocation happens before the call that fills it, and the caller owns the
// volume even when that call fails.
template <class Volume>
Volume& HandOutNew(KEPPolyBoundingVolume*& out)
{
    auto* volume = new Volume;
    out = volume;
    return *volume;
}

} // namespace

// The vertex count is read once, so the body must keep its vertices while the iterator is in use.
KEPPolyBodyVertexCoordIterator::KEPPolyBodyVertexCoordIterator(const KEPPolyBody& body)
    : _body(body), _count(body.GetNbVertices())
{}

// The place is a vertex index counted from 1 and is not checked here: call this only while End is
// false.
KEPStatus KEPPolyBodyVertexCoordIterator::Get(KEPMathPoint& point) const
{
    const KEPIPolyPoint* carried = KEPPolyPointOf(_body.GetVertex(_position));
    return carried ? carried->GetPosition(point) : E_FAIL;
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeAABBFromPolyMesh(const KEPIPolyMesh& mesh, KEPPolyAABB& aabb,
                                                                Position position)
{
    return KEPPolyGetAABB(mesh, aabb, position);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeOBBFromPolyMesh(const KEPIPolyMesh& mesh, KEPPolyOBB& obb,
                                                               Position position)
{
    return KEPPolyGetOBB(mesh, obb, position);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeSphereFromPolyMesh(const KEPIPolyMesh& mesh,
                                                                  KEPPolyBoundingSphere& sphere, Position position)
{
    return KEPPolyGetBoundingSphere(mesh, sphere, position);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeOBBAndAABBFromPolyMesh(const KEPIPolyMesh& mesh, KEPPolyOBB& obb,
                                                                      KEPPolyAABB& aabb, Position position)
{
    // The query takes the two boxes in the opposite order to this method.
    return KEPPolyGetAABBAndOBB(mesh, aabb, obb, position);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeBoxFromPolyMesh(const KEPIPolyMesh& mesh, KEPMathBox& box,
                                                               Position position)
{
    return ComputeBox(mesh, box, position);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeAABBFromPolyCurve(const KEPIPolyCurve& curve, KEPPolyAABB& aabb,
                                                                 Position position)
{
    return KEPPolyGetAABB(curve, aabb, position);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeOBBFromPolyCurve(const KEPIPolyCurve& curve, KEPPolyOBB& obb,
                                                                Position position)
{
    return KEPPolyGetOBB(curve, obb, position);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeSphereFromPolyCurve(const KEPIPolyCurve& curve,
                                                                   KEPPolyBoundingSphere& sphere, Position position)
{
    return KEPPolyGetBoundingSphere(curve, sphere, position);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeBoxFromPolyCurve(const KEPIPolyCurve& curve, KEPMathBox& box,
                                                                Position position)
{
    return ComputeBox(curve, box, position);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeAABBFromPolyVertices(const KEPPolyBody& body, KEPPolyAABB& aabb,
                                                                    Position position)
{
    // Starts at the first vertex and only borrows the body, for the length of this call.
    KEPPolyBodyVertexCoordIterator points(body);
    return KEPPolyBVComputeTools::ComputeAABB(points, position, aabb);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeOBBFromPolyVertices(const KEPPolyBody& body, KEPPolyOBB& obb,
                                                                   Position position)
{
    KEPPolyBodyVertexCoordIterator points(body);
    return KEPPolyBVComputeTools::ComputeOBB(points, position, obb, nullptr);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeSphereFromPolyVertices(const KEPPolyBody& body,
                                                                      KEPPolyBoundingSphere& sphere, Position position)
{
    KEPPolyBodyVertexCoordIterator points(body);
    return KEPPolyBVComputeTools::ComputeSphere(points, position, sphere);
}

KEPStatus KEPPolyBoundingVolumeCompute::ComputeBVFromPolyCanonicSurface(const KEPIPolySurface& surface,
                                                                        KEPPolyBoundingVolume*& volume,
                                                                        Position position)
{
    // Cleared first, so that a surface without a math surface, or of another kind, leaves null and
    // not an old pointer.
    volume = nullptr;
    KEPRef<KEPPolyMathSurface> math;
    // A missing math surface returns the query's own status, which can be a success code. Callers
    // must test the volume as well as the status.
    if (const KEPStatus status = KEPPolyGetMathSurface(surface, math.Out()); KEPFailed(status) || !math)
        return status;

    const KEPPolyMathSurfaceBVComputeVisitor visitor(0.0);
    switch (math->GetType()) {
    case KEPPolyMathObject::ePlane:
        return visitor.ComputePlane(*math, position, HandOutNew<KEPPolyBoundingPlane>(volume));
    case KEPPolyMathObject::eSphere:
        return visitor.ComputeSphere(*math, position, HandOutNew<KEPPolyBoundingSphere>(volume));
    case KEPPolyMathObject::eCylinder:
        // Does not use the visitor, because the height needs the vertices of the surface and not
        // just its math surface.
        return ComputeCylinder(surface, math->CastAsCylinder(), position, HandOutNew<KEPPolyBoundingCylinder>(volume));
    default:
        // Nothing has been allocated on this path.
        return E_FAIL;
    }
}

// Setting a volume returns the node's former one, and both branches rely on this to move volumes
// about without copying them.
KEPStatus KEPPolyBoundingVolumeCompute::UpdateBVsFromCanonicalSurface(KEPBVHNode& node, KEPPolyBoundingVolume*& volume)
{
    if (!volume)
        return E_INVALIDARG;
    // The node already owns this volume; taking it in again would replace it by itself.
    if (volume == node.GetBoundingVolume())
        return S_OK;
    if (volume->GetTypeID() != KEPPolyBoundingVolume::ePlane) {
        // The former first volume moves to the second place only if that is free, and is destroyed
        // otherwise. Given a sphere, a node with box A ends up with the sphere and A; a node with
        // A and B ends up with the sphere and B. The caller's pointer still points to the volume,
        // which now belongs to the node.
        auto former = node.SetBoundingVolume(std::unique_ptr<KEPPolyBoundingVolume>(volume));
        if (!node.GetSecondBoundingVolume())
            node.SetSecondBoundingVolume(std::move(former));
    } else if (node.GetSecondBoundingVolume()) {
        // Read from the inside out: the first volume is taken out, put in the second place, and
        // the one it displaces there becomes the first.
        node.SetBoundingVolume(node.SetSecondBoundingVolume(node.SetBoundingVolume(nullptr)));
        delete std::exchange(volume, nullptr);
    }
    return S_OK;
}

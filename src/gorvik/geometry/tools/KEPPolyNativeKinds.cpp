/*
 * Decides whether a surface, curve or point is native by following what it rests on: a point leads
 * to its curve or surface, a curve to its surface, and a surface to the root of its chain of
 * views. The type visitors name the class at each step, and a kind that no case lists is not
 * native.
 */
#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"

#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/geometry/tools/internal/KEPPolyViewedMesh.h"
#include "gorvik/platform/interfaces/KEPIPolyCurve.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"

namespace Poly {

const KEPIPolyMesh* GetViewedMesh(const KEPIPolySurface& surface)
{
    return GetViewedMesh(surface, KEPPolyMeshTypeVisitor::Type(surface));
}

const KEPIPolySurface& GetRootSurface(const KEPIPolySurface& surface)
{
    const KEPIPolySurface* root = &surface;
    // A proxy of a sub-mesh of a compact mesh takes two turns and ends at the compact mesh, which
    // shows no other mesh.
    while (const KEPIPolyMesh* parent = GetViewedMesh(*root))
        root = parent;
    return *root;
}

bool IsNative(const KEPIPolySurface& surface)
{
    return KEPPolyMeshTypeVisitor::Type(GetRootSurface(surface)) != KEPPolyMeshTypeVisitor::eUnknown;
}

bool IsNative(const KEPIPolyCurve& curve)
{
    using enum KEPPolyCurveTypeVisitor::CurveType;
    switch (KEPPolyCurveTypeVisitor::Type(curve)) {
    case eLine:
    case eLineConst:
        return true;
    case eMeshCurve:
    case eMeshCurveConst:
        // The curve's own class is not enough: its mesh must pass the surface test too.
        return IsNative(*curve.CastToMeshCurve()->GetMesh());
    case eSurfaceVertexLine:
    case eCompactSurfaceVertexLine:
    case eCompactSurfaceVertexLineConst:
        return IsNative(*curve.CastToSurfaceVertexLine()->GetSurface());
    default:
        return false;
    }
}

bool IsNative(const KEPIPolyPoint& point)
{
    using enum KEPPolyPointTypeVisitor::PointType;
    switch (KEPPolyPointTypeVisitor::Type(point)) {
    case ePoint:
        return true;
    case eCurvePoint:
        return IsNative(*point.CastToCurvePoint()->GetCurve());
    case eMeshPoint:
        return IsNative(*point.CastToMeshPoint()->GetMesh());
    case eCurveVertex:
        return IsNative(*point.CastToCurveVertex()->GetCurve());
    case eSurfaceVertex:
        return IsNative(*point.CastToSurfaceVertex()->GetSurface());
    default:
        return false;
    }
}

} // namespace Poly

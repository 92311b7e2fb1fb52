/*
 * Sorts geometry by its class into what takes every edit, what is native and what is read-only.
 * Overlays and views are judged by the parent beneath them, and points by the curve or surface of
 * which they are a vertex. The three answers are worked out separately, so a negative one does not
 * imply another.
 */
#include "gorvik/body/editing/KEPPolyEditability.h"

#include "gorvik/geometry/curves/overlay/KEPPolyEditableCurve.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableSurfaceVertexLine.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"

namespace {

using Meshes = KEPPolyMeshTypeVisitor;
using Curves = KEPPolyCurveTypeVisitor;
using Points = KEPPolyPointTypeVisitor;

// An overlay passes when the mesh beneath it is native. A surface that is not an overlay has to be
// a mesh of the eMeshImpl kind.
bool TakesEveryEdit(const KEPIPolySurface& surface)
{
    const KEPPolyEditableMesh* overlay = KEPPolyEditableMesh::Cast(&surface);
    return overlay ? Poly::IsNative(*overlay->GetParentMesh()) : Meshes::Type(surface) == Meshes::eMeshImpl;
}

bool TakesEveryEdit(const KEPIPolyCurve& curve)
{
    switch (Curves::Type(curve)) {
    case Curves::eLine:
    case Curves::eMeshCurve:
        return true;
    case Curves::eSurfaceVertexLine:
        // A line on a surface has no positions of its own to edit, so its surface decides.
        return TakesEveryEdit(*curve.CastToSurfaceVertexLine()->GetSurface());
    case Curves::eEditableCurve:
        return Poly::IsNative(*static_cast<const KEPPolyEditableCurve&>(curve).GetParentCurve());
    case Curves::eEditableSurfaceVertexLine:
        return Poly::IsNative(
            *static_cast<const KEPPolyEditableSurfaceVertexLine&>(curve).GetParentSurfaceVertexLine());
    default:
        return false;
    }
}

/// The curve or the surface of which the point is a vertex, when the point is of our own classes.
const KEPIPolyObject* OwnerOf(const KEPIPolyPoint& point)
{
    switch (Points::Type(point)) {
    case Points::eCurveVertex:
        return point.CastToCurveVertex()->GetCurve();
    case Points::eSurfaceVertex:
        return point.CastToSurfaceVertex()->GetSurface();
    default:
        return nullptr;
    }
}

} // namespace

bool Poly::IsFullyEditable(const KEPIPolyObject& object)
{
    if (const KEPIPolySurface* surface = object.CastToPolySurface())
        return TakesEveryEdit(*surface);
    if (const KEPIPolyCurve* curve = object.CastToPolyCurve())
        return TakesEveryEdit(*curve);
    const KEPIPolyPoint* point = object.CastToPolyPoint();
    if (!point)
        return false;
    // The recursion goes one level deep, because an owner is a curve or a surface. A point without
    // an owner passes when its type is known.
    const KEPIPolyObject* owner = OwnerOf(*point);
    return owner ? IsFullyEditable(*owner) : Points::Type(*point) != Points::eUnknown;
}

// Each cast changes the static type, which selects the overload for surfaces, curves or points. An
// object that is none of these gives false.
bool Poly::IsNative(const KEPIPolyObject& object)
{
    if (const KEPIPolySurface* surface = object.CastToPolySurface())
        return IsNative(*surface);
    if (const KEPIPolyCurve* curve = object.CastToPolyCurve())
        return IsNative(*curve);
    const KEPIPolyPoint* point = object.CastToPolyPoint();
    return point && IsNative(*point);
}

bool Poly::IsNotEditable(const KEPIPolyObject& object)
{
    if (const KEPIPolySurface* surface = object.CastToPolySurface()) {
        const KEPPolyProxyMesh* proxy = KEPPolyProxyMesh::Cast(surface);
        // A proxy over another proxy is followed down to the mesh that is really there.
        return proxy ? IsNotEditable(proxy->GetParentMesh()) : Meshes::Type(*surface) == Meshes::eCompactMeshConst;
    }
    if (const KEPIPolyCurve* curve = object.CastToPolyCurve()) {
        const Curves::CurveType type = Curves::Type(*curve);
        return type == Curves::eLineConst || type == Curves::eMeshCurveConst ||
               type == Curves::eCompactSurfaceVertexLineConst;
    }
    // A point that belongs to no curve or surface does not count as read-only, nor does an object
    // of any other kind.
    const KEPIPolyObject* owner = object.CastToPolyPoint() ? OwnerOf(*object.CastToPolyPoint()) : nullptr;
    return owner && IsNotEditable(*owner);
}

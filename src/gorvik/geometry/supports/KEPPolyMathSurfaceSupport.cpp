/*
 * Keeps the exact surface behind a mesh with its limits and orientation, and hands it out lent,
 * cloned or wrapped in a new support. New derives the limits from the mesh; a support built by the
 * constructor alone has none until they are set.
 */
#include "gorvik/geometry/supports/KEPPolyMathSurfaceSupport.h"

KEPPolyMathSurfaceSupport* KEPPolyMathSurfaceSupport::New(const KEPIPolySurface& mesh, KEPPolyMathSurface* surface)
{
    if (!surface)
        return nullptr;
    // Held before the support is allocated, so that the surface is released if that throws.
    auto held = KEPAdopt(surface);
    auto support = KEPMake<KEPPolyMathSurfaceSupport>();
    support->_surface = std::move(held);
    // Needs _surface to be set already, since the kind of surface decides what is computed.
    support->ComputeIsoparLimits(mesh);
    return support.Detach();
}

KEPStatus KEPPolyMathSurfaceSupport::GetID(unsigned int& id) const
{
    id = _id;
    return S_OK;
}

KEPStatus KEPPolyMathSurfaceSupport::GetMathSurface(KEPPolyMathSurface*& surface) const
{
    surface = _surface.Get();
    return S_OK;
}

KEPPolyMathSurfaceSupport* KEPPolyMathSurfaceSupport::Clone() const
{
    KEPRef<KEPPolyMathSurface> surface;
    if (KEPFailed(GetNewMathSurface(surface.Out())))
        return nullptr;
    // Brings along the id, the orientation and the limits; only the surface is then replaced.
    auto* copy = new KEPPolyMathSurfaceSupport(*this);
    copy->_surface = std::move(surface);
    return copy;
}

KEPStatus KEPPolyMathSurfaceSupport::GetNewMathSurface(KEPPolyMathSurface*& surface) const
{
    surface = _surface && _surface->CastAsQuadSurface() ? _surface->Clone() : nullptr;
    return surface ? S_OK : E_OUTOFMEMORY;
}

KEPStatus KEPPolyMathSurfaceSupport::GetIsoparLimits(double& uMin, double& uMax, double& vMin, double& vMax) const
{
    if (!HasIsoparLimits())
        return S_FALSE;
    uMin = _limits.uMin;
    uMax = _limits.uMax;
    vMin = _limits.vMin;
    vMax = _limits.vMax;
    return S_OK;
}

KEPRef<KEPPolyMathSurfaceSupport> KEPPolyWrapMathSurface(const KEPIPolySurfaceSupport& source, int orientation)
{
    KEPRef<KEPPolyMathSurface> surface;
    if (KEPFailed(source.GetNewMathSurface(surface.Out())) || !surface)
        return nullptr;
    // The allocation comes before the argument, so the surface is not lost when it fails.
    auto support = KEPAdopt(new KEPPolyMathSurfaceSupport(surface.Detach()));
    support->SetOrientation(orientation);
    return support;
}

KEPStatus KEPPolyGetCylinderLimits(const KEPPolyMathSurfaceSupport& support, double& uMin, double& uMax, double& vMin,
                                   double& vMax)
{
    uMin = uMax = vMin = vMax = 0;
    const KEPPolyMathCylinderSurface* cylinder =
        support.GetSurface() ? support.GetSurface()->CastAsCylinder() : nullptr;
    // The negated comparison also refuses a radius that is not a number. The zeros set above
    // remain, as GetIsoparLimits writes nothing without limits.
    if (!cylinder || !(cylinder->GetRadius() > 0) || support.GetIsoparLimits(uMin, uMax, vMin, vMax) != S_OK)
        return S_FALSE;
    // The limits hold u as a length of arc: with radius 2, a uMax of 3 becomes 1.5 radians. v is a
    // length along the axis and stays.
    uMin /= cylinder->GetRadius();
    uMax /= cylinder->GetRadius();
    return S_OK;
}

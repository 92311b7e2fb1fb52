#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

namespace Poly {

/// Whether the object is of one of this library's classes, and so is what it rests on. A mesh overlay is native
/// whatever its parent, and a curve overlay never is.
KEP_EXPORT bool IsNative(const KEPIPolySurface& surface);
KEP_EXPORT bool IsNative(const KEPIPolyCurve& curve);
KEP_EXPORT bool IsNative(const KEPIPolyPoint& point);

/// The mesh that a sub-mesh or a proxy shows; null for any other surface.
KEP_EXPORT const KEPIPolyMesh* GetViewedMesh(const KEPIPolySurface& surface);
/// The end of the chain of sub-meshes and proxies that starts at the surface, which may be the surface itself.
KEP_EXPORT const KEPIPolySurface& GetRootSurface(const KEPIPolySurface& surface);

} // namespace Poly

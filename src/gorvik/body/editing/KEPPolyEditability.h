#pragma once

#include "gorvik/platform/base/KEPExport.h"

class KEPIPolyObject;

// Both tell surfaces, curves and points apart by their class. An object may be neither, as a compact mesh is.

namespace Poly {

/// Whether the object takes every edit, of its topology too.
KEP_EXPORT bool IsFullyEditable(const KEPIPolyObject& object);
/// Whether the object is a surface, a curve or a point of the library's own editable classes.
KEP_EXPORT bool IsNative(const KEPIPolyObject& object);
/// Whether the object is of a read-only class, or only a view of one.
KEP_EXPORT bool IsNotEditable(const KEPIPolyObject& object);

} // namespace Poly

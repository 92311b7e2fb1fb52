#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

using KEPMapOfPtrToPtr = KEPHashMap<const void*, void*>;

namespace Poly {

/// A native body, for the caller to release, with the cells, tags and topology of the source, on editable overlays of
/// its geometry. An overlay of a mesh shows the vertices of its triangles and those that the body's points and lines
/// stand on, so a face keeps its points when its last triangle is gone. Null when a face or a line lies on anything but
/// a triangle mesh, or when a point that becomes free has no position.
KEP_EXPORT KEPPolyBody* NewEditableBody(const KEPPolyBody& source);

// Both substitutions answer S_FALSE, and change nothing, unless the body is native and all its faces lie on triangle
// meshes. A failure leaves the body partly substituted. The map, if any, is emptied and receives the replacement of
// each replaced object; it holds no references.

/// Puts an editable overlay in the place of each mesh and curve that is not fully editable. An overlay of a mesh shows
/// the vertices that the body's points and lines stand on, as well as those of its triangles.
KEP_EXPORT KEPStatus SubstituteWithEditableGeometry(KEPPolyBody& body, KEPMapOfPtrToPtr* map = nullptr);
/// Puts a read-only object in the place of each editable one: the parent of an untouched overlay, else a copy.
KEP_EXPORT KEPStatus SubstituteWithNonEditableGeometry(KEPPolyBody& body, KEPMapOfPtrToPtr* map = nullptr);

} // namespace Poly

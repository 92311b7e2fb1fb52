#pragma once

#include "gorvik/body/cells/KEPPolyBody.h"

/// Deletions that first take the cell off its faces. After S_OK the pointer is null and the body has forgotten its
/// cached checks. A null cell gives S_FALSE.
namespace Poly {

/// S_FALSE, with nothing changed, for a vertex that has an edge.
KEP_EXPORT KEPStatus DeleteVertex(KEPPolyBody& body, KEPPolyVertex*& vertex);
/// Its vertices stay.
KEP_EXPORT KEPStatus DeleteEdge(KEPPolyBody& body, KEPPolyEdge*& edge);
/// Also deletes the edges and vertices that only this face used.
KEP_EXPORT KEPStatus DeleteFace(KEPPolyBody& body, KEPPolyFace*& face);
KEP_EXPORT KEPStatus DeleteCell(KEPPolyBody& body, KEPPolyCell*& cell);

} // namespace Poly

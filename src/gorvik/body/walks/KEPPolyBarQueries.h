#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurface.h"

class KEPPolyEdge;

// How the bars of a face's surface lie to the edges of the body. The cells are the face's vertex cell layer.
namespace Poly {

/// S_OK when one facet holds both vertices, S_FALSE when several do, E_FAIL when none does.
/// Without a neighbourhood, the surface is asked for its own.
KEP_EXPORT KEPStatus IsBarFree(const KEPIPolySurface& surface, int a, int b,
                               const KEPIPolySurfaceVertexFacetNeighborhood* neighborhood = nullptr);

/// The edge that runs along the bar, with its line on the surface (borrowed) and the two vertices of that line that
/// stand on a and b. Null, with zeros, when there is none.
KEP_EXPORT KEPPolyEdge* IsBarOnAnEdge(const KEPIPolySurface& surface, const KEPIPolySurfaceVertexCellConstLayer& cells,
                                      int a, int b, int& indexA, int& indexB,
                                      KEPIPolySurfaceVertexLine** line = nullptr);

/// The first edge met when turning round the pivot, through the triangles, from the border bar between the pivot and
/// the other vertex. Null when there is none, or when the triangles on the way are no consistent fan.
KEP_EXPORT KEPPolyEdge* GetAdjacentEdge(const KEPIPolySurface& surface,
                                        const KEPIPolySurfaceVertexCellConstLayer& cells,
                                        const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int pivot,
                                        int other);

} // namespace Poly

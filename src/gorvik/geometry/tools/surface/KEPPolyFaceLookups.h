#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

// A body face observes its surface through a record, by which a surface finds the face and its vertex cell layer.
// Any other observer gives null, and S_FALSE. In a list the first record answers.

KEP_EXPORT const KEPPolyFace* KEPPolyDefaultGetPolyFace(KEPIPolySurfaceObserver& observer);
KEP_EXPORT const KEPPolyFace* KEPPolyDefaultGetPolyFace(const KEPListPtrKEPIPolySurfaceObserver& observers);

/// Lends the layer as it stands: null until it is made.
KEP_EXPORT KEPIPolySurfaceVertexCellConstLayer*
KEPPolyReservedGetVertexCellConstLayer(KEPIPolySurfaceObserver& observer);
/// These two make the layer when it is missing, and hand out a reference.
KEP_EXPORT KEPStatus KEPPolyReservedGetVertexCellLayer(KEPIPolySurfaceObserver& observer,
                                                       KEPIPolySurfaceVertexCellConstLayer*& layer);
KEP_EXPORT KEPStatus KEPPolyReservedGetVertexCellLayer(const KEPListPtrKEPIPolySurfaceObserver& observers,
                                                       KEPIPolySurfaceVertexCellConstLayer*& layer);

/*
 * Answers two questions about the observers of a surface: which body face lies on it, and which
 * vertex cell layer that face's record holds. Each lookup casts the observer to a face record and
 * passes the question on, and the list overloads do so for one observer after another, skipping
 * null entries.
 */
#include "gorvik/geometry/tools/surface/KEPPolyFaceLookups.h"

#include "gorvik/platform/interfaces/KEPIPolyObject.h"

const KEPPolyFace* KEPPolyDefaultGetPolyFace(KEPIPolySurfaceObserver& observer)
{
    const KEPIPolyFaceSurface* record = observer.CastAsPolyFaceSurface();
    return record ? record->GetFace() : nullptr;
}

const KEPPolyFace* KEPPolyDefaultGetPolyFace(const KEPListPtrKEPIPolySurfaceObserver& observers)
{
    for (KEPIPolySurfaceObserver* observer : observers) {
        // A record without a face does not end the search, so a later record can still answer.
        if (const KEPPolyFace* face = observer ? KEPPolyDefaultGetPolyFace(*observer) : nullptr)
            return face;
    }
    return nullptr;
}

KEPIPolySurfaceVertexCellConstLayer* KEPPolyReservedGetVertexCellConstLayer(KEPIPolySurfaceObserver& observer)
{
    const KEPIPolyFaceSurface* record = observer.CastAsPolyFaceSurface();
    return record ? record->GetCurrentVertexCellLayer() : nullptr;
}

KEPStatus KEPPolyReservedGetVertexCellLayer(KEPIPolySurfaceObserver& observer,
                                            KEPIPolySurfaceVertexCellConstLayer*& layer)
{
    KEPIPolyFaceSurface* record = observer.CastAsPolyFaceSurface();
    return record ? record->GetSurfaceVertexCellLayer(layer) : KEPHandOutNothing(layer);
}

KEPStatus KEPPolyReservedGetVertexCellLayer(const KEPListPtrKEPIPolySurfaceObserver& observers,
                                            KEPIPolySurfaceVertexCellConstLayer*& layer)
{
    for (KEPIPolySurfaceObserver* observer : observers) {
        // Here the first record does end the search: its status is returned even when it fails or
        // gives no layer.
        if (observer && observer->CastAsPolyFaceSurface())
            return KEPPolyReservedGetVertexCellLayer(*observer, layer);
    }
    return KEPHandOutNothing(layer);
}

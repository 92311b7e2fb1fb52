#include "gorvik/body/attributes/internal/KEPPolyBodyChecks.h"

// TODO: run the body checker and the two closedness tests once they exist.

KEPStatus KEPPolyRunFullCheck(const KEPPolyBody&)
{
    return E_NOTIMPL;
}

KEPStatus KEPPolyRunClosednessTest(const KEPPolyBody&)
{
    return E_NOTIMPL;
}

KEPStatus KEPPolyRunGeometricClosednessTest(const KEPPolyBody&)
{
    return E_NOTIMPL;
}

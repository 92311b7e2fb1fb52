/*
 * Each of the three questions goes to the body's attributes object when there is one, and
 * otherwise to a check that runs directly on the body, so the status comes from one source and
 * passes through unchanged.
 */
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"

#include "gorvik/body/attributes/internal/KEPPolyBodyChecks.h"
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/interfaces/KEPIPolyBodyAttributes.h"

KEPStatus KEPPolyIsValid(const KEPPolyBody& body)
{
    const KEPIPolyBodyAttributes* attributes = body.GetAttributes();
    return attributes ? attributes->IsValid() : KEPPolyRunFullCheck(body);
}

KEPStatus KEPPolyIsTopologicallyWatertight(const KEPPolyBody& body)
{
    // Just one branch is evaluated, so a null pointer is not called.
    const KEPIPolyBodyAttributes* attributes = body.GetAttributes();
    return attributes ? attributes->IsTopologicallyWatertight() : KEPPolyRunClosednessTest(body);
}

KEPStatus KEPPolyIsGeometricallyWatertight(const KEPPolyBody& body)
{
    const KEPIPolyBodyAttributes* attributes = body.GetAttributes();
    return attributes ? attributes->IsGeometricallyWatertight() : KEPPolyRunGeometricClosednessTest(body);
}

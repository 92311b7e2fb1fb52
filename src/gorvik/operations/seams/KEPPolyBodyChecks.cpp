/*
 * Runs the body checks by handing each call to a checker from the operations side. Every call
 * builds its own temporary checker, so no state passes from one to the next.
 */
#include "gorvik/body/attributes/internal/KEPPolyBodyChecks.h"

#include "gorvik/operations/checks/KEPPolyBodyChecker.h"
#include "gorvik/operations/checks/KEPPolyBodyClosedness.h"

KEPStatus KEPPolyRunFullCheck(const KEPPolyBody& body)
{
    return KEPPolyBodyChecker().FullCheck(body);
}

KEPStatus KEPPolyRunClosednessTest(const KEPPolyBody& body)
{
    return KEPPolyBodyIsClosed().IsBodyClosed(body, nullptr);
}

KEPStatus KEPPolyRunGeometricClosednessTest(const KEPPolyBody& body)
{
    return KEPPolyBodyIsGeometricallyClosed().IsBodyClosed(body, nullptr);
}

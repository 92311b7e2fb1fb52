/*
 * Turns a null or invalid tolerance into a failed assertion.
 */
#include "gorvik/platform/math/KEPTolerance.h"

#include "gorvik/platform/base/KEPAssert.h"

void KEPToleranceError(const KEPTolerance* tolerance)
{
    KEP_ASSERT(tolerance && tolerance->IsValid());
}

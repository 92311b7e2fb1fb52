#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"

class KEPPolyBody;

// S_OK for yes, S_FALSE for no, and a failure when the check cannot tell. A body with attributes remembers the answer
// and keeps the findings in its diagnosis; any other body is checked anew each time.

KEP_EXPORT KEPStatus KEPPolyIsValid(const KEPPolyBody& body);
/// Whether every bar is met once in each direction, within a face or across an edge.
KEP_EXPORT KEPStatus KEPPolyIsTopologicallyWatertight(const KEPPolyBody& body);
/// The same with triangle corners matched by their position, whatever the edges say.
KEP_EXPORT KEPStatus KEPPolyIsGeometricallyWatertight(const KEPPolyBody& body);

#pragma once

#include "gorvik/platform/base/KEPStatus.h"

class KEPPolyBody;

// The checks behind the attributes' cached answers, each on a fresh operator. They are defined in operations/seams.

KEPStatus KEPPolyRunFullCheck(const KEPPolyBody& body);
KEPStatus KEPPolyRunClosednessTest(const KEPPolyBody& body);
KEPStatus KEPPolyRunGeometricClosednessTest(const KEPPolyBody& body);

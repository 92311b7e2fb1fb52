#pragma once

#include "gorvik/platform/base/KEPExport.h"

/// Does nothing. Operations that only answer "failed" call it first, so that one breakpoint catches them all.
KEP_EXPORT void KEPZOLnull();

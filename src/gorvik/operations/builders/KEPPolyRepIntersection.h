#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"

// Entry points to the intersection operator of the library Welmor, which is looked up at every call. The objects are
// that operator's own. E_FAIL when it is not found, when an operand is missing, or unless `result` points to null.

extern "C" KEP_EXPORT KEPStatus RepIntersectionFunction(void* first, void* second, void** result);
/// `count`, which must be given, is first set to 0. The fifth argument is not used.
extern "C" KEP_EXPORT KEPStatus RepIntersectionCustomFunction(void* first, void* second, int firstOption,
                                                              int secondOption, void* unused, void** result, int* count,
                                                              int* extra);

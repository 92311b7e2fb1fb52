/*
 * Keeps the empty body out of line, as one function for callers.
 */
#include "gorvik/platform/base/KEPZOLnull.h"

void KEPZOLnull() {}

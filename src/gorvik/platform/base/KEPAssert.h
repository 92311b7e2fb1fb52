#pragma once

#include "gorvik/platform/base/KEPExport.h"

using KEPFatalErrorHandler = void (*)(const char* message, const char* file, int line);

/// Reports a broken invariant, by default on the standard error, and returns.
[[gnu::cold]] KEP_EXPORT void KEPFatalError(const char* message, const char* file, int line);

/// Sends later reports to the handler (null: to the standard error) and answers the previous one.
KEP_EXPORT KEPFatalErrorHandler KEPSetFatalErrorHandler(KEPFatalErrorHandler handler);

/// Reports the condition when it is false, and answers it, since execution goes on: `if (!KEP_ASSERT(x)) return;`
#define KEP_ASSERT(condition)                                                                                          \
    KEPCheckAssertion(static_cast<bool>(condition), "AssertionFailed:" #condition, __FILE_NAME__, __LINE__)

inline bool KEPCheckAssertion(bool holds, const char* message, const char* file, int line)
{
    if (!holds) [[unlikely]]
        KEPFatalError(message, file, line);
    return holds;
}

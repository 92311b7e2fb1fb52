/*
 * Keeps one process-wide handler for broken invariants and falls back on the standard error when
 * none is set.
 */
#include "gorvik/platform/base/KEPAssert.h"

#include <atomic>
#include <cstdio>

namespace {

// Initialised at compile time, so reports made while other globals are being constructed already
// work.
constinit std::atomic<KEPFatalErrorHandler> currentHandler = nullptr;

} // namespace

void KEPFatalError(const char* message, const char* file, int line)
{
    // Loaded once, so a handler changed by another thread cannot turn null between the test and
    // the call.
    if (const KEPFatalErrorHandler handler = currentHandler.load())
        handler(message, file, line);
    else
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the last resort, which allocates nothing.
        std::fprintf(stderr, "%s (%s:%d)\n", message, file, line);
}

KEPFatalErrorHandler KEPSetFatalErrorHandler(KEPFatalErrorHandler handler)
{
    return currentHandler.exchange(handler);
}

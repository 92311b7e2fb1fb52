#include "gorvik/platform/base/KEPAssert.h"

#include <atomic>
#include <cstdio>

namespace {

constinit std::atomic<KEPFatalErrorHandler> currentHandler = nullptr;

} // namespace

void KEPFatalError(const char* message, const char* file, int line)
{
    if (const KEPFatalErrorHandler handler = currentHandler.load())
        handler(message, file, line);
    else
        std::fprintf(stderr, "%s (%s:%d)\n", message, file,
                     line); // NOLINT(cppcoreguidelines-pro-type-vararg): allocates nothing.
}

KEPFatalErrorHandler KEPSetFatalErrorHandler(KEPFatalErrorHandler handler)
{
    return currentHandler.exchange(handler);
}

#include <cstdlib>

/// Leaves the value that it was given where the process can read it.
extern "C" [[gnu::visibility("default")]] void BatchLogging(const char* value)
{
    setenv("KEPPolyBodyLoggerValueSeen", value, 1);
}

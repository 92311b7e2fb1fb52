#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/base/KEPString.h"

class KEPMathStream;

/// KEPPolyCreateStream, which also tells why it made no stream: E_OUTOFMEMORY for a file that the process could not
/// hold or when memory runs out, E_FAIL otherwise. The status is S_OK with a stream.
KEPMathStream* KEPPolyCreateStream(const KEPUnicodeString& path, int type, KEPStatus& status);

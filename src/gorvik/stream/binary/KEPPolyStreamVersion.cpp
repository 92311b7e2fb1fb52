/*
 * Answers from a stream's version what its format can hold, with an environment switch that brings
 * overlays in early.
 */
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"

#include "gorvik/platform/base/KEPEnvironment.h"
#include "gorvik/platform/io/KEPMathStream.h"

namespace {

bool IsOverlaySwitchSet()
{
    static const bool isSet = KEPGetEnv("DebugKEPPolyBodyOverlay") != nullptr;
    return isSet;
}

} // namespace

namespace Poly {

int GetZOLStreamVersion(const KEPMathStream& stream)
{
    return stream.GetVersion();
}

bool IsVersionSupported(const KEPMathStream& stream, int level)
{
    return GetZOLStreamVersion(stream) >= level;
}

bool AreOverlaysStreamed(const KEPMathStream& stream)
{
    // Version 1713 needs the switch, 1715 does not, and 1711 has no overlays either way.
    return IsVersionSupported(stream, eOverlayLevel) ||
           (IsVersionSupported(stream, eLayerLevel) && IsOverlaySwitchSet());
}

} // namespace Poly

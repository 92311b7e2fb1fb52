#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"

KEPStatus KEPPolyBodyDefaultAttributes::GetStreamer(KEPIPolyBodyStreamer*& streamer) const
{
    // TODO: hand out a new default body streamer once it exists.
    streamer = nullptr;
    return E_NOTIMPL;
}

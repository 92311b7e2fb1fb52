/*
 * Implements GetStreamer by forwarding to KEPCreatePolyBodyStreamer and passing on its status.
 */
#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyAnyStreamers.h"

KEPStatus KEPPolyBodyDefaultAttributes::GetStreamer(KEPIPolyBodyStreamer*& streamer) const
{
    return KEPCreatePolyBodyStreamer(&streamer);
}

#pragma once

#include "gorvik/platform/base/KEPString.h"
#include "gorvik/stream/binary/bodies/KEPIPolyBodyStreamers.h"

/// A body that goes to this library's writer is checked first. An invalid one is written only when the filter asks for
/// it, or when it has default attributes and the variable "EnableStreamingOfInvalidKEPPolyBody" is set.
class KEP_EXPORT KEPPolyBodyAnyStreamer final : public KEPIPolyBodyAnyStreamer {
public:
    void SetCompression(KEPPolyStreamOptions::Compression compression) override { _compression = compression; }
    void SetLayerFilter(unsigned int filter) override { _filter = filter; }
    void SetMode(int mode) override { _mode = mode; }
    /// E_FAIL, with nothing written, when the writer should come from attributes that the body lacks.
    KEPStatus Stream(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord* record) override;

private:
    KEPPolyStreamOptions::Compression _compression{};
    int _mode = eWriterOfAttributes;
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

class KEP_EXPORT KEPPolyBodyAnyUnstreamer final : public KEPIPolyBodyAnyUnstreamer {
public:
    void SetLayerFilter(unsigned int filter) override { _filter = filter; }
    /// E_FAIL when the library that wrote the body is not there.
    KEPStatus Unstream(KEPMathStream& stream, KEPPolyBody*& body, KEPPolyUnstreamRecord* record) override;

private:
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

// Other libraries find these by name. What they make is the caller's to delete.
extern "C" {

KEP_EXPORT KEPStatus KEPCreatePolyBodyAnyStreamer(KEPIPolyBodyAnyStreamer** streamer);
KEP_EXPORT KEPStatus KEPCreatePolyBodyAnyUnstreamer(KEPIPolyBodyAnyUnstreamer** unstreamer);
/// This library's own writer and reader.
KEP_EXPORT KEPStatus KEPCreatePolyBodyStreamer(KEPIPolyBodyStreamer** streamer);
KEP_EXPORT KEPStatus KEPCreatePolyBodyUnstreamer(KEPIPolyBodyUnstreamer** unstreamer);
/// A stream of that KEPZOLStreamType on a file; null when the file cannot be opened as one, or when memory runs out.
KEP_EXPORT KEPMathStream* KEPPolyCreateStream(const KEPUnicodeString& path, int type);
}

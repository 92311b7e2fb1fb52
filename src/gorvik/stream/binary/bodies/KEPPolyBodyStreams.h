#pragma once

#include "gorvik/platform/base/KEPString.h"
#include "gorvik/stream/binary/bodies/KEPIPolyBodyStreamers.h"

// Writing a body, with an optional placement, to a stream, a file or memory.
//
// S_FALSE means that the body is invalid and was left out, unless the filter asks for invalid bodies too: the stream
// then says that no body follows. A failure, or an exception out of the writer, leaves the stream and the record as
// they were, so that what is written after it still reads, and a stream that held nothing may be given another
// version; such is a body whose cells the layout of the stream's version cannot tell apart. The writer
// comes from the body's attributes, so a body without any needs useDefaultWriter. Streams older than 1700 keep no
// placement.

KEP_EXPORT KEPStatus KEPPolyStreamPolyBody(KEPMathStream& stream, const KEPPolyBody& body,
                                           const KEPMathTransformation* placement, bool useDefaultWriter = false,
                                           unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                           KEPPolyStreamRecord* record = nullptr);
KEP_EXPORT KEPStatus KEPPolyStreamPolyBody(KEPMathStream& stream, const KEPPolyBody& body,
                                           bool useDefaultWriter = false,
                                           unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                           KEPPolyStreamRecord* record = nullptr);
/// E_FAIL when any byte did not reach the file. The file takes the path's place only once it is whole, so a refusal or
/// a failure leaves the file that was there as it was.
KEP_EXPORT KEPStatus KEPPolyStreamPolyBody(const KEPUnicodeString& path, const KEPPolyBody& body,
                                           const KEPMathTransformation* placement, bool useDefaultWriter = false,
                                           unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                           KEPPolyStreamRecord* record = nullptr);
KEP_EXPORT KEPStatus KEPPolyStreamPolyBody(const KEPUnicodeString& path, const KEPPolyBody& body,
                                           bool useDefaultWriter = false,
                                           unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                           KEPPolyStreamRecord* record = nullptr);
/// The buffer is the caller's to free with delete[]; it is null after a failure.
KEP_EXPORT KEPStatus KEPPolyStreamPolyBody(char*& buffer, std::uint64_t& size, const KEPPolyBody& body,
                                           const KEPMathTransformation* placement, bool useDefaultWriter = false,
                                           unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                           KEPPolyStreamRecord* record = nullptr);

// Reading it back.
//
// The caller releases the body, which after a failure may be there but incomplete, and deletes the placement. The
// placement is set, to null when there is none, only after a body was read from a stream that keeps one. S_FALSE means
// that the stream holds no body, and a damaged stream gives a failure.

KEP_EXPORT KEPStatus KEPPolyUnstreamPolyBody(KEPMathStream& stream, KEPPolyBody*& body,
                                             KEPMathTransformation*& placement,
                                             unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                             KEPPolyUnstreamRecord* record = nullptr);
KEP_EXPORT KEPStatus KEPPolyUnstreamPolyBody(KEPMathStream& stream, KEPPolyBody*& body,
                                             unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                             KEPPolyUnstreamRecord* record = nullptr);
KEP_EXPORT KEPStatus KEPPolyUnstreamPolyBody(const KEPUnicodeString& path, KEPPolyBody*& body,
                                             KEPMathTransformation*& placement,
                                             unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                             KEPPolyUnstreamRecord* record = nullptr);
KEP_EXPORT KEPStatus KEPPolyUnstreamPolyBody(const KEPUnicodeString& path, KEPPolyBody*& body,
                                             unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                             KEPPolyUnstreamRecord* record = nullptr);
KEP_EXPORT KEPStatus KEPPolyUnstreamPolyBody(const char* buffer, std::uint64_t size, KEPPolyBody*& body,
                                             KEPMathTransformation*& placement,
                                             unsigned int filter = KEPPolyStreamOptions::eDefaultLayerFilter,
                                             KEPPolyUnstreamRecord* record = nullptr);

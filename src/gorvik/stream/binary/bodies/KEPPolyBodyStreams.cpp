/*
 * Writes and reads a body with an optional placement, over a stream, a file or memory. Every
 * writing function ends in the stream overload, which puts the placement after the body; every
 * reading one goes through the Read template, which collects the result in a Content before
 * handing it out. The file forms also wrap the body in a header block, which the memory forms do
 * not, so the bytes of one are not laid out like the other's.
 */
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/base/internal/KEPGuard.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyAnyStreamers.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyStreamOpening.h"

#include <algorithm>
#include <optional>

namespace {

/// A file holds its body in one block.
constexpr int FileBlockVersion = 1;

/// What one stream gave, held until all of it has been read.
struct Content {
    // Takes the body first and then, where there is one, the trailer: a word that is zero for no
    // placement, or else is followed by the transformation.
    KEPStatus Read(KEPMathStream& stream, unsigned int filter, KEPPolyUnstreamRecord* record)
    {
        KEPPolyBodyAnyUnstreamer reader;
        reader.SetLayerFilter(filter);
        const KEPStatus status = reader.Unstream(stream, body.Out(), record);
        // The writer adds a trailer only after S_OK. Looking for one after S_FALSE would take a
        // word from whatever follows in the stream.
        hasTrailer = status == S_OK && Poly::IsVersionSupported(stream, Poly::eReferenceLevel);
        if (hasTrailer && stream.ReadULong() != 0)
            stream.ReadTransformation(placement.emplace());
        // A trailer that cannot be read turns a body that was read well into a failure.
        return KEPCombine(status, stream.GetStatus());
    }

    KEPStatus Read(const KEPUnicodeString& path, unsigned int filter, KEPPolyUnstreamRecord* record)
    {
        KEPStatus opening = S_OK;
        const std::unique_ptr<KEPMathStream> stream(KEPPolyCreateStream(path, eKEPReadStream, opening));
        if (!stream)
            return opening;
        std::int64_t end = 0;
        std::uint16_t word = 0;
        stream->OpenReadStreamHeader(end, word, FileBlockVersion);
        // Not returned at once on failure, because the header opened above is closed with the same
        // two values first.
        const KEPStatus status = Read(*stream, filter, record);
        stream->CloseReadStreamHeader(end, word);
        // Asked after the header is closed, so that a failure in closing it counts too.
        return KEPCombine(status, stream->GetStatus());
    }

    // Owns the body until it is detached, so an exception on the way releases it.
    KEPRef<KEPPolyBody> body;
    // Tells a stream that says there is no placement from one that says nothing about it.
    bool hasTrailer = false;
    std::optional<KEPMathTransformation> placement;
};

// Source is either a stream or a path, and picks the matching Content::Read.
template <class Source>
KEPStatus Read(Source& source, KEPPolyBody*& body, KEPMathTransformation** placement, unsigned int filter,
               KEPPolyUnstreamRecord* record)
{
    // Done outside the guard, so the caller's pointer is null even when the read ends in an
    // exception.
    body = nullptr;
    // Whatever runs out, the caller is handed nothing but the status.
    return KEPGuardStatus([&] {
        Content content;
        const KEPStatus status = content.Read(source, filter, record);
        // With a trailer word of 0 the caller's pointer becomes null, and with 1 it gets a new
        // transformation. For an older stream, S_FALSE or a failure it is not touched, so a caller
        // who tests it must set it beforehand.
        if (placement && status == S_OK && content.hasTrailer)
            *placement = content.placement ? new KEPMathTransformation(*content.placement) : nullptr;
        // Comes after the allocation above: if that throws, the content still owns the body and
        // releases it.
        body = content.body.Detach();
        return status;
    });
}

} // namespace

KEPStatus KEPPolyStreamPolyBody(KEPMathStream& stream, const KEPPolyBody& body, const KEPMathTransformation* placement,
                                bool useDefaultWriter, unsigned int filter, KEPPolyStreamRecord* record)
{
    KEPPolyBodyAnyStreamer writer;
    writer.SetLayerFilter(filter);
    if (useDefaultWriter)
        writer.SetMode(KEPIPolyBodyAnyStreamer::eDefaultWriter);
    const KEPStatus status = writer.Stream(stream, body, record);
    // These are the two conditions under which Content::Read expects a trailer; a change to one
    // side needs the same change to the other.
    if (status == S_OK && Poly::IsVersionSupported(stream, Poly::eReferenceLevel)) {
        // Written even without a placement, since the reader takes this word from every such
        // stream.
        stream.WriteULong(placement ? 1 : 0);
        if (placement)
            stream.WriteTransformation(*placement);
    }
    return KEPCombine(status, stream.GetStatus());
}

KEPStatus KEPPolyStreamPolyBody(KEPMathStream& stream, const KEPPolyBody& body, bool useDefaultWriter,
                                unsigned int filter, KEPPolyStreamRecord* record)
{
    return KEPPolyStreamPolyBody(stream, body, nullptr, useDefaultWriter, filter, record);
}

KEPStatus KEPPolyStreamPolyBody(const KEPUnicodeString& path, const KEPPolyBody& body,
                                const KEPMathTransformation* placement, bool useDefaultWriter, unsigned int filter,
                                KEPPolyStreamRecord* record)
{
    const std::unique_ptr<KEPMathStream> stream(KEPPolyCreateStream(path, eKEPWriteStream));
    if (!stream)
        return E_FAIL;
    stream->GetImpl()->BootSingleVersion();
    std::int64_t position = 0;
    std::uint16_t word = 0;
    stream->OpenWriteStreamHeader(position, word, FileBlockVersion);
    const KEPStatus status = KEPPolyStreamPolyBody(*stream, body, placement, useDefaultWriter, filter, record);
    // Closed after a refusal as well; only then is it decided whether the file is kept. S_FALSE is
    // no failure, so that file is kept and says that it holds no body.
    stream->CloseWriteStreamHeader(position, word);
    // A body that was refused leaves the file that was there.
    if (KEPFailed(status))
        stream->Discard();
    // Closing can fail after every write seemed to succeed, so its status is part of the answer.
    return KEPCombine(status, stream->Close());
}

KEPStatus KEPPolyStreamPolyBody(const KEPUnicodeString& path, const KEPPolyBody& body, bool useDefaultWriter,
                                unsigned int filter, KEPPolyStreamRecord* record)
{
    return KEPPolyStreamPolyBody(path, body, nullptr, useDefaultWriter, filter, record);
}

KEPStatus KEPPolyStreamPolyBody(char*& buffer, std::uint64_t& size, const KEPPolyBody& body,
                                const KEPMathTransformation* placement, bool useDefaultWriter, unsigned int filter,
                                KEPPolyStreamRecord* record)
{
    buffer = nullptr;
    size = 0;
    KEPMathStream stream;
    const KEPStatus status = KEPPolyStreamPolyBody(stream, body, placement, useDefaultWriter, filter, record);
    // S_FALSE goes on past this line: the caller then gets a buffer that says no body follows, and
    // S_FALSE as the status.
    KEP_TRY(status);
    const std::span<const unsigned char> bytes = stream.GetBytes();
    // A copy, because the stream and its bytes end with this function.
    buffer = new char[bytes.size()];
    size = bytes.size();
    std::memcpy(buffer, bytes.data(), bytes.size());
    return status;
}

KEPStatus KEPPolyUnstreamPolyBody(KEPMathStream& stream, KEPPolyBody*& body, KEPMathTransformation*& placement,
                                  unsigned int filter, KEPPolyUnstreamRecord* record)
{
    return Read(stream, body, &placement, filter, record);
}

KEPStatus KEPPolyUnstreamPolyBody(KEPMathStream& stream, KEPPolyBody*& body, unsigned int filter,
                                  KEPPolyUnstreamRecord* record)
{
    // Without a placement pointer the trailer is still read and then dropped, so the stream stands
    // after it for the next read.
    return Read(stream, body, nullptr, filter, record);
}

KEPStatus KEPPolyUnstreamPolyBody(const KEPUnicodeString& path, KEPPolyBody*& body, KEPMathTransformation*& placement,
                                  unsigned int filter, KEPPolyUnstreamRecord* record)
{
    return Read(path, body, &placement, filter, record);
}

KEPStatus KEPPolyUnstreamPolyBody(const KEPUnicodeString& path, KEPPolyBody*& body, unsigned int filter,
                                  KEPPolyUnstreamRecord* record)
{
    return Read(path, body, nullptr, filter, record);
}

KEPStatus KEPPolyUnstreamPolyBody(const char* buffer, std::uint64_t size, KEPPolyBody*& body,
                                  KEPMathTransformation*& placement, unsigned int filter, KEPPolyUnstreamRecord* record)
{
    // A null buffer is read as an empty one, whatever size is given.
    KEPMathStream stream(std::span(reinterpret_cast<const unsigned char*>(buffer), buffer ? size : 0));
    return Read(stream, body, &placement, filter, record);
}

/*
 * Frames a body with a leading word that holds a library index and a format index, so that a
 * reader can be chosen before the body itself is read. The writing side obtains a writer, checks
 * the body where its rules ask for it, writes the word and hands over to the writer. The reading
 * side takes the word apart, looks up the named library's factory and hands over to the reader it
 * makes. The exported functions at the end create these objects and open file streams.
 */
#include "gorvik/stream/binary/bodies/KEPPolyBodyAnyStreamers.h"

#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/base/KEPEnvironment.h"
#include "gorvik/platform/base/internal/KEPGuard.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyStreamOpening.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyWriteCheckpoint.h"

#include <algorithm>
#include <optional>

namespace {

// The format word.
constexpr std::uint32_t NoBodyWord = 0xFFFFFFFF;
// Marks a body that was written although the check found it invalid. Neither mask below covers
// this bit, so it does not affect the choice of a reader.
constexpr std::uint32_t InvalidBodyBit = 0x80000000;
constexpr std::uint32_t FormatMask = 0xFFFF;
constexpr unsigned int LibraryShift = 16;
constexpr std::uint32_t LibraryMask = 0xFF;

// The stream stores a position in this array, so reordering or removing a name would make existing
// streams point to another library.
constexpr const char* Libraries[] = {"KEPGorvik", "Pellor", "Quintar", "Sarnet"};
/// The versions from which the format index is 2, 3, 4 and 5.
constexpr int FormatLevels[] = {Poly::eSubMeshLevel, Poly::eReferenceLevel, Poly::eMeshCurveLevel, Poly::eLayerLevel};
constexpr std::uint32_t NewestFormat = std::size(FormatLevels) + 1;

std::uint32_t KEPPolyGetBodyFormatIndex(const KEPMathStream& stream)
{
    // Counts the levels that the stream has reached: version 1705 has passed 1686, 1700 and 1704,
    // which gives 1 + 3 = 4. A version below 1686 gives 1.
    return 1 + static_cast<std::uint32_t>(std::ranges::count_if(
                   FormatLevels, [&](int level) { return Poly::IsVersionSupported(stream, level); }));
}

std::optional<std::uint32_t> KEPPolyMakeBodyFormatWord(const char* library, const KEPMathStream& stream)
{
    for (std::uint32_t index = 0; library && index < std::size(Libraries); ++index) {
        // "Quintar" at version 1712 gives 2 << 16 | 5, which is 0x20005. With indices this small,
        // a word can never equal NoBodyWord, even with the invalid bit set.
        if (std::string_view(library) == Libraries[index])
            return index << LibraryShift | KEPPolyGetBodyFormatIndex(stream);
    }
    return std::nullopt;
}

/// Null for a word that is not understood or a library that is not there.
std::unique_ptr<KEPIPolyBodyUnstreamer> CreateUnstreamerOfLibrary(std::uint32_t word)
{
    const std::uint32_t library = word >> LibraryShift & LibraryMask;
    // A format index above the newest known one is refused here, before a reader could misread a
    // layout it does not know.
    if ((word & FormatMask) > NewestFormat || library >= std::size(Libraries))
        return nullptr;
    KEPIPolyBodyUnstreamer* reader = nullptr;
    if (auto* create =
            KEPFindFunction<decltype(KEPCreatePolyBodyUnstreamer)>(Libraries[library], "KEPCreatePolyBodyUnstreamer"))
        create(&reader);
    return std::unique_ptr<KEPIPolyBodyUnstreamer>(reader);
}

bool IsStreamingOfInvalidBodiesEnabled()
{
    // Only the presence of the variable counts, not its value, and later changes to the
    // environment go unnoticed.
    static const bool isEnabled = KEPGetEnv("EnableStreamingOfInvalidKEPPolyBody") != nullptr;
    return isEnabled;
}

template <class Made, class Interface>
KEPStatus Create(Interface** made)
{
    if (!made)
        return E_FAIL;
    *made = new Made();
    return S_OK;
}

} // namespace

KEPStatus KEPPolyBodyAnyStreamer::Stream(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord* record)
{
    const KEPIPolyBodyAttributes* attributes = body.GetAttributes();
    KEPIPolyBodyStreamer* made = nullptr;
    const KEPStatus status = _mode == eDefaultWriter ? KEPCreatePolyBodyStreamer(&made)
                                                     : (attributes ? attributes->GetStreamer(made) : E_FAIL);
    // Takes ownership before anything can return, so that each path below deletes the writer.
    const std::unique_ptr<KEPIPolyBodyStreamer> writer(made);
    if (!writer)
        return status;
    const std::optional<std::uint32_t> word = KEPPolyMakeBodyFormatWord(writer->GetLibraryName(), stream);
    if (!word)
        return E_FAIL;

    const bool hasDefaultAttributes = KEPPolyBodyDefaultAttributes::Cast(attributes) != nullptr;
    const KEPStatus validity = _mode == eDefaultWriter || hasDefaultAttributes ? KEPPolyIsValid(body) : S_OK;
    // Only S_FALSE, the answer for an invalid body, can be overridden. With any other result than
    // S_OK the body stays out whatever the filter says.
    const bool isInvalidButWanted =
        validity == S_FALSE && ((_filter & KEPPolyStreamOptions::eInvalidBodies) != 0 ||
                                (hasDefaultAttributes && IsStreamingOfInvalidBodiesEnabled()));
    if (validity != S_OK && !isInvalidButWanted) {
        // Written before the checkpoint exists, so it stays in the stream and the reading side can
        // step over the missing body.
        stream.WriteULong(NoBodyWord);
        return KEPCombine(stream.GetStatus(), S_FALSE);
    }

    // A writer that refuses the body takes the word back too, whatever it left of its own.
    KEPPolyWriteCheckpoint checkpoint(stream, record);
    stream.WriteULong(isInvalidButWanted ? *word | InvalidBodyBit : *word);
    writer->SetCompression(_compression);
    writer->SetLayerFilter(_filter);
    const KEPStatus written = writer->Stream(stream, body, record);
    return checkpoint.Settle(KEPCombine(written, stream.GetStatus()));
}

KEPStatus KEPPolyBodyAnyUnstreamer::Unstream(KEPMathStream& stream, KEPPolyBody*& body, KEPPolyUnstreamRecord* record)
{
    const std::uint32_t word = stream.ReadULong();
    // The word means nothing if the read failed, so the status comes first.
    KEP_TRY(stream.GetStatus());
    if (word == NoBodyWord)
        return S_FALSE;
    const std::unique_ptr<KEPIPolyBodyUnstreamer> reader = CreateUnstreamerOfLibrary(word);
    if (!reader)
        return E_FAIL;
    reader->SetLayerFilter(_filter);
    const KEPStatus read = reader->Unstream(stream, body, record);
    return KEPCombine(read, stream.GetStatus());
}

KEPStatus KEPCreatePolyBodyAnyStreamer(KEPIPolyBodyAnyStreamer** streamer)
{
    return Create<KEPPolyBodyAnyStreamer>(streamer);
}

KEPStatus KEPCreatePolyBodyAnyUnstreamer(KEPIPolyBodyAnyUnstreamer** unstreamer)
{
    return Create<KEPPolyBodyAnyUnstreamer>(unstreamer);
}

KEPStatus KEPCreatePolyBodyStreamer(KEPIPolyBodyStreamer** streamer)
{
    return Create<KEPPolyBodyDefaultStreamer>(streamer);
}

KEPStatus KEPCreatePolyBodyUnstreamer(KEPIPolyBodyUnstreamer** unstreamer)
{
    return Create<KEPPolyBodyDefaultUnstreamer>(unstreamer);
}

KEPMathStream* KEPPolyCreateStream(const KEPUnicodeString& path, int type)
{
    KEPStatus status = S_OK;
    return KEPPolyCreateStream(path, type, status);
}

KEPMathStream* KEPPolyCreateStream(const KEPUnicodeString& path, int type, KEPStatus& status)
{
    using CreateStream = KEPMathStream*(const KEPUnicodeString&, int);
    // The lookup runs once, and its result is kept even when it is null.
    static auto* const createElsewhere = KEPFindFunction<CreateStream>("Pellor", "KEPCreateZOLStreamForPolyBody");
    // Other libraries call this door from C: memory that runs out while the stream is made answers null.
    KEPMathStream* made = nullptr;
    status = KEPGuardStatus([&] {
        made = createElsewhere ? createElsewhere(path, type)
                               : new KEPMathStream(path, static_cast<KEPZOLStreamType>(type));
        return made ? made->GetStatus() : E_FAIL;
    });
    // Since made is declared outside the guarded code, a stream that was made but reports a
    // failure is still deleted here, while status keeps the reason.
    std::unique_ptr<KEPMathStream> stream(made);
    return KEPSucceeded(status) ? stream.release() : nullptr;
}

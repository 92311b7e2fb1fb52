/*
 * Checks the creation functions for body writers, readers and file streams. Each created object
 * must be of this library's own class, and a cube written by it must come back equal through the
 * matching reader, from memory and from a file. The any-body pair and the plain pair are tried
 * apart, since their bytes differ.
 */
#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/operations/checks/KEPPolyBodyComparator.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyAnyStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"

#include "tests/support/Assertions.h"
#include "tests/support/Bodies.h"
#include "tests/support/Files.h"

namespace {

KEPRef<KEPPolyBody> MakeValidCube()
{
    auto body = MakeCubeBody();
    // Sets the validity by hand, so the cube counts as already judged valid when it reaches a
    // writer.
    KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eTrue);
    return body;
}

// Calls a creation function that hands its object out through a pointer, checks that the object is
// really a Made, and takes ownership of it. Made must be named by the caller, while Interface is
// deduced from the function passed in.
template <class Made, class Interface>
std::unique_ptr<Interface> Created(KEPStatus (*create)(Interface**))
{
    Interface* made = nullptr;
    EXPECT_EQ(create(&made), S_OK);
    EXPECT_NE(dynamic_cast<Made*>(made), nullptr);
    return std::unique_ptr<Interface>(made);
}

} // namespace

TEST(BodyCreators, HandOutTheWritersAndReadersOfThisLibrary)
{
    const auto anyStreamer = Created<KEPPolyBodyAnyStreamer>(KEPCreatePolyBodyAnyStreamer);
    const auto anyUnstreamer = Created<KEPPolyBodyAnyUnstreamer>(KEPCreatePolyBodyAnyUnstreamer);
    const auto streamer = Created<KEPPolyBodyDefaultStreamer>(KEPCreatePolyBodyStreamer);
    const auto unstreamer = Created<KEPPolyBodyDefaultUnstreamer>(KEPCreatePolyBodyUnstreamer);
    EXPECT_STREQ(streamer->GetLibraryName(), "KEPGorvik");

    // Without a place to put the object, each function answers E_FAIL.
    EXPECT_EQ(KEPCreatePolyBodyAnyStreamer(nullptr), E_FAIL);
    EXPECT_EQ(KEPCreatePolyBodyAnyUnstreamer(nullptr), E_FAIL);
    EXPECT_EQ(KEPCreatePolyBodyStreamer(nullptr), E_FAIL);
    EXPECT_EQ(KEPCreatePolyBodyUnstreamer(nullptr), E_FAIL);

    // What the any-body writer puts ahead of the body names this library, whose reader is then found by name.
    const auto cube = MakeValidCube();
    KEPMathStream written;
    ASSERT_EQ(anyStreamer->Stream(written, *cube, nullptr), S_OK);
    // The reader starts on the very bytes written, and has to get past the library's name before
    // it reaches the body.
    KEPMathStream read(written.GetBytes());
    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(anyUnstreamer->Unstream(read, copy.Out(), nullptr), S_OK);
    EXPECT_EQ(KEPPolyBodyComparator().Compare(*cube, *copy), 0);

    // The plain writer and reader carry the body alone, without the word.
    KEPMathStream plain;
    ASSERT_EQ(streamer->Stream(plain, *cube, nullptr), S_OK);
    // Same cube, fewer bytes: the difference is what the any-body writer put ahead of it.
    EXPECT_LT(plain.GetBytes().size(), written.GetBytes().size());
    KEPMathStream plainRead(plain.GetBytes());
    KEPRef<KEPPolyBody> plainCopy;
    ASSERT_EQ(unstreamer->Unstream(plainRead, plainCopy.Out(), nullptr), S_OK);
    EXPECT_EQ(KEPPolyBodyComparator().Compare(*cube, *plainCopy), 0);
}

TEST(BodyCreators, MakeStreamsOnFilesOfEitherDirection)
{
    const TemporaryFolder folder;
    const KEPUnicodeString path(folder.Path("body.bin"));
    const auto cube = MakeValidCube();
    {
        const std::unique_ptr<KEPMathStream> stream(KEPPolyCreateStream(path, eKEPWriteStream));
        ASSERT_TRUE(stream);
        const auto writer = Created<KEPPolyBodyAnyStreamer>(KEPCreatePolyBodyAnyStreamer);
        ASSERT_EQ(writer->Stream(*stream, *cube, nullptr), S_OK);
        // The file is closed, and the stream destroyed at the end of the scope, before the same
        // path is opened for reading.
        ASSERT_EQ(stream->Close(), S_OK);
    }
    const std::unique_ptr<KEPMathStream> stream(KEPPolyCreateStream(path, eKEPReadStream));
    ASSERT_TRUE(stream);
    const auto reader = Created<KEPPolyBodyAnyUnstreamer>(KEPCreatePolyBodyAnyUnstreamer);
    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(reader->Unstream(*stream, copy.Out(), nullptr), S_OK);
    EXPECT_EQ(KEPPolyBodyComparator().Compare(*cube, *copy), 0);

    // The call must answer null here. The unique_ptr would free a stream if one did come back.
    EXPECT_FALSE(std::unique_ptr<KEPMathStream>(KEPPolyCreateStream(KEPUnicodeString(folder.Path("none")), 28)));
}

/*
 * Exercises the binary stream and the text output from outside, in memory and on files.
 * WriteSample and ReadSample are a matched pair: one lays down nested blocks and values, the other
 * reads them in the same order and tells whether they came back. The tests use the pair to check
 * round trips, cut input and the taking back of written bytes, and look at how the version becomes
 * fixed. Files are made in temporary folders, and statuses are checked on Close or Flush.
 */
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

#include "tests/support/Files.h"

#include <gmock/gmock.h>

namespace {

// The twelve numbers all differ, so a swapped row, column or coordinate would show when the
// placement is compared after reading.
const KEPMathTransformation Placement = KEPMathTransformation({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, {-1, -2, -3});

void WriteSample(KEPMathStream& stream)
{
    std::int64_t outer = 0, inner = 0;
    std::uint16_t word = 0;
    stream.OpenWriteStreamHeader(outer, word, 1);
    stream.WriteLong(-2);
    stream.OpenWriteStreamHeader(inner, word, 1);
    stream.WriteDouble(0.1);
    stream.WritePoint({1, 2, 3});
    stream.CloseWriteStreamHeader(inner, word);
    stream.WriteTransformation(Placement);
    stream.CloseWriteStreamHeader(outer, word);
    stream.WriteBoolean(true);
}

/// Whether the sample came back. The point in the inner block is skipped.
bool ReadSample(KEPMathStream& stream)
{
    std::int64_t outer = 0, inner = 0;
    std::uint16_t word = 0;
    KEPMathTransformation placement;
    stream.OpenReadStreamHeader(outer, word, 1);
    // The writer put the signed -2 here; the same 32 bits read as unsigned are 0xFFFFFFFE.
    const std::uint32_t integer = stream.ReadULong();
    stream.OpenReadStreamHeader(inner, word, 1);
    const double real = stream.ReadDouble();
    // The point is still unread, so closing must move to the end of the inner block. Otherwise the
    // transformation would be read from the point's bytes.
    stream.CloseReadStreamHeader(inner, word);
    stream.ReadTransformation(placement);
    stream.CloseReadStreamHeader(outer, word);
    // The boolean is read first because && stops at the first false operand: placed last, it would
    // stay unread after a mismatch.
    return stream.ReadBoolean() && integer == 0xFFFFFFFE && real == 0.1 && placement == Placement;
}

TEST(MathStream, StartsWithItsMagicAndVersionAndIsLittleEndian)
{
    KEPMathStream stream;
    stream.WriteLong(0x01020304);
    const auto bytes = stream.GetBytes();
    // After the four letters come the version's bytes, lowest first: 0xB3 + 6 * 256 = 1715. The
    // long follows in the same order.
    EXPECT_THAT(std::vector(bytes.begin(), bytes.end()),
                testing::ElementsAre('K', 'E', 'P', 'S', 0xB3, 6, 0, 0, 4, 3, 2, 1));
}

TEST(MathStream, CarriesValuesBlocksAndItsVersionThroughAFile)
{
    const TemporaryFolder folder;
    KEPMathStream output(folder.Path("sample"), eKEPWriteStream);
    EXPECT_TRUE(output.SetVersion(999));
    WriteSample(output);
    // The version can be chosen only while nothing is written; after the sample it is refused and
    // 999 stands, as the reader finds below.
    EXPECT_FALSE(output.SetVersion(1700));
    EXPECT_EQ(output.Close(), S_OK);

    KEPMathStream input(folder.Path("sample"), eKEPReadStream);
    input.GetImpl()->BootSingleVersion();
    EXPECT_EQ(input.GetVersion(), 999);
    EXPECT_TRUE(ReadSample(input));
    EXPECT_FALSE(input.HasFailed());
    EXPECT_EQ(input.GetNbBytesLeft(), 0U);
}

TEST(MathStream, FailsWhenCutAnywhereOrAskedForTooMuch)
{
    KEPMathStream output;
    WriteSample(output);
    // Tries each proper prefix, from no bytes at all to one byte short. The boolean that ends the
    // sample makes even the last cut matter.
    for (std::size_t length = 0; length < output.GetBytes().size(); ++length) {
        KEPMathStream cut(output.GetBytes().first(length));
        EXPECT_FALSE(ReadSample(cut));
        EXPECT_TRUE(cut.HasFailed()) << length;
    }
    // A negative count, one that asks for 800 bytes, more than the sample holds, and one whose
    // product 2^62 * 8 = 2^65 would wrap to 0 in 64 bits and seem to fit.
    for (const std::int64_t count : {std::int64_t(-1), std::int64_t(100), std::int64_t(1) << 62}) {
        KEPMathStream input(output.GetBytes());
        EXPECT_FALSE(input.Expect(count, 8));
        // Once Expect has refused, reading gives 0 although the stream still has bytes.
        EXPECT_EQ(input.ReadLong(), 0);
    }
}

TEST(MathStream, TakesBackWhatWasWrittenFromAPosition)
{
    KEPMathStream output;
    output.WriteLong(1);
    const std::int64_t position = output.GetCurrentPosition();
    WriteSample(output);
    output.Truncate(position);
    output.WriteLong(2);
    KEPMathStream input(output.GetBytes());
    EXPECT_EQ(input.ReadLong(), 1);
    EXPECT_EQ(input.ReadLong(), 2);
    EXPECT_EQ(input.GetNbBytesLeft(), 0U);
    EXPECT_FALSE(output.HasFailed());

    // Nothing can be taken back past the end, before the header, or from a stream that reads.
    for (const std::int64_t wrong : {output.GetCurrentPosition() + 1, std::int64_t(0)}) {
        KEPMathStream again;
        again.WriteLong(1);
        // This stream holds one long where the other holds two, so a position past the other's end
        // is past this end as well. Position 0 lies before the header.
        again.Truncate(wrong);
        EXPECT_TRUE(again.HasFailed()) << wrong;
    }
    // The position suits the stream that was written, so it is the reading direction that makes
    // this fail.
    input.Truncate(position);
    EXPECT_TRUE(input.HasFailed());
}

TEST(MathStream, FreesItsVersionWhenEverythingIsTakenBack)
{
    KEPMathStream stream;
    const std::int64_t start = stream.GetCurrentPosition();
    stream.WriteLong(1);
    EXPECT_FALSE(stream.SetVersion(1700));
    stream.Truncate(start);
    EXPECT_TRUE(stream.SetVersion(1700));
    stream.WriteLong(2);
    EXPECT_FALSE(stream.SetVersion(1712));
    {
        // The scope ends this reader before the truncation below changes the stream whose bytes it
        // was given. Asking for the bytes here is also what keeps version 1700 fixed afterwards,
        // unlike the first truncation, which freed it.
        KEPMathStream input(stream.GetBytes());
        EXPECT_EQ(input.GetVersion(), 1700);
        EXPECT_EQ(input.ReadLong(), 2);
        EXPECT_EQ(input.GetNbBytesLeft(), 0U);
    }
    // Bytes that were handed out keep the version that they hold.
    stream.Truncate(start);
    EXPECT_FALSE(stream.SetVersion(1712));
    EXPECT_EQ(KEPMathStream(stream.GetBytes()).GetVersion(), 1700);
}

TEST(MathStream, OnAPathLeavesTheEarlierFileWhenEverythingWrittenIsTakenBack)
{
    const TemporaryFolder folder;
    const std::string path = folder.Write("sample", "earlier");
    // The expected content of a file saved by a stream that wrote nothing: the bytes of an
    // untouched stream in memory.
    const std::string header = [] {
        KEPMathStream empty;
        return std::string(reinterpret_cast<const char*>(empty.GetBytes().data()), empty.GetBytes().size());
    }();
    const auto takeBackAll = [](KEPMathStream& stream) {
        const std::int64_t start = stream.GetCurrentPosition();
        WriteSample(stream);
        stream.Truncate(start);
    };

    // Closed or destroyed, a stream that holds nothing written leaves the file, and makes none where there was none.
    for (const std::string_view name : {"sample", "absent"}) {
        {
            KEPMathStream closed(folder.Path(name), eKEPWriteStream);
            takeBackAll(closed);
            EXPECT_EQ(closed.Close(), S_OK);
            // This one is not closed by hand. It is destroyed at the end of the scope, so the
            // folder is checked after the brace.
            KEPMathStream destroyed(folder.Path(name), eKEPWriteStream);
            takeBackAll(destroyed);
        }
        EXPECT_THAT(folder.List(), testing::ElementsAre("sample")) << name;
        EXPECT_EQ(folder.Read("sample"), "earlier");
    }

    // What is written after that is saved alone.
    {
        KEPMathStream output(path, eKEPWriteStream);
        takeBackAll(output);
        output.WriteLong(7);
        EXPECT_EQ(output.Close(), S_OK);
    }
    KEPMathStream input(path, eKEPReadStream);
    EXPECT_EQ(input.ReadLong(), 7);
    EXPECT_EQ(input.GetNbBytesLeft(), 0U);

    // A stream that never wrote saves its header, as does one whose bytes were asked for before all was taken back.
    EXPECT_EQ(KEPMathStream(path, eKEPWriteStream).Close(), S_OK);
    EXPECT_EQ(folder.Read("sample"), header);
    // Puts the earlier text back, so that the header found at the end must come from the second
    // stream and not from the save just checked.
    folder.Write("sample", "earlier");
    {
        KEPMathStream output(path, eKEPWriteStream);
        const std::int64_t start = output.GetCurrentPosition();
        WriteSample(output);
        // This call decides the outcome: without it, taking everything back would leave the
        // earlier file, as in the loop above.
        EXPECT_FALSE(output.GetBytes().empty());
        output.Truncate(start);
        EXPECT_EQ(output.Close(), S_OK);
    }
    EXPECT_EQ(folder.Read("sample"), header);
}

TEST(MathStream, TellsOfFilesThatCannotBeUsed)
{
    const TemporaryFolder folder;
    for (const std::string& path : {folder.Path("absent"), folder.Path(""), folder.Write("text", "not a stream")})
        EXPECT_TRUE(KEPMathStream(path, eKEPReadStream).HasFailed()) << path;
    // A file in a folder that does not exist cannot be made, and on Linux /dev/full opens but
    // fails writes for lack of space. Both must show in the status of Close.
    for (const std::string& path : {folder.Path("absent/file"), std::string("/dev/full")}) {
        KEPMathStream output(path, eKEPWriteStream);
        WriteSample(output);
        EXPECT_EQ(output.Close(), E_FAIL) << path;
    }
}

TEST(TextOutput, FormatsRedirectsAndTellsOfALoss)
{
    std::string text;
    KEPZOLOutput captured = KEPZOLOutput::ToString(text);
    // GetOut is shared by the whole program and is given a pointer to a local output, so the
    // redirection has to be undone before that output goes away.
    KEPZOLOutput::GetOut().Redirect(&captured);
    KEPZOLOutput::GetOut() << "n=" << -3 << ' ' << 1.0 / 3 << ' ' << reinterpret_cast<const void*>(0xAB);
    KEPZOLOutput::GetOut().Redirect(nullptr);
    // Reals come with six significant digits, and pointers in lowercase hexadecimal after 0x.
    EXPECT_EQ(text, "n=-3 0.333333 0xab");

    EXPECT_EQ((KEPZOLOutput::ToFile("/dev/full") << "lost").Flush(), E_FAIL);
}

} // namespace

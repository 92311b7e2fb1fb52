#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/platform/math/KEPMathTransformation.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/stream/bodies/earlier/BodyCounts.h"
#include "tests/stream/bodies/earlier/EarlierBodies.h"
#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

// The streams that the library wrote at commit 459e824 read now at the least as that library read them, and some of
// them as the bodies were built.

namespace {

struct Reading {
    KEPStatus status;
    std::optional<BodyCounts> body;
};

/// A body written at one version, and what became of it then.
struct EarlierStream {
    const char* name;
    int version;
    /// The filter that it was written with.
    unsigned int filter;
    /// What KEPPolyIsValid answered of the body built.
    KEPStatus validity;
    BodyCounts built;
    KEPStatus written;
    /// Only a stream written with S_OK was kept, and read.
    std::optional<Reading> read;
    /// What was read next from the same stream, where a second body follows the first.
    std::optional<Reading> next;
};

const EarlierStream AllEarlierStreams[] = {
#include "tests/stream/bodies/earlier/EarlierReadings.inc"
};

void PrintTo(const EarlierStream& stream, std::ostream* out)
{
    *out << stream.name << " at " << stream.version;
}

std::vector<unsigned char> BytesOf(const EarlierStream& stream)
{
    std::ifstream file(std::string(GORVIK_EARLIER_STREAMS "/") + stream.name + "-" + std::to_string(stream.version) +
                           ".kep",
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

KEPStatus Read(KEPMathStream& stream, KEPRef<KEPPolyBody>& body)
{
    KEPMathTransformation* placement = nullptr;
    const KEPStatus status = KEPPolyUnstreamPolyBody(stream, body.Out(), placement);
    delete placement;
    return status;
}

const EarlierBody& BodyNamed(const char* name)
{
    return *std::ranges::find_if(EarlierBodies(),
                                 [&](const EarlierBody& body) { return std::string(body.name) == name; });
}

/// What a body may lose in a stream of that version: what the layout before 1712 cannot tell, and how the ends of wires
/// meet at a vertex, which the reader joins as it can.
BodyLosses LossesOf(int version)
{
    BodyLosses losses = BodyLosses::OfStreamVersion(version);
    losses.wireJoins = true;
    return losses;
}

/// Whether two ends of wires that are the only darts of a vertex off its faces are joined, as the reader joins them.
testing::AssertionResult AreWireEndsJoined(const KEPPolyBody& body)
{
    std::map<const KEPPolyVertex*, std::vector<const KEPPolyDart*>> offFaces;
    for (const KEPPolyDart* dart : body.GetDarts()) {
        if (!dart->GetFace())
            offFaces[dart->GetVertex()].push_back(dart);
    }
    for (const auto& [vertex, darts] : offFaces) {
        if (darts.size() == 2 && darts[0]->GetEdge() && darts[1]->GetEdge() && darts[0]->GetAlpha1() != darts[1])
            return testing::AssertionFailure()
                   << "the wire ends at vertex tag " << vertex->GetCellTag() << " are apart";
    }
    return testing::AssertionSuccess();
}

class EarlierStreams : public testing::TestWithParam<EarlierStream> {};
using EarlierStreamsOfBodiesBuiltNow = EarlierStreams;

std::vector<EarlierStream> StreamsWhere(bool (*keep)(const EarlierStream&))
{
    std::vector<EarlierStream> streams;
    std::ranges::copy_if(AllEarlierStreams, std::back_inserter(streams), keep);
    return streams;
}

std::string NameOf(const testing::TestParamInfo<EarlierStream>& info)
{
    std::string name = std::string(info.param.name) + "_" + std::to_string(info.param.version);
    std::ranges::replace(name, '-', '_');
    return name;
}

/// The streams that must come back as the body built now, but for what the layout cannot tell: the pinched face, and
/// wires, which come back joined as the reader joins them.
bool ComesBackAsBuilt(const EarlierStream& stream)
{
    const std::string asBuilt[] = {
        "pinched-face", "wire-chain",         "wire-ring", "wire-star", "wire-star-less-a-branch",
        "wires-apart",  "point-at-a-wire-end"};
    return std::ranges::find(asBuilt, stream.name) != std::end(asBuilt);
}

TEST_P(EarlierStreamsOfBodiesBuiltNow, AreOfTheBodiesThatTheyWereWrittenFrom)
{
    // The table and the bodies built now agree, so that a body read can be held against one built now.
    const EarlierStream& stream = GetParam();
    const auto body = BodyNamed(stream.name).make();
    EXPECT_EQ(CountsOf(*body), stream.built);
    EXPECT_TRUE(IsSoundBody(*body));
    EXPECT_EQ(KEPPolyIsValid(*body), stream.validity);
    EXPECT_EQ(BytesOf(stream).empty(), stream.written != S_OK);
}

/// The body read holds at the least what the earlier reader read, if not the body as it was built; and it is that body
/// where the stream tells it.
void ExpectReadAsBefore(KEPMathStream& in, const EarlierStream& stream, const Reading& before,
                        KEPRef<KEPPolyBody> (*make)())
{
    KEPRef<KEPPolyBody> body;
    ASSERT_EQ(Read(in, body), before.status);
    ASSERT_TRUE(body);
    EXPECT_TRUE(IsSoundBody(*body));
    EXPECT_TRUE(AreWireEndsJoined(*body));
    const auto built = make ? make() : nullptr;
    if (built && ComesBackAsBuilt(stream)) {
        EXPECT_EQ(DescribeDifference(*built, *body, LossesOf(stream.version)), "");
    } else if (!built || !DescribeDifference(*built, *body, LossesOf(stream.version)).empty()) {
        EXPECT_EQ(CountsOf(*body), *before.body);
    }
}

TEST_P(EarlierStreams, ReadAsTheEarlierReaderReadThemOrAsBuilt)
{
    const EarlierStream& stream = GetParam();
    const std::vector<unsigned char> bytes = BytesOf(stream);
    KEPMathStream in(bytes);
    const bool isBuiltNow = std::string(stream.name) != "tags-past-25-bits";
    const EarlierBody* earlier = isBuiltNow ? &BodyNamed(stream.name) : nullptr;
    {
        SCOPED_TRACE("the first body");
        ExpectReadAsBefore(in, stream, *stream.read, earlier ? earlier->make : nullptr);
    }
    if (stream.next) {
        // The next body reads as before too, whatever became of the first.
        SCOPED_TRACE("the next body");
        ExpectReadAsBefore(in, stream, *stream.next, earlier->makeNext);
    }
    EXPECT_EQ(in.GetNbBytesLeft(), 0u);
}

// The body whose tags are past 25 bits was built with a tag setter that callers do not have.
INSTANTIATE_TEST_SUITE_P(, EarlierStreamsOfBodiesBuiltNow,
                         testing::ValuesIn(StreamsWhere([](const EarlierStream& stream) {
                             return std::string(stream.name) != "tags-past-25-bits";
                         })),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(, EarlierStreams, testing::ValuesIn(StreamsWhere([](const EarlierStream& stream) {
                             return stream.read.has_value();
                         })),
                         NameOf);

// Made once with the library at commit 459e824, which past 2^25 gave a new cell the low 25 bits of its counter, whether
// a cell held them or not: a vertex at the origin (tag 0), then 2^25 - 1 vertices made on one point and deleted, then a
// vertex at (2, 0, 0), which took the tag 0 again. KEPPolyStreamPolyBody wrote it at 1712 with S_OK, and that library
// read it back with S_OK.
TEST(EarlierStreamOfTwoCellsOfOneTag, ReadsWithAFreshTagForTheLaterCell)
{
    std::ifstream file(GORVIK_EARLIER_STREAMS "/two-cells-of-one-tag-1712.kep", std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    KEPMathStream in(bytes);
    KEPRef<KEPPolyBody> body;
    ASSERT_EQ(Read(in, body), S_OK);
    EXPECT_EQ(in.GetNbBytesLeft(), 0u);
    ASSERT_EQ(body->GetNbCells(), 2u);
    const KEPPolyVertex& first = *body->GetVertex(1);
    const KEPPolyVertex& later = *body->GetVertex(2);
    KEPMathPoint position;
    ASSERT_EQ(KEPPolyGetAPoint(&later)->GetPosition(position), S_OK);
    EXPECT_EQ(position, KEPMathPoint(2, 0, 0));
    // The counter was written past 2^25, at 2^25 + 1: the later vertex takes the first tag on from it that no cell
    // holds, as a vertex made next would.
    EXPECT_EQ(first.GetCellTag(), 0u);
    EXPECT_EQ(later.GetCellTag(), 1u);
    EXPECT_TRUE(IsSoundBody(*body));
    EXPECT_EQ(Poly::MakeVertex(*body, {3, 0, 0})->GetCellTag(), 2u);

    // It is written again as it now is.
    KEPMathStream out;
    out.SetVersion(1712);
    ASSERT_EQ(KEPPolyStreamPolyBody(out, *body), S_OK);
    KEPMathStream again(out.GetBytes());
    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(Read(again, copy), S_OK);
    EXPECT_EQ(DescribeDifference(*body, *copy), "");
}

} // namespace

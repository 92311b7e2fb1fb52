#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologyCheck.h"

#include "tests/support/Assertions.h"
#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"
#include "tests/support/RandomBodies.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <string_view>

// Whatever a writer answers with success must read back as the body it wrote, at every version and with either layer
// filter, but for what the layout cannot carry; what it refuses, it must leave out of the stream altogether; and a body
// read back must be written again as it was read.

namespace {

using Bytes = std::vector<unsigned char>;
using Options = KEPPolyStreamOptions;

constexpr int Versions[] = {999, 1686, 1700, 1704, 1712, 1715};
constexpr unsigned int Filters[] = {Options::eDefaultLayerFilter | Options::eInvalidBodies,
                                    Options::eDefaultLayerFilter | Options::eInvalidBodies |
                                        Options::eKeepVertexIndices | Options::eKeepFacetIndices};

/// The tag that the next cell of the body takes. The body's counter is left as it was, so that the body is written
/// again as it was read.
unsigned int NextTagOf(KEPPolyBody& body)
{
    const unsigned int counter = KEPPolyBodyTags::GetNextTag(body);
    KEPPolyFace* face = body.MakeFace(*MakeMesh());
    const unsigned int tag = face ? face->GetCellTag() : ~0u;
    body.DeleteFace(face);
    KEPPolyBodyTags::SetNextTag(body, counter);
    return tag;
}

/// Writes the body through the front door and, when that succeeds, reads it back and compares the two. The body read
/// back (null when reading failed), or nothing when the body was refused.
std::optional<KEPRef<KEPPolyBody>> ExpectRoundTrip(KEPPolyBody& body, int version, unsigned int filter,
                                                   Bytes* written = nullptr)
{
    SCOPED_TRACE(testing::Message() << "version " << version << ", filter " << std::hex << filter);
    KEPMathStream stream;
    stream.SetVersion(version);
    const Bytes before(stream.GetBytes().begin(), stream.GetBytes().end());
    const KEPStatus status = KEPPolyStreamPolyBody(stream, body, false, filter);
    if (status == E_FAIL) {
        EXPECT_EQ(Bytes(stream.GetBytes().begin(), stream.GetBytes().end()), before);
        // The body's own writer refuses before it writes anything.
        KEPMathStream again;
        again.SetVersion(version);
        KEPPolyBodyDefaultStreamer writer;
        writer.SetLayerFilter(filter);
        EXPECT_EQ(writer.Stream(again, body, nullptr), E_FAIL);
        EXPECT_EQ(Bytes(again.GetBytes().begin(), again.GetBytes().end()), before);
        return std::nullopt;
    }
    EXPECT_EQ(status, S_OK);
    if (written)
        written->assign(stream.GetBytes().begin(), stream.GetBytes().end());

    KEPMathStream input(stream.GetBytes());
    KEPRef<KEPPolyBody> copy;
    EXPECT_EQ(KEPPolyUnstreamPolyBody(input, copy.Out(), filter), S_OK);
    EXPECT_EQ(input.GetNbBytesLeft(), 0u);
    if (!copy)
        return copy;
    EXPECT_EQ(DescribeDifference(body, *copy, BodyLosses::OfStreamVersion(version)), "");
    if (version >= 1712) {
        EXPECT_EQ(NextTagOf(*copy), NextTagOf(body));
    }
    return copy;
}

/// How a body read back fared when written again.
struct Resave {
    /// Whether it was written with S_OK and came back the same.
    bool isWritten = false;
    /// Whether its stream (S2) has the bytes of the one that it was read from (S1), and whether the body read from S2,
    /// written once more (S3), gives S2 again.
    bool isSameAsRead = false;
    bool isSameAgain = false;
};

/// Writes the body at its version, through the front door, into bytes; empty when the write fails.
Bytes Save(KEPPolyBody& body, int version, unsigned int filter)
{
    KEPMathStream stream;
    stream.SetVersion(version);
    const KEPStatus status = KEPPolyStreamPolyBody(stream, body, false, filter);
    EXPECT_EQ(status, S_OK);
    return status == S_OK ? Bytes(stream.GetBytes().begin(), stream.GetBytes().end()) : Bytes();
}

/// Writes a body read back from `written` at its version, which must succeed and come back the same, and then the body
/// read from that once more. Before 1700 no attributes travel, so each copy is taken to be as valid as the body was.
Resave ExpectWrittenAgain(const KEPPolyBody& body, KEPPolyBody& copy, const Bytes& written, int version,
                          unsigned int filter)
{
    SCOPED_TRACE(testing::Message() << "written again at version " << version);
    const auto keepValidity = [&](KEPPolyBody& read) {
        if (version < 1700) {
            const auto& flags = KEPPolyBodyGeoServicesHelper::GetFlags(*body.GetNativeAttributes());
            KEPPolyBodyGeoServicesHelper::GetFlags(*read.GetNativeAttributes())
                .SetValidityFlag(flags.GetValidityFlag());
        }
    };
    keepValidity(copy);
    Resave resave;
    const Bytes again = Save(copy, version, filter);
    if (again.empty())
        return resave;
    KEPMathStream input(again);
    KEPRef<KEPPolyBody> twice;
    EXPECT_EQ(KEPPolyUnstreamPolyBody(input, twice.Out(), filter), S_OK);
    EXPECT_TRUE(twice && DescribeDifference(copy, *twice, BodyLosses::OfStreamVersion(version)).empty());
    resave.isWritten = true;
    resave.isSameAsRead = again == written;
    if (twice) {
        keepValidity(*twice);
        const Bytes third = Save(*twice, version, filter);
        resave.isSameAgain = third == again;
    }
    // From 1712 the stream tells all that its writer reads of a body; before, the reader rebuilds what the layout
    // does not tell in one way, so the second save gives the bytes of the first. A mesh written with its ids comes back
    // editable, whatever its class was.
    const bool keepsIds = (filter & (Options::eKeepVertexIndices | Options::eKeepFacetIndices)) != 0;
    if (version >= 1712 && !keepsIds) {
        EXPECT_TRUE(resave.isSameAsRead) << "the body read back is written otherwise";
    }
    EXPECT_TRUE(resave.isSameAgain) << "the body read back twice is written otherwise than once";
    return resave;
}

/// Whether a face of the body passes one of its vertices twice or more, in one fan of the vertex or in several.
bool HasFaceMeetingItself(const KEPPolyBody& body)
{
    for (const KEPPolyVertex* vertex : body.GetVertices()) {
        std::map<const KEPPolyFace*, int> nbDartsOn;
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(*vertex))) {
            if (dart->GetFace() && ++nbDartsOn[dart->GetFace()] > 2)
                return true;
        }
    }
    return false;
}

/// The rule by which the topology refuses a body at that version, when it is the topology that refuses it.
std::string RefusalRule(const KEPPolyBody& body, int version)
{
    KEPMathStream stream;
    stream.SetVersion(version);
    KEPPolyTopologyRefusal reason = KEPPolyTopologyRefusal::eNone;
    KEPPolyCheckTopology(stream, body, reason);
    return std::string("refused: ") +
           (reason == KEPPolyTopologyRefusal::eNone ? "by another rule of the writer" : KEPPolyNameOf(reason));
}

/// The number of failures that the running test has reported so far.
int NbFailuresSoFar()
{
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    int count = 0;
    for (int part = 0; part < result.total_part_count(); ++part)
        count += result.GetTestPartResult(part).failed() ? 1 : 0;
    return count;
}

/// How often each layout wrote and refused the bodies of a family, and by which rule.
class Tally {
public:
    void Count(int version, const std::string& outcome) { ++_counts[version][outcome]; }
    void CountFaceMeetingItself() { ++_nbFacesMeetingThemselves; }
    void CountResave(int version, const Resave& resave)
    {
        Resaves& resaves = _resaves[version];
        ++resaves.nbWritten;
        resaves.nbSameAsRead += resave.isSameAsRead ? 1 : 0;
        resaves.nbSameAgain += resave.isSameAgain ? 1 : 0;
    }
    int GetNbFacesMeetingThemselves() const { return _nbFacesMeetingThemselves; }

    /// The tries of one layout or the other whose outcome begins so.
    int Sum(bool hasLoops, std::string_view outcomeStart) const
    {
        int sum = 0;
        for (const auto& [version, counts] : _counts) {
            for (const auto& [outcome, count] : counts)
                sum += (version >= 1712) == hasLoops && outcome.starts_with(outcomeStart) ? count : 0;
        }
        return sum;
    }

    /// A line for each version: how many tries of the family were written, refused by each rule, read back but
    /// refused when written again, or came back otherwise than written; each with its share of the tries.
    void Print(const char* family, int nbBodies) const
    {
        std::cout << family << ": " << nbBodies << " bodies, " << _nbFacesMeetingThemselves
                  << " with a face meeting itself; each tried with " << std::size(Filters) << " filters\n";
        for (const auto& [version, counts] : _counts) {
            int nbTries = 0;
            for (const auto& [outcome, count] : counts)
                nbTries += count;
            std::cout << "  " << version << ":";
            for (const auto& [outcome, count] : counts)
                std::cout << " " << outcome << " " << count << " (" << std::fixed << std::setprecision(1)
                          << 100.0 * count / nbTries << "%);";
            std::cout << "\n";
        }
        for (const auto& [version, resaves] : _resaves) {
            const auto share = [&](int count) { return 100.0 * count / resaves.nbWritten; };
            std::cout << "  " << version << " saved again: " << resaves.nbWritten << " read back; S2 = S1 "
                      << resaves.nbSameAsRead << " (" << share(resaves.nbSameAsRead) << "%); S3 = S2 "
                      << resaves.nbSameAgain << " (" << share(resaves.nbSameAgain) << "%)\n";
        }
    }

private:
    /// Of the tries read back and written again, how many gave the bytes that they were read from, and how many the
    /// same bytes once more.
    struct Resaves {
        int nbWritten = 0;
        int nbSameAsRead = 0;
        int nbSameAgain = 0;
    };

    std::map<int, std::map<std::string, int>> _counts;
    std::map<int, Resaves> _resaves;
    int _nbFacesMeetingThemselves = 0;
};

/// How many seeds each family is tried with: GORVIK_ROUND_TRIP_SEEDS gives another number, for a longer run by hand.
unsigned int NbSeeds(RandomBodyFamily family)
{
    if (const char* wanted = std::getenv("GORVIK_ROUND_TRIP_SEEDS"))
        return static_cast<unsigned int>(std::strtoul(wanted, nullptr, 10));
    return family == RandomBodyFamily::eMixed ? 200 : 40;
}

class BodyRoundTrip : public testing::TestWithParam<RandomBodyFamily> {};

// Setting GORVIK_ROUND_TRIP_TABLE prints how the bodies of the family fared at each version, and goes on past a body
// that did not come back.
TEST_P(BodyRoundTrip, RandomBodiesComeBackAsTheyWereWritten)
{
    const bool isTabled = std::getenv("GORVIK_ROUND_TRIP_TABLE") != nullptr;
    Tally tally;
    const unsigned int nbSeeds = NbSeeds(GetParam());
    for (unsigned int seed = 1; seed <= nbSeeds; ++seed) {
        SCOPED_TRACE(testing::Message() << NameOf(GetParam()) << ", seed " << seed);
        const AssertionRecorder refusedEditsMayAssert;
        const int nbFailuresBeforeMaking = NbFailuresSoFar();
        const auto body = MakeRandomBody(GetParam(), seed);
        ASSERT_EQ(NbFailuresSoFar(), nbFailuresBeforeMaking);
        if (HasFaceMeetingItself(*body))
            tally.CountFaceMeetingItself();
        for (const int version : Versions) {
            for (const unsigned int filter : Filters) {
                const int nbFailuresBefore = NbFailuresSoFar();
                Bytes written;
                const auto copy = ExpectRoundTrip(*body, version, filter, &written);
                if (NbFailuresSoFar() != nbFailuresBefore) {
                    tally.Count(version, "came back otherwise");
                    continue;
                }
                if (!copy) {
                    tally.Count(version, RefusalRule(*body, version));
                    continue;
                }
                const Resave resave = ExpectWrittenAgain(*body, **copy, written, version, filter);
                if (!resave.isWritten) {
                    tally.Count(version, "read back, then refused");
                    continue;
                }
                tally.Count(version, NbFailuresSoFar() != nbFailuresBefore ? "came back otherwise" : "written");
                tally.CountResave(version, resave);
            }
        }
        if (HasFailure() && !isTabled)
            return;
    }
    if (isTabled)
        tally.Print(NameOf(GetParam()), static_cast<int>(nbSeeds));
    if (GetParam() == RandomBodyFamily::ePinched) {
        // Deletions and edits may part a face from itself now and then.
        EXPECT_GT(4 * tally.GetNbFacesMeetingThemselves(), 3 * static_cast<int>(nbSeeds));
    }
    if (GetParam() == RandomBodyFamily::eMixed) {
        // The property must hold of many. Edited bodies are refused most often.
        for (const bool hasLoops : {false, true}) {
            SCOPED_TRACE(testing::Message() << (hasLoops ? "with loops" : "without loops"));
            const int written = tally.Sum(hasLoops, "written") + tally.Sum(hasLoops, "read back");
            EXPECT_GT(3 * written, written + tally.Sum(hasLoops, "refused"));
        }
    }
}

/// Reads the stream of a body cut short at every length, or at every `step` bytes, and writes again each body that such
/// a read leaves, at the stream's version: what the writer writes with S_OK, the reader must read as it was written.
/// Counts into the tally the bodies left that were written again, and those refused.
void ExpectBodiesLeftByReadsCutShortReadBack(std::span<const unsigned char> bytes, std::size_t step, int version,
                                             unsigned int filter, Tally& tally)
{
    for (std::size_t length = 0; length < bytes.size(); length += step) {
        KEPMathStream cut(bytes.first(length));
        KEPRef<KEPPolyBody> left;
        if (KEPSucceeded(KEPPolyUnstreamPolyBody(cut, left.Out(), filter)) || !left)
            continue;
        SCOPED_TRACE(testing::Message() << "cut short at " << length << " bytes of " << bytes.size());
        KEPMathStream stream;
        stream.SetVersion(version);
        const KEPStatus status = KEPPolyStreamPolyBody(stream, *left, false, filter);
        if (status != S_OK) {
            tally.Count(version, "cut short, then not written");
            continue;
        }
        KEPMathStream written(stream.GetBytes());
        KEPRef<KEPPolyBody> again;
        const int nbFailuresBefore = NbFailuresSoFar();
        EXPECT_EQ(KEPPolyUnstreamPolyBody(written, again.Out(), filter), S_OK);
        EXPECT_TRUE(again && DescribeDifference(*left, *again, BodyLosses::OfStreamVersion(version)).empty());
        tally.Count(version, NbFailuresSoFar() == nbFailuresBefore ? "cut short, then written and read back"
                                                                   : "cut short, then written and read otherwise");
    }
}

/// How many bodies of each family are cut short, and where: a run by hand with GORVIK_ROUND_TRIP_SEEDS cuts the streams
/// of a twentieth as many bodies at every length, and the tests those of two bodies at about a hundred lengths each.
/// Only the bodies written at some version count.
struct CutsShort {
    unsigned int nbBodies;
    bool atEveryLength;

    static CutsShort Wanted()
    {
        if (const char* wanted = std::getenv("GORVIK_ROUND_TRIP_SEEDS"))
            return {static_cast<unsigned int>(std::strtoul(wanted, nullptr, 10)) / 20 + 1, true};
        return {2, false};
    }

    std::size_t StepIn(std::size_t length) const { return atEveryLength ? 1 : std::max<std::size_t>(1, length / 97); }
};

// A read that is cut short leaves a body that is sound but incomplete, its cells tagged as they were read and its
// counter where the read left it.
TEST_P(BodyRoundTrip, BodiesLeftByReadsCutShortAreReadAsTheyAreWritten)
{
    const bool isTabled = std::getenv("GORVIK_ROUND_TRIP_TABLE") != nullptr;
    Tally tally;
    const CutsShort cuts = CutsShort::Wanted();
    unsigned int nbWritten = 0;
    unsigned int seed = 1;
    for (; nbWritten < cuts.nbBodies && seed <= 20 * cuts.nbBodies; ++seed) {
        SCOPED_TRACE(testing::Message() << NameOf(GetParam()) << ", seed " << seed);
        const AssertionRecorder refusedEditsMayAssert;
        const auto body = MakeRandomBody(GetParam(), seed);
        bool isWritten = false;
        for (const int version : Versions) {
            SCOPED_TRACE(testing::Message() << "version " << version);
            const unsigned int filter = Filters[seed % std::size(Filters)];
            KEPMathStream stream;
            stream.SetVersion(version);
            if (KEPPolyStreamPolyBody(stream, *body, false, filter) != S_OK)
                continue;
            isWritten = true;
            const std::span<const unsigned char> bytes = stream.GetBytes();
            ExpectBodiesLeftByReadsCutShortReadBack(bytes, cuts.StepIn(bytes.size()), version, filter, tally);
        }
        nbWritten += isWritten ? 1 : 0;
        if (HasFailure() && !isTabled)
            return;
    }
    EXPECT_EQ(nbWritten, cuts.nbBodies);
    if (isTabled)
        tally.Print(NameOf(GetParam()), static_cast<int>(seed - 1));
}

// Bodies of the families that once came back otherwise, or read back and were then refused, beyond the seeds that the
// property tries by default: a face whose loop could be joined by either of two open ends of one edge, a face with
// several sides of one edge sewn across it, and vertices on a face by one point of its surface and off it by another.
TEST(BodyRoundTrips, BodiesThatOnceCameBackOtherwise)
{
    const struct {
        RandomBodyFamily family;
        unsigned int seed;
    } cases[] = {{RandomBodyFamily::ePinched, 151},
                 {RandomBodyFamily::ePinched, 732},
                 {RandomBodyFamily::ePinched, 900},
                 {RandomBodyFamily::ePastTheTagLimit, 123},
                 {RandomBodyFamily::ePastTheTagLimit, 167}};
    for (const auto& [family, seed] : cases) {
        SCOPED_TRACE(testing::Message() << NameOf(family) << ", seed " << seed);
        const AssertionRecorder refusedEditsMayAssert;
        const auto body = MakeRandomBody(family, seed);
        for (const int version : Versions) {
            for (const unsigned int filter : Filters) {
                Bytes written;
                const auto copy = ExpectRoundTrip(*body, version, filter, &written);
                if (copy && *copy)
                    ExpectWrittenAgain(*body, **copy, written, version, filter);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Families, BodyRoundTrip, testing::ValuesIn(AllRandomBodyFamilies()),
                         [](const testing::TestParamInfo<RandomBodyFamily>& family) {
                             return TestNameOf(family.param);
                         });

} // namespace

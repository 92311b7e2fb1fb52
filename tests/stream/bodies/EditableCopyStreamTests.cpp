#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/editing/KEPPolyEditableBodies.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/support/Assertions.h"
#include "tests/support/BodyComparison.h"
#include "tests/support/RandomBodies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

// An editable copy stands for its body, as the body's faces stand on the meshes under its overlays: whatever layout
// writes the body writes the copy too, and the copy comes back as it was written.

namespace {

constexpr int Versions[] = {999, 1686, 1700, 1704, 1712, 1715};
/// Whether a body is valid is asked of the body alone.
constexpr unsigned int Filter = KEPPolyStreamOptions::eDefaultLayerFilter | KEPPolyStreamOptions::eInvalidBodies;

KEPStatus Write(const KEPPolyBody& body, int version, KEPMathStream& stream)
{
    stream.SetVersion(version);
    return KEPPolyStreamPolyBody(stream, body, false, Filter);
}

/// How many seeds each family is tried with: GORVIK_ROUND_TRIP_SEEDS gives another number, for a longer run by hand.
unsigned int NbSeeds(RandomBodyFamily family)
{
    if (const char* wanted = std::getenv("GORVIK_ROUND_TRIP_SEEDS"))
        return static_cast<unsigned int>(std::strtoul(wanted, nullptr, 10));
    return family == RandomBodyFamily::eMixed ? 100 : 20;
}

class EditableCopyStream : public testing::TestWithParam<RandomBodyFamily> {};

/// What came of writing the copy of a body that was written: empty when it was written and came back as it was.
std::string WriteCopy(const KEPPolyBody& copy, int version)
{
    KEPMathStream stream;
    if (const KEPStatus status = Write(copy, version, stream); status != S_OK)
        return "refused with " + std::to_string(status);
    KEPMathStream written(stream.GetBytes());
    KEPRef<KEPPolyBody> read;
    if (const KEPStatus status = KEPPolyUnstreamPolyBody(written, read.Out(), Filter); status != S_OK)
        return "read back with " + std::to_string(status);
    return DescribeDifference(copy, *read, BodyLosses::OfStreamVersion(version));
}

// Setting GORVIK_ROUND_TRIP_TABLE prints how many bodies of the family were written at each version, and how many of
// their copies were not, or came back otherwise.
TEST_P(EditableCopyStream, IsWrittenWhereverTheBodyIsAndComesBackAsItWas)
{
    const bool isTabled = std::getenv("GORVIK_ROUND_TRIP_TABLE") != nullptr;
    std::map<int, std::pair<int, int>> nbWrittenAndLost;
    int nbWithoutCopy = 0;
    const unsigned int nbSeeds = NbSeeds(GetParam());
    for (unsigned int seed = 1; seed <= nbSeeds; ++seed) {
        SCOPED_TRACE(testing::Message() << NameOf(GetParam()) << ", seed " << seed);
        const AssertionRecorder refusedEditsMayAssert;
        const auto body = MakeRandomBody(GetParam(), seed);
        const auto copy = KEPAdopt(Poly::NewEditableBody(*body));
        // A random edit may leave a point without a position, as on vertex 0 of a mesh, which no free point can take.
        if (!copy) {
            ++nbWithoutCopy;
            continue;
        }
        // The families mark some bodies valid that a full check would not find so: the copy is taken to be as valid.
        const auto& flags = KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes());
        KEPPolyBodyGeoServicesHelper::GetFlags(*copy->GetNativeAttributes()).SetValidityFlag(flags.GetValidityFlag());
        for (const int version : Versions) {
            SCOPED_TRACE(testing::Message() << "version " << version);
            if (KEPMathStream original; Write(*body, version, original) != S_OK)
                continue;
            const std::string outcome = WriteCopy(*copy, version);
            auto& [nbWritten, nbLost] = nbWrittenAndLost[version];
            ++nbWritten;
            nbLost += !outcome.empty();
            if (!isTabled) {
                EXPECT_EQ(outcome, "");
            }
        }
        if (HasFailure() && !isTabled)
            return;
    }
    if (isTabled) {
        std::cout << NameOf(GetParam()) << ": " << nbSeeds << " bodies, " << nbWithoutCopy << " without a copy\n";
        for (const auto& [version, counts] : nbWrittenAndLost)
            std::cout << "  " << version << ": " << counts.first << " written, " << counts.second
                      << " of their copies refused or changed\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Families, EditableCopyStream, testing::ValuesIn(AllRandomBodyFamilies()),
                         [](const testing::TestParamInfo<RandomBodyFamily>& family) {
                             return TestNameOf(family.param);
                         });

} // namespace

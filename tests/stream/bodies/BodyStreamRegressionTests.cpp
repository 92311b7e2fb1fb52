#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/platform/math/KEPMathTransformation.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

// The streams that the fuzzer once found wanting: each is refused, or reads back the same once written again.

namespace {

std::vector<char> RegressionBytes(const std::string& name)
{
    std::ifstream file(GORVIK_FUZZ_REGRESSIONS "/body_stream/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

KEPStatus Read(const std::vector<char>& bytes, KEPRef<KEPPolyBody>& body)
{
    KEPMathTransformation* placement = nullptr;
    const KEPStatus status = KEPPolyUnstreamPolyBody(bytes.data(), bytes.size(), body.Out(), placement);
    delete placement;
    return status;
}

TEST(BodyStreamRegressions, AreRefusedOrComeBackTheSame)
{
    const struct {
        const char* name;
        KEPStatus status;
    } cases[] = {
        // One edge tagged 8 and another 0x08000008, which a cell would keep as 8.
        {"edge-tag-beyond-25-bits", E_FAIL},
        // A wire whose start is at a position that is not a number, and so not equal to itself.
        {"wire-through-a-position-that-is-not-a-number", S_OK},
    };
    for (const auto& [name, status] : cases) {
        SCOPED_TRACE(name);
        const std::vector<char> bytes = RegressionBytes(name);
        ASSERT_FALSE(bytes.empty());
        KEPRef<KEPPolyBody> body;
        ASSERT_EQ(Read(bytes, body), status);
        if (status != S_OK)
            continue;

        char* buffer = nullptr;
        std::uint64_t size = 0;
        ASSERT_EQ(KEPPolyStreamPolyBody(buffer, size, *body, nullptr, true), S_OK);
        const std::unique_ptr<char[]> owner(buffer);
        KEPRef<KEPPolyBody> copy;
        ASSERT_EQ(Read({buffer, buffer + size}, copy), S_OK);
        EXPECT_EQ(DescribeDifference(*body, *copy), "");
    }
}

/// The points of the body's vertices that rest on a surface that none of its faces rests on.
int CountPointsOnSurfacesOfNoFace(const KEPPolyBody& body)
{
    int count = 0;
    for (const KEPPolyVertex* vertex : body.GetVertices()) {
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexPointIterator(*vertex))) {
            const KEPIPolySurfaceVertex* onSurface = dart->GetPoint()->CastToSurfaceVertex();
            count += onSurface && std::ranges::none_of(body.GetFaces(),
                                                       [&](const KEPPolyFace* face) {
                                                           return &face->GetSurface() == onSurface->GetSurface();
                                                       })
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST(BodyStreamRegressions, APointOnASurfaceOfNoFaceIsWrittenFreeBefore1700)
{
    // The cube at 1600, whose second face is then made to name the fifth face's surface: the points of the second
    // surface stay, on a surface that no face rests on.
    KEPMathStream cube;
    cube.SetVersion(1600);
    ASSERT_EQ(KEPPolyStreamPolyBody(cube, *MakeCubeBody()), S_OK);
    std::vector<std::uint32_t> words(cube.GetBytes().size() / sizeof(std::uint32_t));
    std::memcpy(words.data(), cube.GetBytes().data(), words.size() * sizeof(std::uint32_t));
    // The faces of the topology: their count, the tags of the six surfaces, then the count of vertices.
    constexpr std::array<std::uint32_t, 8> faces = {6, 1, 2, 3, 4, 5, 6, 8};
    const auto found = std::ranges::search(words, faces);
    ASSERT_FALSE(found.empty());
    ASSERT_TRUE(std::ranges::search(found.end(), words.end(), faces.begin(), faces.end()).empty());
    found[2] = found[5];
    std::vector<unsigned char> fuzzed(words.size() * sizeof(std::uint32_t));
    std::memcpy(fuzzed.data(), words.data(), fuzzed.size());

    KEPMathStream in(fuzzed);
    KEPRef<KEPPolyBody> body;
    ASSERT_EQ(KEPPolyUnstreamPolyBody(in, body.Out()), S_OK);
    ASSERT_EQ(KEPPolyIsValid(*body), S_OK);
    ASSERT_GT(CountPointsOnSurfacesOfNoFace(*body), 0);

    // Before 1700 such a point can rest only on a surface that the stream holds already: it comes back free.
    for (const int version : {999, 1600, 1686, 1699, 1700, 1712, 1715}) {
        SCOPED_TRACE(version);
        KEPMathStream out;
        out.SetVersion(version);
        ASSERT_EQ(KEPPolyStreamPolyBody(out, *body), S_OK);
        KEPMathStream again(out.GetBytes());
        KEPRef<KEPPolyBody> copy;
        ASSERT_EQ(KEPPolyUnstreamPolyBody(again, copy.Out()), S_OK);
        EXPECT_EQ(DescribeDifference(*body, *copy, BodyLosses::OfStreamVersion(version)), "");
        EXPECT_EQ(CountPointsOnSurfacesOfNoFace(*copy), version < 1700 ? 0 : CountPointsOnSurfacesOfNoFace(*body));
    }
}

} // namespace

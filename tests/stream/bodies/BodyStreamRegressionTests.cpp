#include "gorvik/platform/math/KEPMathTransformation.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/support/BodyComparison.h"

#include <gtest/gtest.h>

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

} // namespace

/*
 * Checks that bounding volumes and trees of them come back from a stream as they were written,
 * apart from what older versions cannot hold, and that damaged, too new or too deeply nested input
 * gives no result. The tests write to a stream in memory and read its bytes through a second
 * stream, in places after changing them.
 */
#include "gorvik/bvh/streams/KEPPolyBVHTreeStream.h"
#include "gorvik/bvh/streams/KEPPolyBVStreamer.h"

#include "tests/bvh/Hierarchies.h"

namespace {

using Volume = KEPPolyBoundingVolume;

// Writer and reader have to be given the same version. The check for leftover bytes catches a
// reader that takes less than was written. The result is null for an oriented box without a size,
// and even then the stream must not have failed.
std::unique_ptr<Volume> RoundTrip(const Volume& volume, int version)
{
    KEPMathStream output;
    EXPECT_EQ(KEPPolyBVStreamer(output, version).Stream(volume), S_OK);
    KEPMathStream input(output.GetBytes());
    std::unique_ptr<Volume> read(KEPPolyBVUnstreamer(input, version).Unstream());
    EXPECT_FALSE(input.HasFailed() || input.GetNbBytesLeft() != 0);
    return read;
}

KEPRef<KEPBVHTree> ReadOlder(std::span<const unsigned char> bytes)
{
    KEPMathStream input(bytes);
    return KEPAdopt(KEPPolyBVHTreeUnStream(input).UnStream());
}

TEST(VolumeStream, EveryKindComesBackAtEveryVersion)
{
    KEPPolyBoundingPlane plane({0, 1, 0}, {1, 2, 3}, 0.5);
    plane.SetHalfSpace(true);
    const KEPMathBox box({1, 2, 3}, {4, 6, 8});
    const std::unique_ptr<Volume> volumes[] = {plane.Clone(), KEPPolyAABB(box).Clone(), KEPPolyAABB().Clone(),
                                               KEPPolyOBB(KEPMathOBB(box)).Clone(),
                                               KEPPolyBoundingSphere({1, 2, 3}, 4).Clone()};
    for (int version = 0; version <= 6; ++version) {
        for (const auto& volume : volumes) {
            // Each volume becomes the only node of a tree, so that CompareTrees can compare the
            // two volumes; 0 means that they are equal.
            EXPECT_EQ(CompareTrees(KEPBVHTree(std::make_unique<KEPBVHNode>(volume->Clone())),
                                   KEPBVHTree(std::make_unique<KEPBVHNode>(RoundTrip(*volume, version)))),
                      0);
        }
        const auto cylinder = RoundTrip(KEPPolyBoundingCylinder({}, {0, 0, 1}, 2, 3), version);
        // The half length is stored from version 5 on. Versions 0 to 4 give -1 in its place,
        // versions 5 and 6 give the 3 that was written.
        EXPECT_EQ(dynamic_cast<KEPPolyBoundingCylinder&>(*cylinder).GetHalfLength(), version < 5 ? -1 : 3);
        EXPECT_FALSE(RoundTrip(KEPPolyOBB(), version));
    }
}

// An unset oriented box also reads back as null but leaves the stream in order. Here the fields
// are present and one is impossible, so the stream has to fail as well.
TEST(VolumeStream, AnOrientedBoxWithFieldsButNoSizeIsDamaged)
{
    for (const int version : {5, 6}) {
        KEPMathStream output;
        KEPPolyBVStreamer(output, version).Stream(KEPPolyOBB(KEPMathOBB(KEPMathBox({1, 2, 3}, {4, 6, 8}))));
        std::vector<unsigned char> bytes(output.GetBytes().begin(), output.GetBytes().end());
        // The first half size turns negative. It follows the stream's header, the code, the flag and the axes, and in
        // single precision the centre too.
        const std::size_t halfSize = 8 + 4 + 1 + (version == 5 ? 4 * 12 : 3 * 24);
        // The sign bit is in the last byte of a little-endian number. At version 5 that is the
        // fourth byte of a float, 61 + 3 = 64, and at version 6 the eighth byte of a double, 85 +
        // 7 = 92.
        bytes[halfSize + (version == 5 ? 3 : 7)] |= 0x80;
        KEPMathStream input(bytes);
        EXPECT_FALSE(KEPPolyBVUnstreamer(input, version).Unstream());
        EXPECT_TRUE(input.HasFailed());
    }
}

TEST(VolumeStream, OlderVersionsHaveTheirOwnCodesAndRoundOutward)
{
    KEPMathStream output;
    KEPPolyBVStreamer(output, 5).Stream(KEPPolyBoundingSphere({}, 1));
    // The second stream passes over its own header, so the first number read is the code of the
    // volume, which is 0 for a sphere at version 5.
    EXPECT_EQ(KEPMathStream(output.GetBytes()).ReadLong(), 0);

    // Near a million, neighbouring floats are 0.0625 apart, so both x bounds would round to 1e6
    // and the box would be lost. It is contained only if the stored values are widened.
    const KEPMathBox box({1e6 + 0.01, 0.1, 0.7}, {1e6 + 0.02, 0.3, 0.9});
    EXPECT_TRUE(RoundTrip(KEPPolyOBB(KEPMathOBB(box)), 5)->GetMathBox().IsContaining(box));
}

TEST(OlderTreeStream, KeepsShapeAndVolumesButRefusesNewerVersions)
{
    const auto tree = BuildTree(*MakeToriBody(2));
    for (const int version : {0, 6, 7}) {
        KEPMathStream output;
        KEPPolyBVHTreeStream writer(output);
        writer.SetVersion(version);
        // The writer accepts version 7 too; it is the reader that gives no tree for it.
        ASSERT_EQ(writer.Stream(*tree), 0);
        const auto read = ReadOlder(output.GetBytes());
        EXPECT_TRUE(version == 7 ? !read : read && CompareTrees(*tree, *read) == 0);
    }
    KEPMathStream output;
    EXPECT_EQ(KEPPolyBVHTreeStream(output).Stream(KEPBVHTree(nullptr)), -1);
}

TEST(OlderTreeStream, RefusesEndlessNesting)
{
    auto node = std::make_unique<KEPBVHNode>();
    for (int depth = 0; depth <= KEPPolyBVHStreamFormat::MaxDepth; ++depth) {
        // Each round puts the former root below a new one. The loop runs MaxDepth + 1 times, so a
        // limit of 2 would give a chain of four nodes.
        auto child = std::exchange(node, std::make_unique<KEPBVHNode>());
        node->AddChild(std::move(child));
    }
    KEPMathStream output;
    KEPPolyBVHTreeStream(output).Stream(KEPBVHTree(std::move(node)));
    EXPECT_FALSE(ReadOlder(output.GetBytes()));
}

} // namespace

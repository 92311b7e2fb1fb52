/*
 * Feeds the reader streams that are cut short, corrupted or contradictory, and checks the status
 * that comes back. The bytes come from two sources: a sample that the real writer produced, and
 * lists of words put together by hand. Both end in one helper that reads objects until the first
 * failure and writes each one again, so that damage which reading overlooked still gets visited.
 * The last case turns to the writer and a closed stream.
 */
#include "gorvik/stream/binary/layers/KEPPolyStreamLayers.h"

#include "tests/stream/records/Exchange.h"

namespace {

using namespace RecordTests;
using Bytes = std::vector<unsigned char>;

// Has to equal the number of objects that WriteSample streams. A larger count would make the
// undamaged sample fail, and a smaller one would let cuts inside the last object pass unnoticed.
constexpr int NbSampleObjects = 3;

/// The sample objects and a free line, over a mesh that has a layer of a kind that no stream knows.
Bytes WriteSample()
{
    const auto mesh = MakeMeshWithHoles();
    mesh->AddLayer(*KEPMake<KEPPolyDummyLayer>(), nullptr);
    const auto sample = MakeSampleObjects(*mesh);

    KEPMathStream out;
    KEPGorvikStreamer writer(out);
    EXPECT_EQ(writer.Stream(*sample.vertex), S_OK);
    EXPECT_EQ(writer.Stream(*sample.point), S_OK);
    EXPECT_EQ(writer.Stream(*MakeFreeLine({{1, 2, 3}})), S_OK);
    return {out.GetBytes().begin(), out.GetBytes().end()};
}

/// Reads up to the first failure, and writes again whatever it is given, so that all of that is visited.
KEPStatus ReadObjects(std::span<const unsigned char> bytes, int count)
{
    // The result is the status of the last read; the status of writing again is dropped. S_FALSE
    // counts as success here, so the loop goes on after it, and a count of 0 gives S_OK.
    KEPMathStream in(bytes);
    KEPMathStream out;
    KEPGorvikUnstreamer reader(in);
    KEPStatus status = S_OK;
    while (count-- > 0 && KEPSucceeded(status)) {
        KEPRef<KEPIPolyObject> object;
        status = reader.Unstream(object.Out());
        if (object)
            KEPGorvikStreamer(out).Stream(*object);
    }
    return status;
}

KEPStatus ReadWords(const Words& words, int count = 1)
{
    // The words go in as they are, behind the stream's own header, so a list starts with the tag
    // of its first object.
    KEPMathStream out;
    out.WriteArray(words.data(), words.size());
    return ReadObjects(out.GetBytes(), count);
}

TEST(DamagedRecord, ACutAtAnyByteFails)
{
    const Bytes bytes = WriteSample();
    // The whole sample must be readable first, or the failures below would prove nothing about the
    // cuts.
    ASSERT_EQ(ReadObjects(bytes, NbSampleObjects), S_OK);
    // Starts at 0, so a stream without even a header must fail too, and stops one byte short of
    // the whole.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        ASSERT_EQ(ReadObjects(std::span(bytes).first(size), NbSampleObjects), E_FAIL) << size;
}

TEST(DamagedRecord, NoCorruptedWordCrashesLeaksOrHangs)
{
    const Bytes bytes = WriteSample();
    int nbFailures = 0;
    // The first 8 bytes are the stream's own header and stay intact. The bound keeps the four
    // bytes copied below inside the buffer.
    for (std::size_t offset = 8; offset + 4 <= bytes.size(); offset += 4) {
        for (const std::uint32_t value : {0x2U, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFFU}) {
            // A fresh copy for each value, so that one word at a time is wrong.
            Bytes damaged = bytes;
            std::memcpy(&damaged[offset], &value, sizeof value);
            nbFailures += KEPFailed(ReadObjects(damaged, NbSampleObjects));
        }
    }
    // Some changed words, such as a coordinate, can still be read as valid data, so no exact
    // number of failures is expected.
    EXPECT_GT(nbFailures, 0);
}

TEST(DamagedRecord, EachImpossibleValueHasItsStatus)
{
    struct Case {
        const char* what;
        Words words;
        KEPStatus status;
    };
    const std::uint32_t minus1 = ~0U;
    // Each list is a second object, tagged 2, that can refer to the triangle mesh by its tag 1.
    // The sound line reads as mesh 1, two vertices, ranks 0 and 2. The line off its mesh has one
    // vertex of rank 3, while a triangle's ranks end at 2.
    const Case afterATriangle[] = {
        {"a sound line", {2, 0x10000010, 1, 2, 0, 2}, S_OK},
        {"a surface vertex by its old marker", {2, 0x10, 1, 0}, S_OK},
        {"unknown kind", {2, 0x30000000}, S_OK},
        {"unknown point class", {2, 0x5000000}, S_FALSE},
        {"unknown mesh class", {2, 0x20070000, 0, 0}, E_OUTOFMEMORY},
        {"unknown curve class", {2, 0x10200000, 0}, E_OUTOFMEMORY},
        {"a tag that is taken", {1, 0x20000040, 0, 0}, E_FAIL},
        {"no object as a dependency", {2, 0x50000010, 3, 0x30000000, 1, 0}, E_FAIL},
        {"a tag that finds nothing", {2, 0x10000010, 9, 0}, E_FAIL},
        {"a tag of another kind", {2, 0x2000020, 1}, E_FAIL},
        {"a line off its mesh", {2, 0x10000010, 1, 1, 3}, E_FAIL},
        {"a mesh point off its mesh", {2, 0x1000000, 1, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0}, E_FAIL},
        {"a rank off its curve", {2, 0x42000060, 3, 0x10000000, 2, 3, 2}, E_FAIL},
        {"a rank off its root", {2, 0x20020000, 1, 3, 1, 1}, E_FAIL},
        {"a corner off its mesh", {2, 0x20010000, 3, 1, 0, 1, 3}, E_FAIL},
        {"a corner on a hole", {2, 0x20000400, 3, 1, 2, 4, 1, 0, 1, 2}, E_FAIL},
        {"index 0", {2, 0x20000400, 1, 0, 0}, E_FAIL},
        {"descending indices", {2, 0x20000400, 2, 2, 1, 0}, E_FAIL},
        {"too many holes", {2, 0x20000400, 1, 0x7000000, 0}, E_OUTOFMEMORY},
        {"holes within the margin", {2, 0x20000400, 1, 0x10000, 0}, S_OK},
        {"holes beyond the margin", {2, 0x20000400, 1, 0x20000, 0}, E_OUTOFMEMORY},
        {"too many bare mesh vertices", {2, 0x20000000, 0x7000000, 0}, E_OUTOFMEMORY},
        {"too many bare curve vertices", {2, 0x10000000, 0x7000000}, E_OUTOFMEMORY},
        {"a count beyond the bytes", {2, 0x20000040, 0x7000000, 0}, E_FAIL},
        {"texture dimension 4", {2, 0x20000200, 0, 4, 0, 0, 0}, E_FAIL},
        {"a sound overlay", {2, 0x20040000, 1, 0, 1, minus1, 0, 0}, S_OK},
        {"a repeated new id", {2, 0x20040000, 1, 0, 2, minus1, minus1, 0, 0}, E_FAIL},
        {"a new id above the bound", {2, 0x20040000, 1, 0, 1, 5, 0, 0}, E_FAIL},
        {"too many overlay holes", {2, 0x20040000, 1, 0, 1, 0x80000000, 0, 0}, E_OUTOFMEMORY}};
    for (const auto& [what, words, status] : afterATriangle) {
        // Tag 1, the header word, three vertices without positions, then one triangle with the
        // ranks 0, 1 and 2. The count of 2 passed below makes the returned status that of the
        // case, provided that this mesh reads well.
        Words all = {1, 0x20000000, 3, 1, 0, 1, 2};
        all.insert(all.end(), words.begin(), words.end());
        EXPECT_EQ(ReadWords(all, 2), status) << what;
    }
}

TEST(DamagedRecord, HolesAreAllowedInProportionToTheIdsKept)
{
    constexpr std::uint32_t NbKept = 4'000;
    for (const auto& [gap, status] : {std::pair{70'000U, S_OK}, {200'000U, E_OUTOFMEMORY}}) {
        Words words = {1, 0x20000400, NbKept};
        // Ids start at 1 and ascend, since the reader refuses index 0 and descending lists.
        for (std::uint32_t id = 1; id < NbKept; ++id)
            words.push_back(id);
        // The last id leaves exactly gap holes: with 70,000 the ids are 1 to 3,999 and 74,000, so
        // 4,000 to 73,999 are missing. The final 0 says that there are no triangles.
        words.insert(words.end(), {NbKept + gap, 0});
        EXPECT_EQ(ReadWords(words), status) << gap;
    }
}

TEST(DamagedRecord, NestingAndChainsAreBounded)
{
    Words nested;
    Words chained = {1, 0x20000000, 0, 0};
    for (std::uint32_t tag = 2; tag < 100'000; ++tag) {
        // A header followed at once by the next tag, so each record lies inside the one before it
        // and the reader has to descend. Without a bound, nearly 100,000 levels could exhaust the
        // stack.
        nested.insert(nested.end(), {tag, 0x60020000});
        // A sub-mesh without triangles that names the object before it by tag. The records lie
        // side by side here, and it is the chain of parents that grows.
        chained.insert(chained.end(), {tag, 0x20020000, tag - 1, 0, 0});
    }
    EXPECT_EQ(ReadWords(nested), E_FAIL);
    // The first 100 objects are the mesh and 99 sub-meshes stacked on it, which is within the
    // bound; 1,000 objects are beyond it.
    EXPECT_EQ(ReadWords(chained, 100), S_OK);
    EXPECT_EQ(ReadWords(chained, 1000), E_FAIL);
}

TEST(DamagedRecord, AFailedWriteIsNoSuccess)
{
    KEPMathStream out;
    // Closed before anything is written, so the streamer must pass on the stream's failure instead
    // of reporting the mesh as written.
    out.Close();
    EXPECT_EQ(KEPGorvikStreamer(out).Stream(*MakeMeshWithHoles()), E_FAIL);
}

} // namespace

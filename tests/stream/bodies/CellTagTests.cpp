#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/body/editing/KEPPolyBodyDeletions.h"
#include "gorvik/body/editing/KEPPolyEditableBodies.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"

#include <limits>
#include <random>
#include <set>

// A cell keeps 25 bits of its tag, and no two cells of a body may have one tag: the reader refuses a stream that would
// break either, and a body whose counter has gone past 2^25 goes on with the tags that no cell holds.

namespace {

using Options = KEPPolyStreamOptions;
using Words = std::vector<std::uint32_t>;

constexpr unsigned int LastTag = KEPPolyCell::NbCellTags - 1;

/// The words of a stream of the body; for a wire of one edge, with its tags at the places named below.
Words StreamOf(const KEPPolyBody& body)
{
    KEPMathStream stream;
    stream.SetVersion(1715);
    EXPECT_EQ(KEPPolyStreamPolyBody(stream, body, false, Options::eDefaultLayerFilter | Options::eInvalidBodies), S_OK);
    Words words(stream.GetBytes().size() / sizeof(std::uint32_t));
    std::memcpy(words.data(), stream.GetBytes().data(), words.size() * sizeof(std::uint32_t));
    return words;
}

// Counted from the end: the placement, the attributes (presence, sag, id, flags) and then the topology.
constexpr std::size_t NextTag = 7;
constexpr std::size_t WireTag = 12;
constexpr std::size_t EndVertexTag = 18;
constexpr std::size_t StartVertexTag = 21;

KEPStatus Read(const Words& words, KEPRef<KEPPolyBody>& body)
{
    KEPMathStream stream(std::span(reinterpret_cast<const unsigned char*>(words.data()), words.size() * 4));
    return KEPPolyUnstreamPolyBody(stream, body.Out());
}

Words WireStream()
{
    return StreamOf(*MakeWireBody(1));
}

KEPRef<KEPPolyBody> ReadWithNextTag(unsigned int nextTag, const KEPPolyBody& written = *MakeWireBody(1))
{
    Words words = StreamOf(written);
    words[words.size() - NextTag] = nextTag;
    KEPRef<KEPPolyBody> body;
    EXPECT_EQ(Read(words, body), S_OK);
    return body;
}

/// The curve vertex after the start of an edge of three.
int MiddleOf(const KEPPolyEdge& edge)
{
    return KEPPolyGetACurve(&edge)->GetNextVertex(edge.GetStartPoint());
}

std::set<unsigned int> TagsOf(const KEPPolyBody& body)
{
    std::set<unsigned int> tags;
    const auto addTags = [&](const auto& cells) {
        for (const KEPPolyCell* cell : cells)
            EXPECT_TRUE(tags.insert(cell->GetCellTag()).second) << "two cells with the tag " << cell->GetCellTag();
    };
    addTags(body.GetFaces());
    addTags(body.GetVertices());
    addTags(body.GetEdges());
    return tags;
}

/// The tag that a body whose counter stands there gives a new cell: the next one that no cell holds, in 25 bits.
unsigned int NextFreeTag(unsigned int counter, const std::set<unsigned int>& held)
{
    for (;; counter = counter == std::numeric_limits<unsigned int>::max() ? KEPPolyCell::NbCellTags : counter + 1) {
        if (const unsigned int tag = counter & LastTag; !held.contains(tag))
            return tag;
    }
}

TEST(CellTags, TheReaderRefusesATagThatACellCannotKeepOrANextTagNotAboveTheTagsRead)
{
    const Words written = WireStream();
    ASSERT_EQ(written[written.size() - StartVertexTag], 0u);
    ASSERT_EQ(written[written.size() - EndVertexTag], 1u);
    ASSERT_EQ(written[written.size() - WireTag], 2u);
    ASSERT_EQ(written[written.size() - NextTag], 3u);

    const struct {
        const char* name;
        std::size_t place;
        std::uint32_t tag;
        KEPStatus status;
    } cases[] = {
        {"an edge tag beyond 25 bits", WireTag, 0x08000002, E_FAIL},
        {"a vertex tag of 2^25", EndVertexTag, KEPPolyCell::NbCellTags, E_FAIL},
        // Earlier builds wrote two cells of one tag past 2^25: the later takes a fresh tag.
        {"the tag of another cell", WireTag, 0, S_OK},
        // Below 2^25 the body numbers new cells from the next tag on, which must then be above every tag read.
        {"a next tag that a cell has", NextTag, 2, E_FAIL},
        {"a next tag below a cell's", NextTag, 0, E_FAIL},
        {"a tag above the next tag", StartVertexTag, 7, E_FAIL},
        {"the last tag, above the next tag", WireTag, LastTag, E_FAIL},
        {"a next tag with every tag used", NextTag, KEPPolyCell::NbCellTags, S_OK},
        {"the last next tag", NextTag, LastTag, S_OK},
        // Past 2^25 any will do: the body skips the tags that its cells hold.
        {"a next tag past the last", NextTag, KEPPolyCell::NbCellTags + 1, S_OK},
        {"a next tag of all ones", NextTag, 0xFFFFFFFF, S_OK},
        {"a next tag past the last, below a cell's tag", StartVertexTag, LastTag, S_OK},
    };
    for (const auto& [name, place, tag, status] : cases) {
        SCOPED_TRACE(name);
        Words damaged = written;
        damaged[damaged.size() - place] = tag;
        if (place == StartVertexTag && status == S_OK)
            damaged[damaged.size() - NextTag] = KEPPolyCell::NbCellTags + 7;
        KEPRef<KEPPolyBody> body;
        EXPECT_EQ(Read(damaged, body), status);
    }
}

TEST(CellTags, PastTheLastTagTheMakersTakeTheTagsThatNoCellHolds)
{
    const auto body = ReadWithNextTag(LastTag, *MakeGridBody(1));
    ASSERT_TRUE(body);
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    KEPPolyFace* face = body->MakeFace(*mesh);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->GetCellTag(), LastTag);
    KEPPolyVertex& start = *body->GetVertex(1);
    KEPPolyVertex& end = *body->GetVertex(2);
    ASSERT_EQ(Poly::CustomFaceAddVertex(*body, *face, 1, start), S_OK);
    ASSERT_EQ(Poly::CustomFaceAddVertex(*body, *face, 2, end), S_OK);

    // Each maker, then a split, which makes three cells and deletes one; each new cell takes the tag that the counter
    // comes to first that no cell holds.
    std::set<unsigned int> held = TagsOf(*body);
    const auto takesNextFreeTag = [&](const KEPPolyCell* cell) {
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->GetCellTag(), NextFreeTag(KEPPolyCell::NbCellTags, held));
        held = TagsOf(*body);
    };
    takesNextFreeTag(body->MakeFace(*mesh));
    takesNextFreeTag(Poly::MakeVertex(*body, {5, 5, 5}));
    takesNextFreeTag(Poly::MakeFaceVertex(*body, *face, 4));
    takesNextFreeTag(body->MakeEdge(end, start, *MakeFreeLine({{1, 0, 0}, {0, 0, 0}})));
    takesNextFreeTag(body->MakeFaceEdge(*face, start, end, *MakeLineOn(*mesh, {1, 2})));
    KEPPolyEdge* edge = body->GetEdge(1);
    KEPPolyVertex* middle = nullptr;
    KEPPolyEdge *first = nullptr, *second = nullptr;
    const unsigned int tagOfSplitEdge = edge->GetCellTag();
    ASSERT_EQ(body->SplitEdge(edge, MiddleOf(*edge), middle, first, second), S_OK);
    EXPECT_FALSE(TagsOf(*body).contains(tagOfSplitEdge));
    EXPECT_EQ(TagsOf(*body).size(), held.size() + 2);
    EXPECT_TRUE(IsSoundBody(*body));

    // An editable copy has the same tags, and goes on alike.
    const auto copy = KEPAdopt(Poly::NewEditableBody(*body));
    ASSERT_TRUE(copy);
    for (KEPPolyBody* each : {body.Get(), copy.Get()})
        ASSERT_TRUE(Poly::MakeVertex(*each, {9, 9, 9}));
    EXPECT_EQ(TagsOf(*copy), TagsOf(*body));
}

TEST(CellTags, TheCounterGoesRoundTheTagsOfCellsMadeAndDeleted)
{
    // A model of the tags held, against the body as cells are made and deleted at random with the counter set near
    // 2^25 and near the end of its 32 bits.
    std::mt19937 random(7);
    for (const unsigned int start : {LastTag - 20, 0xFFFFFFFF - 20, KEPPolyCell::NbCellTags + 3}) {
        const auto body = MakeGridBody(2);
        KEPPolyBodyTags::SetNextTag(*body, start);
        std::set<unsigned int> held = TagsOf(*body);
        unsigned int counter = start;
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(testing::Message() << "start " << start << ", step " << step);
            if (random() % 3 == 0 && body->GetNbVertices() > 0) {
                KEPPolyVertex* vertex = body->GetVertex(1 + static_cast<int>(random() % body->GetNbVertices()));
                const unsigned int tag = vertex->GetCellTag();
                if (Poly::DeleteVertex(*body, vertex) == S_OK)
                    held.erase(tag);
                continue;
            }
            const unsigned int expected = NextFreeTag(counter, held);
            const KEPPolyVertex* vertex = Poly::MakeVertex(*body, {double(step), 0, 9});
            ASSERT_TRUE(vertex);
            ASSERT_EQ(vertex->GetCellTag(), expected);
            held.insert(expected);
            // The counter is where the tag was found, plus one.
            while ((counter & LastTag) != expected)
                counter = counter == 0xFFFFFFFF ? KEPPolyCell::NbCellTags : counter + 1;
            counter = counter == 0xFFFFFFFF ? KEPPolyCell::NbCellTags : counter + 1;
        }
        EXPECT_EQ(TagsOf(*body), held);
        EXPECT_TRUE(IsSoundBody(*body));
    }
}

TEST(CellTags, ABodyPastTheLastTagComesBackWithItsTagsAndCounter)
{
    for (const int version : {1712, 1715}) {
        SCOPED_TRACE(version);
        const auto body = MakeGridBody(2);
        KEPPolyBodyTags::SetNextTag(*body, KEPPolyCell::NbCellTags + 40);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Poly::MakeVertex(*body, {double(i), 5, 0}));
        KEPMathStream stream;
        stream.SetVersion(version);
        ASSERT_EQ(KEPPolyStreamPolyBody(stream, *body, false, Options::eDefaultLayerFilter | Options::eInvalidBodies),
                  S_OK);
        KEPMathStream input(stream.GetBytes());
        KEPRef<KEPPolyBody> copy;
        ASSERT_EQ(KEPPolyUnstreamPolyBody(input, copy.Out()), S_OK);
        EXPECT_EQ(DescribeDifference(*body, *copy), "");
        EXPECT_EQ(KEPPolyBodyTags::GetNextTag(*copy), KEPPolyBodyTags::GetNextTag(*body));
        // Both go on alike, past the tags that their cells hold.
        for (KEPPolyBody* each : {body.Get(), copy.Get()})
            ASSERT_TRUE(Poly::MakeVertex(*each, {9, 9, 9}));
        EXPECT_EQ(TagsOf(*copy), TagsOf(*body));
        EXPECT_EQ(TagsOf(*copy).size(), copy->GetNbCells());
    }
}

TEST(CellTags, ATopologyReadIntoABodyWithCellsGivesTheCellsWhoseTagsItHoldsNewOnes)
{
    // The same wire written twice with one record, the second time its cells alone, which are read into the body
    // that the first made.
    const auto wire = MakeWireBody(1);
    KEPPolyBodyDefaultStreamer writer;
    KEPPolyStreamRecord written;
    KEPMathStream stream;
    stream.SetVersion(1715);
    ASSERT_EQ(writer.Stream(stream, *wire, &written), S_OK);
    ASSERT_EQ(writer.StreamPolyBody(stream, *wire, written), S_OK);

    KEPMathStream input(stream.GetBytes());
    KEPPolyBodyDefaultUnstreamer reader;
    KEPPolyUnstreamRecord read;
    KEPRef<KEPPolyBody> body;
    ASSERT_EQ(reader.Unstream(input, body.Out(), &read), S_OK);
    const std::set<unsigned int> former = TagsOf(*body);
    ASSERT_EQ(reader.UnstreamPolyBody(input, *body, read), S_OK);
    EXPECT_EQ(body->GetNbCells(), 2 * wire->GetNbCells());
    EXPECT_EQ(TagsOf(*body).size(), body->GetNbCells());
    EXPECT_EQ(body->GetVertex(1)->GetCellTag(), wire->GetVertex(1)->GetCellTag());
    EXPECT_FALSE(former.contains(body->GetVertex(3)->GetCellTag()));

    const unsigned int newTag = Poly::MakeVertex(*body, {7, 7, 7})->GetCellTag();
    EXPECT_EQ(TagsOf(*body).size(), body->GetNbCells());
    EXPECT_FALSE(former.contains(newTag));
    EXPECT_TRUE(IsSoundBody(*body));
}

} // namespace

#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/support/Bodies.h"

#include <set>

// A cell keeps 25 bits of its tag, and no two cells of a body may have one tag: the reader refuses a stream that would
// break either, and a body whose tags have run out makes no more cells.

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

TEST(CellTags, TheReaderRefusesATagThatACellCannotKeepOrThatAnotherCellHas)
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
        {"the tag of another cell", WireTag, 0, E_FAIL},
        {"a next tag that a cell has", NextTag, 2, E_FAIL},
        {"a next tag below a cell's", NextTag, 0, E_FAIL},
        {"a next tag beyond the last", NextTag, KEPPolyCell::NbCellTags + 1, E_FAIL},
        {"a next tag of all ones", NextTag, 0xFFFFFFFF, E_FAIL},
        {"a tag above the next tag", StartVertexTag, 7, E_FAIL},
        {"the last tag, above the next tag", WireTag, LastTag, E_FAIL},
        {"a next tag with every tag used", NextTag, KEPPolyCell::NbCellTags, S_OK},
        {"the last next tag", NextTag, LastTag, S_OK},
    };
    for (const auto& [name, place, tag, status] : cases) {
        SCOPED_TRACE(name);
        Words damaged = written;
        damaged[damaged.size() - place] = tag;
        KEPRef<KEPPolyBody> body;
        EXPECT_EQ(Read(damaged, body), status);
    }
}

TEST(CellTags, ABodyWhoseTagsHaveRunOutMakesNoMoreCells)
{
    const auto body = ReadWithNextTag(LastTag);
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
    const int nbCells = body->GetNbCells();
    EXPECT_FALSE(body->MakeFace(*mesh));
    EXPECT_FALSE(Poly::MakeVertex(*body, {5, 5, 5}));
    EXPECT_FALSE(Poly::MakeFaceVertex(*body, *face, 4));
    EXPECT_FALSE(body->MakeEdge(end, start, *MakeFreeLine({{1, 1, 0}, {0, 0, 0}})));
    EXPECT_FALSE(body->MakeFaceEdge(*face, start, end, *MakeLineOn(*mesh, {1, 2})));
    EXPECT_EQ(body->GetNbCells(), nbCells);
    EXPECT_TRUE(IsSoundBody(*body));

    std::set<unsigned int> tags;
    const auto addTags = [&](const auto& cells) {
        for (const KEPPolyCell* cell : cells)
            EXPECT_TRUE(tags.insert(cell->GetCellTag()).second) << cell->GetCellTag();
    };
    addTags(body->GetFaces());
    addTags(body->GetVertices());
    addTags(body->GetEdges());
}

TEST(CellTags, ABodyWithTagsLeftSplitsAnEdgeOnlyWhenThreeAre)
{
    for (const unsigned int nextTag : {LastTag - 1, KEPPolyCell::NbCellTags - 3}) {
        const auto body = ReadWithNextTag(nextTag, *MakeGridBody(1));
        ASSERT_TRUE(body);
        KEPPolyEdge* edge = body->GetEdge(1);
        KEPPolyVertex* middle = nullptr;
        KEPPolyEdge *first = nullptr, *second = nullptr;
        const int nbCells = body->GetNbCells();
        const bool hasTags = nextTag != LastTag - 1;
        EXPECT_EQ(body->SplitEdge(edge, MiddleOf(*edge), middle, first, second), hasTags ? S_OK : S_FALSE);
        EXPECT_EQ(body->GetNbCells(), nbCells + (hasTags ? 2 : 0));
        EXPECT_TRUE(IsSoundBody(*body));
    }
}

} // namespace

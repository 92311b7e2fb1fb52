/*
 * Writes bodies to streams, files and buffers, reads them back, and compares the two by positions
 * and sewing instead of by cell order. The helpers form one path: Judged sets the validity flag,
 * Write turns a body into bytes at a chosen version and filter, Read turns bytes into a body, and
 * Describe gives the text that is compared. The tests run this path over old and new layouts, then
 * cover what must be refused, what a failed save leaves on disk, geometry shared through records,
 * the exact words of one stream, and damaged input. A record passed to Write needs a matching one
 * passed to Read, with the streams read in the order they were written.
 */
#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/attributes/KEPPolyBodyQueries.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/editing/KEPPolyBodyDeletions.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/stream/binary/objects/KEPPolyObjectStreamers.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

#include "tests/support/Assertions.h"
#include "tests/support/Bodies.h"
#include "tests/support/Files.h"

#include <gmock/gmock.h>

#include <set>
#include <sstream>

namespace {

using Bytes = std::vector<unsigned char>;
using Options = KEPPolyStreamOptions;

// These fall on both sides of two changes: the attributes section comes in at 1700, and 1712
// brings edge tags back and tells apart two faces on one surface.
constexpr int Versions[] = {999, 1686, 1700, 1704, 1712, 1715};
constexpr unsigned int KeepingIds =
    Options::eDefaultLayerFilter | Options::eKeepVertexIndices | Options::eKeepFacetIndices;

// Changes the flag on the body itself and hands the same body back, so the caller's own reference
// sees it too. The body must have native attributes, which one made by KEPPolyBody::New lacks.
// With eFalse, a writer under the default filter leaves the body out.
KEPRef<KEPPolyBody> Judged(KEPRef<KEPPolyBody> body, KEPPolyBodyFlags::Flag validity = KEPPolyBodyFlags::eTrue)
{
    KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes()).SetValidityFlag(validity);
    return body;
}

// Copies the bytes out, so the result can outlive the stream.
Bytes BytesOf(KEPMathStream& stream)
{
    return {stream.GetBytes().begin(), stream.GetBytes().end()};
}

// The version is set before anything is written. A wrong status is reported with EXPECT because
// ASSERT cannot be used in a function that returns a value, so after a failure the caller still
// gets whatever bytes there are.
Bytes Write(const KEPPolyBody& body, int version = 1715, unsigned int filter = Options::eDefaultLayerFilter,
            KEPPolyStreamRecord* record = nullptr)
{
    KEPMathStream stream;
    stream.SetVersion(version);
    EXPECT_EQ(KEPPolyStreamPolyBody(stream, body, false, filter, record), S_OK);
    return BytesOf(stream);
}

// No version is set here, so the reader has to learn it from the bytes. The filter is KeepingIds
// whatever filter the writer used. Passing no record means that the bytes must hold all their
// geometry themselves.
KEPStatus Read(std::span<const unsigned char> bytes, KEPRef<KEPPolyBody>& body, KEPPolyUnstreamRecord* record = nullptr)
{
    KEPMathStream stream(bytes);
    return KEPPolyUnstreamPolyBody(stream, body.Out(), KeepingIds, record);
}

/// Every triangle, and every dart with its mates, told by positions alone. No stream says how wires are joined.
std::multiset<std::string> Describe(KEPPolyBody& body, bool withSewnSides = true)
{
    // Default formatting prints six significant digits, so coordinates that agree that far give
    // the same text.
    const auto text = [](const KEPMathPoint& point) {
        return (std::ostringstream() << '(' << point.x << ' ' << point.y << ' ' << point.z << ')').str();
    };
    // Names a dart by position, face number and the vertex count of its curve: a dart at (1, 0, 0)
    // on the second face, with a curve of three vertices, gives "(1 0 0)2/3". The search runs down
    // from the last face and ends at 0 for a dart on no face; a dart without a curve gets 0 after
    // the slash.
    const auto name = [&](const KEPPolyDart* dart) {
        KEPMathPoint position;
        dart->GetPoint()->GetPosition(position);
        int face = body.GetNbFaces();
        while (face > 0 && body.GetFace(face) != dart->GetFace())
            --face;
        return text(position) + std::to_string(face) + '/' +
               std::to_string(dart->GetCurve() ? dart->GetCurve()->GetNbVertices() : 0);
    };
    // A multiset ignores the order in which cells come back but still counts repeats, so a
    // triangle or dart that is lost or doubled shows up.
    std::multiset<std::string> lines;
    for (const KEPPolyDart* dart : body.GetDarts()) {
        // Going through alpha1 and then alpha0 names the far end of the next side around the face,
        // so a change in the order of sides alters the line. Darts on no face skip this step,
        // which leaves the joining of wires out of the comparison.
        lines.insert(name(dart) + name(dart->GetAlpha0()) +
                     (dart->GetFace() ? name(dart->GetAlpha1()->GetAlpha0()) : "") +
                     (withSewnSides ? name(dart->GetAlpha2()) : ""));
    }
    for (KEPPolyFace* face : body.GetFaces()) {
        const KEPIPolyMesh& mesh = MeshOf(*face);
        // Corners are written in mesh order, so a triangle that comes back flipped, or starting at
        // another corner, counts as different.
        for (const Corners& corners : CornersOf(mesh))
            lines.insert(text(PositionOf(mesh, corners[0])) + text(PositionOf(mesh, corners[1])) +
                         text(PositionOf(mesh, corners[2])));
    }
    return lines;
}

// A set drops the order of the edges but also merges equal tags, so the count of edges has to be
// checked elsewhere.
std::set<unsigned int> EdgeTagsOf(const KEPPolyBody& body)
{
    std::set<unsigned int> tags;
    for (const KEPPolyEdge* edge : body.GetEdges())
        tags.insert(edge->GetCellTag());
    return tags;
}

// Deletes one face, then edits the mesh of the face found at index 1 afterwards: a vertex is
// added, a bar is split with it and vertex 10 is removed. This tries the streams on a body that
// was changed after it was built.
KEPRef<KEPPolyBody> MakeGridWithHoles()
{
    const auto body = MakeGridBody(2);
    KEPPolyFace* face = body->GetFace(1);
    body->DeleteFace(face);
    int vertex = 0;
    MeshOf(*body->GetFace(1)).AddVertex({9, 9, 9}, vertex);
    MeshOf(*body->GetFace(1)).SplitBar(1, 9, vertex);
    MeshOf(*body->GetFace(1)).RemoveVertex(10);
    return body;
}

TEST(BodyStream, EveryBodyComesBackInEveryVersion)
{
    const std::pair<const char*, KEPRef<KEPPolyBody>> bodies[] = {{"cube", MakeCubeBody()},
                                                                  {"grid with holes", MakeGridWithHoles()},
                                                                  {"three faces", MakeThreeFacesOnOneEdgeBody()},
                                                                  {"hole", MakeFaceWithHoleBody()},
                                                                  {"one mesh", MakeTwoFacesOnOneMeshBody()},
                                                                  {"wire", MakeWireBody()},
                                                                  {"ring", MakeWireBody(3, true)},
                                                                  {"faces", MakeFacesOnlyBody()},
                                                                  {"empty", KEPAdopt(KEPPolyBody::NewNative())}};
    for (const auto& [name, body] : bodies) {
        for (const int version : Versions) {
            // The older layout finds the face of a side by its surface, and does not say which two of three are sewn.
            const bool withSewnSides = version >= 1712 || name != std::string("three faces");
            if (version < 1712 && name == std::string("one mesh"))
                continue; // refused, below
            // The cast gives both list elements the type unsigned int, without which the list
            // would mix an enumerator with an integer and not compile.
            for (const unsigned int filter : {static_cast<unsigned int>(Options::eDefaultLayerFilter), KeepingIds}) {
                SCOPED_TRACE(testing::Message()
                             << name << ", version " << version << ", filter " << std::hex << filter);
                KEPRef<KEPPolyBody> copy;
                ASSERT_EQ(Read(Write(*Judged(body), version, filter), copy), S_OK);
                ASSERT_TRUE(IsSoundBody(*copy));
                // Describe lists darts and triangles, so a cell that has neither is caught by this
                // count alone.
                EXPECT_EQ(copy->GetNbCells(), body->GetNbCells());
                EXPECT_EQ(Describe(*copy, withSewnSides), Describe(*body, withSewnSides));
                // Before 1712 the edge tags are not compared, because the copy may number its
                // edges anew.
                EXPECT_TRUE(version < 1712 || EdgeTagsOf(*copy) == EdgeTagsOf(*body));
            }
        }
    }
}

// Before 1712 a side finds its face by surface, so a body is refused when that search would end at
// the wrong face. The cases put the shared surface in different places, and the last one is
// accepted.
TEST(BodyStream, RefusesBeforeWritingAnythingWhatTheOlderLayoutWouldGiveToTheWrongFace)
{
    // Both faces rest on one mesh and only the second gets an edge. A search by surface meets the
    // bare first face and would give it that edge. The line runs through vertices 1, 2 and 3, so
    // its ends match the corners made at 1 and 3.
    const auto edgeAfterABareFace = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 2);
    edgeAfterABareFace->MakeFace(*mesh);
    KEPPolyFace& face = *edgeAfterABareFace->MakeFace(*mesh);
    KEPPolyVertex* corner = Poly::MakeFaceVertex(*edgeAfterABareFace, face, 1);
    KEPPolyVertex* otherCorner = Poly::MakeFaceVertex(*edgeAfterABareFace, face, 3);
    edgeAfterABareFace->MakeFaceEdge(face, *corner, *otherCorner, *MakeLineOn(*mesh, {1, 2, 3}));

    // The wire belongs to no face, but its curve lies on the surface of one, so a search by
    // surface would wrongly make it a side of that face.
    const auto wireOnAFace = MakeFacesOnlyBody(1);
    const auto line = MakeLineOn(wireOnAFace->GetFace(1)->GetSurface(), {1, 2});
    KEPPolyVertex* start = Poly::MakeVertex(*wireOnAFace, *line, line->GetStartVertex());
    KEPPolyVertex* end = Poly::MakeVertex(*wireOnAFace, *line, line->GetEndVertex());
    wireOnAFace->MakeEdge(*start, *end, *line);

    // Here the bare face comes after the cube face that shares its surface, so the first match is
    // the right one and the older layout can hold the body.
    const auto bareFaceLast = MakeCubeBody();
    bareFaceLast->MakeFace(bareFaceLast->GetFace(1)->GetSurface());

    const struct {
        const char* name;
        KEPRef<KEPPolyBody> body;
        bool isRefused;
    } cases[] = {{"edges of two faces on one mesh", MakeTwoFacesOnOneMeshBody(), true},
                 {"an edge on a face after a bare one", edgeAfterABareFace, true},
                 {"a wire on the surface of a face", wireOnAFace, true},
                 {"a bare face after one with edges", bareFaceLast, false}};
    for (const auto& [name, body, isRefused] : cases) {
        for (const int version : {999, 1686, 1700, 1704, 1711, 1712}) {
            SCOPED_TRACE(testing::Message() << name << ", version " << version);
            KEPMathStream stream;
            stream.SetVersion(version);
            // Taken after SetVersion and before the body, so an equal size later shows that the
            // refusal came before the first byte of the body.
            const std::size_t header = stream.GetBytes().size();
            const KEPStatus status = KEPPolyBodyDefaultStreamer().Stream(stream, *body, nullptr);
            if (isRefused && version < 1712) {
                EXPECT_EQ(status, E_FAIL);
                EXPECT_EQ(stream.GetBytes().size(), header);
                continue;
            }
            ASSERT_EQ(status, S_OK);
            KEPRef<KEPPolyBody> copy;
            ASSERT_EQ(Read(Write(*Judged(body), version), copy), S_OK);
            EXPECT_EQ(Describe(*copy), Describe(*body));
        }
    }
}

TEST(BodyStream, CarriesThePlacementAndTheAttributes)
{
    const auto body = Judged(MakeCubeBody());
    body->GetNativeAttributes()->SetID(42);
    body->GetNativeAttributes()->SetDomainDimension(KEPPolyBodyFlags::eSolid, true);
    // The rotation takes (1, 0, 0) to (0, 1, 0) and the shift then gives (1, 3, 3). A matrix read
    // back transposed would give (1, 1, 3), so the check below would notice it.
    const KEPMathTransformation placement(KEPMath3x3Matrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {1, 2, 3});
    char* buffer = nullptr;
    std::uint64_t size = 0;
    ASSERT_EQ(KEPPolyStreamPolyBody(buffer, size, *body, &placement), S_OK);
    // The writer allocates the buffer and the caller must free it with delete[]. The placement
    // read back below is likewise the caller's to delete.
    const std::unique_ptr<char[]> bufferOwner(buffer);

    KEPRef<KEPPolyBody> copy;
    KEPMathTransformation* placementRead = nullptr;
    ASSERT_EQ(KEPPolyUnstreamPolyBody(buffer, size, copy.Out(), placementRead), S_OK);
    const std::unique_ptr<KEPMathTransformation> placementOwner(placementRead);
    EXPECT_EQ(*placementRead * KEPMathPoint(1, 0, 0), KEPMathPoint(1, 3, 3));
    unsigned int id = 0;
    EXPECT_EQ(KEPPolyGetID(*copy, id), S_OK);
    EXPECT_EQ(id, 42u);
    EXPECT_EQ(KEPPolyIsSolidBody(*copy), S_OK);

    // On Linux each write to this device fails for lack of space, so the save has to report an
    // error that comes from the disk and not from the body.
    EXPECT_EQ(KEPPolyStreamPolyBody(KEPUnicodeString("/dev/full"), *body), E_FAIL);
}

TEST(BodyStream, ABodyReadThroughTheCallersReadersHasNoAttributesAndSaysSo)
{
    const std::pair<const char*, KEPRef<KEPPolyBody>> bodies[] = {{"cube", Judged(MakeCubeBody())},
                                                                  {"no attributes", KEPAdopt(KEPPolyBody::New())}};
    for (const auto& [name, body] : bodies) {
        for (const int version : {1686, 1700, 1715}) {
            SCOPED_TRACE(testing::Message() << name << ", version " << version);
            KEPMathStream output;
            output.SetVersion(version);
            ASSERT_EQ(KEPPolyBodyDefaultStreamer().Stream(output, *body, nullptr), S_OK);

            KEPPolyBodyDefaultUnstreamer reader;
            // Each reader gets its own stream over the same bytes, because reading moves the
            // position.
            KEPMathStream nativeInput(output.GetBytes());
            KEPRef<KEPPolyBody> native;
            EXPECT_EQ(reader.Unstream(nativeInput, native.Out(), nullptr), S_OK);

            // The attributes section, from 1700, is read and dropped.
            KEPPolyPointDefaultUnstreamer points;
            KEPMathStream input(output.GetBytes());
            KEPRef<KEPPolyBody> plain;
            // S_FALSE tells the caller that attributes were dropped. It is expected from 1700 even
            // for the body that has none, since the section is there all the same; older streams
            // have no such section and give S_OK.
            EXPECT_EQ(reader.Unstream(input, plain.Out(), nullptr, nullptr, &points, nullptr),
                      version >= 1700 ? S_FALSE : S_OK);
            ASSERT_TRUE(plain);
            EXPECT_FALSE(plain->GetAttributes());
            // The dropped section must still be consumed, or whatever follows the body in a stream
            // would be read from the wrong place.
            EXPECT_EQ(input.GetNbBytesLeft(), 0U);
            EXPECT_EQ(Describe(*plain), Describe(*body));
        }
    }
}

TEST(BodyStream, ASaveThatIsRefusedOrCutShortLeavesTheEarlierFile)
{
    const TemporaryFolder folder;
    const std::string path = folder.Path("body.kep");
    const auto cube = Judged(MakeCubeBody());
    ASSERT_EQ(KEPPolyStreamPolyBody(path, *cube), S_OK);
    const std::string earlier = folder.Read("body.kep");
    // Listing the folder as well as comparing the content also catches a partly written file left
    // beside the real one.
    const auto unchanged = [&] {
        EXPECT_EQ(folder.Read("body.kep"), earlier);
        EXPECT_THAT(folder.List(), testing::ElementsAre("body.kep"));
    };

    // Without attributes, nothing names a writer.
    EXPECT_EQ(KEPPolyStreamPolyBody(path, *KEPAdopt(KEPPolyBody::New())), E_FAIL);
    unchanged();

    const auto grid = Judged(MakeGridBody(8));
    // The limit below is the size of the earlier file, so the grid has to be larger or its save
    // would not be cut short.
    ASSERT_GT(Write(*grid).size(), earlier.size());
    EXPECT_TRUE(FailsUnderFileSizeLimit(earlier.size(), [&] { return KEPPolyStreamPolyBody(path, *grid) == S_OK; }));
    unchanged();
    // The cube fits the limit exactly, so this save succeeds, which shows that the failure above
    // came from the size. Saving it again gives the same bytes, so the file still compares equal.
    EXPECT_FALSE(FailsUnderFileSizeLimit(earlier.size(), [&] { return KEPPolyStreamPolyBody(path, *cube) == S_OK; }));
    unchanged();

    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(KEPPolyUnstreamPolyBody(path, copy.Out()), S_OK);
    EXPECT_EQ(Describe(*copy), Describe(*cube));
}

TEST(BodyStream, ABodyRefusedOnAStreamOnAPathLeavesTheEarlierFile)
{
    const TemporaryFolder folder;
    const std::string path = folder.Path("body.kep");
    ASSERT_EQ(KEPPolyStreamPolyBody(path, *Judged(MakeCubeBody())), S_OK);
    const std::string earlier = folder.Read("body.kep");

    // A vertex off the face at a vertex of its mesh, which no layout tells.
    const auto refused = Judged(MakeGridBody(1));
    ASSERT_TRUE(refused->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(refused->GetFace(1)->GetSurface(), 1))));
    // Closed or left to its destructor, the stream holds nothing, and makes no file where there was none.
    for (const std::string_view name : {"body.kep", "new.kep"}) {
        KEPMathStream closed(folder.Path(name), eKEPWriteStream);
        ASSERT_EQ(KEPPolyStreamPolyBody(closed, *refused), E_FAIL);
        EXPECT_EQ(closed.Close(), S_OK);
        // The second stream is never closed, so its destructor at the end of the loop body takes
        // the other way out.
        KEPMathStream destroyed(folder.Path(name), eKEPWriteStream);
        ASSERT_EQ(KEPPolyStreamPolyBody(destroyed, *refused), E_FAIL);
    }
    EXPECT_EQ(folder.Read("body.kep"), earlier);
    EXPECT_THAT(folder.List(), testing::ElementsAre("body.kep"));

    // A body written after the refused one is all that the file holds.
    const auto grid = Judged(MakeGridBody(2));
    {
        // The inner block destroys the stream before the file is read.
        KEPMathStream stream(path, eKEPWriteStream);
        ASSERT_EQ(KEPPolyStreamPolyBody(stream, *refused), E_FAIL);
        ASSERT_EQ(KEPPolyStreamPolyBody(stream, *grid), S_OK);
        EXPECT_EQ(stream.Close(), S_OK);
    }
    const Bytes alone = Write(*grid);
    EXPECT_EQ(folder.Read("body.kep"), std::string(alone.begin(), alone.end()));
    EXPECT_THAT(folder.List(), testing::ElementsAre("body.kep"));
}

TEST(BodyStream, TheLabelsOfAReadBodyGoAtItsFirstDeletion)
{
    const auto body = MakeFacesOnlyBody(2);
    for (KEPPolyFace* face : body->GetFaces())
        face->GetSurface().AddLayer(*KEPMake<KEPPolySurfaceFlagLayer>(3, Poly::eGeoValidOrigin), nullptr);
    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(Read(Write(*body), copy), S_OK);
    // Held by reference from before the deletion, so the later check looks at this same surface,
    // whatever index its face has by then.
    KEPIPolySurface& kept = copy->GetFace(2)->GetSurface();
    ASSERT_EQ(KEPPolyBodyGeoServicesHelper::IsGeoValid(kept), S_OK);

    KEPPolyFace* deleted = copy->GetFace(1);
    ASSERT_EQ(Poly::DeleteFace(*copy, deleted), S_OK);
    // The surface of the face that stays loses its label too, not just that of the deleted one.
    EXPECT_EQ(KEPPolyBodyGeoServicesHelper::IsGeoValid(kept), S_FALSE);
}

TEST(BodyStream, LeavesOutAnInvalidBodyUnlessAsked)
{
    const auto body = Judged(MakeWireBody(), KEPPolyBodyFlags::eFalse);
    KEPMathStream stream;
    EXPECT_EQ(KEPPolyStreamPolyBody(stream, *body), S_FALSE);
    KEPRef<KEPPolyBody> copy;
    // A body left out is not an error: the stream still reads, with S_FALSE and no body.
    EXPECT_EQ(Read(BytesOf(stream), copy), S_FALSE);
    EXPECT_FALSE(copy);
    // Only the writer is given eInvalidBodies. Read does not pass it, so a body that was let
    // through on writing needs no flag to come back.
    EXPECT_EQ(Read(Write(*body, 1715, Options::eDefaultLayerFilter | Options::eInvalidBodies), copy), S_OK);

    KEPMathStream other;
    EXPECT_EQ(KEPPolyStreamPolyBody(other, *KEPAdopt(KEPPolyBody::New())), E_FAIL);
}

TEST(BodyStream, TheEnvironmentLetsAnInvalidBodyWithDefaultAttributesThrough)
{
    // The switch is read once in a process, so the case runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        setenv("EnableStreamingOfInvalidKEPPolyBody", "", 1);
        bool isAsIfAsked = false;
        {
            // std::exit does not destroy local objects, so the block releases the body and the
            // stream before the process ends.
            const auto body = Judged(MakeWireBody(), KEPPolyBodyFlags::eFalse);
            KEPMathStream stream;
            stream.SetVersion(1715);
            // Equal bytes show that the switch has the same effect as the filter bit, beyond
            // merely giving S_OK. The version is set above to match the one passed to Write.
            isAsIfAsked = KEPPolyStreamPolyBody(stream, *body) == S_OK &&
                          BytesOf(stream) == Write(*body, 1715, Options::eDefaultLayerFilter | Options::eInvalidBodies);
        }
        std::exit(isAsIfAsked ? 0 : 1);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(BodyStream, ASecondStreamOnOneRecordSharesTheGeometryOfTheFirst)
{
    const auto body = Judged(MakeCubeBody());
    KEPPolyStreamRecord written;
    const Bytes first = Write(*body, 1715, Options::eDefaultLayerFilter, &written);
    // The record already knows the cube's geometry, so the second stream refers to it by tag
    // instead of holding it again.
    const Bytes second = Write(*body, 1715, Options::eDefaultLayerFilter, &written);

    KEPPolyUnstreamRecord read;
    KEPRef<KEPPolyBody> copies[2];
    ASSERT_EQ(Read(first, copies[0], &read), S_OK);
    ASSERT_EQ(Read(second, copies[1], &read), S_OK);
    // Comparing addresses proves that both copies use one surface object and not two equal ones.
    EXPECT_EQ(&copies[0]->GetFace(3)->GetSurface(), &copies[1]->GetFace(3)->GetSurface());
    EXPECT_EQ(Describe(*copies[1]), Describe(*body));
    // Without the record that the first read filled, the tags in the second stream lead nowhere
    // and the read must fail.
    EXPECT_EQ(Read(second, copies[1]), E_FAIL);
}

TEST(BodyStream, KeepsItsLayout)
{
    // With the geometry already in the record, only the body's own sections are left.
    const auto body = Judged(MakeWireBody(1));
    KEPPolyStreamRecord record;
    // The curve is recorded first and gets tag 1; the points then get 2 and 3. The expected words
    // below rely on this order: the two vertices name 2 and 3, and the wire ends with 1.
    record.Record(body->GetEdge(1)->GetVeryFirstDart()->GetCurve(), record.GenerateTag());
    for (const KEPPolyVertex* vertex : body->GetVertices())
        record.Record(vertex->GetVeryFirstDart()->GetPoint(), record.GenerateTag());

    const Bytes bytes = Write(*body, 1715, Options::eDefaultLayerFilter, &record);
    KEPMathStream stream(bytes);
    std::vector<std::uint32_t> words;
    while (stream.GetNbBytesLeft() != 0)
        words.push_back(stream.ReadULong());
    EXPECT_EQ(words, (std::vector<std::uint32_t>{
                         5, 0, 0, 0,          // the format, and no new surface, curve or point
                         0,                   // faces
                         2, 0, 1, 2, 1, 1, 3, // vertices: cell tag, one point, its tag
                         1, 1, 0, 2, 4, 5, 1, // edges, wires, non-manifold edges; the wire
                         0, 3,                // bounded faces, the next cell tag
                         1, 0, 0, 0, 1,       // attributes: sag, id, flags
                         0,                   // no placement
                     }));
}

TEST(BodyStream, SurvivesAnyDamage)
{
    // A named object lives to the end of the test, so it covers all the reads of damaged bytes
    // below.
    const AssertionRecorder damagedDataMayAssert;
    for (const int version : {999, 1704, 1715}) {
        for (const auto& body : {MakeThreeFacesOnOneEdgeBody(), MakeWireBody(2)}) {
            const Bytes bytes = Write(*Judged(body), version);
            KEPRef<KEPPolyBody> copy;
            for (std::size_t size = 0; size < bytes.size(); ++size)
                ASSERT_LT(Read(std::span(bytes).first(size), copy), 0) << "version " << version << ", cut at " << size;
            // Overwrites one aligned word at a time with a zero, a small, a negative and a huge
            // value, which upsets counts, tags and flags alike. No status is expected, because
            // some changes still leave a readable body.
            for (std::size_t at = 0; at + sizeof(int) <= bytes.size(); at += sizeof(int)) {
                for (const int word : {0, 2, -1, 0x7FFFFFFF}) {
                    // Starts from the intact bytes each time, so damage does not add up.
                    Bytes damaged = bytes;
                    std::memcpy(&damaged[at], &word, sizeof word);
                    // The sanitizers judge: whatever is read can be walked and released.
                    if (KEPMathStream again; Read(damaged, copy) == S_OK)
                        KEPPolyStreamPolyBody(again, *Judged(copy));
                }
            }
        }
    }
}

} // namespace

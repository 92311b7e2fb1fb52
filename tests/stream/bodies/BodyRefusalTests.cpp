#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/editing/KEPPolyBodyDeletions.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyAnyStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologyCheck.h"
#include "gorvik/stream/binary/objects/KEPPolyObjectStreamers.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

#include "tests/support/Assertions.h"
#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"
#include "tests/support/RandomBodyEditor.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

namespace {

using Bytes = std::vector<unsigned char>;
using Options = KEPPolyStreamOptions;

constexpr int Versions[] = {999, 1686, 1700, 1704, 1712, 1715};
constexpr unsigned int Filters[] = {Options::eDefaultLayerFilter, Options::eDefaultLayerFilter |
                                                                      Options::eKeepVertexIndices |
                                                                      Options::eKeepFacetIndices};
/// Written before each body, so that a body that is read back must start where it was written.
constexpr std::uint32_t Marker = 0x600DCAFE;

KEPRef<KEPPolyBody> Judged(KEPRef<KEPPolyBody> body)
{
    KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eTrue);
    return body;
}

/// What the layout does not keep of a body written at that version and with that filter. A mesh keeps the ids of its
/// vertices when the filter asks, from 1686, and these meshes, which have no holes, keep them anyway until they are
/// edited.
BodyLosses LossesAt(int version, unsigned int filter, bool isEdited = false)
{
    BodyLosses losses = BodyLosses::OfStreamVersion(version);
    losses.vertexIds = isEdited && (version < 1686 || (filter & Options::eKeepVertexIndices) == 0);
    return losses;
}

/// A way into the body stream, with the way out that matches it.
struct Door {
    const char* name;
    std::function<KEPStatus(KEPMathStream&, const KEPPolyBody&, unsigned int, KEPPolyStreamRecord*)> write;
    std::function<KEPStatus(KEPMathStream&, KEPRef<KEPPolyBody>&, unsigned int, KEPPolyUnstreamRecord*)> read;
};

/// Writes through a new writer of that class, given the filter.
template <class Writer>
KEPStatus WriteWith(KEPMathStream& stream, const KEPPolyBody& body, unsigned int filter, KEPPolyStreamRecord* record)
{
    Writer writer;
    writer.SetLayerFilter(filter);
    return writer.Stream(stream, body, record);
}

/// Reads through a new reader of that class, given the filter.
template <class Reader>
KEPStatus ReadWith(KEPMathStream& stream, KEPRef<KEPPolyBody>& body, unsigned int filter, KEPPolyUnstreamRecord* record)
{
    Reader reader;
    reader.SetLayerFilter(filter);
    return reader.Unstream(stream, body.Out(), record);
}

const Door Doors[] = {
    {"front door",
     [](KEPMathStream& stream, const KEPPolyBody& body, unsigned int filter, KEPPolyStreamRecord* record) {
         return KEPPolyStreamPolyBody(stream, body, false, filter, record);
     },
     [](KEPMathStream& stream, KEPRef<KEPPolyBody>& body, unsigned int filter, KEPPolyUnstreamRecord* record) {
         return KEPPolyUnstreamPolyBody(stream, body.Out(), filter, record);
     }},
    {"any-body streamer", WriteWith<KEPPolyBodyAnyStreamer>, ReadWith<KEPPolyBodyAnyUnstreamer>},
    {"default streamer", WriteWith<KEPPolyBodyDefaultStreamer>, ReadWith<KEPPolyBodyDefaultUnstreamer>},
};

Bytes BytesOf(KEPMathStream& stream)
{
    return {stream.GetBytes().begin(), stream.GetBytes().end()};
}

/// A stream at that version that already holds a word.
std::unique_ptr<KEPMathStream> StartStream(int version)
{
    auto stream = std::make_unique<KEPMathStream>();
    stream->SetVersion(version);
    stream->WriteULong(Marker);
    return stream;
}

/// Reads the marker, then the body, which must end the stream.
KEPStatus ReadAfterMarker(const Door& door, KEPMathStream& stream, KEPRef<KEPPolyBody>& body, unsigned int filter,
                          KEPPolyUnstreamRecord* record)
{
    EXPECT_EQ(stream.ReadULong(), Marker);
    const KEPStatus status = door.read(stream, body, filter, record);
    EXPECT_EQ(stream.GetNbBytesLeft(), 0u);
    return status;
}

KEPRef<KEPPolyBody> MakeGridFaces(int nbFaces)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 2);
    for (int face = 0; face < nbFaces; ++face)
        body->MakeFace(*mesh);
    return body;
}

KEPRef<KEPPolyBody> MakeLoneVertexOnFace(int face)
{
    auto body = MakeGridFaces(2);
    Poly::MakeFaceVertex(*body, *body->GetFace(face), 5);
    return body;
}

KEPRef<KEPPolyBody> MakeOneVertexOnBothFaces()
{
    auto body = MakeGridFaces(2);
    KEPPolyVertex* vertex = Poly::MakeFaceVertex(*body, *body->GetFace(1), 5);
    EXPECT_EQ(Poly::CustomFaceAddVertex(*body, *body->GetFace(2), 5, *vertex), S_OK);
    return body;
}

/// A vertex on no face, at a vertex of a face's mesh.
KEPRef<KEPPolyBody> MakeLoneVertexAtAMeshVertex()
{
    auto body = MakeFacesOnlyBody(1);
    KEPPolyVertex* vertex = Poly::MakeVertex(*body, {1, 0, 0});
    EXPECT_EQ(body->VertexAddPoint(*vertex, *KEPAdopt(KEPPolySurfaceVertex::New(body->GetFace(1)->GetSurface(), 2))),
              S_OK);
    return body;
}

KEPRef<KEPPolyBody> MakeWireAtMeshVertices()
{
    auto body = MakeFacesOnlyBody(1);
    KEPIPolySurface& mesh = body->GetFace(1)->GetSurface();
    KEPPolyVertex* ends[2] = {Poly::MakeVertex(*body, {0, 0, 0}), Poly::MakeVertex(*body, {1, 0, 0})};
    for (const int end : {0, 1})
        EXPECT_EQ(body->VertexAddPoint(*ends[end], *KEPAdopt(KEPPolySurfaceVertex::New(mesh, end + 1))), S_OK);
    EXPECT_TRUE(body->MakeEdge(*ends[0], *ends[1], *MakeFreeLine({{0, 0, 0}, {1, 0, 0}})));
    return body;
}

/// A vertex at a vertex of a mesh that no face lies on.
KEPRef<KEPPolyBody> MakeVertexOnAnotherMesh()
{
    auto body = MakeFacesOnlyBody(1);
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    body->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 2)));
    return body;
}

/// Three faces on one 2 x 2 mesh, with vertices A and X of the first at 5 and 1, B and Y of the second at 5 and 9, A
/// also on the third at 5, and the edges A-X on the first and B-Y on the second.
struct SharedMeshVertex {
    SharedMeshVertex(int nbFaces = 3)
        : body(MakeGridFaces(nbFaces)),
          mesh(body->GetFace(1)->GetSurface()),
          a(Poly::MakeFaceVertex(*body, Face(1), 5)),
          x(Poly::MakeFaceVertex(*body, Face(1), 1)),
          b(Poly::MakeFaceVertex(*body, Face(2), 5)),
          y(Poly::MakeFaceVertex(*body, Face(2), 9))
    {
        if (nbFaces == 3) {
            EXPECT_EQ(Poly::CustomFaceAddVertex(*body, Face(3), 5, *a), S_OK);
        }
        ax = body->MakeFaceEdge(Face(1), *a, *x, *MakeLineOn(mesh, {5, 1}));
        EXPECT_TRUE(ax);
        EXPECT_TRUE(body->MakeFaceEdge(Face(2), *b, *y, *MakeLineOn(mesh, {5, 9})));
    }

    KEPPolyFace& Face(int position) const { return *body->GetFace(position); }

    KEPRef<KEPPolyBody> body;
    KEPIPolySurface& mesh;
    KEPPolyVertex* a;
    KEPPolyVertex* x;
    KEPPolyVertex* b;
    KEPPolyVertex* y;
    KEPPolyEdge* ax = nullptr;
};

KEPRef<KEPPolyBody> MakeEdgeSharedByTheThirdFace()
{
    const SharedMeshVertex shape;
    EXPECT_EQ(Poly::CustomFaceAddVertex(*shape.body, shape.Face(3), 1, *shape.x), S_OK);
    EXPECT_EQ(shape.body->FaceAddEdge(shape.Face(3), *shape.ax, *MakeLineOn(shape.mesh, {5, 1})), S_OK);
    return shape.body;
}

KEPRef<KEPPolyBody> MakeEdgeOfTheThirdFace()
{
    const SharedMeshVertex shape;
    KEPPolyVertex* z = Poly::MakeFaceVertex(*shape.body, shape.Face(3), 3);
    EXPECT_TRUE(shape.body->MakeFaceEdge(shape.Face(3), *shape.a, *z, *MakeLineOn(shape.mesh, {5, 3})));
    return shape.body;
}

/// Two wires end to end whose ends were given to their common vertex before either edge was made, so that they stay
/// apart there.
KEPRef<KEPPolyBody> MakeWiresApart()
{
    const auto body = MakeTwoWiresEndToEnd(true);
    KEPPolyVertex* middle = body->GetVertex(2);
    EXPECT_EQ(middle->GetNbPseudoManifoldVertices(), 2u);
    return body;
}

/// A plain point given to the end vertex of a single wire, which joins it to the wire's end.
KEPRef<KEPPolyBody> MakePointJoinedToAWire()
{
    const auto body = MakeWireBody(1);
    KEPPolyVertex& end = *body->GetVertex(2);
    KEPMathPoint position;
    KEPPolyGetAPoint(&end)->GetPosition(position);
    EXPECT_EQ(body->VertexAddPoint(end, *KEPAdopt(KEPPolyPoint::New(position))), S_OK);
    EXPECT_EQ(end.GetNbPseudoManifoldVertices(), 1u);
    return body;
}

/// A face with the edge 1-2, and vertex 2 in a second fan of one dart beside it, where the edge 4-2 was until it went
/// off the face; with both edges gone, vertex 2 has two lone darts there.
KEPRef<KEPPolyBody> MakeLoneDartBesideAFan(bool keepsTheFirstEdge)
{
    auto body = MakeFacesOnlyBody(1);
    KEPPolyFace& face = *body->GetFace(1);
    KEPPolyVertex* corners[5] = {};
    for (const int corner : {1, 2, 4})
        corners[corner] = Poly::MakeFaceVertex(*body, face, corner);
    const auto first = MakeLineOn(face.GetSurface(), {1, 2});
    const auto second = MakeLineOn(face.GetSurface(), {4, 2});
    KEPPolyEdge* kept = body->MakeFaceEdge(face, *corners[1], *corners[2], *first);
    KEPPolyEdge* gone = body->MakeFaceEdge(face, *corners[4], nullptr, *corners[2], nullptr, *second);
    EXPECT_TRUE(kept && gone);
    EXPECT_EQ(body->DeleteFaceEdge(face, gone, *second), S_OK);
    if (!keepsTheFirstEdge) {
        EXPECT_EQ(body->DeleteFaceEdge(face, kept, *first), S_OK);
    }
    EXPECT_EQ(corners[2]->GetNbPseudoManifoldVertices(), 2u);
    return body;
}

/// The two lone darts of MakeLoneDartBesideAFan, and a second point at their mesh vertex given to their vertex, which
/// the vertex then lists before them: a reader puts the vertex on the face by that one, and has no lone fan to add to
/// it.
KEPRef<KEPPolyBody> MakeLoneDartsAndTheirMeshVertexOffTheFace()
{
    auto body = MakeLoneDartBesideAFan(false);
    KEPPolyFace& face = *body->GetFace(1);
    EXPECT_EQ(body->VertexAddPoint(*body->GetVertex(2), *KEPAdopt(KEPPolySurfaceVertex::New(face.GetSurface(), 2))),
              S_OK);
    return body;
}

/// A one-face square with v1 on it at corner 1, v2 given v1's very point off the face, and a wire from v1 to v2
/// collapsed onto v1: v1 holds the point on the face in a lone dart and off the faces in a fan of its own, and a reader
/// takes the second listing of the point for one more lone dart.
KEPRef<KEPPolyBody> MakePointOnAndOffAFace()
{
    auto body = MakeFacesOnlyBody(1);
    KEPPolyVertex* v1 = Poly::MakeFaceVertex(*body, *body->GetFace(1), 1);
    KEPIPolyPoint& point = *v1->GetVeryFirstDart()->GetPoint();
    KEPPolyVertex* v2 = body->MakeVertex(point);
    KEPMathPoint position;
    point.GetPosition(position);
    KEPPolyEdge* wire = body->MakeEdge(*v1, *v2, *MakeFreeLine({position, position + KEPMathVector(1, 0, 0)}));
    EXPECT_TRUE(wire);
    EXPECT_EQ(body->CollapseEdge(v1, wire), S_OK);
    EXPECT_EQ(v1->GetNbPseudoManifoldVertices(), 2u);
    return body;
}

/// The cube, with an edge split at its middle and the first half collapsed onto its start, which leaves the middle
/// vertex without darts.
KEPRef<KEPPolyBody> MakeCubeAfterACollapse()
{
    auto body = MakeCubeBody();
    KEPPolyEdge* edge = body->GetEdge(1);
    KEPPolyVertex* start = edge->GetStartVertex();
    KEPPolyVertex* middle = nullptr;
    KEPPolyEdge *first = nullptr, *second = nullptr;
    EXPECT_EQ(
        body->SplitEdge(edge, KEPPolyGetACurve(edge)->GetNextVertex(edge->GetStartPoint()), middle, first, second),
        S_OK);
    EXPECT_EQ(body->CollapseEdge(start, first), S_OK);
    EXPECT_FALSE(middle->HasDarts());
    return body;
}

/// Two wires end to end, the second deleted, whose end vertex stays on the end of its line, a curve of no edge.
KEPRef<KEPPolyBody> MakeDeletedWire()
{
    auto body = MakeTwoWiresEndToEnd();
    KEPPolyEdge* second = body->GetEdge(2);
    EXPECT_EQ(Poly::DeleteEdge(*body, second), S_OK);
    EXPECT_TRUE(KEPPolyGetAPoint(body->GetVertex(3))->CastToCurveVertex());
    return body;
}

TEST(BodyStreamRefusal, RefusesWhatTheLayoutCannotTellAndLeavesTheStreamAsItWas)
{
    constexpr int Never = 0;
    const struct {
        const char* name;
        KEPRef<KEPPolyBody> body;
        int firstVersionThatTells;
        /// Whether its meshes were edited, which may renumber their vertices.
        bool isEdited = false;
    } cases[] = {
        {"a lone face vertex on the second face of a mesh", MakeLoneVertexOnFace(2), Never},
        {"a lone vertex at a vertex of a face's mesh", MakeLoneVertexAtAMeshVertex(), Never},
        {"a wire between vertices of a face's mesh", MakeWireAtMeshVertices(), Never},
        {"an edge of two faces at a mesh vertex of two vertices", MakeEdgeSharedByTheThirdFace(), Never},
        {"an edge of the third face at a mesh vertex of two vertices", MakeEdgeOfTheThirdFace(), Never},
        {"an edge on a face and on a free line", MakeFaceAddedOntoAWire(), Never},
        {"lone darts beside a point at their mesh vertex", MakeLoneDartsAndTheirMeshVertexOffTheFace(), Never},
        {"a point on a face and off it", MakePointOnAndOffAFace(), Never},
        // What a layout can tell comes back as it was.
        {"a lone face vertex on the first face of a mesh", MakeLoneVertexOnFace(1), 999},
        {"one vertex on both faces of a mesh", MakeOneVertexOnBothFaces(), 1712},
        {"two vertices at one mesh vertex, each with an edge", SharedMeshVertex(2).body, 1712},
        {"two faces on one mesh", MakeTwoFacesOnOneMeshBody(), 1712},
        {"a lone dart beside a fan of sides on a face", MakeLoneDartBesideAFan(true), 1712},
        {"two lone darts of a vertex on a face", MakeLoneDartBesideAFan(false), 999},
        // Before 1700 the end of the deleted wire, and a point on a mesh of no face, come back free.
        {"a vertex on no face, at a vertex of a mesh of no face", MakeVertexOnAnotherMesh(), 999},
        {"a vertex that a collapse left without darts", MakeCubeAfterACollapse(), 999, true},
        {"the vertices of a deleted wire", MakeDeletedWire(), 999},
        // They come back joined as the reader joins wire ends, which no layout says.
        {"two wires apart at their common vertex", MakeWiresApart(), 999},
        {"a point joined to the end of a wire", MakePointJoinedToAWire(), 999},
    };
    for (const auto& [name, body, firstVersionThatTells, isEdited] : cases) {
        Judged(body);
        for (const int version : Versions) {
            for (const Door& door : Doors) {
                for (const unsigned int filter : Filters) {
                    SCOPED_TRACE(testing::Message() << name << ", version " << version << ", " << door.name
                                                    << ", filter " << std::hex << filter);
                    KEPPolyStreamRecord record;
                    const auto stream = StartStream(version);
                    const Bytes before = BytesOf(*stream);
                    const KEPStatus status = door.write(*stream, *body, filter, &record);
                    if (firstVersionThatTells == Never || version < firstVersionThatTells) {
                        EXPECT_EQ(status, E_FAIL);
                        EXPECT_EQ(BytesOf(*stream), before);
                        EXPECT_EQ(record.GetCurrentTag(), 0u);
                        continue;
                    }
                    ASSERT_EQ(status, S_OK);
                    KEPMathStream input(stream->GetBytes());
                    KEPRef<KEPPolyBody> copy;
                    ASSERT_EQ(ReadAfterMarker(door, input, copy, filter, nullptr), S_OK);
                    EXPECT_EQ(DescribeDifference(*body, *copy, LossesAt(version, filter, isEdited)), "");
                }
            }
        }
    }
}

TEST(BodyStreamRefusal, CountsTheLoneDartsThatAReaderLaysAsTheBodyLaysThem)
{
    // A reader adds a lone fan to a vertex only where it put the vertex on the face by the point listed again, and
    // takes each listing again of that point for one more lone dart there.
    for (const auto& body : {MakeLoneDartsAndTheirMeshVertexOffTheFace(), MakePointOnAndOffAFace()}) {
        ASSERT_TRUE(IsSoundBody(*body));
        for (const int version : Versions) {
            SCOPED_TRACE(testing::Message() << "version " << version);
            KEPMathStream output;
            output.SetVersion(version);
            KEPPolyTopologyRefusal reason = KEPPolyTopologyRefusal::eNone;
            EXPECT_EQ(KEPPolyCheckTopology(output, *body, reason), E_FAIL);
            EXPECT_EQ(reason, KEPPolyTopologyRefusal::eLoneDarts);
        }
    }
}

TEST(BodyStreamRefusal, RefusesAnEdgeWithoutDartsAtEveryVersion)
{
    // FaceRemoveEdge of an edge's only side leaves the edge without darts, which no layout can write, since both
    // write an edge by its sides. The validity found before the edit is still cached, so the writer meets the edge.
    const auto body = Judged(MakeGridBody(1));
    KEPPolyEdge& edge = *body->GetEdge(1);
    const auto line = KEPShare(KEPPolyGetACurve(&edge)->CastToSurfaceVertexLine());
    ASSERT_EQ(body->FaceRemoveEdge(*body->GetFace(1), edge, *line), S_OK);
    ASSERT_EQ(body->GetEdge(1), &edge);
    ASSERT_FALSE(edge.GetStartVertex());
    EXPECT_EQ(KEPPolyIsValid(*body), S_OK);
    {
        // Checked after the edit, the body is left out, as no valid body, with S_FALSE.
        const auto unchecked = MakeGridBody(1);
        KEPPolyEdge& first = *unchecked->GetEdge(1);
        const auto along = KEPShare(KEPPolyGetACurve(&first)->CastToSurfaceVertexLine());
        ASSERT_EQ(unchecked->FaceRemoveEdge(*unchecked->GetFace(1), first, *along), S_OK);
        EXPECT_NE(KEPPolyIsValid(*unchecked), S_OK);
        KEPMathStream stream;
        EXPECT_EQ(KEPPolyStreamPolyBody(stream, *unchecked), S_FALSE);
    }

    for (const int version : Versions) {
        SCOPED_TRACE(version);
        // It is the writer's own rule, not one by which a layout cannot tell the body.
        KEPMathStream check;
        check.SetVersion(version);
        KEPPolyTopologyRefusal reason = KEPPolyTopologyRefusal::eSideElsewhere;
        EXPECT_EQ(KEPPolyCheckTopology(check, *body, reason), S_OK);
        EXPECT_EQ(reason, KEPPolyTopologyRefusal::eNone);
        for (const Door& door : Doors) {
            SCOPED_TRACE(door.name);
            KEPPolyStreamRecord record;
            const auto stream = StartStream(version);
            const Bytes before = BytesOf(*stream);
            EXPECT_EQ(door.write(*stream, *body, Options::eDefaultLayerFilter, &record), E_FAIL);
            EXPECT_EQ(BytesOf(*stream), before);
            EXPECT_EQ(record.GetCurrentTag(), 0u);
        }
    }
}

TEST(BodyStreamRefusal, JudgesALineMovedUnderItsSideAsTheCheckDoes)
{
    // The writer takes the ends of each line as it writes the line, and judges the sides by them as the check, which
    // reads the lines, does: a square as built is written, and refused once a line ends at another corner.
    const auto body = Judged(MakeGridBody(1));
    const auto judgedAlike = [&](KEPStatus expected) {
        for (const int version : Versions) {
            SCOPED_TRACE(version);
            KEPMathStream check;
            check.SetVersion(version);
            KEPPolyTopologyRefusal reason = KEPPolyTopologyRefusal::eNone;
            const KEPStatus judged = KEPPolyCheckTopology(check, *body, reason);
            if (version >= 1712) {
                EXPECT_EQ(judged, expected);
            }
            for (const Door& door : Doors) {
                SCOPED_TRACE(door.name);
                KEPPolyStreamRecord record;
                EXPECT_EQ(door.write(*StartStream(version), *body, Options::eDefaultLayerFilter, &record), judged);
            }
        }
    };
    judgedAlike(S_OK);

    KEPIPolySurfaceVertexLine& line = *KEPPolyGetACurve(body->GetEdge(1))->CastToSurfaceVertexLine();
    const int ends[] = {line.GetSurfaceVertex(line.GetStartVertex()), line.GetSurfaceVertex(line.GetEndVertex())};
    const std::array corners{1, 2, 3};
    const int corner =
        *std::ranges::find_if(corners, [&](int vertex) { return std::ranges::find(ends, vertex) == std::end(ends); });
    int appended = 0;
    ASSERT_EQ(line.AppendSurfaceVertex(corner, appended), S_OK);
    judgedAlike(E_FAIL);
}

TEST(BodyStreamRefusal, RefusesIdsThatAReaderWouldNotMakeWithEFail)
{
    // A face on an overlay of a sub-mesh of two far-apart triangles: kept as they are, its ids have more holes than a
    // reader makes, until 1715 writes the overlay as its differences from its parent.
    const auto parent = MakeMesh();
    FillGrid(*parent, 200, 200);
    const auto part = KEPAdopt(KEPPolySubMesh::New(*parent));
    ASSERT_EQ(part->AddParentTriangle(1), S_OK);
    ASSERT_EQ(part->AddParentTriangle(parent->GetNbFacets()), S_OK);
    const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*part));
    const auto body = Judged(MakeFacesOnlyBody(0));
    ASSERT_TRUE(body->MakeFace(*overlay));
    for (const int version : Versions) {
        for (const Door& door : Doors) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", " << door.name);
            KEPPolyStreamRecord record;
            const auto stream = StartStream(version);
            const Bytes before = BytesOf(*stream);
            const KEPStatus status = door.write(*stream, *body, Filters[1], &record);
            if (version == 999 || version == 1715) {
                EXPECT_EQ(status, S_OK);
                continue;
            }
            EXPECT_EQ(status, E_FAIL);
            EXPECT_EQ(BytesOf(*stream), before);
        }
    }
}

TEST(BodyStreamRefusal, WritesASideSewnToOneOfTwoOthersOfItsEdgeOnItsFace)
{
    // Three sides of one edge on one face: the first two joined into a closed loop and not sewn, the third sewn to one
    // of them. The stream names only the face of a partner, where the reader may find two sides of the edge laid
    // already; it sews the side to the one that waits for a partner on this face, which the other does not. The older
    // layout keeps no partners, and brings back the rest.
    const auto body = Judged(MakeFacesOnlyBody(0));
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 2);
    KEPPolyFace& face = *body->MakeFace(*mesh);
    KEPPolyVertex* start = Poly::MakeFaceVertex(*body, face, 1);
    KEPPolyVertex* end = Poly::MakeFaceVertex(*body, face, 3);
    KEPPolyEdge* edge = body->MakeFaceEdge(face, *start, *end, *MakeLineOn(*mesh, {1, 2, 3}));
    ASSERT_TRUE(edge);
    ASSERT_EQ(body->FaceAddEdge(face, edge, *edge, edge, *MakeLineOn(*mesh, {1, 5, 3}), nullptr), S_OK);
    ASSERT_EQ(body->FaceAddEdge(face, nullptr, *edge, nullptr, *MakeLineOn(*mesh, {1, 4, 3}), &face), S_OK);
    ASSERT_TRUE(edge->HasMultipleOrbits());

    for (const int version : Versions) {
        for (const Door& door : Doors) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", " << door.name);
            const auto stream = StartStream(version);
            ASSERT_EQ(door.write(*stream, *body, Options::eDefaultLayerFilter, nullptr), S_OK);
            KEPMathStream input(stream->GetBytes());
            KEPRef<KEPPolyBody> copy;
            ASSERT_EQ(ReadAfterMarker(door, input, copy, Options::eDefaultLayerFilter, nullptr), S_OK);
            EXPECT_EQ(DescribeDifference(*body, *copy, LossesAt(version, Options::eDefaultLayerFilter)), "");
        }
    }
}

TEST(BodyStreamRefusal, ABodyWrittenAfterARefusedOneReadsInItsPlace)
{
    // Refused before anything is written, and refused by a point record, after the face's mesh was written and
    // recorded: the record must forget that mesh, or the next body would only name it.
    const auto good = Judged(MakeFacesOnlyBody(1));
    const auto refusedByItsCells = Judged(MakeFacesOnlyBody(0));
    refusedByItsCells->MakeFace(good->GetFace(1)->GetSurface());
    refusedByItsCells->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(good->GetFace(1)->GetSurface(), 2)));
    // A point on a vertex that the mesh lacks.
    const auto refusedByAPoint = Judged(MakeFacesOnlyBody(0));
    refusedByAPoint->MakeFace(good->GetFace(1)->GetSurface());
    refusedByAPoint->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(good->GetFace(1)->GetSurface(), 99)));

    const std::pair<KEPRef<KEPPolyBody>, std::vector<int>> refusals[] = {
        {refusedByItsCells, {999, 1686, 1700, 1712, 1715}}, {refusedByAPoint, {999, 1686, 1700, 1712, 1715}}};
    for (const auto& [refused, versions] : refusals) {
        for (const int version : versions) {
            for (const Door& door : Doors) {
                SCOPED_TRACE(testing::Message() << "version " << version << ", " << door.name);
                KEPPolyStreamRecord record;
                const auto stream = StartStream(version);
                EXPECT_EQ(door.write(*stream, *refused, Options::eDefaultLayerFilter, &record), E_FAIL);
                ASSERT_EQ(door.write(*stream, *good, Options::eDefaultLayerFilter, &record), S_OK);

                KEPMathStream input(stream->GetBytes());
                KEPPolyUnstreamRecord readRecord;
                KEPRef<KEPPolyBody> copy;
                ASSERT_EQ(ReadAfterMarker(door, input, copy, Options::eDefaultLayerFilter, &readRecord), S_OK);
                EXPECT_EQ(DescribeDifference(*good, *copy, LossesAt(version, Options::eDefaultLayerFilter)), "");
                EXPECT_EQ(copy->GetFace(1)->GetSurface().GetNbVertices(), 4);
            }
        }
    }
}

TEST(BodyStreamRefusal, ARefusedFirstWriteLeavesTheVersionFree)
{
    const auto refused = Judged(MakeLoneVertexAtAMeshVertex());
    const auto good = Judged(MakeCubeBody());
    for (const Door& door : Doors) {
        SCOPED_TRACE(door.name);
        KEPMathStream stream;
        ASSERT_TRUE(stream.SetVersion(999));
        EXPECT_EQ(door.write(stream, *refused, Options::eDefaultLayerFilter, nullptr), E_FAIL);
        ASSERT_TRUE(stream.SetVersion(1715));
        ASSERT_EQ(door.write(stream, *good, Options::eDefaultLayerFilter, nullptr), S_OK);
        EXPECT_FALSE(stream.SetVersion(999));

        KEPMathStream input(stream.GetBytes());
        EXPECT_EQ(input.GetVersion(), 1715);
        KEPRef<KEPPolyBody> copy;
        ASSERT_EQ(door.read(input, copy, Options::eDefaultLayerFilter, nullptr), S_OK);
        EXPECT_EQ(DescribeDifference(*good, *copy, LossesAt(1715, Options::eDefaultLayerFilter)), "");
    }
}

/// Writes each surface as this library does, and stops the whole write with an exception after the one of that rank.
class StoppingSurfaceWriter final : public KEPPolySurfaceDefaultStreamer {
public:
    explicit StoppingSurfaceWriter(int stoppingRank) : _stoppingRank(stoppingRank) {}

    using KEPPolySurfaceDefaultStreamer::Stream;
    KEPStatus Stream(KEPMathStream& stream, const KEPIPolySurface& surface, KEPPolyStreamRecord* record) override
    {
        const KEPStatus status = KEPPolySurfaceDefaultStreamer::Stream(stream, surface, record);
        if (++_nbWritten == _stoppingRank)
            throw std::runtime_error("stopped");
        return status;
    }

private:
    int _stoppingRank;
    int _nbWritten = 0;
};

TEST(BodyStreamRefusal, AWriteLeftThroughAnExceptionLeavesTheStreamAndTheRecordAsTheyWere)
{
    const auto body = Judged(MakeCubeBody());
    for (const int stoppingRank : {1, 3, body->GetNbFaces()}) {
        SCOPED_TRACE(testing::Message() << "stopped after surface " << stoppingRank);
        KEPPolyStreamRecord record;
        const auto stream = StartStream(1715);
        const Bytes before = BytesOf(*stream);
        StoppingSurfaceWriter surfaces(stoppingRank);
        KEPPolyBodyDefaultStreamer writer;
        EXPECT_THROW(writer.Stream(*stream, *body, &surfaces, nullptr, nullptr, &record), std::runtime_error);
        EXPECT_EQ(BytesOf(*stream), before);
        EXPECT_EQ(record.GetCurrentTag(), 0u);
        unsigned int tag = 0;
        EXPECT_FALSE(record.Find(&body->GetFace(1)->GetSurface(), tag));

        // The next write on the same record writes the surfaces in full.
        ASSERT_EQ(writer.Stream(*stream, *body, &record), S_OK);
        KEPMathStream input(stream->GetBytes());
        KEPRef<KEPPolyBody> copy;
        ASSERT_EQ(ReadAfterMarker(Doors[2], input, copy, Options::eDefaultLayerFilter, nullptr), S_OK);
        EXPECT_EQ(DescribeDifference(*body, *copy, LossesAt(1715, Options::eDefaultLayerFilter)), "");
    }
}

TEST(BodyStreamRefusal, AnInvalidBodyStillLeavesTheWordThatNoBodyFollows)
{
    // Not a refusal: a reader passes over the word, and the body after it reads in its place.
    const auto invalid = MakeWireBody();
    KEPPolyBodyGeoServicesHelper::GetFlags(*invalid->GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eFalse);
    const auto good = Judged(MakeCubeBody());
    const Door& door = Doors[0];
    KEPPolyStreamRecord record;
    const auto stream = StartStream(1715);
    EXPECT_EQ(door.write(*stream, *invalid, Options::eDefaultLayerFilter, &record), S_FALSE);
    ASSERT_EQ(door.write(*stream, *good, Options::eDefaultLayerFilter, &record), S_OK);

    KEPMathStream input(stream->GetBytes());
    KEPPolyUnstreamRecord readRecord;
    KEPRef<KEPPolyBody> copy;
    EXPECT_EQ(input.ReadULong(), Marker);
    EXPECT_EQ(door.read(input, copy, Options::eDefaultLayerFilter, &readRecord), S_FALSE);
    EXPECT_EQ(door.read(input, copy, Options::eDefaultLayerFilter, &readRecord), S_OK);
    EXPECT_EQ(DescribeDifference(*good, *copy, LossesAt(1715, Options::eDefaultLayerFilter)), "");
}

TEST(BodyStreamRefusal, WhatIsWrittenOfEditedBodiesComesBackOnItsFaces)
{
    const AssertionRecorder refusedEditsMayAssert;
    int nbRefused = 0;
    int nbWritten = 0;
    for (unsigned int seed = 1; seed <= 30; ++seed) {
        // Faces of their own meshes, and faces that share one.
        RandomBodyEditor editors[] = {
            RandomBodyEditor(seed), RandomBodyEditor(seed, MakeGridOnOneMeshBody(2), RandomBodyEditor::eFirstMesh),
            RandomBodyEditor(seed, MakeTwoFacesOnOneMeshBody(), RandomBodyEditor::eFirstMesh)};
        for (int shape = 0; RandomBodyEditor & editor : editors) {
            ++shape;
            for (int step = 1; step <= 150; ++step) {
                editor.Run(editor.ChooseStep());
                if (step % 30 != 0)
                    continue;
                for (const int version : Versions) {
                    for (const unsigned int filter : Filters) {
                        SCOPED_TRACE(testing::Message()
                                     << "seed " << seed << ", shape " << shape << ", step " << step << ", version "
                                     << version << ", filter " << std::hex << filter);
                        const auto stream = StartStream(version);
                        const Bytes before = BytesOf(*stream);
                        if (Doors[2].write(*stream, *editor.body, filter, nullptr) != S_OK) {
                            ++nbRefused;
                            EXPECT_EQ(BytesOf(*stream), before);
                            continue;
                        }
                        ++nbWritten;
                        KEPMathStream input(stream->GetBytes());
                        KEPRef<KEPPolyBody> copy;
                        ASSERT_EQ(ReadAfterMarker(Doors[2], input, copy, filter, nullptr), S_OK);
                        EXPECT_EQ(DescribeDifference(*editor.body, *copy, LossesAt(version, filter, true)), "");
                    }
                }
            }
        }
    }
    EXPECT_GT(nbRefused, 0);
    EXPECT_GT(nbWritten, 0);
}

} // namespace

#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyAnyStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

#include "tests/support/Assertions.h"
#include "tests/support/Bodies.h"
#include "tests/support/RandomBodyEditor.h"

#include <functional>
#include <set>
#include <sstream>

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

/// Every dart with its cells, its geometry and its mates, and every face's number of loops; cells are named by their
/// places in the body's lists, except edges, which a reader may make in another order and are named by their ends.
std::multiset<std::string> Walks(const KEPPolyBody& body)
{
    const auto faceOf = [&](const KEPPolyFace* face) {
        int position = body.GetNbFaces();
        while (position > 0 && body.GetFace(position) != face)
            --position;
        return position;
    };
    const auto vertexOf = [&](const KEPPolyVertex* vertex) {
        int position = body.GetNbVertices();
        while (position > 0 && body.GetVertex(position) != vertex)
            --position;
        return position;
    };
    const auto surfaceOf = [&](const KEPIPolySurface* surface) {
        for (int position = 1; position <= body.GetNbFaces(); ++position) {
            if (&body.GetFace(position)->GetSurface() == surface)
                return "s" + std::to_string(position);
        }
        return "s?" + std::to_string(surface->GetNbVertices());
    };
    const auto position = [](const KEPIPolyPoint& point) {
        KEPMathPoint at;
        point.GetPosition(at);
        return (std::ostringstream() << '(' << at.x << ' ' << at.y << ' ' << at.z << ')').str();
    };
    const auto pointOf = [&](const KEPIPolyPoint* point) -> std::string {
        if (!point)
            return "-";
        if (const KEPIPolySurfaceVertex* onSurface = point->CastToSurfaceVertex())
            return surfaceOf(onSurface->GetSurface()) + ":" + std::to_string(onSurface->GetSurfaceVertexIndex());
        return (point->CastToCurveVertex() ? "c" : "p") + position(*point);
    };
    const auto curveOf = [&](const KEPIPolyCurve* curve) -> std::string {
        if (!curve)
            return "-";
        const KEPIPolySurfaceVertexLine* line = curve->CastToSurfaceVertexLine();
        if (!line)
            return "c" + std::to_string(curve->GetNbVertices());
        std::string text = "l" + surfaceOf(line->GetSurface());
        for (int vertex = curve->GetStartVertex(), rank = 0; rank < curve->GetNbVertices();
             ++rank, vertex = curve->GetNextVertex(vertex))
            text += " " + std::to_string(line->GetSurfaceVertex(vertex));
        return text;
    };
    const auto dartOf = [&](const KEPPolyDart* dart) {
        const KEPPolyEdge* edge = dart->GetEdge();
        return "v" + std::to_string(vertexOf(dart->GetVertex())) + " f" + std::to_string(faceOf(dart->GetFace())) +
               (edge ? " e" + std::to_string(vertexOf(edge->GetStartVertex())) + "-" +
                           std::to_string(vertexOf(edge->GetEndVertex()))
                     : " e-") +
               " " + pointOf(dart->GetPoint());
    };

    std::multiset<std::string> walks;
    for (const KEPPolyDart* dart : body.GetDarts()) {
        walks.insert(dartOf(dart) + " | " + dartOf(dart->GetAlpha0()) + " | " + dartOf(dart->GetAlpha1()) + " | " +
                     dartOf(dart->GetAlpha2()) + " | " + curveOf(dart->GetCurve()));
    }
    for (const KEPPolyFace* face : body.GetFaces()) {
        int nbLoops = 0;
        for (KEPPolyFaceOrbitIterator loop(*face); !loop.End(); ++loop)
            ++nbLoops;
        walks.insert("face " + std::to_string(faceOf(face)) + " loops " + std::to_string(nbLoops));
    }
    return walks;
}

/// A way into the body stream, with the way out that matches it.
struct Door {
    const char* name;
    std::function<KEPStatus(KEPMathStream&, const KEPPolyBody&, unsigned int, KEPPolyStreamRecord*)> write;
    std::function<KEPStatus(KEPMathStream&, KEPRef<KEPPolyBody>&, unsigned int, KEPPolyUnstreamRecord*)> read;
};

const Door Doors[] = {
    {"front door",
     [](KEPMathStream& stream, const KEPPolyBody& body, unsigned int filter, KEPPolyStreamRecord* record) {
         return KEPPolyStreamPolyBody(stream, body, false, filter, record);
     },
     [](KEPMathStream& stream, KEPRef<KEPPolyBody>& body, unsigned int filter, KEPPolyUnstreamRecord* record) {
         return KEPPolyUnstreamPolyBody(stream, body.Out(), filter, record);
     }},
    {"any-body streamer",
     [](KEPMathStream& stream, const KEPPolyBody& body, unsigned int filter, KEPPolyStreamRecord* record) {
         KEPPolyBodyAnyStreamer writer;
         writer.SetLayerFilter(filter);
         return writer.Stream(stream, body, record);
     },
     [](KEPMathStream& stream, KEPRef<KEPPolyBody>& body, unsigned int filter, KEPPolyUnstreamRecord* record) {
         KEPPolyBodyAnyUnstreamer reader;
         reader.SetLayerFilter(filter);
         return reader.Unstream(stream, body.Out(), record);
     }},
    {"default streamer",
     [](KEPMathStream& stream, const KEPPolyBody& body, unsigned int filter, KEPPolyStreamRecord* record) {
         KEPPolyBodyDefaultStreamer writer;
         writer.SetLayerFilter(filter);
         return writer.Stream(stream, body, record);
     },
     [](KEPMathStream& stream, KEPRef<KEPPolyBody>& body, unsigned int filter, KEPPolyUnstreamRecord* record) {
         KEPPolyBodyDefaultUnstreamer reader;
         reader.SetLayerFilter(filter);
         return reader.Unstream(stream, body.Out(), record);
     }},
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

/// An edge of a face that also runs along a free line.
KEPRef<KEPPolyBody> MakeEdgeOnAFaceAndOffIt()
{
    auto body = MakeFacesOnlyBody(1);
    KEPPolyFace& face = *body->GetFace(1);
    KEPPolyVertex* start = Poly::MakeFaceVertex(*body, face, 1);
    KEPPolyVertex* end = Poly::MakeFaceVertex(*body, face, 2);
    KEPPolyEdge* edge = body->MakeEdge(*start, *end, *MakeFreeLine({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_TRUE(edge);
    EXPECT_EQ(body->FaceAddEdge(face, *edge, *MakeLineOn(face.GetSurface(), {1, 2})), S_OK);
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

TEST(BodyStreamRefusal, RefusesWhatTheLayoutCannotTellAndLeavesTheStreamAsItWas)
{
    constexpr int Never = 0;
    const struct {
        const char* name;
        KEPRef<KEPPolyBody> body;
        int firstVersionThatTells;
    } cases[] = {
        {"a lone face vertex on the second face of a mesh", MakeLoneVertexOnFace(2), Never},
        {"a lone vertex at a vertex of a face's mesh", MakeLoneVertexAtAMeshVertex(), Never},
        {"a wire between vertices of a face's mesh", MakeWireAtMeshVertices(), Never},
        {"an edge of two faces at a mesh vertex of two vertices", MakeEdgeSharedByTheThirdFace(), Never},
        {"an edge of the third face at a mesh vertex of two vertices", MakeEdgeOfTheThirdFace(), Never},
        {"an edge on a face and on a free line", MakeEdgeOnAFaceAndOffIt(), Never},
        // What a layout can tell comes back as it was.
        {"a lone face vertex on the first face of a mesh", MakeLoneVertexOnFace(1), 999},
        {"a vertex on no face, at a vertex of a mesh of no face", MakeVertexOnAnotherMesh(), 1700},
        {"one vertex on both faces of a mesh", MakeOneVertexOnBothFaces(), 1712},
        {"two vertices at one mesh vertex, each with an edge", SharedMeshVertex(2).body, 1712},
        {"two faces on one mesh", MakeTwoFacesOnOneMeshBody(), 1712},
    };
    for (const auto& [name, body, firstVersionThatTells] : cases) {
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
                    EXPECT_EQ(Walks(*copy), Walks(*body));
                }
            }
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
    const auto refusedByAPoint = Judged(MakeFacesOnlyBody(0));
    refusedByAPoint->MakeFace(good->GetFace(1)->GetSurface());
    const auto otherMesh = MakeMesh();
    FillGrid(*otherMesh, 1, 1);
    refusedByAPoint->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(*otherMesh, 2)));

    const std::pair<KEPRef<KEPPolyBody>, std::vector<int>> refusals[] = {
        {refusedByItsCells, {999, 1686, 1700, 1712, 1715}}, {refusedByAPoint, {999, 1686}}};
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
                EXPECT_EQ(Walks(*copy), Walks(*good));
                EXPECT_EQ(copy->GetFace(1)->GetSurface().GetNbVertices(), 4);
            }
        }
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
    EXPECT_EQ(Walks(*copy), Walks(*good));
}

/// Each vertex's faces with its surface vertex on each, and its surface vertices on no face, of the surfaces of faces.
std::set<std::string> PlacesOfVertices(const KEPPolyBody& body)
{
    std::set<const KEPIPolySurface*> surfaces;
    for (const KEPPolyFace* face : body.GetFaces())
        surfaces.insert(&face->GetSurface());
    const auto faceOf = [&](const KEPPolyFace* face) {
        int position = body.GetNbFaces();
        while (position > 0 && body.GetFace(position) != face)
            --position;
        return position;
    };
    std::set<std::string> places;
    for (int vertex = 1; vertex <= body.GetNbVertices(); ++vertex) {
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(*body.GetVertex(vertex)))) {
            const KEPIPolySurfaceVertex* point = dart->GetSurfaceVertex();
            if (point && surfaces.contains(point->GetSurface()))
                places.insert(std::to_string(vertex) + " on " + std::to_string(faceOf(dart->GetFace())) + " at " +
                              std::to_string(point->GetSurfaceVertexIndex()));
        }
    }
    return places;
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
        for (RandomBodyEditor& editor : editors) {
            for (int step = 1; step <= 150; ++step) {
                editor.Run(editor.ChooseStep());
                if (step % 30 != 0)
                    continue;
                for (const int version : Versions) {
                    SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step << ", version " << version);
                    const auto stream = StartStream(version);
                    const Bytes before = BytesOf(*stream);
                    if (KEPPolyBodyDefaultStreamer().Stream(*stream, *editor.body, nullptr) != S_OK) {
                        ++nbRefused;
                        EXPECT_EQ(BytesOf(*stream), before);
                        continue;
                    }
                    ++nbWritten;
                    KEPMathStream input(stream->GetBytes());
                    KEPRef<KEPPolyBody> copy;
                    ASSERT_EQ(ReadAfterMarker(Doors[2], input, copy, Options::eDefaultLayerFilter, nullptr), S_OK);
                    EXPECT_EQ(PlacesOfVertices(*copy), PlacesOfVertices(*editor.body));
                }
            }
        }
    }
    EXPECT_GT(nbRefused, 0);
    EXPECT_GT(nbWritten, 0);
}

} // namespace

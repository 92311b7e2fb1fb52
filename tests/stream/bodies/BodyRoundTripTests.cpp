#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/support/Assertions.h"
#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"
#include "tests/support/RandomBodyEditor.h"

#include <functional>
#include <map>
#include <random>

// Whatever a writer answers with success must read back as the body it wrote, at every version and with either layer
// filter, but for what the layout cannot carry; and what it refuses, it must leave out of the stream altogether.

namespace {

using Bytes = std::vector<unsigned char>;
using Options = KEPPolyStreamOptions;

constexpr int Versions[] = {999, 1686, 1700, 1704, 1712, 1715};
constexpr unsigned int Filters[] = {Options::eDefaultLayerFilter | Options::eInvalidBodies,
                                    Options::eDefaultLayerFilter | Options::eInvalidBodies |
                                        Options::eKeepVertexIndices | Options::eKeepFacetIndices};

KEPRef<KEPPolyLine> FreeLine(const KEPMathPoint& from, const KEPMathPoint& to)
{
    return MakeFreeLine({from, {(from.x + to.x) / 2, (from.y + to.y) / 2, (from.z + to.z) / 2}, to});
}

/// A chain of wires through the points, each made as callers make one: its ends on its own line.
void AddWires(KEPPolyBody& body, const std::vector<KEPMathPoint>& through, bool joined)
{
    KEPPolyVertex* start = nullptr;
    for (std::size_t i = 0; i + 1 < through.size(); ++i) {
        const auto line = FreeLine(through[i], through[i + 1]);
        if (!joined || !start)
            start = Poly::MakeVertex(body, *line, line->GetStartVertex());
        KEPPolyVertex* end = Poly::MakeVertex(body, *line, line->GetEndVertex());
        ASSERT_TRUE(start && end && body.MakeEdge(*start, *end, *line));
        start = end;
    }
}

/// A face on its own new mesh of one square, with a vertex and an open or closed run of edges along its sides.
void AddSquareFace(KEPPolyBody& body, KEPIPolyMesh& mesh, bool closed)
{
    KEPPolyFace& face = *body.MakeFace(mesh);
    const int corners[] = {1, 2, 4, 3};
    KEPPolyVertex* vertices[4] = {};
    for (int i = 0; i < 4; ++i)
        vertices[i] = Poly::MakeFaceVertex(body, face, corners[i]);
    KEPPolyEdge* previous = nullptr;
    KEPPolyEdge* first = nullptr;
    for (int i = 0; i < (closed ? 4 : 2); ++i) {
        const int next = (i + 1) % 4;
        const auto line = MakeLineOn(mesh, {corners[i], corners[next]});
        previous = body.MakeFaceEdge(face, *vertices[i], previous, *vertices[next], next == 0 ? first : nullptr, *line);
        ASSERT_TRUE(previous);
        first = first ? first : previous;
    }
}

/// A mesh of one unit square at that height, of two triangles: vertices 1, 2 along y = 0, then 3, 4.
KEPRef<KEPPolyMeshImpl> SquareMesh(double z)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{0, 0, z}, {1, 0, z}, {0, 1, z}, {1, 1, z}}, {{{1, 2, 4}}, {{1, 4, 3}}});
    return mesh;
}

// The smallest bodies of the shapes that once did not come back, or were written when they could not be told.

KEPRef<KEPPolyBody> LoneVertexOnASharedSurface()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 2);
    body->MakeFace(*mesh);
    Poly::MakeFaceVertex(*body, *body->MakeFace(*mesh), 5);
    return body;
}

KEPRef<KEPPolyBody> FreeVertexAtAFaceSurfaceVertex()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    body->MakeFace(*mesh);
    KEPPolyVertex* vertex = Poly::MakeVertex(*body, {1, 0, 0});
    body->VertexAddPoint(*vertex, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 2)));
    return body;
}

KEPRef<KEPPolyBody> WireOnFaceSurfaceVertices()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    body->MakeFace(*mesh);
    const auto line = FreeLine({0, 0, 0}, {1, 0, 0});
    KEPPolyVertex* start = body->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 1)));
    KEPPolyVertex* end = body->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 2)));
    body->MakeEdge(*start, *end, *line);
    return body;
}

/// Three faces on one 2 x 2 grid; A and X on the first, B and Y on the second, and A on the third too.
KEPRef<KEPPolyBody> TwoVerticesAtOneSharedMeshVertex(bool sharesTheEdge)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 2);
    KEPPolyFace& f1 = *body->MakeFace(*mesh);
    KEPPolyFace& f2 = *body->MakeFace(*mesh);
    KEPPolyFace& f3 = *body->MakeFace(*mesh);
    KEPPolyVertex& a = *Poly::MakeFaceVertex(*body, f1, 5);
    KEPPolyVertex& x = *Poly::MakeFaceVertex(*body, f1, 1);
    KEPPolyVertex& b = *Poly::MakeFaceVertex(*body, f2, 5);
    KEPPolyVertex& y = *Poly::MakeFaceVertex(*body, f2, 9);
    Poly::CustomFaceAddVertex(*body, f3, 5, a);
    KEPPolyEdge* e1 = body->MakeFaceEdge(f1, a, x, *MakeLineOn(*mesh, {5, 1}));
    body->MakeFaceEdge(f2, b, y, *MakeLineOn(*mesh, {5, 9}));
    if (sharesTheEdge) {
        Poly::CustomFaceAddVertex(*body, f3, 1, x);
        body->FaceAddEdge(f3, *e1, *MakeLineOn(*mesh, {5, 1}));
    } else {
        KEPPolyVertex& z = *Poly::MakeFaceVertex(*body, f3, 3);
        body->MakeFaceEdge(f3, a, z, *MakeLineOn(*mesh, {5, 3}));
    }
    return body;
}

KEPRef<KEPPolyBody> WireChain()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    AddWires(*body, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true);
    return body;
}

KEPRef<KEPPolyBody> FaceWithUniqueNormal()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(4, 2, false, false));
    int vertex = 0;
    for (const KEPMathPoint& position : {KEPMathPoint(0, 0, 0), {1, 0, 0}, {0, 1, 0}, {1, 1, 0}})
        mesh->AddVertex(position, vertex);
    int triangle = 0;
    mesh->AddTriangle(std::array{1, 2, 4}.data(), triangle);
    mesh->AddTriangle(std::array{1, 4, 3}.data(), triangle);
    mesh->AddVertexNormalLayer(true);
    body->MakeFace(*mesh);
    return body;
}

/// Small bodies of every kind that the stream knows, made at random from a seed.
class RandomBody {
public:
    explicit RandomBody(unsigned int seed) : _random(seed) {}

    KEPRef<KEPPolyBody> Make()
    {
        body = Base();
        // Each extra comes to one body in so many, in this order.
        const std::pair<unsigned int, std::function<void()>> extras[] = {
            {3, [&] { AddLoneVertices(); }},
            {3, [&] { AddLoneFaceVertex(); }},
            {3,
             [&] {
                 AddWires(*body, {Point(), Point()}, false);
             }},
            {3,
             [&] {
                 AddWires(*body, {Point(), Point(), Point()}, true);
             }},
            {4, [&] { AddOverlayFace(); }},
            {4, [&] { AddSubMeshFace(); }},
            {4, [&] { AddFaceWithUniqueNormal(); }},
            {8, [&] { AddVertexAtAFaceSurfaceVertex(); }},
            {4, [&] { AddStar(); }},
            {10, [&] { AddWiresApart(); }},
            {10, [&] { AddPointAtAWireEnd(); }},
            {4, [&] { DeleteAnyFace(); }},
            {2, [&] { Edit(); }},
        };
        for (const auto& [oneIn, add] : extras) {
            if (Chance(oneIn))
                add();
        }
        return body;
    }

    KEPRef<KEPPolyBody> body;

private:
    bool Chance(unsigned int oneIn) { return _random() % oneIn == 0; }
    int Below(int count) { return static_cast<int>(_random() % static_cast<unsigned int>(count)); }

    KEPMathPoint Point()
    {
        ++_nbPoints;
        return {10.0 + _nbPoints, static_cast<double>(Below(5)), 3.0 + Below(3)};
    }

    /// Faces on meshes of their own, sewn where they meet, with a third side on an edge now and then; or a shape of
    /// the shared ones.
    KEPRef<KEPPolyBody> Base()
    {
        const std::vector<std::function<KEPRef<KEPPolyBody>()>> makers = {
            MakeCubeBody,
            MakeFaceWithHoleBody,
            [&] { return MakeGridOnOneMeshBody(1 + Below(2)); },
            [&] { return MakeFanBody(3 + Below(3)); },
            [] { return KEPAdopt(KEPPolyBody::NewNative()); },
            LoneVertexOnASharedSurface,
            FreeVertexAtAFaceSurfaceVertex,
            WireOnFaceSurfaceVertices,
            [] { return TwoVerticesAtOneSharedMeshVertex(true); },
            [] { return TwoVerticesAtOneSharedMeshVertex(false); },
            WireChain,
            [&] { return MakeWireBody(2 + Below(3), Chance(2)); },
            FaceWithUniqueNormal,
        };
        // Half of the bodies are faces sewn together.
        const int choice = Below(2 * static_cast<int>(makers.size()));
        return choice < static_cast<int>(makers.size()) ? makers[choice]() : PolygonBody();
    }

    KEPRef<KEPPolyBody> PolygonBody()
    {
        // A 3 x 3 lattice at z = 0, numbered row by row, and two points above and below the middle of its edge 2-5.
        std::vector<KEPMathPoint> points;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x)
                points.emplace_back(x, y, 0);
        }
        points.emplace_back(1, 0.5, 1);
        points.emplace_back(1, 0.5, -1);
        const std::vector<std::vector<int>> candidates = {{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7},
                                                          {5, 6, 9, 8}, {2, 5, 10},   {5, 2, 11}};
        std::vector<std::vector<int>> polygons;
        for (const auto& polygon : candidates) {
            if (Chance(2))
                polygons.push_back(polygon);
        }
        return MakePolygonBody(points, polygons);
    }

    void AddLoneVertices()
    {
        for (int count = 1 + Below(2); count > 0; --count)
            ASSERT_TRUE(Poly::MakeVertex(*body, Point()));
    }

    /// On a new vertex of a face's mesh that is far from the others.
    void AddLoneFaceVertex()
    {
        if (body->GetNbFaces() == 0)
            return;
        KEPPolyFace& face = *body->GetFace(1 + Below(body->GetNbFaces()));
        int meshVertex = 0;
        ASSERT_EQ(MeshOf(face).AddVertex(Point(), meshVertex), S_OK);
        ASSERT_TRUE(Poly::MakeFaceVertex(*body, face, meshVertex));
    }

    /// Two to four wires out of the start of the first, as callers build them.
    void AddStar()
    {
        const KEPMathPoint centre = Point();
        KEPPolyVertex* middle = nullptr;
        for (int count = 2 + Below(3); count > 0; --count) {
            const auto line = FreeLine(centre, Point());
            if (!middle)
                middle = Poly::MakeVertex(*body, *line, line->GetStartVertex());
            KEPPolyVertex* end = Poly::MakeVertex(*body, *line, line->GetEndVertex());
            ASSERT_TRUE(middle && end && body->MakeEdge(*middle, *end, *line));
        }
    }

    /// Two wires end to end, whose common vertex was given both ends before either edge was made.
    void AddWiresApart()
    {
        const KEPMathPoint middlePoint = Point();
        const auto first = FreeLine(Point(), middlePoint);
        const auto second = FreeLine(middlePoint, Point());
        KEPPolyVertex* start = Poly::MakeVertex(*body, *first, first->GetStartVertex());
        KEPPolyVertex* middle = Poly::MakeVertex(*body, *first, first->GetEndVertex());
        KEPPolyVertex* end = Poly::MakeVertex(*body, *second, second->GetEndVertex());
        ASSERT_TRUE(start && middle && end);
        ASSERT_EQ(body->VertexAddPoint(*middle, *KEPAdopt(KEPPolyCurveVertex::New(*second, second->GetStartVertex()))),
                  S_OK);
        ASSERT_TRUE(body->MakeEdge(*start, *middle, *first) && body->MakeEdge(*middle, *end, *second));
    }

    /// A wire whose end vertex is then given a plain point, which is joined to the wire's end.
    void AddPointAtAWireEnd()
    {
        const KEPMathPoint endPoint = Point();
        const auto line = FreeLine(Point(), endPoint);
        KEPPolyVertex* start = Poly::MakeVertex(*body, *line, line->GetStartVertex());
        KEPPolyVertex* end = Poly::MakeVertex(*body, *line, line->GetEndVertex());
        ASSERT_TRUE(start && end && body->MakeEdge(*start, *end, *line));
        ASSERT_EQ(body->VertexAddPoint(*end, *KEPAdopt(KEPPolyPoint::New(endPoint))), S_OK);
    }

    /// Random edits, as callers make them: sides taken off faces, cells deleted, edges split and collapsed.
    void Edit()
    {
        RandomBodyEditor editor(_random(), body,
                                Chance(2) ? RandomBodyEditor::eFirstVertex : RandomBodyEditor::eFirstMesh);
        for (int steps = 1 + Below(40); steps > 0; --steps)
            editor.Run(editor.ChooseStep());
        // A full check may fail on what the edits leave, and a body whose check fails is not written; these are
        // to be written.
        KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eTrue);
    }

    /// Leaves holes in the lists of cells and gaps in their tags.
    void DeleteAnyFace()
    {
        KEPPolyFace* face = body->GetNbFaces() > 0 ? body->GetFace(1 + Below(body->GetNbFaces())) : nullptr;
        EXPECT_GE(body->DeleteFace(face), S_OK);
    }

    void AddOverlayFace()
    {
        const KEPRef<KEPIPolyMesh> parent = SquareMesh(5 + _nbPoints++);
        const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*parent));
        AddSquareFace(*body, *overlay, Chance(2));
    }

    void AddSubMeshFace()
    {
        const auto parent = MakeMesh();
        FillGrid(*parent, 2, 1);
        const double z = -5.0 - _nbPoints++;
        for (int i = 1; i <= 6; ++i)
            parent->SetVertexPosition(i, {PositionOf(*parent, i).x, PositionOf(*parent, i).y, z});
        const auto part = KEPAdopt(KEPPolySubMesh::New(*parent));
        ASSERT_EQ(part->AddParentTriangle(1), S_OK);
        ASSERT_EQ(part->AddParentTriangle(2), S_OK);
        KEPPolyFace& face = *body->MakeFace(*part);
        KEPPolyVertex* start = Poly::MakeFaceVertex(*body, face, 1);
        KEPPolyVertex* end = Poly::MakeFaceVertex(*body, face, 2);
        ASSERT_TRUE(start && end && body->MakeFaceEdge(face, *start, *end, *MakeLineOn(*part, {1, 2})));
    }

    void AddFaceWithUniqueNormal()
    {
        const double z = 20.0 + _nbPoints++;
        const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(4, 2, false, false));
        int vertex = 0;
        for (const KEPMathPoint& position : {KEPMathPoint(0, 0, z), {1, 0, z}, {0, 1, z}, {1, 1, z}})
            mesh->AddVertex(position, vertex);
        int triangle = 0;
        mesh->AddTriangle(std::array{1, 2, 4}.data(), triangle);
        mesh->AddTriangle(std::array{1, 4, 3}.data(), triangle);
        ASSERT_EQ(mesh->AddVertexNormalLayer(true), S_OK);
        AddSquareFace(*body, *mesh, Chance(2));
    }

    void AddVertexAtAFaceSurfaceVertex()
    {
        if (body->GetNbFaces() == 0)
            return;
        KEPIPolySurface& surface = body->GetFace(1 + Below(body->GetNbFaces()))->GetSurface();
        // A surface that takes no new vertex, such as a compact one, lends one of its own.
        int meshVertex = 0;
        if (surface.AddVertex(meshVertex) != S_OK)
            meshVertex = surface.GetNbVertices() > 0 ? 1 + Below(surface.GetNbVertices()) : 0;
        if (meshVertex == 0)
            return;
        KEPPolyVertex* vertex = Poly::MakeVertex(*body, Point());
        ASSERT_EQ(body->VertexAddPoint(*vertex, *KEPAdopt(KEPPolySurfaceVertex::New(surface, meshVertex))), S_OK);
    }

    std::mt19937 _random;
    int _nbPoints = 0;
};

/// The tag that the next cell of the body takes.
unsigned int NextTagOf(KEPPolyBody& body)
{
    KEPPolyFace* face = body.MakeFace(*MakeMesh());
    const unsigned int tag = face ? face->GetCellTag() : ~0u;
    body.DeleteFace(face);
    return tag;
}

/// Writes the body through the front door and, when that succeeds, reads it back and compares the two. False when the
/// body was refused.
bool ExpectRoundTrip(KEPPolyBody& body, int version, unsigned int filter)
{
    SCOPED_TRACE(testing::Message() << "version " << version << ", filter " << std::hex << filter);
    KEPMathStream stream;
    stream.SetVersion(version);
    const Bytes before(stream.GetBytes().begin(), stream.GetBytes().end());
    const KEPStatus status = KEPPolyStreamPolyBody(stream, body, false, filter);
    if (status == E_FAIL) {
        EXPECT_EQ(Bytes(stream.GetBytes().begin(), stream.GetBytes().end()), before);
        // The body's own writer refuses before it writes anything.
        KEPMathStream again;
        again.SetVersion(version);
        KEPPolyBodyDefaultStreamer writer;
        writer.SetLayerFilter(filter);
        EXPECT_EQ(writer.Stream(again, body, nullptr), E_FAIL);
        EXPECT_EQ(Bytes(again.GetBytes().begin(), again.GetBytes().end()), before);
        return false;
    }
    EXPECT_EQ(status, S_OK);

    KEPMathStream written(stream.GetBytes());
    KEPRef<KEPPolyBody> copy;
    EXPECT_EQ(KEPPolyUnstreamPolyBody(written, copy.Out(), filter), S_OK);
    EXPECT_EQ(written.GetNbBytesLeft(), 0u);
    if (!copy)
        return true;
    EXPECT_EQ(DescribeDifference(body, *copy, BodyLosses::OfStreamVersion(version)), "");
    if (version >= 1712) {
        EXPECT_EQ(NextTagOf(*copy), NextTagOf(body));
    }
    return true;
}

TEST(BodyRoundTrip, RandomBodiesComeBackAsTheyWereWritten)
{
    // How many bodies each layout wrote and refused: the property must hold of many. Edited bodies are refused
    // most often.
    std::map<bool, std::pair<int, int>> writtenAndRefused;
    for (unsigned int seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const AssertionRecorder refusedEditsMayAssert;
        RandomBody maker(seed);
        const auto body = maker.Make();
        ASSERT_FALSE(HasFailure());
        for (const int version : Versions) {
            for (const unsigned int filter : Filters) {
                auto& [written, refused] = writtenAndRefused[version >= 1712];
                ++(ExpectRoundTrip(*body, version, filter) ? written : refused);
            }
        }
        if (HasFailure())
            return;
    }
    for (const auto& [hasLoops, counts] : writtenAndRefused) {
        SCOPED_TRACE(testing::Message() << (hasLoops ? "with loops" : "without loops"));
        EXPECT_GT(3 * counts.first, counts.first + counts.second);
    }
}

} // namespace

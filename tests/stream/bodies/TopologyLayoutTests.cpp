#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/editing/KEPPolyBodyDeletions.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologyCheck.h"
#include "gorvik/voxel/subdivision/KEPPolySurfaceSubdividor.h"

#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"

#include <functional>
#include <map>

// What each topology layout tells of a body: the shapes below are written at every version and come back as they were
// built, but for what the version loses, and a body that was read back is written again the same.

namespace {

using Options = KEPPolyStreamOptions;

constexpr int Versions[] = {999, 1686, 1700, 1704, 1712, 1715};

/// A row of a table of bodies.
struct NamedBody {
    const char* name;
    KEPRef<KEPPolyBody> body;
};

KEPRef<KEPPolyBody> Judged(KEPRef<KEPPolyBody> body)
{
    KEPPolyBodyGeoServicesHelper::GetFlags(*body->GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eTrue);
    return body;
}

KEPStatus Write(KEPMathStream& stream, const KEPPolyBody& body)
{
    KEPPolyBodyDefaultStreamer writer;
    writer.SetLayerFilter(Options::eDefaultLayerFilter | Options::eInvalidBodies);
    return writer.Stream(stream, body, nullptr);
}

KEPStatus Read(KEPMathStream& stream, KEPRef<KEPPolyBody>& body)
{
    KEPPolyBodyDefaultUnstreamer reader;
    reader.SetLayerFilter(Options::eDefaultLayerFilter | Options::eInvalidBodies);
    return reader.Unstream(stream, body.Out(), nullptr);
}

/// Writes the body at the version and reads it back; null when either fails.
KEPRef<KEPPolyBody> RoundTrip(const KEPPolyBody& body, int version)
{
    KEPMathStream output;
    output.SetVersion(version);
    KEPPolyTopologyRefusal reason = KEPPolyTopologyRefusal::eNone;
    KEPPolyCheckTopology(output, body, reason);
    EXPECT_EQ(KEPPolyNameOf(reason), std::string("none"));
    if (Write(output, body) != S_OK)
        return {};
    KEPMathStream input(output.GetBytes());
    KEPRef<KEPPolyBody> copy;
    EXPECT_EQ(Read(input, copy), S_OK);
    EXPECT_EQ(input.GetNbBytesLeft(), 0u);
    return copy;
}

/// Builds faces on meshes of their own from loops of mesh vertices. Corners at one position are one vertex, and sides
/// between the same two vertices along the same positions are one edge; `unsewn` sides become further orbits.
class FaceBuilder {
public:
    using Loop = std::vector<std::vector<int>>;

    KEPPolyFace& AddFace(KEPIPolyMesh& mesh, const std::vector<Loop>& loops, bool sews = true)
    {
        KEPPolyFace& face = *body->MakeFace(mesh);
        for (const Loop& loop : loops) {
            std::vector<KEPPolyVertex*> corners;
            for (const std::vector<int>& side : loop)
                corners.push_back(AddCorner(face, side.front()));
            std::vector<KEPPolyEdge*> sides;
            for (std::size_t i = 0; i < loop.size(); ++i) {
                const bool isLast = i + 1 == loop.size();
                sides.push_back(AddSide(face, loop[i], corners[i], i == 0 ? nullptr : sides.back(),
                                        corners[isLast ? 0 : i + 1], isLast ? sides.front() : nullptr, sews));
            }
        }
        return face;
    }

    KEPRef<KEPPolyBody> body = Judged(KEPAdopt(KEPPolyBody::NewNative()));
    std::vector<KEPPolyEdge*> edges;

private:
    KEPPolyVertex* AddCorner(KEPPolyFace& face, int meshVertex)
    {
        const KEPMathPoint position = PositionOf(MeshOf(face), meshVertex);
        KEPPolyVertex*& vertex = _vertices[{position.x, position.y, position.z}];
        if (!vertex) {
            vertex = Poly::MakeFaceVertex(*body, face, meshVertex);
        } else if (!KEPPolyGetPoint(vertex, &face)) {
            EXPECT_EQ(Poly::CustomFaceAddVertex(*body, face, meshVertex, *vertex), S_OK);
        }
        return vertex;
    }

    KEPPolyEdge* AddSide(KEPPolyFace& face, std::vector<int> side, KEPPolyVertex* start, KEPPolyEdge* atStart,
                         KEPPolyVertex* end, KEPPolyEdge* atEnd, bool sews)
    {
        KEPPolyEdge*& edge = _edges[std::minmax(start, end, std::less())];
        if (edge && edge->GetStartVertex() != start) {
            std::swap(start, end);
            std::swap(atStart, atEnd);
            std::ranges::reverse(side);
        }
        const auto line = MakeLineOn(face.GetSurface(), side);
        if (!edge) {
            edge = body->MakeFaceEdge(face, *start, atStart, *end, atEnd, *line);
            edges.push_back(edge);
            return edge;
        }
        const KEPPolyDart& first = *edge->GetVeryFirstDart();
        KEPPolyFace* partner = sews && first.IsFree2() ? first.GetFace() : nullptr;
        EXPECT_EQ(body->FaceAddEdge(face, atStart, *edge, atEnd, *line, partner), S_OK);
        return edge;
    }

    std::map<std::array<double, 3>, KEPPolyVertex*> _vertices;
    std::map<std::pair<KEPPolyVertex*, KEPPolyVertex*>, KEPPolyEdge*> _edges;
};

KEPRef<KEPPolyMeshImpl> MeshOfTriangles(const std::vector<KEPMathPoint>& points, const std::vector<Corners>& triangles)
{
    auto mesh = MakeMesh();
    FillMesh(*mesh, points, triangles);
    return mesh;
}

struct Definer final : KEPPolyTrianglePartitionDefiner {
    explicit Definer(std::function<int(int)> function) : valueOf(std::move(function)) {}
    int GetPartitionValue(int triangle) const override { return valueOf(triangle); }

    std::function<int(int)> valueOf;
};

/// A half disc of 12 triangles round a centre, 4 round it and 8 in the ring outside, cut into faces A, B and C, where
/// round the centre lie a triangle of A, the one of B, a triangle of A and the one of C.
KEPRef<KEPPolyBody> MakeSubdividedHalfDisc()
{
    const auto mesh = MakeMesh();
    FillHalfDisc(*mesh);
    const auto body = Judged(KEPAdopt(KEPPolyBody::NewNative()));
    const Definer definer([](int triangle) { return triangle == 2 ? 2 : (triangle == 4 ? 3 : 1); });
    KEPPolySurfaceSubdividor subdividor(*mesh, definer);
    EXPECT_EQ(subdividor.Run(body.Get()), S_OK);
    EXPECT_EQ(body->GetNbFaces(), 3u);
    return body;
}

TEST(TopologyLayout, FacesThatAFanPassesTwiceComeBackAsBuilt)
{
    const NamedBody cases[] = {
        {"a pinched face, in a closed fan", Judged(MakePinchedFaceBody())},
        {"a face that the subdividor pinches, in an open fan", MakeSubdividedHalfDisc()},
    };
    for (const auto& [name, body] : cases) {
        ASSERT_TRUE(IsSoundBody(*body));
        ASSERT_EQ(KEPPolyIsValid(*body), S_OK);
        for (const int version : Versions) {
            SCOPED_TRACE(testing::Message() << name << ", version " << version);
            const auto copy = RoundTrip(*body, version);
            ASSERT_TRUE(copy);
            EXPECT_EQ(DescribeDifference(*body, *copy, BodyLosses::OfStreamVersion(version)), "");
            // The fans come back one for one; before 1712 the joins of a face's sides at a vertex of four side ends
            // are lost by design.
            if (version >= 1712) {
                EXPECT_EQ(copy->GetVertex(1)->GetNbPseudoManifoldVertices(),
                          body->GetVertex(1)->GetNbPseudoManifoldVertices());
            }
        }
    }
}

/// A star of three wires built as a chain is, whose third branch is then deleted: the two wires left at its centre
/// are apart there.
KEPRef<KEPPolyBody> MakeStarLessABranch()
{
    const auto body = Judged(MakeWireBody(2));
    KEPPolyVertex* centre = body->GetVertex(2);
    const auto line = MakeFreeLine({{1, 1, 0}, {1, 3, 0}});
    KEPPolyVertex* tip = Poly::MakeVertex(*body, *line, line->GetEndVertex());
    KEPPolyEdge* branch = body->MakeEdge(*centre, *tip, *line);
    EXPECT_TRUE(branch);
    EXPECT_EQ(Poly::DeleteEdge(*body, branch), S_OK);
    EXPECT_EQ(Poly::DeleteVertex(*body, tip), S_OK);
    return body;
}

TEST(TopologyLayout, WireEndsComeBackJoinedAsTheReaderJoinsThem)
{
    const auto body = MakeStarLessABranch();
    ASSERT_TRUE(IsSoundBody(*body));
    ASSERT_EQ(body->GetVertex(2)->GetNbPseudoManifoldVertices(), 2u);
    for (const int version : Versions) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        const auto copy = RoundTrip(*body, version);
        ASSERT_TRUE(copy);
        EXPECT_EQ(DescribeDifference(*body, *copy, BodyLosses::OfStreamVersion(version)), "");
        BodyLosses keepsJoins = BodyLosses::OfStreamVersion(version);
        keepsJoins.wireJoins = false;
        EXPECT_NE(DescribeDifference(*body, *copy, keepsJoins), "");
        EXPECT_EQ(copy->GetVertex(2)->GetNbPseudoManifoldVertices(), 1u);
    }
}

/// On a 3 x 3 grid with one face, v1 at mesh vertex 1 with a side to 3 and a side from 9, a lone dart beside its fans
/// where a second side from 9 was, and the point 16 given to it off the face.
KEPRef<KEPPolyBody> MakeLoneDartAndPointOffTheFace()
{
    const auto body = Judged(KEPAdopt(KEPPolyBody::NewNative()));
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 3, 3);
    KEPPolyFace& face = *body->MakeFace(*mesh);
    KEPPolyVertex* v1 = Poly::MakeFaceVertex(*body, face, 1);
    KEPPolyVertex* v3 = Poly::MakeFaceVertex(*body, face, 3);
    KEPPolyVertex* v9 = Poly::MakeFaceVertex(*body, face, 9);
    EXPECT_TRUE(body->MakeFaceEdge(face, *v1, *v3, *MakeLineOn(*mesh, {1, 2, 3})));
    KEPPolyEdge* e2 = body->MakeFaceEdge(face, *v9, *v1, *MakeLineOn(*mesh, {9, 5, 1}));
    EXPECT_TRUE(e2);
    const auto gone = MakeLineOn(*mesh, {9, 6, 1});
    EXPECT_EQ(body->FaceAddEdge(face, *e2, *gone), S_OK);
    EXPECT_EQ(body->FaceRemoveEdge(face, *e2, *gone), S_OK);
    EXPECT_EQ(body->VertexAddPoint(*v1, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 16))), S_OK);
    return body;
}

TEST(TopologyLayout, AVertexOnAFaceByOneOfTwoPointsOfItsSurfaceComesBack)
{
    // The vertex is listed from the point off the face: the face takes the point that its sides need. Before 1712 a
    // lone dart beside a fan of sides is what the layout cannot tell.
    const auto body = MakeLoneDartAndPointOffTheFace();
    ASSERT_TRUE(IsSoundBody(*body));
    for (const int version : Versions) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        if (version >= 1712) {
            const auto copy = RoundTrip(*body, version);
            ASSERT_TRUE(copy);
            EXPECT_EQ(DescribeDifference(*body, *copy, BodyLosses::OfStreamVersion(version)), "");
            continue;
        }
        KEPMathStream output;
        output.SetVersion(version);
        KEPPolyTopologyRefusal reason = KEPPolyTopologyRefusal::eNone;
        EXPECT_EQ(KEPPolyCheckTopology(output, *body, reason), E_FAIL);
        EXPECT_EQ(reason, KEPPolyTopologyRefusal::eLoneDarts);
        EXPECT_EQ(Write(output, *body), E_FAIL);
    }
}

/// Two one-triangle faces over the same three corners: E1 and E2 have a side on each face and are not sewn, E3 is
/// sewn across, and E4 runs on the second face beside E1.
KEPRef<KEPPolyBody> MakeUnsewnTwins()
{
    const KEPMathPoint p{0, 0, 0}, q{1, 0, 0}, r{0, 1, 0};
    FaceBuilder builder;
    const auto first = MeshOfTriangles({p, q, r}, {{1, 2, 3}});
    const auto second = MeshOfTriangles({p, q, r}, {{1, 2, 3}});
    KEPPolyFace& one = builder.AddFace(*first, {{{1, 2}, {2, 3}, {3, 1}}});
    KEPPolyFace& other = *builder.body->MakeFace(*second);
    KEPPolyBody& body = *builder.body;
    KEPPolyEdge* e1 = builder.edges[0];
    KEPPolyEdge* e2 = builder.edges[1];
    KEPPolyEdge* e3 = builder.edges[2];
    for (int corner = 1; corner <= 3; ++corner)
        EXPECT_EQ(Poly::CustomFaceAddVertex(body, other, corner, *body.GetVertex(corner)), S_OK);
    EXPECT_EQ(body.FaceAddEdge(other, nullptr, *e1, nullptr, *MakeLineOn(*second, {1, 2}), nullptr), S_OK);
    EXPECT_EQ(body.FaceAddEdge(other, e1, *e2, nullptr, *MakeLineOn(*second, {2, 3}), nullptr), S_OK);
    EXPECT_EQ(body.FaceAddEdge(other, e2, *e3, e1, *MakeLineOn(*second, {3, 1}), &one), S_OK);
    EXPECT_TRUE(body.MakeFaceEdge(other, *body.GetVertex(1), nullptr, *body.GetVertex(2), nullptr,
                                  *MakeLineOn(*second, {1, 2})));
    return builder.body;
}

/// A vertex at mesh vertex 2 of a one-face grid, off the face, then given a free point, then put on the face by mesh
/// vertex 5: the stream tells by which of the two it is on the face only by the order in which it lists them.
KEPRef<KEPPolyBody> MakeVertexOnAndOffItsFace()
{
    const auto body = Judged(KEPAdopt(KEPPolyBody::NewNative()));
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 3, 3);
    KEPPolyFace& face = *body->MakeFace(*mesh);
    KEPPolyVertex* vertex = body->MakeVertex(*KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 2)));
    EXPECT_EQ(body->VertexAddPoint(*vertex, *KEPAdopt(KEPPolyPoint::New({1, 1, 0}))), S_OK);
    EXPECT_EQ(body->FaceAddVertex(face, *vertex, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 5))), S_OK);
    return body;
}

/// The bytes of the body written at the version; empty when it is refused.
std::vector<unsigned char> Written(const KEPPolyBody& body, int version)
{
    KEPMathStream stream;
    stream.SetVersion(version);
    if (Write(stream, body) != S_OK)
        return {};
    return {stream.GetBytes().begin(), stream.GetBytes().end()};
}

/// The faces of the darts round the vertex, by their places in the body, fan by fan in the order of its walk.
std::vector<std::vector<std::size_t>> FansOf(const KEPPolyVertex& vertex)
{
    std::vector<std::vector<std::size_t>> fans;
    for (const KEPPolyDart* fan : KEPEach(KEPPolyCellOrbitIterator(vertex))) {
        auto& faces = fans.emplace_back();
        for (const KEPPolyDart* dart : KEPEach(KEPPolyOrbit12Iterator(fan)))
            faces.push_back(KEPPolyBodyList<KEPPolyFace>::IndexOf(*dart->GetFace()));
    }
    return fans;
}

/// The first vertex of the body with that many darts, or null.
KEPPolyVertex* FindVertexOfDarts(const KEPPolyBody& body, int nbDarts)
{
    for (KEPPolyVertex* vertex : body.GetVertices()) {
        int count = 0;
        for ([[maybe_unused]] const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(*vertex)))
            ++count;
        if (count == nbDarts)
            return vertex;
    }
    return nullptr;
}

/// A 2 x 2 grid cut by the subdividor into its four squares, less two sides at the centre, whose fans are then
/// [face 2, face 0] and [face 3, face 3, face 1, face 1]: a reader that makes them in another order, or walks one from
/// its other end, lists the centre's points otherwise.
KEPRef<KEPPolyBody> MakeGridLessTwoSidesAtTheCentre()
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 2);
    const auto body = Judged(KEPAdopt(KEPPolyBody::NewNative()));
    const Definer definer([](int triangle) { return (triangle - 1) / 2; });
    KEPPolySurfaceSubdividor subdividor(*mesh, definer);
    EXPECT_EQ(subdividor.Run(body.Get()), S_OK);
    KEPPolyVertex* centre = FindVertexOfDarts(*body, 8);
    if (!centre)
        return body;
    std::vector<KEPPolyDart*> darts;
    for (KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(*centre)))
        darts.push_back(dart);
    for (KEPPolyDart* side : {darts[2], darts[5]}) {
        EXPECT_EQ(
            body->FaceRemoveEdge(*side->GetFace(), *side->GetEdge(), *side->GetCurve()->CastToSurfaceVertexLine()),
            S_OK);
    }
    EXPECT_EQ(FansOf(*centre), (std::vector<std::vector<std::size_t>>{{2, 0}, {3, 3, 1, 1}}));
    return body;
}

TEST(TopologyLayout, TheFansOfAVertexComeBackInTheOrderAndTheWayWritten)
{
    const auto body = MakeGridLessTwoSidesAtTheCentre();
    ASSERT_TRUE(IsSoundBody(*body));
    const KEPPolyVertex* centre = FindVertexOfDarts(*body, 6);
    ASSERT_TRUE(centre);
    for (const int version : Versions) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        const auto copy = RoundTrip(*body, version);
        ASSERT_TRUE(copy);
        EXPECT_EQ(DescribeDifference(*body, *copy, BodyLosses::OfStreamVersion(version)), "");
        const KEPPolyVertex* centreRead = FindVertexOfDarts(*copy, 6);
        ASSERT_TRUE(centreRead);
        EXPECT_EQ(FansOf(*centreRead), FansOf(*centre));
        EXPECT_EQ(Written(*Judged(copy), version), Written(*body, version));
    }
}

// A body that a stream gave is written again with the same bytes from 1712; before, the layout loses the sewing and
// the joins of some sides, which the reader rebuilds, and a second save gives the bytes of the first.
TEST(TopologyLayout, ABodyReadBackIsWrittenAgainTheSame)
{
    const auto withAWireFirst = [] {
        // Its edges are listed before the loops that the stream writes them in.
        auto body = Judged(MakeGridBody(2));
        const auto line = MakeFreeLine({{3, 0, 0}, {3.5, 0, 0}, {4, 0, 0}});
        KEPPolyVertex* start = Poly::MakeVertex(*body, *line, line->GetStartVertex());
        KEPPolyVertex* end = Poly::MakeVertex(*body, *line, line->GetEndVertex());
        EXPECT_TRUE(start && end && body->MakeEdge(*start, *end, *line));
        return body;
    };
    const NamedBody cases[] = {
        {"unsewn twins", MakeUnsewnTwins()},
        {"a vertex on and off its face", MakeVertexOnAndOffItsFace()},
        {"a face with a hole", Judged(MakeFaceWithHoleBody())},
        {"three faces on one edge", Judged(MakeThreeFacesOnOneEdgeBody())},
        {"a grid and a wire", withAWireFirst()},
    };
    for (const auto& [name, body] : cases) {
        ASSERT_TRUE(IsSoundBody(*body));
        for (const int version : Versions) {
            SCOPED_TRACE(testing::Message() << name << ", version " << version);
            const auto copy = RoundTrip(*body, version);
            ASSERT_TRUE(copy);
            EXPECT_EQ(DescribeDifference(*body, *copy, BodyLosses::OfStreamVersion(version)), "");
            const auto again = RoundTrip(*Judged(copy), version);
            ASSERT_TRUE(again);
            EXPECT_EQ(DescribeDifference(*copy, *again, BodyLosses::OfStreamVersion(version)), "");
            const auto saved = Written(*copy, version);
            EXPECT_FALSE(saved.empty());
            if (version >= 1712) {
                EXPECT_EQ(saved, Written(*body, version));
            }
            EXPECT_EQ(Written(*Judged(again), version), saved);
        }
    }
}

} // namespace

#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"

#include <span>

namespace {

using Options = KEPPolyStreamOptions;

constexpr int Versions[] = {999, 1686, 1700, 1704, 1712, 1715};
constexpr unsigned int Filters[] = {Options::eDefaultLayerFilter, Options::eDefaultLayerFilter |
                                                                      Options::eKeepVertexIndices |
                                                                      Options::eKeepFacetIndices};

/// The body written and read back through the front doors, at one version and filter.
KEPRef<KEPPolyBody> RoundTrip(KEPPolyBody& body, int version, unsigned int filter)
{
    KEPPolyBodyGeoServicesHelper::GetFlags(*body.GetNativeAttributes()).SetValidityFlag(KEPPolyBodyFlags::eTrue);
    KEPMathStream out;
    out.SetVersion(version);
    EXPECT_EQ(KEPPolyStreamPolyBody(out, body, false, filter, nullptr), S_OK);
    KEPMathStream in(out.GetBytes());
    KEPRef<KEPPolyBody> copy;
    EXPECT_EQ(KEPPolyUnstreamPolyBody(in, copy.Out(), filter, nullptr), S_OK);
    return copy;
}

/// The number of fans of each vertex, which shows how building joined the darts off faces.
std::vector<int> FansOf(const KEPPolyBody& body)
{
    std::vector<int> counts;
    for (const KEPPolyVertex* vertex : body.GetVertices())
        counts.push_back(static_cast<int>(vertex->GetNbPseudoManifoldVertices()));
    return counts;
}

/// A wire from the vertex to a new one at the other end of a straight line.
KEPPolyEdge* AddWire(KEPPolyBody& body, KEPPolyVertex& from, const KEPMathPoint& to)
{
    KEPMathPoint start;
    KEPPolyGetAPoint(&from)->GetPosition(start);
    const auto line = MakeFreeLine({start, to});
    KEPPolyVertex* end = Poly::MakeVertex(body, *line, line->GetEndVertex());
    return end ? body.MakeEdge(from, *end, *line) : nullptr;
}

/// More wires out of the end of a first one, at most three.
KEPRef<KEPPolyBody> MakeStar(std::size_t nbMoreWires)
{
    const auto body = MakeWireBody(1);
    KEPPolyVertex& centre = *body->GetVertex(2);
    const KEPMathPoint ends[] = {{2, 1, 0}, {1, 2, 0}, {1, 1, 1}};
    for (const KEPMathPoint& to : std::span(ends).first(nbMoreWires))
        EXPECT_TRUE(AddWire(*body, centre, to));
    return body;
}

/// A square face with a chain of two wires out of one corner and a single wire out of another.
KEPRef<KEPPolyBody> MakeWiresOutOfAFace()
{
    const auto body = MakeFacesOnlyBody(1);
    KEPPolyFace& face = *body->GetFace(1);
    KEPPolyVertex* chained = Poly::MakeFaceVertex(*body, face, 2);
    KEPPolyVertex* single = Poly::MakeFaceVertex(*body, face, 3);
    EXPECT_TRUE(AddWire(*body, *chained, {2, 0, 0}));
    EXPECT_TRUE(AddWire(*body, *chained, {1, -1, 0}));
    EXPECT_TRUE(AddWire(*body, *single, {2, 2, 0}));
    return body;
}

/// Two wires out of a corner of the cube, which three faces share.
KEPRef<KEPPolyBody> MakeCubeWithWires()
{
    const auto body = MakeCubeBody();
    KEPPolyVertex& corner = *body->GetVertex(1);
    KEPMathPoint at;
    KEPPolyGetAPoint(&corner)->GetPosition(at);
    EXPECT_TRUE(AddWire(*body, corner, at + KEPMathVector(0, 0, -1)));
    EXPECT_TRUE(AddWire(*body, corner, at + KEPMathVector(-1, -1, -1)));
    return body;
}

/// A chain whose middle vertex also has a point of its own, made first: its darts stay in three fans.
KEPRef<KEPPolyBody> MakeChainThroughAPoint()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    KEPPolyVertex* middle = Poly::MakeVertex(*body, {1, 0, 0});
    EXPECT_TRUE(AddWire(*body, *middle, {0, 0, 0}));
    EXPECT_TRUE(AddWire(*body, *middle, {2, 0, 0}));
    return body;
}

TEST(BodyStreamFidelity, BringsBackHowChainsOfWiresAreJoined)
{
    const struct {
        const char* name;
        KEPRef<KEPPolyBody> body;
        std::vector<int> fans;
    } cases[] = {{"a chain of two", MakeTwoWiresEndToEnd(), {1, 1, 1}},
                 {"a chain of five", MakeWireBody(5), {1, 1, 1, 1, 1, 1}},
                 {"a closed chain", MakeWireBody(4, true), {1, 1, 1, 1}},
                 {"a closed chain of two", MakeWireBody(2, true), {1, 1}},
                 {"three wires at a vertex", MakeStar(2), {1, 3, 1, 1}},
                 {"four wires at a vertex", MakeStar(3), {1, 4, 1, 1, 1}},
                 {"wires out of a face", MakeWiresOutOfAFace(), {2, 2, 1, 1, 1}},
                 {"wires out of the cube", MakeCubeWithWires(), {2, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
                 {"a chain through a point", MakeChainThroughAPoint(), {3, 1, 1}}};
    for (const auto& [name, body, fans] : cases) {
        ASSERT_EQ(FansOf(*body), fans) << name;
        for (const int version : Versions) {
            // These come back whole at every version, sides and sewing included; only the tags are new before 1712.
            const BodyLosses losses{.cellTags = version < 1712};
            for (const unsigned int filter : Filters) {
                SCOPED_TRACE(testing::Message()
                             << name << ", version " << version << ", filter " << std::hex << filter);
                const auto copy = RoundTrip(*body, version, filter);
                ASSERT_TRUE(copy);
                ASSERT_TRUE(IsSoundBody(*copy));
                EXPECT_EQ(DescribeDifference(*body, *copy, losses), "");
                EXPECT_EQ(DescribeDifference(*body, *RoundTrip(*copy, version, filter), losses), "");
            }
        }
    }
}

TEST(BodyStreamFidelity, KeepsTheNormalThatAllVerticesOfAMeshShare)
{
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(0, 0, false, false));
    FillGrid(*mesh, 1, 1);
    mesh->AddVertexNormalLayer(true);
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    mesh->GetVertexNormalLayer(normals.Out());
    normals->Set(1, {0, 0, 1});
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    body->MakeFace(*mesh);

    for (const int version : Versions) {
        for (const unsigned int filter : Filters) {
            SCOPED_TRACE(testing::Message() << "version " << version << ", filter " << std::hex << filter);
            const auto copy = RoundTrip(*body, version, filter);
            ASSERT_TRUE(copy);
            KEPRef<KEPIPolySurfaceVertexNormalConstLayer> copied;
            ASSERT_EQ(MeshOf(*copy->GetFace(1)).GetVertexNormalLayer(copied.Out()), S_OK);
            KEPMathVector normal;
            EXPECT_EQ(copied->HasUniqueNormal(normal), S_OK);
            EXPECT_EQ(normal, KEPMathVector(0, 0, 1));
        }
    }
}

} // namespace

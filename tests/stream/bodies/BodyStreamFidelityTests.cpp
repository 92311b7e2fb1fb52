#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/support/Bodies.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <sstream>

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

/// What the walks of a body meet, told by positions in the cell lists and by geometry, so that two bodies compare.
/// Edges are named by their ends, since a reader may list them in another order.
struct Walks {
    /// Each dart with its vertex, edge, face, point and curve, and those of its three mates.
    std::multiset<std::string> darts;
    /// For each vertex, its fans, each walked from its representative. The order of the fans is not kept, nor where
    /// a closed one starts.
    std::vector<std::multiset<std::vector<std::string>>> fans;

    bool operator==(const Walks&) const = default;
};

void PrintTo(const Walks& walks, std::ostream* out)
{
    for (const std::string& dart : walks.darts)
        *out << "\n  " << dart;
    for (std::size_t vertex = 0; vertex < walks.fans.size(); ++vertex) {
        *out << "\n  vertex " << vertex + 1 << ":";
        for (const auto& fan : walks.fans[vertex]) {
            *out << " [";
            for (const std::string& dart : fan)
                *out << ' ' << dart;
            *out << " ]";
        }
    }
}

Walks WalksOf(const KEPPolyBody& body)
{
    std::map<const KEPPolyCell*, int> positions;
    for (int vertex = 1; vertex <= body.GetNbVertices(); ++vertex)
        positions[body.GetVertex(vertex)] = vertex;
    for (int face = 1; face <= body.GetNbFaces(); ++face)
        positions[body.GetFace(face)] = face;
    const auto positionOf = [&](const KEPPolyCell* cell) { return cell ? positions.at(cell) : 0; };

    const auto pointOf = [](const KEPIPolyPoint* point) {
        if (!point)
            return std::string("none");
        KEPMathPoint position;
        point->GetPosition(position);
        const char kind = point->CastToSurfaceVertex() ? 's' : (point->CastToCurveVertex() ? 'c' : 'p');
        return (std::ostringstream() << kind << '(' << position.x << ' ' << position.y << ' ' << position.z << ')')
            .str();
    };
    const auto edgeOf = [&](const KEPPolyEdge* edge) {
        if (!edge)
            return std::string("none");
        const KEPIPolyCurve* curve = edge->GetVeryFirstDart()->GetCurve();
        return std::to_string(positionOf(edge->GetStartVertex())) + '-' +
               std::to_string(positionOf(edge->GetEndVertex())) + '/' +
               std::to_string(curve ? curve->GetNbVertices() : 0);
    };
    const auto nameOf = [&](const KEPPolyDart& dart) {
        return "v" + std::to_string(positionOf(dart.GetVertex())) + " e" + edgeOf(dart.GetEdge()) + " f" +
               std::to_string(positionOf(dart.GetFace())) + ' ' + pointOf(dart.GetPoint()) + " on " +
               (dart.GetCurve() ? std::to_string(dart.GetCurve()->GetNbVertices()) : "none");
    };

    Walks walks;
    for (const KEPPolyDart* dart : body.GetDarts()) {
        walks.darts.insert(nameOf(*dart) + " | " + nameOf(*dart->GetAlpha0()) + " | " + nameOf(*dart->GetAlpha1()) +
                           " | " + nameOf(*dart->GetAlpha2()));
    }
    for (const KEPPolyVertex* vertex : body.GetVertices()) {
        auto& fans = walks.fans.emplace_back();
        for (const KEPPolyDart* representative : KEPEach(KEPPolyCellOrbitIterator(*vertex))) {
            std::vector<std::string> fan;
            for (const KEPPolyDart* dart : KEPEach(KEPPolyOrbit12Iterator(representative)))
                fan.push_back(nameOf(*dart));
            // Any dart may stand for a closed fan; an open one walks from an end.
            if (!representative->IsFree1() && !representative->IsFree2())
                std::ranges::sort(fan);
            fans.insert(fan);
        }
    }
    return walks;
}

/// The number of fans of each vertex.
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

/// Two wires end to end, each vertex made on a line's end, as a chain of wires is built.
KEPRef<KEPPolyBody> MakeChainOfTwo()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto first = MakeFreeLine({{0, 0, 0}, {1, 0, 0}});
    const auto second = MakeFreeLine({{1, 0, 0}, {2, 0, 0}});
    KEPPolyVertex* start = Poly::MakeVertex(*body, *first, first->GetStartVertex());
    KEPPolyVertex* middle = Poly::MakeVertex(*body, *first, first->GetEndVertex());
    KEPPolyVertex* end = Poly::MakeVertex(*body, *second, second->GetEndVertex());
    EXPECT_TRUE(body->MakeEdge(*start, *middle, *first));
    EXPECT_TRUE(body->MakeEdge(*middle, *end, *second));
    return body;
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
    } cases[] = {{"a chain of two", MakeChainOfTwo(), {1, 1, 1}},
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
        const Walks original = WalksOf(*body);
        for (const int version : Versions) {
            for (const unsigned int filter : Filters) {
                SCOPED_TRACE(testing::Message()
                             << name << ", version " << version << ", filter " << std::hex << filter);
                const auto copy = RoundTrip(*body, version, filter);
                ASSERT_TRUE(copy);
                ASSERT_TRUE(IsSoundBody(*copy));
                EXPECT_EQ(WalksOf(*copy), original);
                EXPECT_EQ(WalksOf(*RoundTrip(*copy, version, filter)), original);
            }
        }
    }
}

TEST(BodyStreamFidelity, JoinsOnlyTheEndsOfTwoWires)
{
    // The stream does not say how the darts off faces are joined. Two wires that are a vertex's only darts off its
    // faces come back as a chain, however they were built, and a point joined to the end of a wire comes back apart.
    const auto apart = KEPAdopt(KEPPolyBody::NewNative());
    const auto first = MakeFreeLine({{0, 0, 0}, {1, 0, 0}});
    const auto second = MakeFreeLine({{1, 0, 0}, {2, 0, 0}});
    KEPPolyVertex* start = Poly::MakeVertex(*apart, *first, first->GetStartVertex());
    KEPPolyVertex* middle = Poly::MakeVertex(*apart, *first, first->GetEndVertex());
    apart->VertexAddPoint(*middle, *KEPAdopt(KEPPolyCurveVertex::New(*second, second->GetStartVertex())));
    KEPPolyVertex* end = Poly::MakeVertex(*apart, *second, second->GetEndVertex());
    EXPECT_TRUE(apart->MakeEdge(*start, *middle, *first));
    EXPECT_TRUE(apart->MakeEdge(*middle, *end, *second));
    ASSERT_EQ(FansOf(*apart), (std::vector{1, 2, 1}));

    const auto withPoint = MakeWireBody(1);
    KEPMathPoint position;
    KEPPolyGetAPoint(withPoint->GetVertex(2))->GetPosition(position);
    withPoint->VertexAddPoint(*withPoint->GetVertex(2), *KEPAdopt(KEPPolyPoint::New(position)));
    ASSERT_EQ(FansOf(*withPoint), (std::vector{1, 1}));

    for (const int version : Versions) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        const auto chain = RoundTrip(*apart, version, Options::eDefaultLayerFilter);
        ASSERT_TRUE(chain);
        EXPECT_EQ(WalksOf(*chain), WalksOf(*MakeChainOfTwo()));
        const auto parted = RoundTrip(*withPoint, version, Options::eDefaultLayerFilter);
        ASSERT_TRUE(parted);
        EXPECT_EQ(FansOf(*parted), (std::vector{1, 2}));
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

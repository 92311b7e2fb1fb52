/*
 * Builds bar graphs from small bodies and checks their triangles, ids, cells and texture
 * coordinates against values worked out separately. The main check gathers the triangle at every
 * corner of a graph with FetchAll and compares the result with EachTriangleThrice, which derives
 * the same multiset from the body alone. The texture tests share a fixture with one face on a
 * grid, where nodes are found by position, cut or merged, and their coordinates are read back
 * through the bars around them. Node, bar and surface vertex ids start at 1, and 0 stands for
 * none.
 */
#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraphChecker.h"
#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraphIterators.h"
#include "gorvik/bargraph/building/KEPPolyBodyBarGraphBuilder.h"
#include "gorvik/body/frames/KEPPolyBodyPreAllocatedFrameLayers.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/layers/texture/KEPPolyTextureVertexCoords2DLayer.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

#include "tests/support/Bodies.h"

#include <map>
#include <numbers>
#include <random>
#include <set>

namespace {

using Id = unsigned int;
using Graph = KEPPolyBodyBarGraph;
using Position = std::array<double, 3>;
using Triangle = std::array<Position, 3>;

// Rotates the smallest corner to the front, so that a triangle compares equal from whichever
// corner it was read. The cyclic order stays: (B, C, A) becomes (A, B, C), while the flipped (A,
// C, B) remains different, and so a change of orientation shows up in the comparisons.
Triangle Canonical(Triangle corners)
{
    std::ranges::rotate(corners, std::ranges::min_element(corners));
    return corners;
}

// Reads the first frame only, which is the one that the comparisons of triangles use.
Position PositionAt(const Graph& graph, Id node)
{
    const double* position = graph.GetNodePositionLayer(0)->Get(node);
    return {position[0], position[1], position[2]};
}

/// The triangle at every corner of the graph.
std::multiset<Triangle> FetchAll(const Graph& graph)
{
    std::multiset<Triangle> triangles;
    for (const Id node : KEPEach(KEPPolyBarGraphNodeIterator(graph.GetBarGraph()))) {
        for (const Id bar : graph.BarsAt(node)) {
            // A bar with no triangle on the side that is asked for, as on a border, does not give
            // S_OK and is left out. A triangle is met once from each of its nodes, and so goes in
            // three times.
            if (Id nodes[3], bars[3]; graph.FetchTriangle(node, bar, nodes, bars) == S_OK)
                triangles.insert(
                    Canonical({PositionAt(graph, nodes[0]), PositionAt(graph, nodes[1]), PositionAt(graph, nodes[2])}));
        }
    }
    return triangles;
}

// What FetchAll should give for the body, taken from its meshes without the graph. It is a
// multiset because a triangle that the mesh holds twice must be found six times.
std::multiset<Triangle> EachTriangleThrice(KEPPolyBody& body, bool mirrored = false)
{
    std::multiset<Triangle> triangles;
    for (KEPPolyFace* face : body.GetFaces()) {
        for (const Corners& corners : CornersOf(MeshOf(*face))) {
            Triangle triangle;
            for (int i = 0; i < 3; ++i) {
                const KEPMathPoint point = PositionOf(MeshOf(*face), corners[i]);
                // Negating x turns a triangle inside out, so the corners are also stored in
                // reverse, corner 0 in place 2, which keeps the mirrored triangle facing outward.
                triangle[mirrored ? 2 - i : i] = {mirrored ? -point.x : point.x, point.y, point.z};
            }
            triangles.insert({Canonical(triangle), Canonical(triangle), Canonical(triangle)});
        }
    }
    return triangles;
}

// Gives the checker's errors as a mask of flags, 0 when it finds none. The three loop counts are
// outputs that the call requires and that the tests do not use.
int ErrorsOf(const Graph& graph)
{
    Id loops2 = 0, loops3 = 0, loopsMore = 0;
    int errors = 0;
    KEPPolyBodyBarGraphChecker().CheckBarGraph(graph, loops2, loops3, loopsMore, errors);
    return errors;
}

KEPRef<KEPPolyBody> BodyOn(KEPIPolyMesh& mesh)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    body->MakeFace(mesh);
    return body;
}

/// One face on a grid of 4 x 4 squares, whose texture coordinates are its x and y.
class TexturedGraph : public testing::Test {
protected:
    static constexpr Id Face = 1;

    TexturedGraph()
    {
        const auto mesh = MakeMesh();
        FillGrid(*mesh, 4, 4);
        // A grid of 4 x 4 squares has 5 x 5 = 25 vertices, and each needs its coordinates before
        // the builder reads the layer.
        const auto texture = KEPMake<KEPPolySurfaceVertexTexCoordFloat2DLayer>(25, "");
        for (int vertex = 1; vertex <= 25; ++vertex)
            texture->Set(vertex, PositionOf(*mesh, vertex).x, PositionOf(*mesh, vertex).y);
        mesh->AddLayer(*texture, nullptr);
        // EXPECT and not ASSERT, because a fatal assertion returns from its function, which
        // GoogleTest does not allow in a constructor.
        EXPECT_EQ(KEPPolyBodyBarGraphBuilder(false, 2).AddPolyBody(*BodyOn(*mesh), nullptr, graph), S_OK);
        layers = graph.GetSurfaceLayers(Face);
    }

    // Positions are compared exactly, which works because the grid's coordinates are small whole
    // numbers. A node that has been merged away is no longer found, so tests look up such nodes
    // before the merge. Gives 0 when no node lies there.
    Id NodeAt(double x, double y) const
    {
        for (const Id node : KEPEach(KEPPolyBarGraphNodeIterator(graph.GetBarGraph()))) {
            if (PositionAt(graph, node) == Position{x, y, 0})
                return node;
        }
        return 0;
    }
    Id BarBetween(Id a, Id b) const { return graph.GetBarGraph().FindBar(a, b); }
    // Goes through the bar because a cut node has several texture ids, and the bar tells which of
    // the triangles round the node is meant.
    double UAt(Id node, Id bar) const
    {
        Id id = 0;
        EXPECT_EQ(layers->GetTextureId(bar, node, id, graph, 0, 0), S_OK);
        return layers->GetVertexTextureCoordLayer(0, 0)->At(id)[0];
    }
    // Gives the corner of one bar at the node a texture id of its own, with u as its first
    // coordinate. The other corners of the node keep the ids they had. The coordinate is written
    // before the id is assigned, and the node is marked as cut last.
    void Cut(Id node, Id bar, double u)
    {
        Id id = 0;
        ASSERT_EQ(layers->GetNewCutTextureId(id, 0, 0), S_OK);
        layers->GetVertexTextureCoordLayer(0, 0)->At(id)[0] = u;
        ASSERT_EQ(layers->SetCutTextureId(bar, node, id, graph, 0, 0, false), S_OK);
        graph.GetNodeCellLayer()->SetCutStatus(node);
    }
    /// Merges the nodes, and then the pairs of bars that this leaves, whichever way round they lie.
    void Collapse(Id kept, Id merged)
    {
        ASSERT_EQ(graph.MergeNodes(kept, merged), S_OK);
        // The loop runs over a copy of the bars, because MergeBars changes the record that they
        // come from.
        for (const Id bar : std::vector(graph.GetBarGraph().GetRecord(kept).GetItems())) {
            const Id next = graph.GetBarGraph().NextBarInFan(kept, bar);
            // Two neighbours in the fan that lead to the same far node are the two sides of a
            // triangle that has collapsed. The next bar is kept and this one is removed. A bar
            // with no far node has nothing to be paired with and is skipped.
            if (const Id far = graph.GetBarGraph().GetMate(bar, kept);
                far != 0 && graph.GetBarGraph().GetMate(next, kept) == far) {
                ASSERT_EQ(graph.MergeBars(kept, next, far, bar), S_OK);
            }
        }
    }

    Graph graph;
    KEPPolyBodyBarGraphSurfaceLayers* layers = nullptr;
};

TEST(BodyBarGraph, GivesBackEachTriangleOfABodyAtItsThreeCorners)
{
    for (const auto& body : {MakeCubeBody(), MakeGridBody(3), MakeFaceWithHoleBody(), MakeThreeFacesOnOneEdgeBody(),
                             MakeFacesOnlyBody(), MakeWireBody()}) {
        Graph graph;
        ASSERT_EQ(KEPPolyBodyBarGraphBuilder(true, 0).AddPolyBody(*body, nullptr, graph), S_OK);
        EXPECT_EQ(FetchAll(graph), EachTriangleThrice(*body));
        // One flag is tolerated for these bodies; any other bit in the mask makes the test fail.
        EXPECT_EQ(ErrorsOf(graph) & ~KEPPolyBodyBarGraphChecker::eShouldBeVertexNode, 0);
    }
}

TEST(BodyBarGraph, LinksThousandsOfTrianglesRoundOneVertexInAnyOrder)
{
    constexpr int NbTriangles = 2000;
    std::vector<KEPMathPoint> points{{0, 0, 0}};
    std::vector<Corners> forward, backward;
    for (int rim = 0; rim < NbTriangles; ++rim) {
        const double angle = 2 * std::numbers::pi * rim / NbTriangles;
        points.emplace_back(std::cos(angle), std::sin(angle), 0);
        // The centre is mesh vertex 1 and the rim takes 2 to 2001. The modulo closes the ring: for
        // rim 1999 the triangle is (1, 2001, 2).
        forward.push_back({1, 2 + rim, 2 + (rim + 1) % NbTriangles});
        // Has the centre as its second corner and the opposite winding: (2, 1, 3) is (1, 3, 2)
        // read from another corner.
        backward.push_back({2 + rim, 1, 2 + (rim + 1) % NbTriangles});
    }
    std::vector<Corners> shuffled = forward;
    std::ranges::shuffle(shuffled, std::mt19937(8));
    // Repeats every fifth triangle, 400 in all, so that some bars round the centre carry more than
    // two triangles. The centre then has no single closed fan to check, which is why this list
    // leaves the loop early.
    std::vector<Corners> doubled = forward;
    for (int rim = 0; rim < NbTriangles; rim += 5)
        doubled.push_back(forward[rim]);

    for (const auto& triangles : {forward, backward, shuffled, doubled}) {
        const auto mesh = MakeMesh();
        FillMesh(*mesh, points, triangles);
        const auto body = BodyOn(*mesh);
        Graph graph;
        ASSERT_EQ(KEPPolyBodyBarGraphBuilder(false, 0).AddPolyBody(*body, nullptr, graph), S_OK);
        EXPECT_EQ(FetchAll(graph), EachTriangleThrice(*body));
        if (triangles == doubled)
            continue;
        // One closed fan of the centre's bars.
        unsigned int nbFans = 0;
        // Nodes are numbered as the triangles first reach them. The backward list starts with (2,
        // 1, 3), so the centre becomes node 2; in the other lists it is the first corner of every
        // triangle and becomes node 1, even when they are shuffled.
        const Id centre = triangles == backward ? 2 : 1;
        EXPECT_EQ(PositionAt(graph, centre), (Position{0, 0, 0}));
        // In a closed fan there are as many bars as triangles; an open one would have one bar
        // more.
        EXPECT_EQ(graph.GetBarGraph().GetNbBars(centre, nbFans), unsigned{NbTriangles});
        EXPECT_EQ(nbFans, 1u);
        EXPECT_EQ(graph.GetBarGraph().GetNbBarsAndTags(centre), unsigned{NbTriangles});
    }
}

TEST(BodyBarGraph, KeepsAMirroredCubeClosedAndOutward)
{
    const auto body = MakeCubeBody();
    const KEPMathTransformation mirror(KEPMath3x3Matrix({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}), {});
    Graph graph;
    ASSERT_EQ(KEPPolyBodyBarGraphBuilder(false, 0).AddPolyBody(*body, &mirror, graph), S_OK);
    EXPECT_EQ(FetchAll(graph), EachTriangleThrice(*body, true));
    // With 72 bars that each serve two triangles there are 144 / 3 = 48 triangles, and 26 - 72 +
    // 48 = 2 is what a closed surface without handles gives. Nodes left double along the cube's
    // edges would break this.
    EXPECT_EQ(graph.GetBarGraph().GetNbNodes(), 26u);
    EXPECT_EQ(graph.GetBarGraph().GetNbBars(), 72u);
    EXPECT_EQ(ErrorsOf(graph), 0);

    // The first bar is the first half of the first edge.
    KEPPolyBodyBarGraphBarQuery query(graph);
    KEPPolyBarGraphCurveBuilder curve(query);
    std::vector<Graph::NodeType> types;
    for (curve.Begin(graph.Node0(1), 1); !curve.End(); ++curve)
        types.push_back(graph.GetNodeType(curve.GetNode()));
    EXPECT_EQ(types, (std::vector{Graph::eVertexNode, Graph::eEdgeNode, Graph::eVertexNode}));

    Graph twoFrames(1, 2);
    // A graph of two frames cannot be filled from the body alone; the overload that takes frame
    // layers is needed.
    EXPECT_EQ(KEPPolyBodyBarGraphBuilder(false, 0).AddPolyBody(*body, nullptr, twoFrames), E_FAIL);
}

TEST(BodyBarGraph, ReadsASeamedTextureAtTheCornersOfItsOwnTriangles)
{
    // The hole in the mesh's ids sets them apart from those of the texture triangles.
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    ASSERT_EQ(mesh->RemoveTriangle(1, false), S_OK);
    const auto charts = KEPAdopt(
        KEPPolyTextureVertexCoords2DLayer::AddNewLayer(mesh.Get(), KEPIPolyObject::eFloatPrecision, 0, "paint"));
    int textureVertices[3] = {};
    // The corners are added last to first, so that the ids of the texture vertices run against the
    // order of the corners. Corner 0 gets u = 10 and corner 2 gets u = 12, which node 1 and node 3
    // must read as 9 + node. Reading by order of creation would swap them.
    for (int corner = 2; corner >= 0; --corner)
        ASSERT_EQ(charts->Add(10 + corner, 0, textureVertices[corner]), S_OK);
    int textureTriangle = 0;
    ASSERT_EQ(charts->GetTexCoordTriangleIndex(2, textureTriangle), S_OK);
    ASSERT_EQ(charts->SetTriangle(textureTriangle, textureVertices), S_OK);

    Graph graph;
    ASSERT_EQ(KEPPolyBodyBarGraphBuilder(false, 2).AddPolyBody(*BodyOn(*mesh), nullptr, graph), S_OK);
    const auto& layers = *graph.GetSurfaceLayers(1);
    EXPECT_EQ(layers.GetVertexTextureLayerIdentifier(0, 0), "paint");
    for (const Id node : {1, 2, 3})
        EXPECT_EQ(layers.GetVertexTextureCoordLayer(0, 0)->At(layers.SurfaceVertexOf(node))[0], 9 + node);
}

TEST(BodyBarGraph, TakesEachFrameFromTheFrameLayers)
{
    const auto body = MakeFacesOnlyBody(1);
    const auto frames = KEPMake<KEPPolyBodyPreAllocatedFrameLayers>();
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    // Frame layers number the frames from 1, while the graph's layers start at 0, so frame 2 here
    // is layer 1 below.
    ASSERT_EQ(frames->GetVertexPositionLayer(body->GetFace(1), 2, positions.Out()), S_OK);
    ASSERT_EQ(frames->GetVertexNormalLayer(body->GetFace(1), 2, normals.Out()), S_OK);
    for (int vertex = 1; vertex <= 4; ++vertex) {
        positions->Set(vertex, KEPMathPoint(0, 0, 7));
        normals->Set(vertex, KEPMathVector(1, 0, 0));
    }

    // A quarter turn with a stretch by 2. The second frame's z of 7 becomes 14, while the first
    // keeps the body's 0. The normal (1, 0, 0) must come out as (0, 1, 0), turned but not
    // stretched, so its y is 1 and not 2.
    const KEPMathTransformation stretch(KEPMath3x3Matrix({0, 2, 0}, {-2, 0, 0}, {0, 0, 2}), {});
    Graph graph(1, 2);
    ASSERT_EQ(KEPPolyBodyBarGraphBuilder(true, 0).AddPolyBody(*body, *frames, &stretch, graph), S_OK);
    EXPECT_EQ(graph.GetNodePositionLayer(0)->Get(4)[2], 0);
    EXPECT_EQ(graph.GetNodePositionLayer(1)->Get(4)[2], 14);
    EXPECT_EQ(graph.GetSurfaceLayers(1)->GetVertexNormalLayer(1)->At(4)[1], 1);
}

TEST(BodyBarGraph, TakesAnySoupOfTriangles)
{
    std::mt19937 random(6);
    for (int round = 0; round < 200; ++round) {
        std::vector<Corners> triangles;
        // Shuffling five different vertices and taking three gives triangles without repeated
        // corners, but they may coincide, face opposite ways or crowd an edge. Twelve triangles
        // have 36 sides on at most 10 edges, so in each round some edge carries at least four.
        for (std::array vertices{1, 2, 3, 4, 5}; triangles.size() < 12;) {
            std::ranges::shuffle(vertices, random);
            triangles.push_back({vertices[0], vertices[1], vertices[2]});
        }
        const auto mesh = MakeMesh();
        FillMesh(*mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}, triangles);
        const auto body = BodyOn(*mesh);
        Graph graph;
        ASSERT_EQ(KEPPolyBodyBarGraphBuilder(false, 0).AddPolyBody(*body, nullptr, graph), S_OK);
        ASSERT_EQ(FetchAll(graph), EachTriangleThrice(*body)) << "round " << round;
    }
}

TEST(BodyBarGraph, ASplitEdgeKeepsItsCellAndAReusedIdInheritsNothing)
{
    Graph graph;
    ASSERT_EQ(KEPPolyBodyBarGraphBuilder(true, 0).AddPolyBody(*MakeCubeBody(), nullptr, graph), S_OK);
    const Id start = graph.Node0(1);
    const auto* layers = graph.GetSurfaceLayers(*graph.FaceBefore(start, 1));
    Id node = 0, bar = 0;
    ASSERT_EQ(graph.SplitBar(1, node, bar), S_OK);
    // The new node lies on an edge of the cube, so it is an edge node and both halves of the bar
    // share one cell. On the face it takes surface vertex 10, the next id in order.
    EXPECT_EQ(graph.GetNodeType(node), Graph::eEdgeNode);
    EXPECT_EQ(graph.GetBarCell(bar), graph.GetBarCell(1));
    EXPECT_EQ(layers->SurfaceVertexOf(node), 10u);
    EXPECT_EQ(ErrorsOf(graph), 0);

    // The split node is kept and takes over the corner it absorbs, so its type rises from edge to
    // vertex. The id of the corner becomes free, and the node added next receives it without the
    // surface vertex that it used to have.
    ASSERT_EQ(graph.MergeNodes(node, start), S_OK);
    EXPECT_EQ(graph.GetNodeType(node), Graph::eVertexNode);
    EXPECT_EQ(ErrorsOf(graph), 0);
    ASSERT_EQ(graph.AddVertexNode(0, node), S_OK);
    EXPECT_EQ(node, start);
    EXPECT_EQ(layers->SurfaceVertexOf(node), 0u);
}

TEST(BodyBarGraph, HandsOutFreedSurfaceVerticesLastFirst)
{
    Graph graph;
    ASSERT_EQ(graph.AddSurfaceLayers(1, 0), S_OK);
    auto& layers = *graph.GetSurfaceLayers(1);
    const auto add = [&] {
        Id id = 0;
        layers.AddSurfaceVertex(id);
        return id;
    };
    // Braces evaluate their elements from left to right, so the vector shows the order in which
    // the ids were handed out.
    EXPECT_EQ((std::vector{add(), add(), add(), add(), add()}), (std::vector<Id>{1, 2, 3, 4, 5}));
    // Only the first 2 and the 5 free anything: the second 2 is already free, 0 is no vertex and 7
    // was not handed out yet. The next ids are therefore 5, 2 and then the new 6.
    for (const Id id : {2, 5, 2, 0, 7})
        layers.RemoveSurfaceVertex(id);
    EXPECT_EQ((std::vector{add(), add(), add()}), (std::vector<Id>{5, 2, 6}));
    EXPECT_EQ(layers.AddVertexNormalLayer(1), E_FAIL);
    ASSERT_EQ(layers.AddVertexNormalLayer(0), S_OK);
    EXPECT_EQ(layers.GetVertexNormalLayer(0)->count, 8u);
}

TEST(BodyBarGraph, MarksABarUncollapsableByTheLowestBitOfTheValue)
{
    KEPPolyBodyBarGraphBarCellLayer bars;
    ASSERT_EQ(bars.AddBar(3), S_OK);
    // The values alternate between odd and even, so the same bar must be both marked and cleared
    // again. 2 and 254 are not zero and still clear the mark.
    for (const unsigned char value : {1, 2, 3, 0, 255, 254}) {
        bars.SetUncollapsable(3, value);
        EXPECT_EQ(bars.IsUncollapsable(3), (value & 1) != 0) << int(value);
    }
}

TEST(BodyBarGraph, AReusedSurfaceVertexStartsWithZeros)
{
    Graph graph;
    ASSERT_EQ(graph.AddSurfaceLayers(1, 4), S_OK);
    auto& layers = *graph.GetSurfaceLayers(1);
    ASSERT_EQ(layers.AddVertexNormalLayer(0), S_OK);
    ASSERT_EQ(layers.AddVertexTextureCoordLayer(0, 0, {}, 2, KEPUnicodeString("set")), S_OK);
    Id id = 0;
    for (int count = 0; count < 3; ++count)
        layers.AddSurfaceVertex(id);
    // Dirties the three components of the normal and the two texture coordinates of vertex 2, so
    // that values left behind would be seen once its id is handed out again.
    std::ranges::fill_n(layers.GetVertexNormalLayer(0)->At(2), 3, 7.0);
    std::ranges::fill_n(layers.GetVertexTextureCoordLayer(0, 0)->At(2), 2, 7.0);

    layers.RemoveSurfaceVertex(2);
    ASSERT_EQ(layers.AddSurfaceVertex(id), S_OK);
    ASSERT_EQ(id, 2u);
    const double* normal = layers.GetVertexNormalLayer(0)->At(2);
    const double* coordinates = layers.GetVertexTextureCoordLayer(0, 0)->At(2);
    EXPECT_EQ(std::vector(normal, normal + 3), std::vector(3, 0.0));
    EXPECT_EQ(std::vector(coordinates, coordinates + 2), std::vector(2, 0.0));
}

TEST_F(TexturedGraph, ACollapseLeavesTheCutsOfOtherNodesAlone)
{
    // Every corner of the neighbours gets coordinates of its own, which follow the triangle and not the bar.
    const Id kept = NodeAt(2, 2);
    const Id merged = NodeAt(1, 2);
    // Names a corner by the nodes of its triangle, starting from the node itself, with the merged
    // node already replaced by the kept one. The key is therefore the same before and after the
    // collapse, although the bar at that corner may have changed.
    const auto cornerOf = [&](Id node, Id bar) {
        Id nodes[3] = {}, bars[3] = {};
        graph.FetchTriangle(node, bar, nodes, bars);
        std::ranges::replace(nodes, merged, kept);
        return std::to_array(nodes);
    };
    std::map<std::array<Id, 3>, double> expected;
    const std::vector around{NodeAt(1, 1), NodeAt(2, 1), NodeAt(1, 3), NodeAt(2, 3)};
    for (const Id node : around) {
        // The values differ between corners: the grid has 25 + 32 - 1 = 56 bars, so adding the bar
        // to 100 times the node cannot run into the next node's range. Node 7 with bar 30 gives
        // 730.
        for (const Id bar : graph.BarsAt(node))
            Cut(node, bar, expected[cornerOf(node, bar)] = 100.0 * node + bar);
    }
    Collapse(kept, merged);
    EXPECT_EQ(ErrorsOf(graph), 0);
    for (const Id node : around) {
        for (const Id bar : graph.BarsAt(node))
            EXPECT_EQ(UAt(node, bar), expected.at(cornerOf(node, bar)));
    }
}

TEST_F(TexturedGraph, CutIdsFollowASplitThatMakesTheArraysGrow)
{
    const Id bar = BarBetween(NodeAt(2, 2), NodeAt(1, 2));
    const Id start = graph.Node0(bar);
    const Id end = graph.Node1(bar);
    // The restriction follows the cuts: none at first, then at node 0 once only the start is cut.
    // A cut at both ends makes the whole bar a cut bar.
    EXPECT_EQ(graph.GetTextureRestriction(start, end, bar, false, 0), Graph::eUnrestricted);
    Cut(start, bar, 10);
    EXPECT_EQ(graph.GetTextureRestriction(start, end, bar, false, 0), Graph::eAtNode0);
    Cut(end, bar, 20);
    EXPECT_TRUE(graph.IsCutBar(bar, 0, false));

    Id newNode = 0, newBar = 0;
    ASSERT_EQ(graph.SplitBar(bar, newNode, newBar), S_OK);
    EXPECT_EQ(layers->GetVertexTextureCoordLayer(0, 0)->count, 25u + 16 + 2);
    // The old bar now runs from the start to the new node and the new bar from there to the end,
    // so the id that was cut at the end has to move to the new bar.
    EXPECT_EQ(UAt(start, bar), 10);
    EXPECT_EQ(UAt(end, newBar), 20);
}

TEST_F(TexturedGraph, WeldingTwoNodesKeepsTheCoordinatesOfBothAsDuplicates)
{
    const Id kept = NodeAt(1, 1);
    const Id merged = NodeAt(3, 1);
    const Id below = NodeAt(3, 0);
    // The two nodes are not neighbours, so no triangle collapses; one node ends up with two
    // separate groups of triangles. Those from x = 3 must still read 3 and those from x = 1 must
    // read 1.
    ASSERT_EQ(graph.MergeNodes(kept, merged), S_OK);
    const Id bar = BarBetween(kept, below);
    EXPECT_EQ(UAt(kept, bar), 3);
    EXPECT_EQ(UAt(kept, BarBetween(kept, NodeAt(1, 0))), 1);

    Id nodes[3] = {}, bars[3] = {};
    ASSERT_EQ(graph.FetchTriangle(kept, bar, nodes, bars), S_OK);
    KEPSetOfInt set;
    for (const Id node : nodes)
        set.Insert(static_cast<int>(node));
    ASSERT_EQ(layers->BuildDuplicateNodeMaps(set, graph), S_OK);
    // The triangle's other two nodes have one duplicate each and the welded node has two, one for
    // each u: 1 + 1 + 2 = 4.
    EXPECT_EQ(layers->GetDuplicateNodeMapSize(0), 4u);
    // Overwrites the nodes with their duplicate ids, so from here on nodes[0] is an index into the
    // duplicate map, which leads back to the welded node and to the u of this triangle's side.
    ASSERT_EQ(layers->GetCCWTriangleDuplicateIds(nodes, Face, graph, 0), S_OK);
    EXPECT_EQ(layers->GetDuplicateNodeMapNodeId(nodes[0], 0), kept);
    EXPECT_EQ(layers->GetVertexTextureCoordLayer(0, 0)->At(layers->GetDuplicateNodeMapTextureId(nodes[0], 0, 0))[0], 3);

    // No cut leads on from the welded node.
    setenv("debugKEPPolyBodyBarGraphSurfaceTextureLayer", "1", 1);
    EXPECT_EQ(layers->BuildDuplicateNodeMaps(set, graph), E_FAIL);
    unsetenv("debugKEPPolyBodyBarGraphSurfaceTextureLayer");
}

TEST_F(TexturedGraph, ACutNodeWithoutASurfaceVertexHasNoDuplicates)
{
    // One corner has a cut id of its own; the others would fall back to the surface vertex, which is gone.
    const Id node = NodeAt(2, 2);
    Cut(node, *graph.BarsAt(node).begin(), 9);
    ASSERT_EQ(layers->SetSurfaceVertex(node, 0), S_OK);
    KEPSetOfInt set;
    set.Insert(static_cast<int>(node));
    EXPECT_EQ(layers->BuildDuplicateNodeMaps(set, graph), E_FAIL);
    EXPECT_EQ(layers->GetDuplicateId(node, {0}, 0), 0u);
}

TEST_F(TexturedGraph, ANodeSlidesAlongACutUnlessAChartWouldFold)
{
    // The half above y = 2 becomes a chart of its own, which lies where it did.
    Id ids[5] = {};
    for (int x = 0; x <= 4; ++x) {
        const Id node = NodeAt(x, 2);
        ASSERT_EQ(layers->GetNewCutTextureId(ids[x], 0, 0), S_OK);
        // Each node of the row gets a single id for all its upper triangles, with the coordinates
        // it already had. The charts are separate but still touch.
        std::ranges::copy(std::array<double, 2>{1.0 * x, 2}, layers->GetVertexTextureCoordLayer(0, 0)->At(ids[x]));
        graph.GetNodeCellLayer()->SetCutStatus(node);
        for (const Id bar : graph.BarsAt(node)) {
            Id nodes[3] = {}, bars[3] = {};
            if (graph.FetchTriangle(node, bar, nodes, bars) == S_OK &&
                PositionAt(graph, nodes[1])[1] + PositionAt(graph, nodes[2])[1] > 4)
                layers->SetCutTextureId(bar, node, ids[x], graph, 0, 0, false);
        }
    }
    graph.SetTextureCoordinatesInsideCharts(true);
    const auto restriction = [&](int x0, int x1) {
        return graph.GetTextureRestriction(NodeAt(x0, 2), NodeAt(x1, 2), BarBetween(NodeAt(x0, 2), NodeAt(x1, 2)),
                                           false, 0);
    };
    // Between two inner nodes of the row the collapse may slide along the cut. At x = 0 and x = 4
    // the cut meets the border, so there the outer node is the one that restricts the collapse.
    EXPECT_EQ(restriction(1, 2), Graph::eAlongTheCut);
    EXPECT_EQ(restriction(0, 1), Graph::eAtNode0);
    EXPECT_EQ(restriction(3, 4), Graph::eAtNode1);

    // Moves the node in the upper chart alone. At 1.5 it sticks out below its neighbours on v = 2
    // and the chart's angle stays under a half turn. At 2.5 it dents the chart, the angle exceeds
    // a half turn and sliding would fold triangles, so no collapse is allowed.
    double& v = layers->GetVertexTextureCoordLayer(0, 0)->At(ids[2])[1];
    v = 1.5;
    EXPECT_TRUE(graph.IsConvexInTextureSpace(NodeAt(2, 2), true, 0));
    v = 2.5;
    EXPECT_FALSE(graph.IsConvexInTextureSpace(NodeAt(2, 2), true, 0));
    EXPECT_EQ(restriction(1, 2), Graph::eNoCollapse);
}

TEST(BodyBarGraph, SewingTwoBordersKeepsTheLowerCellAndBothFaces)
{
    // Notes the cell of each bar about to be removed, while the graph can still answer for it. It
    // is declared before the graph and so is destroyed after it, which matters because the graph
    // is given a reference to it.
    struct Witness final : KEPPolyBodyBarGraphObserver {
        KEPStatus PrepareToRemoveBar(const Graph& observed, Id bar) override
        {
            cells.push_back(observed.GetBarCell(bar));
            return S_OK;
        }
        std::vector<Id> cells;
    } witness;

    // Two triangles: nodes and bars 1 to 3 on face 1, and 4 to 6 on face 2.
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
    Graph graph;
    for (int copy = 0; copy < 2; ++copy)
        ASSERT_EQ(KEPPolyBodyBarGraphBuilder(true, 0).AddPolyBody(*BodyOn(*mesh), nullptr, graph), S_OK);
    ASSERT_EQ(graph.UpdateBoundaryNodes(0.1), S_OK);
    ASSERT_EQ(graph.RegisterObserver(witness), S_OK);
    // Registering the same observer again is not an error but changes nothing, as the single entry
    // in its cells shows below.
    EXPECT_EQ(graph.RegisterObserver(witness), S_FALSE);

    // The nodes are merged crosswise. Both triangles wind the same way, so bar 4 must run from 2
    // to 1 to lie against bar 1, which runs from 1 to 2. The two faces then lie on opposite sides
    // of the bar that is kept.
    ASSERT_EQ(graph.MergeNodes(1, 5), S_OK);
    ASSERT_EQ(graph.MergeNodes(2, 4), S_OK);
    ASSERT_EQ(graph.MergeBars(1, 4, 2, 1), S_OK);
    // Bar 1 is the one that goes, and bar 4 takes over its cell.
    EXPECT_EQ(witness.cells, std::vector<Id>{1});
    EXPECT_EQ(graph.GetBarCell(4), 1u);
    EXPECT_EQ(graph.FaceBefore(1, 4), 1u);
    EXPECT_EQ(graph.FaceBefore(2, 4), 2u);
    EXPECT_EQ(ErrorsOf(graph), 0);
}

TEST_F(TexturedGraph, ClassifiesTheBoundaryAndFollowsItsChanges)
{
    ASSERT_EQ(graph.UpdateBoundaryNodes(0.1), S_OK);
    EXPECT_EQ(graph.GetNodeType(NodeAt(0, 0)), Graph::eVertexNode);
    EXPECT_EQ(graph.GetNodeType(NodeAt(1, 0)), Graph::eEdgeNode);
    EXPECT_EQ(ErrorsOf(graph), 0);

    // Gives a node on the side of the grid the wrong type on purpose. The checker must report
    // exactly that flag, and the fixing check must put the type right.
    graph.UpdateFaceNode(NodeAt(1, 0), Face);
    EXPECT_EQ(ErrorsOf(graph), KEPPolyBodyBarGraphChecker::eShouldBeEdgeNode);
    int errors = 0;
    EXPECT_EQ(KEPPolyBodyBarGraphChecker().CheckAndFixBarGraph(graph, errors), S_OK);
    EXPECT_EQ(ErrorsOf(graph), 0);

    const Id inner = NodeAt(2, 2);
    const Id bar = BarBetween(inner, NodeAt(1, 2));
    EXPECT_FALSE(graph.IsBoundaryNode(inner));
    // Takes the face away from one side of an inner bar, which makes the node count as boundary
    // and the faces round it disagree. Removing the bar takes that side with it, and the node is
    // inner again.
    graph.UnsetAdjacentFace(inner, bar);
    EXPECT_TRUE(graph.IsBoundaryNode(inner));
    EXPECT_NE(ErrorsOf(graph) & KEPPolyBodyBarGraphChecker::eFacesDisagree, 0);
    graph.RemoveBar(bar);
    EXPECT_FALSE(graph.IsBoundaryNode(inner));
}

TEST(BodyBarGraph, PrintsTheFansOfANode)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
    Graph graph;
    ASSERT_EQ(KEPPolyBodyBarGraphBuilder(false, 0).AddPolyBody(*BodyOn(*mesh), nullptr, graph), S_OK);
    std::string text;
    KEPZOLOutput output = KEPZOLOutput::ToString(text);
    // The former target is put back before the text is compared, since the output is a local
    // object and must not stay in use after the test.
    KEPZOLOutput* former = KEPZOLOutput::GetOut().Redirect(&output);
    KEPPolyBodyBarGraphObserver::PrintNodeAdjacencies(graph, 1);
    KEPPolyBodyBarGraphObserver::PrintNodeAdjacencies(graph, 9);
    KEPZOLOutput::GetOut().Redirect(former);
    // A lone triangle gives node 1 an open fan of two bars, of which only one starts a loop. Node
    // 9 does not exist in a graph of three nodes and is reported as invalid between the same two
    // lines.
    EXPECT_EQ(text, ">> Begin Node 1 (face-node)\n   2 Bars; 1 Fans \n     Begin Fan\n"
                    "       B3b N3; LA none; RA 1\n         Loop: (N1, B1) (N2, B2) (N3, B3)\n"
                    "       B1b N2; LA 1; RA none\n     End Fan (open)\n>> End Node 1\n"
                    ">> Begin Node 9 INVALID\n>> End Node 9\n");
}

} // namespace

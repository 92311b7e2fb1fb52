/*
 * Checks that the geometry under a body stays in agreement with its cells. One vertex can have a
 * free point, ends of lines and vertices of several meshes, and a change to one piece has to reach
 * the rest. The later cases turn to the layer that maps each mesh vertex to the cell that claims
 * it and to an index on that cell: when it is built, when it is dropped, and who wins if two cells
 * claim one vertex.
 */
#include "gorvik/body/attributes/KEPPolyBodyCheckerObserver.h"
#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/cells/KEPPolySurfaceVertexCellLayers.h"
#include "gorvik/body/walks/KEPPolyBodyUtil.h"
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadMeshImpl.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/platform/interfaces/KEPIPolyTools.h"

#include "tests/support/Bodies.h"

namespace {

using Claim = std::pair<const KEPPolyCell*, int>;

// Both outputs start empty, so a vertex that no cell claims compares equal to a default Claim.
Claim ClaimOn(const KEPIPolySurfaceVertexCellConstLayer& layer, int vertex)
{
    KEPPolyCell* cell = nullptr;
    int index = 0;
    layer.Get(vertex, cell, index);
    return {cell, index};
}

struct ConflictRecorder final : KEPPolyBodyCheckerObserver {
    KEPStatus ReactToVertexOnEdge(const KEPPolyCell* edge, int index, const KEPPolyCell* vertex) override
    {
        // One conflict adds two entries, the edge with its index and then the vertex with 0, so
        // the order of the list shows which report came first.
        heard.insert(heard.end(), {{edge, index}, {vertex, 0}});
        return S_OK;
    }
    KEPStatus ReactToSelfIntersectingEdge(const KEPPolyCell* edge, int index) override
    {
        heard.emplace_back(edge, index);
        return S_OK;
    }
    // These reports play no part in the conflicts tested here. They answer S_OK and record
    // nothing.
    KEPStatus ReactToInvalidSurfaceVertex(KEPPolyEdge*, KEPIPolyCurve*, int) override { return S_OK; }
    KEPStatus ReactToNonManifoldBar(KEPPolyFace*, const KEPIPolyMesh&, int, int) override { return S_OK; }
    KEPStatus ReactToBadTriangle(KEPPolyFace*, const KEPIPolyMesh&, int) override { return S_OK; }
    KEPStatus ReactToUnreferencedVertex(KEPPolyFace*, const KEPIPolyMesh&, int) override { return S_OK; }
    KEPStatus ReactToDuplicateTriangle(KEPPolyFace*, const KEPIPolyMesh&, int, int) override { return S_OK; }

    std::vector<Claim> heard;
};

} // namespace

TEST(BodyGeometry, AVertexFollowsWhicheverOfItsPiecesMoves)
{
    const auto body = MakeCubeBody();
    KEPPolyVertex& corner = *body->GetVertex(1);
    KEPIPolyMesh& bottom = MeshOf(*body->GetFace(1));
    const auto point = KEPAdopt(KEPPolyPoint::New());
    const auto antenna = MakeFreeLine({{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}});
    body->VertexAddPoint(corner, *point);
    ASSERT_TRUE(body->MakeEdge(corner, *Poly::MakeVertex(*body, {-2, 0, 0}), *antenna));

    point->SetPosition({0, 0, -1});
    EXPECT_TRUE(IsGeometryTogether(*body));
    // The start of the line is a piece of the corner and takes the other pieces along. Vertex 2
    // lies inside the line and moves alone, so the corner stays at -2.
    antenna->SetVertexPosition(antenna->GetStartVertex(), {0, 0, -2});
    antenna->SetVertexPosition(2, {5, 5, 5});
    EXPECT_EQ(PositionOf(bottom, 1), KEPMathPoint(0, 0, -2));
    EXPECT_TRUE(IsGeometryTogether(*body));
    for (const int vertex : {1, 5, 9})
        bottom.SetVertexPosition(vertex, {0, 0, -1.0 * vertex});
    EXPECT_TRUE(IsGeometryTogether(*body));

    // While this object lives, a move of one piece is not passed on to the others, so the pieces
    // come apart.
    const KEPPolyCellSuspension suspension(corner);
    point->SetPosition({7, 7, 7});
    EXPECT_FALSE(IsGeometryTogether(*body));
}

TEST(BodyGeometry, SplitsAndMergesAlongAnEdgeReachTheOtherFace)
{
    const auto body = MakeCubeBody();
    KEPIPolyMesh& bottom = MeshOf(*body->GetFace(1));
    const auto expectSound = [&](int expectedTriangles) {
        int nbVertices = 0, nbTriangles = 0;
        KEPPolyBodyUtil::GetPolyBodyNbVerticesAndTriangles(*body, nbVertices, nbTriangles);
        EXPECT_EQ(nbTriangles, expectedTriangles);
        EXPECT_TRUE(IsSoundBody(*body));
        EXPECT_TRUE(IsGeometryTogether(*body));
    };
    int added = 0;
    // A bar on an edge of the cube cuts one triangle on each of two faces, and a bar inside a face
    // cuts two of its own. Either way the count goes from 48 to 50, and merging takes it back.
    ASSERT_EQ(bottom.SplitBar(5, 1, added), S_OK);
    expectSound(50);
    ASSERT_EQ(bottom.MergeVertices(added, 5), S_OK);
    expectSound(48);
    ASSERT_EQ(bottom.SplitBar(1, 9, added), S_OK);
    expectSound(50);
}

TEST(BodyGeometry, TwoFacesOnOneMeshSplitAndMergeItOnce)
{
    const auto body = MakeTwoFacesOnOneMeshBody();
    KEPIPolyMesh& mesh = MeshOf(*body->GetFace(1));
    int added = 0;
    // Both faces border the bar but share the mesh, so the split must be done once: 9 vertices
    // become 10, and the edge's line goes from 3 vertices to 4.
    ASSERT_EQ(mesh.SplitBar(2, 5, added), S_OK);
    EXPECT_EQ(mesh.GetNbVertices(), 10);
    EXPECT_EQ(KEPPolyBodyUtil::GetACurve(*body->GetEdge(2))->GetNbVertices(), 4);
    EXPECT_TRUE(IsSoundBody(*body));
    ASSERT_EQ(mesh.MergeVertices(5, added), S_OK);
    EXPECT_EQ(mesh.GetNbTriangles(), 8);
    EXPECT_TRUE(IsSoundBody(*body));
    EXPECT_TRUE(IsGeometryTogether(*body));
}

TEST(BodyGeometry, ASubstitutedFaceRebuildsItsLayer)
{
    const auto body = MakeGridBody(1);
    KEPPolyFace& face = *body->GetFace(1);
    EXPECT_EQ(face.Substitute(face.GetSurface()), S_FALSE);
    EXPECT_EQ(face.Substitute(*MakeMesh()), S_OK);
    // FetchVertexCellLayer returns what is there and builds nothing, so null shows that the old
    // layer was dropped. GetVertexCellConstLayer on the next line builds the new one, which is why
    // the order of these checks matters.
    EXPECT_EQ(face.FetchVertexCellLayer(), nullptr);
    EXPECT_EQ(ClaimOn(*face.GetVertexCellConstLayer(), 2), Claim(body->GetVertex(2), 0));
    EXPECT_EQ(ClaimOn(*face.FetchVertexCellLayer(), 6), Claim(body->GetEdge(2), 2));
}

TEST(BodyGeometry, AFaceWhoseSurfaceToolsMakeNoLayerGetsOneFromTheBody)
{
    for (const bool askedBefore : {false, true}) {
        SCOPED_TRACE(askedBefore ? "asked before the face vertex" : "asked after it");
        const auto mesh = KEPAdopt(KEPPolyTriQuadMeshImpl::New());
        for (int vertex = 0; const KEPMathPoint& corner : {KEPMathPoint{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
            mesh->AddVertex(corner, vertex);
        int quad = 0;
        ASSERT_EQ(mesh->AddQuad(1, 2, 3, 4, quad), S_OK);
        const auto body = KEPAdopt(KEPPolyBody::NewNative());
        KEPPolyFace& face = *body->MakeFace(*mesh);
        KEPRef<KEPIPolySurfaceVertexCellConstLayer> fromTools;
        // This mesh's tools can't make a layer and leave the output null, so the layer that the
        // face gives below has to come from elsewhere.
        EXPECT_EQ(mesh->GetConstTools()->MakeVertexCellLayer(*mesh, face, fromTools.Out()), E_NOTIMPL);
        EXPECT_EQ(fromTools, nullptr);

        // Asked first, the layer exists before the vertex is put on the face and has to be
        // updated. Asked later, it is built with the vertex already there. Both orders must give
        // the same claims.
        if (askedBefore) {
            ASSERT_NE(face.GetVertexCellLayer(), nullptr);
        }
        const KEPPolyVertex* corner = Poly::MakeFaceVertex(*body, face, 3);
        KEPRef<KEPIPolySurfaceVertexCellConstLayer> layer;
        ASSERT_EQ(face.GetSurfaceVertexCellLayer(layer.Out()), S_OK);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(ClaimOn(*layer, 3), Claim(corner, 0));
        EXPECT_EQ(ClaimOn(*layer, 2), Claim(nullptr, 0));
        EXPECT_EQ(face.FetchVertexCellLayer(), layer->NonConstCast());
        EXPECT_NE(face.FetchVertexCellLayer(), nullptr);
    }
}

TEST(VertexCellLayer, KeepsTheFirstClaimAndReportsTheOthers)
{
    const auto body = MakeFacesOnlyBody(1);
    KEPPolyFace& face = *body->GetFace(1);
    KEPPolyVertex* a = Poly::MakeFaceVertex(*body, face, 1);
    KEPPolyVertex* b = Poly::MakeFaceVertex(*body, face, 2);
    // The line passes mesh vertices 3 and 2 twice. Index 2 claims vertex 3, so index 4 meets the
    // edge itself. Index 3 claims vertex 2, where the line also ends, so the end vertex finds its
    // place taken. Edges claim before vertices do, which gives the order of the reports.
    KEPPolyEdge* edge = body->MakeFaceEdge(face, *a, *b, *MakeLineOn(face.GetSurface(), {1, 3, 2, 3, 2}));
    KEPPolyVertex* lone = Poly::MakeFaceVertex(*body, face, 4);

    KEPPolyBodyDiagnosis diagnosis;
    const auto recorder = KEPMake<ConflictRecorder>();
    const auto layer = KEPAdopt(KEPPolySurfaceVertexCellConstLayer::New(face, &diagnosis, recorder.Get()));
    EXPECT_EQ(ClaimOn(*layer, 2), Claim(edge, 3));
    EXPECT_EQ(recorder->heard, (std::vector<Claim>{{edge, 4}, {edge, 3}, {b, 0}}));
    EXPECT_EQ(diagnosis.GetError(edge), 0x600022);
    EXPECT_EQ(diagnosis.GetError(b), 0x10012);
    EXPECT_EQ(diagnosis.GetError(a), 0);
    EXPECT_EQ(ClaimOn(*layer, 4), Claim());
    // The two ways of making a layer differ here: New leaves a vertex without sides unclaimed,
    // while NewForFace includes it.
    EXPECT_EQ(ClaimOn(*KEPAdopt(KEPPolySurfaceVertexCellConstLayer::NewForFace(face)), 4), Claim(lone, 0));

    // Comparing two different cells logs the conflict on the first one, and the observer may be
    // null.
    EXPECT_EQ(KEPPolySurfaceVertexCellConstLayer::CompareCells(a, 0, lone, 0, &diagnosis, nullptr), S_FALSE);
    EXPECT_EQ(diagnosis.GetError(a), 0x20012);
}

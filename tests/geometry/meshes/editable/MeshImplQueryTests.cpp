/*
 * Checks the topological and geometric queries of an editable mesh on a small figure whose answers
 * can be worked out by hand. The fixture builds triangle 1 as (1, 2, 3) and triangle 2 as (3, 2,
 * 4), which share the bar 2-3, and leaves vertex 5 unused. Tests query this figure, and several
 * then edit it and query again, because the order of results depends on the order in which a
 * vertex lists its triangles. The outputs a, b and list are shared fixture members, so a value
 * left by one call is still there when the next call fails.
 */
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

/// A 4 by 3 rectangle cut along (2, 3), and a fifth vertex above it.
class MeshImplQuery : public testing::Test {
protected:
    MeshImplQuery()
    {
        FillMesh(*mesh, {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}, {4, 3, 0}, {0, 0, 5}}, {{1, 2, 3}, {3, 2, 4}});
    }

    KEPRef<KEPPolyMeshImpl> mesh = MakeMesh();
    int a = 0;
    int b = 0;
    KEPRawCollint list;
};

TEST_F(MeshImplQuery, NeighboursComeInTheOrderOfTheRecords)
{
    mesh->GetVertexNeighborsOfVertex(2, list);
    // Triangle 1 contributes 1 and 3; triangle 2 repeats 3, which is dropped, and adds 4.
    EXPECT_THAT(list, ElementsAre(1, 3, 4));

    // Each newcomer follows the last triangle that the bar's vertices list.
    mesh->AddTriangle(Corners{2, 3, 5}.data(), a);
    mesh->AddTriangle(Corners{3, 2, 5}.data(), a);
    mesh->GetTriangleNeighborsOfBar(2, 3, list);
    EXPECT_THAT(list, ElementsAre(4, 1, 2, 3));

    // The last triangle fills the gap.
    mesh->RemoveTriangle(1, false);
    mesh->GetVertexNeighborsOfVertex(2, list);
    // Vertex 2 listed the triangles 1, 2, 3, 4 and now lists 4, 2, 3. Triangle 4 gives 3 and 5,
    // triangle 2 adds 4, and triangle 3 brings nothing new.
    EXPECT_THAT(list, ElementsAre(3, 5, 4));
    mesh->RemoveVertex(1);
    // A freed id below the highest one is no error, and the list keeps its three entries. Id 6 was
    // never given out and does fail.
    EXPECT_EQ(mesh->GetVertexNeighborsOfVertex(1, list), S_OK);
    EXPECT_EQ(list.Size(), 3);
    EXPECT_EQ(mesh->GetVertexNeighborsOfVertex(6, list), E_FAIL);
}

TEST(MeshImplNeighbors, ComeOnceEachAndInOrderWhateverTheirIds)
{
    // Ids that lie 16 or 32 apart, and the centres among them.
    const auto mesh = MakeMesh();
    // The positions are all the same default point, since this test looks at ids alone.
    FillMesh(*mesh, std::vector<KEPMathPoint>(70), {{1, 17, 33}, {33, 1, 49}, {1, 49, 65}, {65, 2, 1}});
    KEPRawCollint list;
    mesh->GetVertexNeighborsOfVertex(1, list);
    EXPECT_THAT(list, ElementsAre(17, 33, 49, 65, 2));
    mesh->GetVertexNeighborsOfVertex(33, list);
    EXPECT_THAT(list, ElementsAre(1, 17, 49));
    mesh->GetVertexNeighborsOfVertex(65, list);
    EXPECT_THAT(list, ElementsAre(1, 49, 2));
}

TEST_F(MeshImplQuery, LooksInsideATriangle)
{
    mesh->GetNextVertex(2, 4, a);
    mesh->GetPreviousVertex(2, 4, b);
    EXPECT_THAT((std::array{a, b}), ElementsAre(3, 2));
    // Triangle 1 runs 1, 2, 3 and back to 1, so 3 to 1 follows its direction and gives 1, while 1
    // to 3 gives -1.
    mesh->GetBarOrientation(1, 3, 1, a);
    mesh->GetBarOrientation(1, 1, 3, b);
    EXPECT_THAT((std::array{a, b}), ElementsAre(1, -1));
    mesh->GetOppositeVertex(2, 2, 3, a);
    // Vertex 1 is not in triangle 2. The call still succeeds and reports 0 as the opposite vertex.
    EXPECT_EQ(mesh->GetOppositeVertex(2, 2, 1, b), S_OK);
    EXPECT_THAT((std::array{a, b}), ElementsAre(4, 0));

    int found = 0;
    EXPECT_EQ(mesh->GetBar(2, 1, a, b, found), S_OK);
    EXPECT_THAT((std::array{a, b, found}), ElementsAre(3, 2, 1));
    EXPECT_EQ(mesh->GetBar(1, 1, a, b, found), E_FAIL);
    EXPECT_EQ(mesh->GetBarOrientation(1, 1, 4, a), E_FAIL);
    EXPECT_EQ(mesh->GetNextVertex(3, 1, a), E_FAIL);
    // Bar indices run from 0 to 2.
    EXPECT_EQ(mesh->GetVerticesFromBarIndex(1, 3, a, b), E_FAIL);
}

TEST_F(MeshImplQuery, WalksAlongAHole)
{
    // The outline is 1, 2, 4, 3. Coming from 1 to 2, the walk goes on to 4; coming from 3 it
    // fails, because the bar 3-2 has two triangles and is not on the outline.
    EXPECT_EQ(mesh->GetNextHoleVertex(2, 1, a), S_OK);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(mesh->GetNextHoleVertex(2, 3, a), E_FAIL);
    EXPECT_EQ(mesh->GetHoleVertexNeighbors(3, a, b), S_OK);
    EXPECT_THAT((std::array{a, b}), ElementsAre(1, 4));
    EXPECT_EQ(mesh->GetHoleVertexNeighbors(5, a, b), E_FAIL);
    int bars[6];
    mesh->GetHoleBarsFromTriangle(1, bars, a);
    EXPECT_EQ(a, 2);
    // The two hole bars are 1-2 and 3-1, in the direction of the triangle; the unused last pair is
    // filled with zeros.
    EXPECT_THAT(bars, ElementsAre(1, 2, 3, 1, 0, 0));
}

TEST_F(MeshImplQuery, Measures)
{
    mesh->GetMaximumBar(1, a);
    mesh->GetMinimumBar(1, b);
    // The bars 0, 1 and 2 of triangle 1 are 4, 5 and 3 long.
    EXPECT_THAT((std::array{a, b}), ElementsAre(1, 2));
    EXPECT_TRUE(mesh->IsMaximumBar(1, 3, 2));
    EXPECT_FALSE(mesh->IsMaximumBar(1, 1, 2));
    double length = 0;
    // Vertices 1 and 4 share no triangle; the length is simply their distance, the root of 16 + 9.
    mesh->GetBarLength(1, 4, length);
    EXPECT_EQ(length, 5);

    mesh->AddTriangle(Corners{2, 1, 5}.data(), a);
    KEPMathVector normal;
    mesh->GetBarNormal(1, 3, normal);
    EXPECT_EQ(normal, KEPMathVector(0, 0, 1));
    mesh->GetBarNormal(1, 2, normal);
    EXPECT_EQ(normal, KEPMathVector(0, 1, 1).Normalized());
    mesh->GetVertexNormal(2, normal);
    // Two triangles at vertex 2 face (0, 0, 1) and one faces (0, 1, 0). Their sum (0, 1, 2) shows
    // that triangles count equally, whatever their area or angle.
    EXPECT_EQ(normal, KEPMathVector(0, 1, 2).Normalized());

    mesh->SetVertexPosition(3, {0, 4, 0});
    mesh->GetMinimumBar(1, b);
    // Moving vertex 3 makes the bars 0 and 2 both 4 long, and the lower index wins.
    EXPECT_EQ(b, 0);
}

TEST_F(MeshImplQuery, TheBoxFollowsAdditionsMovesAndRemovals)
{
    KEPMathBox box;
    mesh->AddVertex({-0.1, 0, 0}, a);
    EXPECT_EQ(mesh->GetBoundingBox(box), S_OK);
    // The box counts vertices that no triangle uses, and its bound is the stored float, not the
    // double that was passed.
    EXPECT_EQ(box, KEPMathBox({-0.1F, 0, 0}, {4, 3, 5}));
    mesh->SetVertexPosition(a, {});
    mesh->GetBoundingBox(box);
    EXPECT_EQ(box, KEPMathBox({}, {4, 3, 5}));
    mesh->RemoveVertex(5);
    mesh->GetBoundingBox(box);
    EXPECT_EQ(box, KEPMathBox({}, {4, 3, 0}));
    EXPECT_EQ(MakeMesh()->GetBoundingBox(box), S_FALSE);
    EXPECT_TRUE(box.IsEmpty());
}

TEST_F(MeshImplQuery, WalksSkipWhatIsFreedAndWhatIsAppended)
{
    const auto vertices = KEPPolyVerticesOf(*mesh);
    mesh->AddVertex(a);
    // Visiting 1 frees 2, visiting 3 frees 4, and visiting 5 frees 6, which was appended after the
    // iterator was made. Editing during the walk is thus allowed.
    for (const int vertex : KEPEach(vertices)) {
        list.Append(vertex);
        mesh->RemoveVertex(vertex + 1);
    }
    EXPECT_THAT(list, ElementsAre(1, 3, 5));
}

TEST_F(MeshImplQuery, TheNeighbourhoodStaysUpToDate)
{
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> neighborhood;
    ASSERT_EQ(mesh->GetVertexFacetNeighborhood(neighborhood.Out()), S_OK);
    EXPECT_EQ(neighborhood->GetFacetNeighborsOfFacet(1, list), S_OK);
    // One entry for each bar, in bar order, with 0 where there is no triangle across.
    EXPECT_THAT(list, ElementsAre(0, 2, 0));
    EXPECT_EQ(neighborhood->GetFacetNeighborsOfFacet(3, list), E_FAIL);
    // On failure the three entries are reset to zero, so nothing of the previous answer remains.
    EXPECT_THAT(list, ElementsAre(0, 0, 0));
    EXPECT_TRUE(neighborhood->IsVertexManifold(2));
    mesh->AddVertex(a);
    // The new triangle meets the others at vertex 2 alone, which leaves two separate fans there.
    // The neighbourhood was fetched before this edit and has to see it.
    mesh->AddTriangle(Corners{2, 5, a}.data(), b);
    EXPECT_FALSE(neighborhood->IsVertexManifold(2));
    EXPECT_TRUE(neighborhood->IsBoundaryBar(2, 5));
}

} // namespace

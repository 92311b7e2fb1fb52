/*
 * Checks the helpers that look round a body without editing it: facet walks at a vertex, searches
 * for the edge along a bar, bounding boxes, counts, and two containers keyed by edges or faces.
 * Each test sets up its own small body or cells and compares the answers with numbers that hold
 * for them. Where a status is checked, S_FALSE means no or nothing done, and E_FAIL a question
 * without an answer.
 */
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/frames/KEPPolyBodyPreAllocatedFrameLayers.h"
#include "gorvik/body/walks/KEPPolyBarQueries.h"
#include "gorvik/body/walks/KEPPolyBodyTriangleSet.h"
#include "gorvik/body/walks/KEPPolyBodyUtil.h"
#include "gorvik/body/walks/KEPPolyCellIndexMap.h"
#include "gorvik/body/walks/KEPPolyFacetNeighborhoodIterators.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

#include "tests/support/Bodies.h"

namespace {

/// The number of facets on each face met.
template <class Walk>
std::vector<int> FacetCountsOf(Walk walk)
{
    // The walk comes by value, so the caller's iterator stays at its start. The checks are EXPECT
    // ones because ASSERT cannot be used in a function that returns a value.
    std::vector<int> counts;
    KEPRawCollint facets;
    for (; !walk.End(); ++walk) {
        EXPECT_EQ(walk.GetFacetNeighborhood(facets), S_OK);
        counts.push_back(facets.Size());
    }
    EXPECT_EQ(walk.GetFacetNeighborhood(facets), E_FAIL);
    return counts;
}

} // namespace

TEST(BodyWalks, GiveTheFacetsOnEachFaceRoundAVertexOrAlongAnEdge)
{
    const auto cube = MakeCubeBody();
    EXPECT_EQ(FacetCountsOf(KEPPolyVertexFacetNeighborhoodIterator(*cube->GetVertex(1))), (std::vector{2, 2, 2}));
    const auto halves = MakeTwoFacesOnOneMeshBody();
    // Starts at the second vertex of edge 2's curve, which is vertex 5 of the mesh. Both faces lie
    // on that mesh, so each counts all six facets round it.
    const KEPPolyEdgeVertexFacetNeighborhoodIterator middle(*halves->GetEdge(2), 2);
    EXPECT_EQ(middle.GetFaceVertex(), 5);
    EXPECT_EQ(FacetCountsOf(middle), (std::vector{6, 6}));
}

TEST(BarQueries, FindTheEdgeAlongABar)
{
    const auto body = MakeFaceWithHoleBody();
    KEPPolyFace& face = *body->GetFace(1);
    const struct {
        int a, b;
        // S_FALSE is a bar that is not free, E_FAIL two vertices that no bar joins: 1 and 3 are
        // both on edge 1, but with vertex 2 between them. Edge 0 means that no edge is expected.
        KEPStatus isFree;
        int edge, indexA, indexB;
    } bars[] = {{1, 2, S_OK, 1, 1, 2},    {3, 2, S_OK, 1, 3, 2},    {12, 16, S_OK, 2, 3, 4}, {10, 6, S_OK, 5, 2, 1},
                {1, 6, S_FALSE, 0, 0, 0}, {3, 8, S_FALSE, 0, 0, 0}, {1, 3, E_FAIL, 0, 0, 0}, {1, 4, E_FAIL, 0, 0, 0}};
    for (const auto& bar : bars) {
        SCOPED_TRACE(testing::Message() << bar.a << "-" << bar.b);
        // Starting at -1 shows that the call itself writes the 0 expected for a bar on no edge.
        int indexA = -1, indexB = -1;
        KEPIPolySurfaceVertexLine* line = nullptr;
        const KEPPolyEdge* edge = Poly::IsBarOnAnEdge(face.GetSurface(), *face.GetVertexCellConstLayer(), bar.a, bar.b,
                                                      indexA, indexB, &line);
        EXPECT_EQ(edge, bar.edge ? body->GetEdge(bar.edge) : nullptr);
        EXPECT_EQ(line, edge ? KEPPolyBodyUtil::GetACurve(*edge) : nullptr);
        EXPECT_EQ(std::pair(indexA, indexB), std::pair(bar.indexA, bar.indexB));
        EXPECT_EQ(Poly::IsBarFree(face.GetSurface(), bar.a, bar.b), bar.isFree);
    }
}

TEST(BarQueries, TurnRoundAVertexToTheNextEdge)
{
    const auto body = MakeTwoFacesOnOneMeshBody();
    KEPPolyFace& left = *body->GetFace(1);
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> neighborhood;
    left.GetSurface().GetVertexFacetNeighborhood(neighborhood.Out());
    const auto next = [&](int pivot, int other) {
        return Poly::GetAdjacentEdge(left.GetSurface(), *left.GetVertexCellConstLayer(), *neighborhood, pivot, other);
    };
    // At corner 1 the turn from either border bar ends at the other border edge.
    EXPECT_EQ(next(1, 2), body->GetEdge(4));
    EXPECT_EQ(next(1, 4), body->GetEdge(1));
    // One of these two meets the shared edge on the very first bar.
    EXPECT_EQ(next(2, 1), body->GetEdge(2));
    EXPECT_EQ(next(8, 7), body->GetEdge(2));
    EXPECT_EQ(next(2, 5), nullptr);
}

TEST(BodyUtil, BoxesHoldTheFacesOrElseTheEdges)
{
    const auto boxOf = [](const KEPPolyBody& body, const KEPMathTransformation* placement, KEPMathBox box = {}) {
        KEPPolyBodyUtil::ComputePolyBodyBoundingBox(body, box, placement);
        return box;
    };
    const KEPMathTransformation lift(KEPMathTransformation().GetMatrix(), {0, 0, 10});
    const auto cube = MakeCubeBody();
    // An edge out to (9, 9, 9) that belongs to no face; the cube's boxes below must not reach it.
    cube->MakeEdge(*cube->GetVertex(1), *Poly::MakeVertex(*cube, {9, 9, 9}), *MakeFreeLine({{0, 0, 0}, {9, 9, 9}}));
    EXPECT_EQ(boxOf(*cube, &lift), KEPMathBox({0, 0, 10}, {1, 1, 11}));
    // The box passed in is grown, not replaced: its -1 survives beside the cube's 1.
    EXPECT_EQ(boxOf(*cube, nullptr, {{-1, 0, 0}, {0, 0, 0}}), KEPMathBox({-1, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(boxOf(*MakeWireBody(), &lift), KEPMathBox({0, 0, 10}, {3, 9, 10}));
}

TEST(BodyUtil, TheBoxOfAnAnimatedBodyHoldsEveryFrame)
{
    const auto body = MakeFacesOnlyBody(1);
    KEPPolyBodyPreAllocatedFrameLayers frames;
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    ASSERT_EQ(frames.GetVertexPositionLayer(body->GetFace(1), 2, positions.Out()), S_OK);
    // Frame 2 puts the vertices at heights 1 to 4 over the origin. The joint box takes its height
    // from there, and its width and depth of 1 from the face's unmoved positions.
    for (int vertex = 1; vertex <= 4; ++vertex)
        positions->Set(vertex, 0, 0, vertex);
    KEPMathBox box;
    KEPPolyBodyUtil::ComputePolyBodyMultiLayerBoundingBox(*body, frames, box);
    EXPECT_EQ(box, KEPMathBox({0, 0, 0}, {1, 1, 4}));
}

TEST(BodyUtil, CountsAndWalksTheSurfaces)
{
    const auto body = MakeFacesOnlyBody(2);
    int nbVertices = 0, nbTriangles = 0;
    KEPPolyBodyUtil::GetPolyBodyNbVerticesAndTriangles(*body, nbVertices, nbTriangles);
    EXPECT_EQ(std::pair(nbVertices, nbTriangles), std::pair(8, 4));

    std::vector<const KEPIPolySurface*> met;
    for (const KEPIPolySurface* surface :
         KEPEach(std::unique_ptr<KEPIPolySurfaceIterator>(KEPPolyBodyUtil::GetSurfaceIterator(*body))))
        met.push_back(surface);
    EXPECT_EQ(met,
              (std::vector<const KEPIPolySurface*>{&body->GetFace(1)->GetSurface(), &body->GetFace(2)->GetSurface()}));
}

TEST(CellIndexMap, HandsOutOneMapForEachEdge)
{
    KEPPolyEdge edge, other;
    KEPPolyCellIndexMap map;
    KEPMapOfIntToInt *first = nullptr, *again = nullptr;
    EXPECT_EQ(map.AddEdge(&edge, 4, first, 7), S_OK);
    EXPECT_EQ(map.GetEdgeIndices(&other), nullptr);
    EXPECT_EQ(map.AddEdge(&other, 4, again, 0), S_OK);
    // A second call for an edge hands back its first map and ignores the new cell number: the cell
    // stays 7, not 8. Until here "again" held the other edge's map, so the comparison below
    // depends on this call.
    EXPECT_EQ(map.AddEdge(&edge, 4, again, 8), S_FALSE);
    EXPECT_EQ(again, first);
    EXPECT_EQ(std::pair(map.GetEdgeCell(&edge), map.GetEdgeCell(&other)), std::pair(7, 0));
}

TEST(BodyTriangleSet, DropsAFaceWithItsLastTriangle)
{
    const auto body = MakeFacesOnlyBody(2);
    KEPPolyFace *first = body->GetFace(1), *second = body->GetFace(2);
    KEPPolyBodyTriangleSet set;
    set.Insert(first, 1);
    set.Insert(first, 2);
    set.Insert(second, 2);
    EXPECT_EQ(set.Insert(second, 2), S_FALSE);
    EXPECT_EQ(set.GetNbTriangles(), 3u);
    // Triangle 2 is in the set for both faces, counted apart. Taking it from the second face
    // empties that face, so the face goes as well and one is left.
    EXPECT_EQ(set.Remove(second, 2), S_OK);
    EXPECT_EQ(set.Remove(second, 2), S_FALSE);
    EXPECT_EQ(set.GetNbFaces(), 1u);
    EXPECT_TRUE(set.Find(first, 2) && !set.Find(second));
}

/*
 * Checks the queries that lead from one cell to another against the darts of a cube, then with
 * cells that have nothing in common, and last the bounding box of a body.
 */
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/platform/math/KEPMathBox.h"

#include "tests/support/Bodies.h"

namespace {

TEST(CellQueries, AgreeWithEveryDartOfACube)
{
    const auto body = MakeCubeBody();
    for (const KEPPolyDart* dart : body->GetDarts()) {
        // A dart stands for one vertex, edge and face that meet, so its neighbours give the
        // expected answers: alpha 0 leads to the other end of the edge, alpha 1 to the other edge
        // at the vertex in the same face, and alpha 2 to the face across the edge.
        const KEPPolyVertex* vertex = dart->GetVertex();
        const KEPPolyEdge* edge = dart->GetEdge();
        KEPPolyFace* face = dart->GetFace();
        EXPECT_EQ(KEPPolyGetCurve(edge, face), dart->GetCurve());
        EXPECT_EQ(KEPPolyGetPoint(vertex, face), dart->GetPoint());
        EXPECT_EQ(KEPPolyGetAdjacentEdge(vertex, edge, face), dart->GetAlpha1()->GetEdge());
        EXPECT_EQ(KEPPolyGetCommonEdge(vertex, dart->GetAlpha0()->GetVertex()), edge);
        EXPECT_EQ(KEPPolyGetCommonEdge(vertex, edge), edge);
        // The query without a face names just one face of the edge, so only darts in that face go
        // on to ask for the one opposite.
        if (KEPPolyGetAdjacentFace(edge) == face) {
            EXPECT_EQ(Poly::GetAdjacentFace(edge, face), dart->GetAlpha2()->GetFace());
        }
    }
}

TEST(CellQueries, FindNothingBetweenCellsThatDoNotMeet)
{
    const auto wire = MakeWireBody();
    const auto faces = MakeFacesOnlyBody();
    EXPECT_EQ(KEPPolyGetCommonEdge(wire->GetVertex(1), wire->GetVertex(3)), nullptr);
    EXPECT_EQ(KEPPolyGetCommonEdge(wire->GetEdge(1), wire->GetEdge(2)), nullptr);
    EXPECT_EQ(KEPPolyGetCurve(wire->GetEdge(1), faces->GetFace(1)), nullptr);
    EXPECT_EQ(KEPPolyGetAdjacentFace(wire->GetEdge(1)), nullptr);
    EXPECT_EQ(KEPPolyIsEdgeAdjacentToAnyFace(wire->GetEdge(1)), S_FALSE);
    EXPECT_EQ(KEPPolyGetACurve(nullptr), nullptr);
}

TEST(CellQueries, BoundTheFacesOrElseTheEdges)
{
    // The grid is bounded by its faces. The wire has none, so its box has to come from the edges.
    // Both boxes start at the origin.
    const std::pair<KEPRef<KEPPolyBody>, KEPMathPoint> cases[] = {{MakeGridBody(3), {3, 3, 0}},
                                                                  {MakeWireBody(2), {2, 4, 0}}};
    for (const auto& [body, high] : cases) {
        KEPMathBox box;
        ASSERT_EQ(KEPPolyGetBoundingBox(*body, box), S_OK);
        EXPECT_EQ(box.GetLow(), KEPMathPoint());
        EXPECT_EQ(box.GetHigh(), high);
    }
}

} // namespace

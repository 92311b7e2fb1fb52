/*
 * Pins down the numbers of vertices, edges and faces of the sample bodies and the soundness of
 * each, so that a wrong sample shows here and not first in a test that edits it.
 */
#include "tests/support/Bodies.h"

TEST(BodyShapes, HaveTheirCellsAndAreSound)
{
    const struct {
        const char* name;
        KEPRef<KEPPolyBody> body;
        std::array<int, 3> counts;
        // Sum over the vertices of their pseudo-manifold vertices. It equals the vertex count
        // except for the three faces on one edge: 10 for 8 vertices.
        int nbFans;
    } shapes[] = {
        {"cube", MakeCubeBody(), {8, 12, 6}, 8},
        {"grid", MakeGridBody(3), {16, 24, 9}, 16},
        {"three faces", MakeThreeFacesOnOneEdgeBody(), {8, 10, 3}, 10},
        {"hole", MakeFaceWithHoleBody(), {8, 8, 1}, 8},
        {"one mesh", MakeTwoFacesOnOneMeshBody(), {6, 7, 2}, 6},
        {"open wire", MakeWireBody(), {4, 3, 0}, 4},
        {"closed wire", MakeWireBody(3, true), {3, 3, 0}, 3},
        {"faces only", MakeFacesOnlyBody(), {0, 0, 2}, 0},
    };
    for (const auto& [name, body, counts, nbFans] : shapes) {
        SCOPED_TRACE(name);
        EXPECT_EQ((std::array{body->GetNbVertices(), body->GetNbEdges(), body->GetNbFaces()}), counts);
        EXPECT_TRUE(IsSoundBody(*body));
        EXPECT_TRUE(IsGeometryTogether(*body));
        int fans = 0;
        for (const KEPPolyVertex* vertex : body->GetVertices())
            fans += vertex->GetNbPseudoManifoldVertices();
        EXPECT_EQ(fans, nbFans);
    }
}

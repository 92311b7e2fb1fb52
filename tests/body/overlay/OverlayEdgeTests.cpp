/*
 * Checks that two editable meshes laid over one grid stay in step once an edge joins them in a
 * body. The setup gives each side a mesh and a line, then builds the faces, their common vertices
 * and the edge with a curve on each side. Edits made through either line or through a mesh then
 * have to show in both lines and both meshes.
 */
#include "gorvik/geometry/curves/overlay/KEPPolyEditableSurfaceVertexLine.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"

#include "tests/support/Bodies.h"
#include "tests/support/Curves.h"

#include <gmock/gmock.h>

namespace {

TEST(OverlayEdge, AnEditOfOneSideReachesBothLinesAndBothMeshesOnce)
{
    const auto grid = MakeMesh();
    FillGrid(*grid, 2, 1);
    const auto parentLine = MakeLineOn(*grid, {1, 2, 3});
    KEPRef<KEPPolyEditableMesh> meshes[2];
    KEPRef<KEPPolyEditableSurfaceVertexLine> lines[2];
    for (const int side : {0, 1}) {
        meshes[side] = KEPAdopt(KEPPolyEditableMesh::New(*grid));
        lines[side] = KEPAdopt(KEPPolyEditableSurfaceVertexLine::New(*meshes[side], *parentLine));
    }
    const auto pointOn = [&](int side, int vertex) {
        return KEPAdopt(KEPPolySurfaceVertex::New(*meshes[side], vertex));
    };
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    KEPPolyFace &front = *body->MakeFace(*meshes[0]), &back = *body->MakeFace(*meshes[1]);
    KEPPolyVertex &start = *body->MakeFaceVertex(front, *pointOn(0, 1)),
                  &end = *body->MakeFaceVertex(front, *pointOn(0, 3));
    body->FaceAddVertex(back, start, *pointOn(1, 1));
    body->FaceAddVertex(back, end, *pointOn(1, 3));
    ASSERT_EQ(body->FaceAddEdge(back, *body->MakeFaceEdge(front, start, end, *lines[0]), *lines[1]), S_OK);

    int added = 0;
    // Starting from 1, 2, 3, this split gives 1, -1, 2, 3. The merge on the other side takes -1
    // away again, the split through the mesh reuses it for 1, 2, -1, 3, and the last split gives
    // 1, -2, 2, -1, 3.
    EXPECT_EQ(lines[0]->SplitBar(1, 2, added), S_OK);
    EXPECT_EQ(added, -1);
    EXPECT_EQ(lines[1]->MergeVertices(2, -1), S_OK);
    EXPECT_EQ(meshes[1]->SplitBar(2, 3, added), S_OK);
    EXPECT_EQ(lines[0]->SplitBar(1, 2, added), S_OK);
    for (const int side : {0, 1}) {
        EXPECT_THAT(VerticesAlong(*lines[side]), testing::ElementsAre(1, -2, 2, -1, 3));
        // Two splits remain, each adding one triangle at the border to the four of the grid. An
        // edit that reached a mesh twice would change the count.
        EXPECT_EQ(meshes[side]->GetNbTriangles(), 6);
    }
    EXPECT_TRUE(IsSoundBody(*body));
}

} // namespace

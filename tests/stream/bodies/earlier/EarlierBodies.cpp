/*
 * Builds small bodies, several of them edited after the building, and ties each maker to the name
 * of its streams. The makers check their steps with gtest expectations, which record a failure but
 * let the building go on. EarlierBodies() hands out the makers rather than the bodies, so a caller
 * gets a new body from each call and may change it freely.
 */
#include "tests/stream/bodies/earlier/EarlierBodies.h"

#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"

#include "tests/support/Bodies.h"

KEPRef<KEPPolyBody> MakeWireStarBody()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    KEPPolyVertex* centre = nullptr;
    for (const KEPMathPoint& end : {KEPMathPoint(2, 0, 0), {0, 2, 0}, {0, 0, 2}}) {
        // Every line has its middle point halfway: for the end (2, 0, 0) the points are (0, 0, 0),
        // (1, 0, 0) and (2, 0, 0).
        const auto line = MakeFreeLine({{0, 0, 0}, {end.x / 2, end.y / 2, end.z / 2}, end});
        // Only the first line makes the centre. The later lines start at the origin too and their
        // edges reuse it, so the star has four vertices and three edges.
        if (!centre)
            centre = Poly::MakeVertex(*body, *line, line->GetStartVertex());
        KEPPolyVertex* branchEnd = Poly::MakeVertex(*body, *line, line->GetEndVertex());
        EXPECT_TRUE(centre && branchEnd && body->MakeEdge(*centre, *branchEnd, *line));
    }
    return body;
}

KEPRef<KEPPolyBody> MakeWireStarLessABranchBody()
{
    const auto body = MakeWireStarBody();
    KEPPolyEdge* branch = body->GetEdge(3);
    // Fetched before the edge is deleted, because the vertex is reached through the edge.
    KEPPolyVertex* end = branch->GetEndVertex();
    EXPECT_EQ(body->DeleteEdge(branch), S_OK);
    EXPECT_EQ(body->DeleteVertex(end), S_OK);
    return body;
}

KEPRef<KEPPolyBody> MakePointAtAWireEndBody()
{
    const auto body = MakeWireBody(1);
    KEPPolyVertex& end = *body->GetEdge(1)->GetEndVertex();
    const KEPMathPoint position(1, 1, 0);
    EXPECT_EQ(body->VertexAddPoint(end, *KEPAdopt(KEPPolyPoint::New(position))), S_OK);
    return body;
}

KEPRef<KEPPolyBody> MakeGridWithALoneDartBody()
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 3, 3);
    KEPPolyFace& face = *body->MakeFace(*mesh);
    KEPPolyVertex& v1 = *Poly::MakeFaceVertex(*body, face, 1);
    KEPPolyVertex& v3 = *Poly::MakeFaceVertex(*body, face, 3);
    KEPPolyVertex& v9 = *Poly::MakeFaceVertex(*body, face, 9);
    EXPECT_TRUE(body->MakeFaceEdge(face, v1, v3, *MakeLineOn(*mesh, {1, 2, 3})));
    KEPPolyEdge& e2 = *body->MakeFaceEdge(face, v9, v1, *MakeLineOn(*mesh, {9, 5, 1}));
    const auto across = MakeLineOn(*mesh, {9, 6, 1});
    EXPECT_EQ(body->FaceAddEdge(face, e2, *across), S_OK);
    // The side to take off is named by the same line object that was added, so that line is kept
    // in a variable.
    EXPECT_EQ(body->FaceRemoveEdge(face, e2, *across), S_OK);
    EXPECT_EQ(body->VertexAddPoint(v1, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 16))), S_OK);
    return body;
}

KEPRef<KEPPolyBody> MakeCubeAfterACollapseBody()
{
    const auto body = MakeCubeBody();
    KEPPolyEdge* edge = body->GetEdge(1);
    KEPPolyVertex* start = edge->GetStartVertex();
    // The split point is the vertex that follows the start on the edge's curve, so the curve needs
    // a point between its ends.
    const int middle = KEPPolyGetACurve(edge)->GetNextVertex(edge->GetStartPoint());
    KEPPolyVertex* middleVertex = nullptr;
    KEPPolyEdge *first = nullptr, *second = nullptr;
    EXPECT_EQ(body->SplitEdge(edge, middle, middleVertex, first, second), S_OK);
    EXPECT_EQ(body->CollapseEdge(start, first), S_OK);
    EXPECT_FALSE(middleVertex->HasDarts());
    return body;
}

const std::vector<EarlierBody>& EarlierBodies()
{
    // Filled at the first call and then shared. An entry with one function leaves makeNext null;
    // one with two has a second body follow in the same stream.
    static const std::vector<EarlierBody> bodies = {
        {"wire-chain", [] { return MakeWireBody(3); }},
        {"wire-ring", [] { return MakeWireBody(3, true); }},
        {"wire-star", MakeWireStarBody},
        {"wire-star-less-a-branch", MakeWireStarLessABranchBody},
        {"wires-apart", [] { return MakeTwoWiresEndToEnd(true); }},
        {"point-at-a-wire-end", MakePointAtAWireEndBody},
        {"pinched-face", MakePinchedFaceBody},
        {"faces-on-one-mesh", MakeTwoFacesOnOneMeshBody},
        {"cube", MakeCubeBody},
        {"grid-with-a-lone-dart", MakeGridWithALoneDartBody},
        {"grid-with-a-lone-dart-then-a-cube", MakeGridWithALoneDartBody, MakeCubeBody},
        {"cube-after-a-collapse", MakeCubeAfterACollapseBody},
    };
    return bodies;
}

/*
 * Damages small bodies in known ways and checks the status, the error bits and the observer events
 * that the checkers answer with. MakeSquareBody builds a sound body, helpers such as Reroute
 * change its curves or mesh directly, and ErrorsOf reads what a check has logged for a cell, so it
 * is called after the check. Status and bits are separate results: some defects are logged while
 * the status stays S_OK. For free bars, the checker is compared with AskAboutEachBar, which tries
 * them one by one.
 */
#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/cells/KEPPolySurfaceVertexCellLayers.h"
#include "gorvik/body/walks/KEPPolyBarQueries.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadMeshImpl.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/operations/checks/KEPPolyBodyBoundingEdgesChecker.h"
#include "gorvik/operations/checks/KEPPolyBodyChecker.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/operations/checks/Soups.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

using enum KEPPolyBodyDiagnosis::Error;
using Events = std::vector<std::string>;

// Turns each callback into a text, the name of the event followed by its numbers, as in "bar 1 2",
// so that a test can compare the whole sequence at once.
class Recorder final : public KEPPolyBodyCheckerObserver {
public:
    KEPStatus ReactToVertexOnEdge(const KEPPolyCell*, int, const KEPPolyCell*) override { return Note("on edge", {}); }
    KEPStatus ReactToInvalidSurfaceVertex(KEPPolyEdge*, KEPIPolyCurve*, int vertex) override
    {
        return Note("invalid", {vertex});
    }
    KEPStatus ReactToSelfIntersectingEdge(const KEPPolyCell*, int) override { return Note("loop", {}); }
    KEPStatus ReactToNonManifoldBar(KEPPolyFace*, const KEPIPolyMesh&, int a, int b) override
    {
        return Note("bar", {a, b});
    }
    KEPStatus ReactToBadTriangle(KEPPolyFace*, const KEPIPolyMesh&, int triangle) override
    {
        return Note("bad", {triangle});
    }
    KEPStatus ReactToUnreferencedVertex(KEPPolyFace*, const KEPIPolyMesh&, int vertex) override
    {
        return Note("unused", {vertex});
    }
    KEPStatus ReactToDuplicateTriangle(KEPPolyFace*, const KEPIPolyMesh&, int a, int b) override
    {
        return Note("twin", {a, b});
    }

    Events events;

private:
    KEPStatus Note(std::string event, std::initializer_list<int> ids)
    {
        for (const int id : ids)
            event.append(" ").append(std::to_string(id));
        events.push_back(event);
        return S_OK;
    }
};

/// The corners are the vertices 1 to 4 of the mesh, the middles of the sides 5 to 8, and the centre 9.
KEPRef<KEPPolyBody> MakeSquareBody(KEPPolyBody* (*makeBody)() = KEPPolyBody::NewNative)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {1, 1, 0}},
             {{1, 5, 9}, {5, 2, 9}, {2, 6, 9}, {6, 3, 9}, {3, 7, 9}, {7, 4, 9}, {4, 8, 9}, {8, 1, 9}});
    const auto body = KEPAdopt(makeBody());
    KEPPolyFace& face = *body->MakeFace(*mesh);
    // The vertices of the body get the numbers 1 to 4 in this order, which lets GetVertex(corner)
    // below find the one that lies on mesh vertex corner.
    for (int corner = 1; corner <= 4; ++corner)
        body->MakeFaceVertex(face, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, corner)));
    for (int corner = 1; corner <= 4; ++corner) {
        // After corner 4 comes 1 again, so the last side is {4, 8, 1}, with corner + 4 as its
        // middle.
        const int next = corner % 4 + 1;
        body->MakeFaceEdge(face, *body->GetVertex(corner), *body->GetVertex(next),
                           *MakeLineOn(*mesh, {corner, corner + 4, next}));
    }
    return body;
}

KEPIPolyMesh& FirstMesh(KEPPolyBody& body)
{
    return MeshOf(*body.GetFace(1));
}

/// Gives the first side of the first edge another curve, or none, behind the body's back.
void ReplaceCurve(KEPPolyBody& body, KEPIPolyCurve* curve)
{
    KEPPolyDart* start = body.GetEdge(1)->GetVeryFirstDart();
    // The side has a dart at each of its ends and both carry the curve; changing one alone would
    // leave the side at odds with itself.
    for (KEPPolyDart* dart : {start, start->GetAlpha0()}) {
        dart->DetachCurve();
        if (curve)
            dart->SetCurve(*curve);
    }
}

void Reroute(KEPPolyBody& body, const std::vector<int>& surfaceVertices)
{
    ReplaceCurve(body, MakeLineOn(FirstMesh(body), surfaceVertices).Get());
}

/// Leaves the line of the first edge running through a vertex that the mesh no longer has.
void RouteThroughLostVertex(KEPPolyBody& body)
{
    int vertex = 0;
    FirstMesh(body).AddVertex(KEPMathPoint(), vertex);
    // The line has to be made while the vertex still exists. On the square, which has 9 vertices,
    // the lost one is number 10.
    Reroute(body, {1, vertex, 2});
    FirstMesh(body).RemoveVertex(vertex);
}

int ErrorsOf(const KEPPolyBody& body, const KEPPolyCell* cell)
{
    return KEPPolyGetDiagnosis(body)->GetError(cell);
}

TEST(BodyChecker, AcceptsSoundBodiesWithoutLoggingAnything)
{
    for (const auto& body :
         {MakeBodyOn({}), MakeCubeBody(), MakeGridBody(3), MakeThreeFacesOnOneEdgeBody(), MakeFaceWithHoleBody(),
          MakeTwoFacesOnOneMeshBody(), MakeWireBody(3, true), MakeFacesOnlyBody()}) {
        EXPECT_EQ(KEPPolyBodyChecker().FullCheck(*body), S_OK);
        EXPECT_EQ(KEPPolyGetDiagnosis(*body)->GetNbCellErrors(), 0);
    }
}

TEST(BodyChecker, NamesEachSingleCorruptionOfASquare)
{
    // One way to damage the square, with the status of the full check and the bits expected on
    // edge 1 and face 1, where 0 means that nothing is logged.
    struct Case {
        const char* name;
        std::function<void(KEPPolyBody&)> corrupt;
        KEPStatus status;
        int edgeErrors;
        int faceErrors;
    };
    using Body = KEPPolyBody;
    // A stray vertex and a second patch are logged on the face but keep S_OK. The missing curve
    // and the one-way link give E_FAIL, and the link leaves no bit on either cell.
    const Case cases[] = {
        {"flipped triangle", [](Body& b) { FirstMesh(b).InvertTriangle(1); }, S_FALSE, 0,
         eBadFace_NonConsistentOrientation},
        {"stray vertex",
         [](Body& b) {
             FillMesh(FirstMesh(b), {{5, 5, 5}}, {});
         },
         S_OK, 0, eBadFace_UnreferencedVertices},
        {"second patch", [](Body& b) { FillTetrahedron(FirstMesh(b)); }, S_OK, 0, eBadFace_NonContiguousSurface},
        {"no curve", [](Body& b) { ReplaceCurve(b, nullptr); }, E_FAIL, eBadEdge, 0},
        {"line with a loop",
         [](Body& b) {
             // The line passes vertex 5 twice, before and after 9.
             Reroute(b, {1, 5, 9, 5, 2});
         },
         S_FALSE, eBadEdge_SelfIntersecting, 0},
        {"line that ends early",
         [](Body& b) {
             // The line stops at 5, the middle of the side, while the edge ends at vertex 2.
             Reroute(b, {1, 5});
         },
         S_FALSE, eBadEdge_NonMatchingGeometry, 0},
        {"lost surface vertex", RouteThroughLostVertex, S_FALSE, eBadEdge_InvalidSurfaceVertex,
         eBadFace_NonMatchingSurfaceVertexLine},
        {"one-way dart link",
         [](Body& b) { b.GetEdge(1)->GetVeryFirstDart()->SetAlpha2(b.GetEdge(3)->GetVeryFirstDart()); }, E_FAIL, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto body = MakeSquareBody();
        c.corrupt(*body);
        EXPECT_EQ(KEPPolyBodyChecker().FullCheck(*body), c.status);
        EXPECT_EQ(ErrorsOf(*body, body->GetEdge(1)), c.edgeErrors);
        EXPECT_EQ(ErrorsOf(*body, body->GetFace(1)), c.faceErrors);

        // The first body has already been checked, so a second one is damaged in the same way. It
        // comes from New instead of NewNative, and KEPPolyIsValid must still answer with the
        // status of the full check.
        const auto withoutAttributes = MakeSquareBody(KEPPolyBody::New);
        c.corrupt(*withoutAttributes);
        EXPECT_EQ(KEPPolyIsValid(*withoutAttributes), c.status);
    }
}

TEST(BodyChecker, ComparesTheCurvesOfASharedEdge)
{
    // Both routes log a geometry mismatch; the one with a fourth vertex logs a line mismatch as
    // well, so its bits are combined.
    for (const auto& [route, errors] :
         {std::pair<std::vector<int>, int>{{1, 9, 2}, eBadEdge_NonMatchingGeometry},
          {{1, 5, 9, 2}, eBadEdge_NonMatchingSurfaceVertexLine | eBadEdge_NonMatchingGeometry}}) {
        const auto body = MakeThreeFacesOnOneEdgeBody();
        // The new line must lie on the surface of the face whose curve it replaces, which is the
        // face of the first dart.
        ReplaceCurve(*body, MakeLineOn(body->GetEdge(1)->GetVeryFirstDart()->GetFace()->GetSurface(), route).Get());
        EXPECT_EQ(KEPPolyBodyChecker().FullCheck(*body), S_FALSE);
        EXPECT_EQ(ErrorsOf(*body, body->GetEdge(1)), errors);
    }
}

TEST(BodyChecker, TellsMeshDefectsToTheFirstObserverAndLineDefectsToAll)
{
    const auto first = KEPMake<Recorder>(), second = KEPMake<Recorder>();
    KEPPolyBodyChecker checker;
    // second is registered twice, yet the single event expected at the end shows that it is told
    // once.
    for (const auto& observer : {first, second, second})
        checker.RegisterObserver(observer.Get());

    // All four points coincide, so the defects come from the vertex numbers alone: 4 is in no
    // triangle, bar 1-2 is in three, triangles 1 and 2 have the same corners, and triangle 3
    // repeats vertex 1. The twins are told once from each side, as 1 2 and as 2 1.
    const auto soup = MakeBodyOn({MakeSoup(std::vector<KEPMathPoint>(4), {{1, 2, 3}, {3, 2, 1}, {1, 1, 2}})});
    EXPECT_EQ(checker.CheckSurfaceMeshes(*soup), S_OK);
    EXPECT_EQ(first->events, (Events{"unused 4", "bar 1 2", "twin 1 2", "twin 2 1", "bad 3"}));
    const int expected = eBadFace_UnreferencedVertices | eBadFace_NonManifoldSurface | eBadFace_BadTriangles |
                         eBadFace_DuplicateTriangles;
    // The mask lets the soup set other bits too.
    EXPECT_EQ(ErrorsOf(*soup, soup->GetFace(1)) & expected, expected);

    const auto square = MakeSquareBody(KEPPolyBody::New);
    RouteThroughLostVertex(*square);
    EXPECT_EQ(checker.CheckSurfaceVertexLines(*square), S_FALSE);
    // Had the mesh events reached second as well, they would stand here before the line event.
    EXPECT_EQ(second->events, Events{"invalid 10"});
}

TEST(BodyChecker, SeesAPatchAddedToAnOverlay)
{
    const auto parent = MakeMesh();
    FillGrid(*parent, 1, 1);
    const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*parent));
    // The overlay now holds the parent's grid and a tetrahedron of its own, two patches without a
    // common vertex. The parent alone is a single patch, so the error appears only if the added
    // triangles are seen.
    FillTetrahedron(*overlay);
    const auto body = MakeBodyOn({overlay});
    EXPECT_EQ(KEPPolyBodyChecker().FullCheck(*body), S_OK);
    EXPECT_EQ(ErrorsOf(*body, body->GetFace(1)), eBadFace_NonContiguousSurface);
}

TEST(BodyChecker, LightCheckLooksAtSurfacesOnlyOnRequest)
{
    const auto body = MakeSquareBody();
    FirstMesh(*body).InvertTriangle(1);
    KEPPolyBodyChecker checker;
    EXPECT_EQ(checker.Check(*body), S_OK);
    checker.DoCheckMeshOrientationConsistency(true);
    // The flipped triangle that gives S_FALSE in a full check gives E_FAIL here.
    EXPECT_EQ(checker.Check(*body), E_FAIL);
}

TEST(BodyChecker, ValidityIsRememberedUntilTheFlagsAreUnset)
{
    const auto body = MakeCubeBody();
    EXPECT_EQ(KEPPolyIsValid(*body), S_OK);
    // The mesh is changed directly, so the remembered S_OK still stands until UnsetFlags makes the
    // next call check again.
    FirstMesh(*body).InvertTriangle(1);
    EXPECT_EQ(KEPPolyIsValid(*body), S_OK);
    KEPPolyBodyGeoServicesHelper::UnsetFlags(*body);
    EXPECT_EQ(KEPPolyIsValid(*body), S_FALSE);
}

TEST(BodyChecker, RebuildsTheCellsOfAQuadFaceAsTheFaceKeepsThem)
{
    const auto mesh = KEPAdopt(KEPPolyTriQuadMeshImpl::New());
    // The numbers run up each column: 1 and 2 at x = 0, 3 and 4 at x = 1, 5 and 6 at x = 2. So 1,
    // 3, 4, 2 goes round the first quad.
    for (int vertex = 0; const double x : {0.0, 1.0, 2.0})
        for (const double y : {0.0, 1.0})
            mesh->AddVertex({x, y, 0}, vertex);
    int quad = 0;
    ASSERT_EQ(mesh->AddQuad(1, 3, 4, 2, quad), S_OK);
    ASSERT_EQ(mesh->AddQuad(3, 5, 6, 4, quad), S_OK);
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    KEPPolyFace& face = *body->MakeFace(*mesh);
    const std::vector<int> boundary = {1, 3, 5, 6, 4, 2};
    std::vector<KEPPolyVertex*> corners;
    // The border vertices 2, 3 and 4 get no vertex cell; they lie inside the lines of the edges.
    // The comparison below thus covers vertices on both kinds of cell.
    for (const int vertex : {1, 5, 6})
        corners.push_back(Poly::MakeFaceVertex(*body, face, vertex));
    body->MakeFaceEdge(face, *corners[0], *corners[1], *MakeLineOn(*mesh, {1, 3, 5}));
    body->MakeFaceEdge(face, *corners[1], *corners[2], *MakeLineOn(*mesh, {5, 6}));
    body->MakeFaceEdge(face, *corners[2], *corners[0], *MakeLineOn(*mesh, {6, 4, 2, 1}));

    EXPECT_EQ(KEPPolyBodyChecker().FullCheck(*body), S_OK);
    EXPECT_EQ(KEPPolyGetDiagnosis(*body)->GetNbCellErrors(), 0);
    const auto rebuilt = KEPAdopt(KEPPolySurfaceVertexCellConstLayer::New(face));
    KEPRef<KEPIPolySurfaceVertexCellConstLayer> kept;
    ASSERT_EQ(face.GetSurfaceVertexCellLayer(kept.Out()), S_OK);
    for (const int vertex : boundary) {
        SCOPED_TRACE(vertex);
        KEPPolyCell *keptCell = nullptr, *rebuiltCell = nullptr;
        int keptIndex = 0, rebuiltIndex = 0;
        EXPECT_EQ(kept->Get(vertex, keptCell, keptIndex), S_OK);
        EXPECT_EQ(rebuilt->Get(vertex, rebuiltCell, rebuiltIndex), S_OK);
        // The edge from 6 to 1 covers both 4 and 2, so the index is compared along with the cell.
        EXPECT_EQ(std::pair(keptCell, keptIndex), std::pair(rebuiltCell, rebuiltIndex));
    }
}

TEST(BoundingEdgesChecker, ReportsEachBorderBarThatHasNoEdgeOnce)
{
    struct Bars final : KEPPolyBodyBoundingEdgesCheckerObserver {
        KEPStatus ReactToFreeBarWithoutEdge(const KEPPolyFace&, int a, int b) override
        {
            all.emplace_back(a, b);
            return S_OK;
        }
        std::vector<std::pair<int, int>> all;
    } bars;
    // The same observer serves both calls, so a bar reported for this body would show in the list
    // below.
    EXPECT_EQ(KEPPolyBodyBoundingEdgesChecker::Check(*MakeFaceWithHoleBody(), &bars), S_OK);
    const auto body = MakeFacesOnlyBody(1);
    EXPECT_EQ(KEPPolyBodyBoundingEdgesChecker::Check(*body, &bars), S_FALSE);
    std::ranges::sort(bars.all);
    EXPECT_EQ(bars.all, (std::vector<std::pair<int, int>>{{1, 2}, {1, 4}, {2, 3}, {3, 4}}));
    EXPECT_EQ(ErrorsOf(*body, body->GetFace(1)), eBadFace_WithoutBoundingEdges);
}

using Bars = std::vector<std::pair<int, int>>;

struct FreeBars final : KEPPolyBodyBoundingEdgesCheckerObserver {
    KEPStatus ReactToFreeBarWithoutEdge(const KEPPolyFace&, int a, int b) override
    {
        // The order of the reports is kept, as the comparison with AskAboutEachBar depends on it.
        all.emplace_back(a, b);
        return S_OK;
    }
    Bars all;
};

/// The free bars without edge of a face, found by asking about each bar of each vertex in turn.
Bars AskAboutEachBar(const KEPPolyFace& face)
{
    const KEPIPolySurface& surface = face.GetSurface();
    KEPRef<KEPIPolySurfaceVertexCellConstLayer> cells;
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> neighborhood;
    EXPECT_EQ(face.GetSurfaceVertexCellLayer(cells.Out()), S_OK);
    EXPECT_EQ(surface.GetVertexFacetNeighborhood(neighborhood.Out()), S_OK);
    Bars bars;
    // A bar turns up from both of its ends; the set lets only the first meeting through, which
    // also fixes the order of the result.
    std::set<std::pair<int, int>> seen;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(surface))) {
        KEPRawCollint neighbors;
        neighborhood->GetVertexNeighborsOfVertex(vertex, neighbors);
        for (const int neighbor : neighbors) {
            const auto bar = std::minmax(vertex, neighbor);
            int indexA = 0, indexB = 0;
            // The insertion stands first so that a rejected bar is marked too and not asked about
            // again. S_OK is 0, so the answer of IsBarFree has to be compared rather than used as
            // a condition.
            if (seen.insert(bar).second &&
                Poly::IsBarFree(surface, bar.first, bar.second, neighborhood.Get()) == S_OK &&
                !Poly::IsBarOnAnEdge(surface, *cells, bar.first, bar.second, indexA, indexB))
                bars.push_back(bar);
        }
    }
    return bars;
}

/// An open fan of triangles round vertex 1, some of them twice, some repeating a vertex.
KEPRef<KEPPolyBody> MakeCrowdedFanBody(int nbTriangles)
{
    std::vector<KEPMathPoint> points{{0, 0, 0}};
    std::vector<Corners> triangles;
    // Points are added in the order of their numbers: 1 is the origin, and vertex rim stands at x
    // = rim. With 3000 triangles the outer vertices run from 2 to 3002, so vertex 1 has 3001
    // neighbours.
    for (int rim = 2; rim < nbTriangles + 2; ++rim) {
        points.emplace_back(rim, 1, 0);
        triangles.push_back({1, rim, rim + 1});
        // Rim 7 gives {1, 7, 8} and then {8, 1, 7}, the same corners in the same turning
        // direction.
        if (rim % 7 == 0)
            triangles.push_back({rim + 1, 1, rim});
        // Rim 11 also gives {1, 11, 11}, with a side that joins a vertex to itself.
        if (rim % 11 == 0)
            triangles.push_back({1, rim, rim});
    }
    // The last triangle uses rim + 1, which the loop has not added.
    points.emplace_back(nbTriangles + 2, 1, 0);
    return MakeBodyOn({MakeSoup(points, triangles)});
}

TEST(BoundingEdgesChecker, FindsWhatAskingAboutEachBarFindsInTheSameOrder)
{
    std::mt19937 random(3);
    std::vector<KEPRef<KEPPolyBody>> bodies{MakeCrowdedFanBody(3000), MakeCubeBody(), MakeFaceWithHoleBody(),
                                            MakeGridBody(3), MakeThreeFacesOnOneEdgeBody()};
    for (int soup = 0; soup < 40; ++soup)
        bodies.push_back(MakeBodyOn({MakeRandomSoup(random, soup % 2 == 1)}));

    for (const auto& body : bodies) {
        for (const KEPPolyFace* face : body->GetFaces()) {
            const Bars expected = AskAboutEachBar(*face);
            const KEPStatus found = expected.empty() ? S_OK : S_FALSE;
            FreeBars bars;
            EXPECT_EQ(KEPPolyBodyBoundingEdgesChecker::Check(*face, &bars, nullptr), found);
            EXPECT_EQ(bars.all, expected);
            // Without an observer the bars go nowhere, but the status must stay the same.
            EXPECT_EQ(KEPPolyBodyBoundingEdgesChecker::Check(*face, nullptr, nullptr), found);
        }
    }
}

} // namespace

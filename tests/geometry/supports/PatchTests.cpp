/*
 * Tests the tessellation of a cubic spline patch whose exact shape is known, the trough z = x * x.
 * MakeTrough builds the patch, MakeGridMesh its coarse mesh, and SidesOf lists the mesh vertices
 * along the four sides, from which BorderedFace makes the edges. Refinement works on that face, so
 * the coarse mesh and its edges have to exist first. ExpectTroughDisc judges the results by
 * geometry and topology rather than by vertex numbers.
 */
#include "gorvik/geometry/supports/KEPPolyCubicBSplineSurfaceSupport.h"
#include "gorvik/geometry/supports/KEPPolyMathCurveSupport.h"
#include "gorvik/geometry/supports/KEPPolyMathSurfaceSupport.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/geometry/supports/BorderedFace.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>

namespace {

using Support = KEPPolyCubicBSplineSurfaceSupport;

/// A cubic spline holds the surface (u, v, u * u) exactly: its control points are the polar forms at three knots.
KEPRef<Support> MakeTrough(const std::vector<double>& us, const std::vector<double>& vs)
{
    const auto knotsOf = [](const std::vector<double>& knots, int control) {
        // Clamping repeats the end knots: with knots 0 and 2, the four controls in u use (0, 0,
        // 0), (0, 0, 2), (0, 2, 2) and (2, 2, 2). Their x values are 0, 2/3, 4/3 and 2, their z
        // values 0, 0, 4/3 and 4.
        const auto at = [&](int index) { return knots[std::clamp(index, 0, static_cast<int>(knots.size()) - 1)]; };
        return std::array{at(control - 2), at(control - 1), at(control)};
    };
    std::vector<double> controls;
    for (int i = 0; i < std::ssize(us) + 2; ++i) {
        for (int j = 0; j < std::ssize(vs) + 2; ++j) {
            const auto [a, b, c] = knotsOf(us, i);
            const auto [d, e, f] = knotsOf(vs, j);
            controls.insert(controls.end(), {(a + b + c) / 3, (d + e + f) / 3, (a * b + b * c + c * a) / 3});
        }
    }
    return KEPMake<Support>(static_cast<int>(us.size()), static_cast<int>(vs.size()), us.data(), vs.data(),
                            controls.data());
}

KEPRef<KEPPolyMeshImpl> MakeGridMesh(const Support& support, int orientation)
{
    auto mesh = MakeMesh(KEPIPolyObject::eDoublePrecision, true, true);
    EXPECT_EQ(support.FillCubicBSplinePolyMesh(*mesh, orientation), 1);
    return mesh;
}

/// The four sides, each running backward when its bit is set.
std::vector<std::vector<int>> SidesOf(const Support& support, int reversals)
{
    std::vector<std::vector<int>> sides(4);
    for (int side = 1; side <= 4; ++side) {
        // Bit side - 1 holds the direction: reversals 5, binary 101, turns sides 1 and 3 around.
        for (int k = 0; k < support.GetNbVertexOnGridSide(side); ++k)
            sides[side - 1].push_back(support.GetGridSideIndexInMesh(side, k, reversals >> (side - 1) & 1 ? -1 : 1));
    }
    return sides;
}

/// The mesh must be a disc on the trough that covers the area once, with every triangle and normal facing one way.
void ExpectTroughDisc(const KEPIPolyMesh& mesh, double area, int orientation)
{
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    mesh.GetVertexNormalLayer(normals.Out());
    for (const int vertex : KEPEach(KEPPolyVerticesOf(mesh))) {
        const KEPMathPoint point = PositionOf(mesh, vertex);
        KEPMathVector normal;
        normals->Get(vertex, normal);
        ASSERT_NEAR(point.z, point.x * point.x, 1e-5);
        // The upward normal of z = x * x is (-2x, 0, 1), so the product is 1 or -1 with the
        // orientation.
        ASSERT_NEAR(normal.Dot(KEPMathVector(-2 * point.x, 0, 1).Normalized()), orientation, 1e-6);
    }

    std::set<std::pair<int, int>> directed, undirected;
    double covered = 0;
    for (const auto& [a, b, c] : CornersOf(mesh)) {
        // Half the z of the cross product is the area seen from above, so the total is compared
        // with the flat u, v rectangle and not with the curved surface.
        const double signedArea =
            (PositionOf(mesh, b) - PositionOf(mesh, a)).Cross(PositionOf(mesh, c) - PositionOf(mesh, a)).z / 2;
        ASSERT_GT(signedArea * orientation, 0);
        covered += signedArea * orientation;
        for (const auto& [from, to] : {std::pair(a, b), {b, c}, {c, a}}) {
            // Neighbouring triangles that face the same way run along their shared bar in opposite
            // directions, so a directed bar may occur once at most.
            ASSERT_TRUE(directed.emplace(from, to).second);
            undirected.emplace(std::minmax(from, to));
        }
    }
    EXPECT_NEAR(covered, area, 1e-5);
    // Vertices minus bars plus triangles is 1 for a disc; a hole in the middle would make it 0.
    EXPECT_EQ(mesh.GetNbVertices() - std::ssize(undirected) + mesh.GetNbTriangles(), 1);
}

TEST(Patch, IsTessellatedIntoADiscAtAnyLevelInAnyMode)
{
    // The knots span 0 to 2 by 0 to 3 in all three cases, hence the area 6 below.
    const std::pair<std::vector<double>, std::vector<double>> knots[] = {
        {{0, 2}, {0, 3}}, {{0, 0.5, 2}, {0, 3}}, {{0, 1, 1.2, 2}, {0, 2, 3}}};
    int reversals = 0;
    for (const auto& [us, vs] : knots) {
        const auto support = MakeTrough(us, vs);
        for (const int orientation : {1, -1}) {
            for (const int level : {-1, 0, 1, 3, 9}) {
                SCOPED_TRACE(testing::Message()
                             << us.size() << " knots, orientation " << orientation << ", level " << level);
                const auto coarse = MakeGridMesh(*support, orientation);
                // The 3 * 2 * 5 = 30 rounds take the counter through all 16 combinations of side
                // directions.
                const BorderedFace bordered(*coarse, SidesOf(*support, reversals++ % 16));
                ExpectTroughDisc(*coarse, 6, orientation);

                KEPRef<KEPIPolyMesh> mesh;
                // Without edges, levels under 1 are refused and leave mesh null; with edges, the
                // same levels still succeed. Level 3 turns one coarse triangle into 4 * 4 = 16.
                ASSERT_EQ(support->RefineGridUniformelyWithoutEdges(bordered.face, mesh.Out(), level), level >= 1);
                if (mesh) {
                    EXPECT_EQ(mesh->GetNbTriangles(), coarse->GetNbTriangles() * (level + 1) * (level + 1));
                    ExpectTroughDisc(*mesh, 6, orientation);
                }
                for (const int mode : {Support::eUniform, Support::eAdaptiveEdges, Support::eAdaptiveGrid}) {
                    ASSERT_EQ(support->RefineGridUniformelyWithEdges(bordered.face, mesh.Out(), 0.01, level, mode), 1);
                    ExpectTroughDisc(*mesh, 6, orientation);
                }
            }
        }
    }
}

TEST(Patch, FollowsTheEdgeTowardsAFaceWithAnotherKindOfSupport)
{
    const auto support = MakeTrough({0, 2}, {0, 3});
    const auto coarse = MakeGridMesh(*support, 1);
    EXPECT_THAT(CornersOf(*coarse), testing::ElementsAre(Corners{1, 3, 4}, Corners{1, 4, 2}));
    BorderedFace bordered(*coarse, SidesOf(*support, 0));

    const auto wall = MakeMesh();
    FillMesh(*wall, {{0, 0, 0}, {2, 0, 4}, {2, 0, 0}}, {{2, 1, 3}});
    wall->SetSupport(KEPMake<KEPPolyMathSurfaceSupport>().Get());
    const auto line = KEPAdopt(KEPPolyMeshVertexLine::New(*wall));
    for (int added = 0; const int vertex : {1, 2})
        line->AppendMeshVertex(vertex, added);
    KEPPolyFace* wallFace = nullptr;
    bordered.builder.MakeFace(*wall, wallFace);
    ASSERT_EQ(bordered.builder.FaceAddEdge(*wallFace, *bordered.edges[0], *line), S_OK);

    KEPRef<KEPIPolyMesh> mesh;
    ASSERT_EQ(support->RefineGridUniformelyWithEdges(bordered.face, mesh.Out(), 0.01, 1, Support::eUniform), 1);
    std::vector<KEPMathPoint> points;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(*mesh)))
        points.push_back(PositionOf(*mesh, vertex));
    // Level 1 gives 3 * 3 = 9 points. On the side shared with the wall the midpoint lies on the
    // wall's straight bar, at (1, 0, 2); on the opposite side it lies on the trough, at (1, 3, 1).
    EXPECT_THAT(points, testing::AllOf(testing::SizeIs(9), testing::Contains(KEPMathPoint(1, 0, 2)),
                                       testing::Contains(KEPMathPoint(1, 3, 1))));
}

TEST(Patch, ChoosesLevelsFromTheTolerance)
{
    // A chord of the trough over a length h strays from it by at most h * h / 4.
    int levelU = 0, levelV = 0;
    const auto support = MakeTrough({-0.1, 0.1}, {0, 3});
    // Level 10 cuts the width 0.2 into 11 parts that stray by about 0.83e-4, while 10 parts would
    // stray by 1e-4 and miss 0.9e-4. maxLevel caps the result, but a cap of 0 still gives 1. Along
    // v the trough is straight, so levelV stays 1.
    for (const auto& [tolerance, maxLevel, expected] :
         {std::tuple(1e-3, 20, 4), {1e-3, 2, 2}, {0.9e-4, 20, 10}, {1e-9, 0, 1}}) {
        EXPECT_EQ(support->ComputeMaxRefinementLevel(tolerance, maxLevel, levelU, levelV), 1);
        EXPECT_EQ(std::pair(levelU, levelV), std::pair(expected, 1));
    }
}

TEST(Patch, RefusesWhatItCannotTessellate)
{
    const auto support = MakeTrough({0, 1, 2}, {0, 3});
    const auto coarse = MakeGridMesh(*support, 1);
    // The runs go once round the grid, but the first stops at vertex 3, halfway along its side,
    // and the second continues around the corner at 5.
    const BorderedFace halfSide(*coarse, {{1, 3}, {3, 5, 6}, {6, 4, 2}, {2, 1}});
    KEPRef<KEPIPolyMesh> mesh;
    EXPECT_EQ(support->RefineGridUniformelyWithEdges(halfSide.face, mesh.Out(), 0.01, 2, Support::eUniform), 0);
    EXPECT_FALSE(mesh);
    // Every side needs its edge, even when the edges that are there lie along sides.
    const std::vector<std::vector<int>> sides = SidesOf(*support, 0);
    // The third set has four edges, yet side 1 comes twice and side 4 is missing, so the number of
    // edges alone does not decide.
    for (const std::vector<std::vector<int>>& runs : {std::vector{sides[0], sides[1], sides[2]},
                                                      {sides[1], sides[3]},
                                                      {sides[0], sides[0], sides[1], sides[2]},
                                                      {}}) {
        const BorderedFace bordered(*coarse, runs);
        EXPECT_EQ(support->RefineGridUniformelyWithEdges(bordered.face, mesh.Out(), 0.01, 1, Support::eUniform), 0)
            << runs.size() << " edges";
        EXPECT_FALSE(mesh);
    }
    // For this level, level + 1 does not fit in an int.
    EXPECT_EQ(support->RefineGridUniformelyWithoutEdges(halfSide.face, mesh.Out(), std::numeric_limits<int>::max()), 0);
    EXPECT_EQ(support->RefineGridUniformelyWithoutEdges(nullptr, mesh.Out(), 1), 0);
    EXPECT_EQ(support->FillCubicBSplinePolyMesh(*MakeMesh(), 1), 0);

    // A support made from the surface alone refuses to refine, yet its side curves still work: at
    // u = 1.5 on the side v = 3, z is 1.5 * 1.5 = 2.25.
    const auto withoutKnots = KEPAdopt(Support(*support->GetMathCubicBSplineSurface()).Clone());
    EXPECT_EQ(withoutKnots->RefineGridUniformelyWithoutEdges(halfSide.face, mesh.Out(), 1), 0);
    const KEPPolyMathCubicBSplineCurveSupport side(withoutKnots.Get(), KEPPolyMathCubicBSplineSurface::eMaxV);
    EXPECT_NEAR(side.GetMathCubicBSplineCurve()->Evaluate(1.5).DistanceTo({1.5, 3, 2.25}), 0, 1e-12);
}

} // namespace

/*
 * Compares the mesh checker with brute-force answers on random soups, and covers its forms of Run,
 * the facet extractor and the progress adapter on small fixed cases. For the random part
 * CheckEverything turns the checks on, Run fills the result lists, and the two Expect functions
 * work out the same lists directly from corners and positions. One checker serves all rounds, so
 * results left over from an earlier Run would show up as a mismatch.
 */
#include "gorvik/operations/checks/KEPPolyMeshChecker.h"
#include "gorvik/operations/checks/KEPPolySurfaceContiguousFacetExtractor.h"
#include "gorvik/operations/checks/KEPPolySurfaceVertexPositionConstGridded.h"
#include "gorvik/operations/checks/KEPProgressCallbackAdapter.h"

#include "tests/operations/checks/Soups.h"

#include <gmock/gmock.h>

#include <map>
#include <set>

namespace {

// Shared by the checkers and position tables below that have to agree on their arithmetic object.
const KEPPolyExactArithmetic Arithmetic;

void CheckEverything(KEPPolyMeshChecker& checker)
{
    using C = KEPPolyMeshChecker;
    for (const auto set : {&C::SetCheckUnreferencedVertices, &C::SetCheckHoleVertices, &C::SetCheckNonManifoldVertices,
                           &C::SetCheckHoleBars, &C::SetCheckNonManifoldBars, &C::SetCheckDegenerateBars,
                           &C::SetCheckBadTriangles, &C::SetCheckDegenerateTriangles, &C::SetCheckDuplicateTriangles})
        (checker.*set)(true);
}

// Ids count from 1 in mesh order, and the lists are compared whole, so order and repetition matter
// as well as content.
void ExpectTriangleFindings(const KEPPolyMeshChecker& checker, const KEPIPolyMesh& mesh)
{
    const std::vector<Corners> triangles = CornersOf(mesh);
    KEPRawCollint bad, degenerate, duplicates;
    for (int id = 1; const Corners& corners : triangles) {
        const auto [a, b, c] = corners;
        if (a == b || b == c || c == a)
            bad.Append(id);
        // Looks only at the z of the cross product, so it holds for soups in a plane of constant
        // z; an upright triangle would count as degenerate too. A triangle that repeats a corner
        // always gives 0 and is therefore in both lists.
        if ((PositionOf(mesh, b) - PositionOf(mesh, a)).Cross(PositionOf(mesh, c) - PositionOf(mesh, a)).z == 0)
            degenerate.Append(id);
        for (const Corners& other : triangles) {
            // Twins match in any corner order and winding. An id is added once for each twin:
            // three equal triangles 1, 2 and 3 give 1, 1, 2, 2, 3, 3.
            if (&other != &corners && std::ranges::is_permutation(other, corners))
                duplicates.Append(id);
        }
        ++id;
    }
    EXPECT_EQ(checker.GetBadTriangles(), bad);
    EXPECT_EQ(checker.GetDegenerateTriangles(), degenerate);
    EXPECT_EQ(checker.GetDuplicateTriangles(), duplicates);
}

// Needs a checker on which CheckEverything was called, since a bar table is null when its check is
// off. Of the vertex findings it compares the unreferenced ones; hole and non-manifold vertices
// are left to the bow tie test.
void ExpectBarAndVertexFindings(const KEPPolyMeshChecker& checker, const KEPIPolyMesh& mesh)
{
    const auto countHolders = [triangles = CornersOf(mesh)](int a, int b) {
        // Counts triangles, not passages: a triangle 1, 1, 2 holds the bar 1-2 once, though it
        // runs along it twice. With a equal to b this is the number of triangles that use the
        // vertex.
        return std::ranges::count_if(
            triangles, [&](const Corners& t) { return std::ranges::count(t, a) && std::ranges::count(t, b); });
    };
    for (int a = 1; a <= mesh.GetNbVertices(); ++a) {
        EXPECT_EQ(checker.GetUnreferencedVertices().Locate(a) != 0, countHolders(a, a) == 0);
        for (int b = 1; b < a; ++b) {
            const auto count = countHolders(a, b);
            // One holder makes a hole bar, two an inner bar, more than two a non-manifold one. The
            // loops visit each unordered pair once, with the larger index first.
            EXPECT_EQ(checker.GetHoleBars()->Locate(a, b), count == 1);
            EXPECT_EQ(checker.GetNonManifoldBars()->Locate(a, b), count > 2);
            EXPECT_EQ(checker.GetDegenerateBars()->Locate(a, b),
                      count > 0 && PositionOf(mesh, a) == PositionOf(mesh, b));
        }
    }
}

TEST(MeshChecker, AgreesWithBruteForceOnRandomMeshes)
{
    KEPPolyMeshChecker checker(Arithmetic);
    CheckEverything(checker);
    for (const bool farApart : {false, true}) {
        // The seed is the same for both kinds of soup, and the loop stops at the first failing
        // round, so a failure can be reproduced.
        std::mt19937 random(7);
        for (int round = 0; round < 300 && !HasFailure(); ++round) {
            const auto mesh = MakeRandomSoup(random, farApart);
            ASSERT_EQ(checker.Run(*mesh), S_OK);
            ExpectTriangleFindings(checker, *mesh);
            ExpectBarAndVertexFindings(checker, *mesh);
        }
    }
}

TEST(MeshChecker, FindsThePinchOfABowTieInEachFormOfRun)
{
    // Two triangles that meet in vertex 1 and share no bar. Each of the 5 vertices lies on a bar
    // of a single triangle, so all are hole vertices, while only vertex 1 is a pinch.
    const auto mesh = MakeSoup({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}}, {{1, 2, 3}, {1, 4, 5}});
    KEPPolyMeshChecker checker(nullptr);
    checker.SetCheckNonManifoldVertices(true);
    checker.SetCheckHoleVertices(true);
    EXPECT_EQ(checker.Run(), S_FALSE);
    // For a checker made with a null mesh, passing the mesh to Run is not enough: it gives S_FALSE
    // and finds nothing. SetMesh followed by the plain Run does the work.
    EXPECT_EQ(checker.Run(*mesh), S_FALSE);
    EXPECT_EQ(checker.GetNbNonManifoldVertices(), 0);

    checker.SetMesh(mesh.Get());
    EXPECT_EQ(checker.Run(), S_OK);
    EXPECT_EQ(checker.GetNonManifoldVertices(), KEPRawCollint{1});
    EXPECT_EQ(checker.GetHoleVertices().Size(), 5);
    EXPECT_EQ(checker.GetHoleBars(), nullptr);

    // Of the same type as Arithmetic but another object. Positions made with one are refused by a
    // checker that holds the other, so identity counts here; a copy of the positions keeps the
    // match.
    const KEPPolyExactArithmetic other;
    const KEPPolySurfaceVertexPositionConstGridded positions(other, *mesh);
    EXPECT_EQ(KEPPolyMeshChecker(Arithmetic).Run(*mesh, positions), E_FAIL);
    EXPECT_EQ(KEPPolyMeshChecker(other).Run(*mesh, KEPPolySurfaceVertexPositionConstGridded(positions)), S_OK);
}

TEST(MeshChecker, FailsWhenAPositionCannotBeRead)
{
    const auto mesh = MakeMesh();
    FillTetrahedron(*mesh);
    KEPPolyMeshChecker checker(Arithmetic);
    checker.SetCheckDegenerateTriangles(true);
    const auto empty = MakeMesh();
    // The arithmetic matches, so the failure comes from asking an empty position table for the
    // corners of the tetrahedron.
    EXPECT_EQ(checker.Run(*mesh, KEPPolySurfaceVertexPositionConstGridded(Arithmetic, *empty)), E_FAIL);
}

TEST(ContiguousFacetExtractor, SplitsPatchesThatShareNoBar)
{
    struct Sets final : KEPPolySurfaceContiguousFacetExtractor::Observer {
        void BeginSet() override { current.clear(); }
        void AddFacet(int facet) override { current.insert(facet); }
        void EndSet() override { all.push_back(current); }
        // A multiset, so that a facet reported twice in a set would not go unnoticed.
        std::multiset<int> current;
        std::vector<std::multiset<int>> all;
    } sets;
    const auto mesh = MakeMesh();
    // An empty mesh must also report no set, since the comparison at the end covers both runs.
    EXPECT_EQ(KEPPolySurfaceContiguousFacetExtractor().Run(*mesh, sets), S_FALSE);
    FillGrid(*mesh, 1, 1);
    // Appended to the same mesh: the square has triangles 1 and 2, the tetrahedron 3 to 6.
    FillTetrahedron(*mesh);
    EXPECT_EQ(KEPPolySurfaceContiguousFacetExtractor().Run(*mesh, sets), S_OK);
    EXPECT_EQ(sets.all, (std::vector<std::multiset<int>>{{1, 2}, {3, 4, 5, 6}}));
}

TEST(ProgressCallbackAdapter, RunsTheBarForItsLifetimeAndPassesOnAStop)
{
    struct Bar : KEPZOLProgressBar {
        MOCK_METHOD(void, Start, (), (override));
        MOCK_METHOD(void, Stop, (), (override));
        MOCK_METHOD(bool, SetProgress, (double, double, int, const KEPUnicodeString*), (override));
    } bar;
    const testing::InSequence sequence;
    EXPECT_CALL(bar, Start());
    EXPECT_CALL(bar, SetProgress(3, 10, 0, nullptr)).WillOnce(testing::Return(false));
    EXPECT_CALL(bar, Stop());
    // The temporary adapter lives until the end of this statement, so Start must come before the
    // progress call and Stop after it. The false from the bar has to reach the caller.
    EXPECT_FALSE(KEPProgressCallbackAdapter(bar).SetProgress(3, 10));
}

} // namespace

/*
 * Puts bodies through the topological and the geometric closedness test and compares status,
 * number of open bars, logged errors and observer events with what is expected. ExpectOpenBars is
 * the common path: it runs one body through both test classes and through the two watertight
 * queries, which must agree with them. For known shapes the expected numbers are written out. For
 * random soups they come from CountOpenBars, a brute-force count that merges vertices by a name,
 * so one function serves both notions of closedness.
 */
#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadMeshImpl.h"
#include "gorvik/operations/checks/KEPPolyBodyClosedness.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"

#include "tests/operations/checks/Soups.h"

#include <cmath>
#include <map>

namespace {

// An expected count of 0 stands for S_OK and any other for S_FALSE. The same count variable goes
// through both tests, starting at -1, so a test that leaves it alone is noticed whenever the
// expected number differs from what it already holds.
void ExpectOpenBars(const KEPPolyBody& body, int topological, int geometric)
{
    int count = -1;
    EXPECT_EQ(KEPPolyBodyIsClosed().IsBodyClosed(body, &count), topological == 0 ? S_OK : S_FALSE);
    EXPECT_EQ(count, topological);
    EXPECT_EQ(KEPPolyBodyIsGeometricallyClosed().IsBodyClosed(body, &count), geometric == 0 ? S_OK : S_FALSE);
    EXPECT_EQ(count, geometric);
    EXPECT_EQ(KEPPolyIsGeometricallyWatertight(body), geometric == 0 ? S_OK : S_FALSE);
    EXPECT_EQ(KEPPolyIsTopologicallyWatertight(body), topological == 0 ? S_OK : S_FALSE);
}

/// The open bars when the vertices that have one name are one.
template <class Name>
int CountOpenBars(const KEPPolyBody& body, Name nameOf)
{
    // Signed sum for each unordered pair of names: +1 for a passage from the lower to the higher
    // name, -1 for the way back. Two triangles that pass a bar in opposite directions give 0
    // (closed); two in the same direction give 2 or -2, and three can never give 0, so those bars
    // are open. A bar between equal names adds 0 and is never open.
    std::map<std::pair<double, double>, int> passages;
    for (int face = 1; face <= body.GetNbFaces(); ++face) {
        for (const Corners& corners : CornersOf(MeshOf(*body.GetFace(face)))) {
            for (int bar = 0; bar < 3; ++bar) {
                const double a = nameOf(face, corners[bar]), b = nameOf(face, corners[(bar + 1) % 3]);
                passages[std::minmax(a, b)] += (a < b) - (b < a);
            }
        }
    }
    return static_cast<int>(std::ranges::count_if(passages, [](const auto& entry) { return entry.second != 0; }));
}

TEST(Closedness, CountsTheOpenBarsOfKnownShapes)
{
    ExpectOpenBars(*MakeBodyOn({}), 0, 0);
    ExpectOpenBars(*MakeCubeBody(), 0, 0);
    ExpectOpenBars(*MakeGridBody(2), 16, 16);
    ExpectOpenBars(*MakeFaceWithHoleBody(), 16, 16);
    ExpectOpenBars(*MakeThreeFacesOnOneEdgeBody(), 20, 20);
}

TEST(Closedness, AgreesWithBruteForceOnRandomMeshes)
{
    for (const bool farApart : {false, true}) {
        std::mt19937 random(11);
        for (int round = 0; round < 200 && !HasFailure(); ++round) {
            const auto body = MakeBodyOn({MakeRandomSoup(random, farApart), MakeRandomSoup(random, farApart)});
            // Names a position by 10x + y, so (1, 2) becomes 12. z is left out, and positions
            // merge if their sums agree, so this fits only soups whose coordinates keep the sums
            // distinct.
            const auto byPosition = [&](int face, int vertex) {
                const KEPMathPoint position = PositionOf(MeshOf(*body->GetFace(face)), vertex);
                return 10 * position.x + position.y;
            };
            // The topological name holds the face number, so vertices of different faces never
            // merge here, even at one position.
            ExpectOpenBars(*body, CountOpenBars(*body, [](int face, int vertex) { return 1000 * face + vertex; }),
                           CountOpenBars(*body, byPosition));
        }
    }
}

TEST(Closedness, LogsTheEdgesOfAFlippedFace)
{
    const auto body = MakeCubeBody();
    KEPIPolyMesh& mesh = MeshOf(*body->GetFace(1));
    for (int triangle = 1; triangle <= mesh.GetNbTriangles(); ++triangle)
        mesh.InvertTriangle(triangle);
    // Turning over all triangles of the face together keeps its inner bars balanced. Only bars on
    // its 4 edges are now passed twice in one direction, which makes 8 open bars but 4 logged
    // cells.
    ExpectOpenBars(*body, 8, 8);
    EXPECT_EQ(KEPPolyGetDiagnosis(*body)->GetNbCellErrors(), 4);
    EXPECT_EQ(KEPPolyGetDiagnosis(*body)->GetError(body->GetEdge(1)), KEPPolyBodyDiagnosis::eBadEdge_FaceOrientations);
}

TEST(Closedness, MatchesPositionsInSinglePrecisionOrAsTheComparatorSays)
{
    // Two triangles back to back with opposite winding. They share no edge, so all 2 * 3 bars are
    // open topologically. The -0.0 must match 0, and 1 + 1e-12 becomes 1 as a float, so the first
    // pillow is closed by position. With a gap of 0.1 only the bar between (0, 0, 0) and (0, 1, 0)
    // still matches, leaving 2 open bars on each side.
    const auto makePillow = [](double gap) {
        const auto front = MakeMesh(KEPIPolyObject::eDoublePrecision),
                   back = MakeMesh(KEPIPolyObject::eDoublePrecision);
        FillMesh(*front, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
        FillMesh(*back, {{-0.0, 0, 0}, {1 + gap, 0, 0}, {0, 1, 0}}, {{3, 2, 1}});
        return MakeBodyOn({front, back});
    };
    ExpectOpenBars(*makePillow(1e-12), 6, 0);
    ExpectOpenBars(*makePillow(0.1), 6, 4);

    // Rounds x + 2y, so 1 and 1.1 both hash to 1, while the other corners give 0 and 2: the wide
    // gap closes. Compare must agree with Hash, and tells only equal from different, not an order.
    struct Rounding final : KEPCompareFloatPoints {
        int Compare(const KEPMathPointf& a, const KEPMathPointf& b) const override { return Hash(a) != Hash(b); }
        unsigned int Hash(const KEPMathPointf& point) const override { return std::lround(point.x + 2 * point.y); }
    } rounding;
    EXPECT_EQ(KEPPolyBodyIsGeometricallyClosed(&rounding).IsBodyClosed(*makePillow(0.1)), S_OK);
}

TEST(Closedness, TellsItsObserverOfARunThatATriQuadFaceEnds)
{
    struct Log final : KEPPolyBodyIsClosedObserver, KEPPolyBodyIsGeometricallyClosedObserver {
        void BeginTest(const KEPPolyBody&, int*) override { text += "begin "; }
        void TellComparator(bool) override { text += "comparator "; }
        void TellNbOpenBars(int*) override { text += "count "; }
        void TellResult(KEPStatus) override { text += "result "; }
        void TellCreated() override { text += "created "; }
        void TellStarted() override { text += "started "; }
        void EndTest() override { text += "end "; }
        void TellDestroyed() override { text += "destroyed"; }
        std::string text;
    };
    const auto body = MakeBodyOn({KEPAdopt(KEPPolyTriQuadMeshImpl::New())});
    const auto listen = [&]<class Test>(std::type_identity<Test>) {
        Log log;
        {
            // The inner scope destroys the test before the log is read, which is how "destroyed"
            // gets into the text. The observer is set after construction, so "created" is not
            // expected.
            Test test;
            test.SetObserver(&log);
            int count = 0;
            EXPECT_EQ(test.IsBodyClosed(*body, &count), E_NOTIMPL);
        }
        return log.text;
    };
    // Both runs end with E_NOTIMPL and still report result and end. Only the topological test
    // tells its count on this path.
    EXPECT_EQ(listen(std::type_identity<KEPPolyBodyIsClosed>()), "begin started count result end destroyed");
    EXPECT_EQ(listen(std::type_identity<KEPPolyBodyIsGeometricallyClosed>()),
              "begin comparator started result end destroyed");
}

} // namespace

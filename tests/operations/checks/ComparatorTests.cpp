/*
 * Checks the body comparator's result, its hash and the unmatched cells it reports to an observer.
 * The bodies are built from small soups, wires and squares, so that two of them differ in one
 * chosen respect: order, orientation, an extra cell, or a missing or unreadable mesh. Unmatched
 * collects the reported cells together with the body they came from, which shows the side that had
 * no partner.
 */
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadMeshImpl.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/operations/checks/KEPPolyBodyComparator.h"

#include "tests/operations/checks/Soups.h"

namespace {

using Cells = std::vector<std::pair<const KEPPolyBody*, const KEPPolyCell*>>;

struct Unmatched final : KEPPolyBodyComparator::Observer {
    void ReactToUnmatchedVertex(const KEPPolyBody& body, KEPPolyVertex* cell) override
    {
        cells.emplace_back(&body, cell);
    }
    void ReactToUnmatchedEdge(const KEPPolyBody& body, KEPPolyEdge* cell) override { cells.emplace_back(&body, cell); }
    void ReactToUnmatchedFace(const KEPPolyBody& body, KEPPolyFace* cell) override { cells.emplace_back(&body, cell); }
    Cells cells;
};

const KEPPolyBodyComparator Comparator;

TEST(BodyComparator, IgnoresTheOrderOfFacesTrianglesAndCornersButNotOrientation)
{
    const KEPMathPoint a(0, 0, 0), b(1, 0, 0), c(1, 1, 0), d(0, 1, 0);
    const auto other = MakeSoup({a, b, d}, {{1, 2, 3}});
    const auto body = MakeBodyOn({MakeSoup({a, b, c, d}, {{1, 2, 3}, {1, 3, 4}}), other});
    Unmatched unmatched;
    // The second body swaps the faces, numbers the corners backwards and rotates the triangles:
    // {2, 1, 4} is c, d, a, a rotation of a, c, d, and {3, 2, 4} is b, c, a. The winding is kept,
    // so the result is 0. Below, {1, 3, 2} turns one triangle over and must differ.
    EXPECT_EQ(
        Comparator.Compare(*body, *MakeBodyOn({other, MakeSoup({d, c, b, a}, {{2, 1, 4}, {3, 2, 4}})}), &unmatched), 0);
    EXPECT_TRUE(unmatched.cells.empty());
    EXPECT_NE(Comparator.Compare(*body, *MakeBodyOn({other, MakeSoup({a, b, c, d}, {{1, 3, 2}, {1, 3, 4}})})), 0);
    // The hash equals the 2 + 1 triangles of the two faces.
    EXPECT_EQ(Comparator.Hash(body.Get()), 3U);
}

TEST(BodyComparator, ReportsTheUnmatchedCellsOfTheFirstKindThatDiffers)
{
    const auto shorter = MakeWireBody(2), longer = MakeWireBody(3);
    Unmatched edges, vertices;
    EXPECT_EQ(Comparator.Compare(*shorter, *longer, &edges), -1);
    EXPECT_EQ(edges.cells, (Cells{{longer.Get(), longer->GetEdge(3)}}));

    // A vertex that no edge uses, so the edges still match those of a new two-edge wire. It
    // changes shorter, so the comparison above has to run first.
    const KEPPolyVertex* extra = shorter->MakeVertex(*KEPAdopt(KEPPolyPoint::New({9, 9, 9})));
    EXPECT_EQ(Comparator.Compare(*shorter, *MakeWireBody(2), &vertices), 1);
    EXPECT_EQ(vertices.cells, (Cells{{shorter.Get(), extra}}));
}

TEST(BodyComparator, PutsWhatIsMissingFirst)
{
    const auto quads = MakeBodyOn({KEPAdopt(KEPPolyTriQuadMeshImpl::New())}), empty = MakeBodyOn({MakeMesh()});
    const auto square = MakeFacesOnlyBody(1);
    // In ascending order, so comparing two indices gives the expected result. All 16 pairs run,
    // which covers both directions and each entry against itself, null against null included.
    const KEPPolyBody* ascending[] = {nullptr, quads.Get(), empty.Get(), square.Get()};
    for (int left = 0; left < 4; ++left) {
        for (int right = 0; right < 4; ++right)
            EXPECT_EQ(Comparator.Compare(ascending[left], ascending[right]), KEPCompareValues(left, right));
    }
}

} // namespace

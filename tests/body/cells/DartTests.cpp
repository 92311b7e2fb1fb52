/*
 * Exercises single darts and edges without a body: how sewing links two darts and shares their
 * cells, who holds a reference on a point, in which order orbits are walked and listed, and how
 * darts compare.
 */
#include "gorvik/body/cells/KEPPolyEdge.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"

#include <gtest/gtest.h>

#include <array>

TEST(Dart, SewingSharesCellsAndRefusesDifferentOnes)
{
    KEPPolyEdge edge, otherEdge;
    KEPPolyDart a, b, c;
    a.SetEdge(edge);
    c.SetEdge(otherEdge);
    EXPECT_EQ(a.SetEdge(otherEdge), E_FAIL);
    EXPECT_EQ(KEPPolyDart::Sew0(a, c), E_FAIL);
    EXPECT_EQ(KEPPolyDart::Sew2(a, c), E_FAIL);
    // The two refusals above must leave no half-made link behind.
    EXPECT_TRUE(a.IsFree0() && c.IsFree2());

    EXPECT_EQ(KEPPolyDart::Sew0(b, a), S_OK);
    EXPECT_EQ(b.GetEdge(), &edge);
    // Sew1 accepts darts of different edges, which Sew0 and Sew2 refused above: it leads from one
    // edge to the next.
    EXPECT_EQ(KEPPolyDart::Sew1(a, c), S_OK);
    EXPECT_EQ(KEPPolyDart::Sew1(b, c), E_FAIL);
    EXPECT_EQ(KEPPolyDart::Unsew1(a, b), E_FAIL);
    EXPECT_EQ(a.UnsewAll(), S_OK);
    EXPECT_TRUE(b.IsFree0() && c.IsFree1());

    // Sets one side only: b does not point back, so the undoing below is refused.
    EXPECT_EQ(a.SetAlpha2(&b), S_OK);
    EXPECT_EQ(a.UnsewAll(), E_FAIL);
}

TEST(Dart, HoldsOneReferenceOnItsPoint)
{
    const auto point = KEPAdopt(KEPPolyPoint::New());
    KEPPolyDart dart(*point);
    EXPECT_EQ(dart.SetPoint(point.Get()), S_OK);
    EXPECT_EQ(dart.SetPoint(nullptr), E_FAIL);
    // One reference is the test's and one the dart's: setting the same point again must not add a
    // third.
    EXPECT_EQ(point->GetRefCount(), 2);
    dart.DetachPoint();
    EXPECT_EQ(point->GetRefCount(), 1);
}

TEST(Dart, AnOpenOrbitIsWholeOnlyFromAnEnd)
{
    KEPPolyDart darts[4];
    KEPPolyDart::Sew1(darts[0], darts[1]);
    KEPPolyDart::Sew2(darts[1], darts[2]);
    KEPPolyDart::Sew1(darts[2], darts[3]);
    const auto walkFrom = [&](int start) {
        std::vector<std::ptrdiff_t> met;
        for (const KEPPolyDart* dart : KEPEach(KEPPolyOrbit12Iterator(&darts[start])))
            met.push_back(dart - darts);
        return met;
    };
    EXPECT_EQ(walkFrom(3), (std::vector<std::ptrdiff_t>{3, 2, 1, 0}));
    // The walk sets out over alpha1, from 1 to 0, and stops there because 0 has no alpha2. Darts 2
    // and 3 lie beyond dart 1's own alpha2 and are left out until the two ends are sewn.
    EXPECT_EQ(walkFrom(1), (std::vector<std::ptrdiff_t>{1, 0}));
    KEPPolyDart::Sew2(darts[3], darts[0]);
    EXPECT_EQ(walkFrom(1), (std::vector<std::ptrdiff_t>{1, 0, 3, 2}));
}

TEST(Cell, ListsItsNewestOrbitFirstAndShrinksBackToOne)
{
    KEPPolyEdge edge;
    KEPPolyDart darts[3];
    EXPECT_EQ(edge.GetNbOrbits(), 0u);
    EXPECT_EQ(edge.GetStartVertex(), nullptr);
    EXPECT_EQ(edge.GetEndPoint(), 0);
    for (KEPPolyDart& dart : darts)
        edge.AddManifoldEdge(dart);
    EXPECT_EQ(edge.GetNbDartLinks(), 3u);
    EXPECT_EQ(edge.GetVeryFirstDart(), &darts[2]);

    // Removes the oldest orbit, then the newest, so that the middle one remains.
    EXPECT_EQ(edge.RemoveManifoldEdge(darts[0]), S_OK);
    EXPECT_EQ(edge.RemoveManifoldEdge(darts[0]), E_FAIL);
    EXPECT_EQ(edge.RemoveManifoldEdge(darts[2]), S_OK);
    EXPECT_TRUE(edge.IsManifold());
    EXPECT_EQ(edge.GetVeryFirstDart(), &darts[1]);
}

TEST(Dart, TwoDartsOutsideABodyAreOrderedByAddress)
{
    // Neighbours in one array, so that the order of their addresses is certain.
    const std::array<KEPPolyDart, 2> darts;
    const KEPPolyDart& lower = darts[0];
    const KEPPolyDart& higher = darts[1];
    EXPECT_TRUE(KEPPolyDartLess(lower, higher));
    EXPECT_FALSE(KEPPolyDartLess(higher, lower));
    EXPECT_FALSE(KEPPolyDartLess(lower, lower));
}

/*
 * Checks that bounding volumes hold the points they were made from, even when the bounds are
 * rounded or the points have no volume. The oriented box is also checked for its size and axes.
 */
#include "gorvik/platform/spatial/KEPPolyBVComputeTools.h"

#include <gtest/gtest.h>

namespace {

TEST(BoundingVolumes, SinglePrecisionBoundsRoundOutward)
{
    // 16777217 is 2^24 + 1, which single precision would round to 16777216, leaving the point
    // above its upper bound. 1e60 is beyond its range, and 1e-60 would round to 0.
    for (const double value : {0.1, -0.1, 16777217.0, 1e-60, 1e60, -1e60}) {
        const KEPMathPoint point(value, value, value);
        EXPECT_TRUE(KEPPolyAABB({point, point}).GetMathBox().IsContaining(point)) << value;
    }
}

TEST(BoundingVolumes, TheOrientedBoxFitsSolidFlatThinAndPointLikeInput)
{
    const auto placement =
        KEPMathTransformation::Translation({1e4, -2e4, 5}) * KEPMathTransformation::Rotation({1, 2, 3}, 0.7);
    for (const KEPMathVector& half :
         {KEPMathVector(8, 3, 1), KEPMathVector(8, 3, 0), KEPMathVector(8, 0, 0), KEPMathVector()}) {
        std::vector<KEPMathPoint> points;
        for (int corner = 0; corner < 8; ++corner)
            points.push_back(placement * KEPMathBox(KEPMathPoint(-half), KEPMathPoint(half)).GetCorner(corner));

        KEPPolyOBB box;
        ASSERT_EQ(KEPPolyBVComputeTools::ComputeOBB(points, box, nullptr), S_OK);
        // The half sizes are compared in order, so the axes must come longest first.
        EXPECT_NEAR((box.Diagonal() - half).Norm(), 0, 1e-8);
        EXPECT_NEAR(box.U().Cross(box.V()).Dot(box.W()), 1, 1e-12);
        EXPECT_NEAR(box.U().Dot(box.V()), 0, 1e-12);
        for (const KEPMathPoint& point : points)
            EXPECT_TRUE(box.IsContaining(point));
    }

    KEPPolyOBB box;
    KEPPolyAABB aligned;
    EXPECT_EQ(KEPPolyBVComputeTools::ComputeOBB({}, box, &aligned), S_FALSE);
    EXPECT_TRUE(box.IsEmpty() && aligned.IsEmpty());
}

} // namespace

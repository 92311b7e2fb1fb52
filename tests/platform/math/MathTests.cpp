/*
 * Checks vectors, transformations, boxes and exact orientation tests at the places where plain
 * floating-point work goes wrong: extreme scales, flattened shapes, borders and nearly collinear
 * points. Expected values are worked out by hand, with small tolerances where rounding is expected
 * and exact comparison elsewhere.
 */
#include "gorvik/platform/math/KEPMathOBB.h"
#include "gorvik/platform/math/KEPPolyExactArithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(Vector, NormalizesAtAnyScaleAndLeavesZeroAlone)
{
    // The lengths are 3-4-5 triangles, so z is 4 / 5. Squaring 1e200 overflows and squaring 1e-200
    // underflows to zero, so a norm taken from plain squares would fail at both ends.
    for (const double scale : {1e-200, 1.0, 1e200})
        EXPECT_DOUBLE_EQ(KEPMathVector(3 * scale, 0, 4 * scale).Normalized().z, 0.8);
    EXPECT_EQ(KEPMathVector().Normalized(), KEPMathVector());
    EXPECT_EQ(KEPMathVector().GetAngleTo({-1, -1, -1}), 0);
}

TEST(Transformation, ComposesRightToLeftAndInverts)
{
    // The rightmost map acts first: (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0), then
    // moved to (10, 2, 0). A vector skips the move. The axis has length 2, so the rotation must
    // not depend on a unit axis.
    const auto map = KEPMathTransformation::Translation({10, 0, 0}) *
                     KEPMathTransformation::Rotation({0, 0, 2}, std::numbers::pi / 2) *
                     KEPMathTransformation::Scaling(2, -3, 1);
    EXPECT_NEAR((map * KEPMathPoint(1, 0, 0)).DistanceTo({10, 2, 0}), 0, 1e-14);
    EXPECT_NEAR((map * KEPMathVector(1, 0, 0) - KEPMathVector(0, 2, 0)).Norm(), 0, 1e-14);
    EXPECT_NEAR(map.GetMatrix().Determinant(), -6, 1e-14);
    EXPECT_NEAR(map.GetMatrix().GetLargestStretch(), 3, 1e-14);

    KEPMathTransformation inverse;
    ASSERT_TRUE(map.ComputeInverse(inverse));
    EXPECT_NEAR((inverse * (map * KEPMathPoint(4, 5, 6))).DistanceTo({4, 5, 6}), 0, 1e-13);
    EXPECT_FALSE(KEPMathTransformation::Scaling(1, 0, 1).ComputeInverse(inverse));
}

TEST(Box, StartsEmptyAndContainsItsBorder)
{
    KEPMathBox box;
    box.Inflate(1);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_FALSE(box.IsContaining(KEPMathPoint(), 1));

    box.SetExtremities(0, 1, 2, 3, 4, 5);
    EXPECT_TRUE(box.IsContaining(KEPMathPoint(1, 2, 5)));
    EXPECT_FALSE(box.IsContaining(KEPMathPoint(1, 2, 5.001)));
    EXPECT_TRUE(box.IsIntersecting({{1, 3, 5}, {9, 9, 9}}));
}

TEST(OrientedBox, StillHoldsItsCornersAfterAShearOrAFlattening)
{
    const KEPMathBox box({1, 2, 3}, {2, 4, 7});
    // The first matrix has determinant 1 and shears; the second has rank one and squashes the box
    // onto a line.
    for (const KEPMath3x3Matrix& matrix :
         {KEPMath3x3Matrix({1, 1, 0}, {0, 2, 1}, {3, 0, -1}), KEPMath3x3Matrix({}, {1, 1, 0}, {2, 2, 0})}) {
        const KEPMathTransformation map(matrix, {5, 5, 5});
        const KEPMathOBB image = map * KEPMathOBB(box);
        for (int corner = 0; corner < 8; ++corner)
            EXPECT_TRUE(image.IsContaining(map * box.GetCorner(corner), 1e-12));
    }
}

TEST(ExactArithmetic, SeesOneUnitInTheLastPlace)
{
    // This is the spacing of doubles from 0.5 up to 1, so each step moves the point to the next
    // double. Against the line y = x, i = 0 and j = 1 lies just left of it and gives 1.
    const double unit = std::ldexp(1.0, -53);
    for (int i = 0; i < 32; ++i) {
        for (int j = 0; j < 32; ++j) {
            const KEPMathVector2D near = {0.5 + i * unit, 0.5 + j * unit};
            EXPECT_EQ(KEPPolyExactArithmetic::GetOrientation({12, 12}, {24, 24}, near), (j > i) - (j < i));
            EXPECT_EQ(KEPPolyExactArithmetic::AreColinear({7, 12, 12}, {7, 24, 24}, {7, near.x, near.y}), i == j);
        }
    }
}

} // namespace

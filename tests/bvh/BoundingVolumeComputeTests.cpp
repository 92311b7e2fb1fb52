/*
 * Checks how a bounding volume is derived from the math surface behind a mesh, and how it is put
 * into a node that already has a box. CanonicVolume makes a one-triangle mesh, gives it the
 * surface and takes ownership of the volume that comes back. The expected numbers follow from the
 * placement Stretch.
 */
#include "gorvik/bvh/volumes/KEPPolyBoundingVolumeCompute.h"
#include "gorvik/geometry/supports/KEPPolyMathSurfaceSupport.h"
#include "gorvik/platform/math/shapes/KEPPolyMathSurfaces.h"

#include "tests/bvh/Hierarchies.h"

namespace {

using Compute = KEPPolyBoundingVolumeCompute;
using Volume = KEPPolyBoundingVolume;

// The scaling acts first and the shift second, so a point (x, y, z) goes to (2x + 1, 2y, 3z).
const auto Stretch = KEPMathTransformation::Translation({1, 0, 0}) * KEPMathTransformation::Scaling(2, 2, 3);

/// The stretched volume of a triangle that spans z from 2 to 6 and claims to lie on the math surface.
std::unique_ptr<Volume> CanonicVolume(KEPPolyMathSurface* math, KEPStatus expected = S_OK)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{1, 0, 2}, {0, 1, 3}, {1, 0, 6}}, {{1, 2, 3}});
    if (math)
        mesh->SetSupport(KEPMake<KEPPolyMathSurfaceSupport>(math).Get());
    Volume* volume = nullptr;
    EXPECT_EQ(Compute::ComputeBVFromPolyCanonicSurface(*mesh, volume, &Stretch), expected);
    return std::unique_ptr<Volume>(volume);
}

TEST(BoundingVolumeCompute, CanonicVolumesFollowAScalingPlacement)
{
    const KEPMathVector up(0, 0, 1);
    const auto cylinder =
        dynamic_cast<KEPPolyBoundingCylinder&>(*CanonicVolume(new KEPPolyMathCylinderSurface({}, up, 1)));
    // The triangle's z range of 2 to 6 becomes 6 to 18, which gives the centre 12 and the half
    // length 6. The radius grows by the largest factor, 1 * 3, so that the volume still covers the
    // stretched surface.
    EXPECT_EQ(cylinder.GetCenter(), KEPMathPoint(1, 0, 12));
    EXPECT_EQ(cylinder.GetAxis() * cylinder.GetHalfLength(), up * 6);
    EXPECT_NEAR(cylinder.GetRadius(), 3, 1e-9);

    const auto sphere =
        dynamic_cast<KEPPolyBoundingSphere&>(*CanonicVolume(new KEPPolyMathSphereSurface({0, 0, 1}, 2)));
    EXPECT_EQ(sphere.GetCenter(), KEPMathPoint(1, 0, 3));
    EXPECT_NEAR(sphere.GetRadius(), 6, 1e-9);

    const auto plane =
        dynamic_cast<KEPPolyBoundingPlane&>(*CanonicVolume(new KEPPolyMathPlaneSurface({}, {1, 0, 1}, {0, 1, 0})));
    // A normal does not stretch like a point: the plane's directions become (2, 0, 3) and (0, 2,
    // 0), whose cross product (-6, 0, 4) is parallel to (-3, 0, 2).
    EXPECT_NEAR((plane.GetNormal() - KEPMathVector(-3, 0, 2).Normalized()).Norm(), 0, 1e-9);

    // A torus has no matching volume and is a failure, while a mesh without a support gives
    // S_FALSE; neither hands out a volume.
    EXPECT_FALSE(CanonicVolume(new KEPPolyMathTorusSurface({}, up, 3, 1), E_FAIL));
    EXPECT_FALSE(CanonicVolume(nullptr, S_FALSE));
}

TEST(BoundingVolumeCompute, ACanonicVolumeTakesTheFirstPlaceUnlessItIsAPlane)
{
    KEPBVHNode node(std::make_unique<KEPPolyAABB>());
    Volume* plane = new KEPPolyBoundingPlane;
    Volume* sphere = new KEPPolyBoundingSphere;
    EXPECT_EQ(Compute::UpdateBVsFromCanonicalSurface(node, plane), S_OK);
    EXPECT_EQ(Compute::UpdateBVsFromCanonicalSurface(node, sphere), S_OK);
    EXPECT_EQ(node.GetBoundingVolume(), sphere);

    EXPECT_EQ(Compute::UpdateBVsFromCanonicalSurface(node, plane), S_OK);
    EXPECT_EQ(node.GetBoundingVolume()->GetTypeID(), Volume::eAABB);
    EXPECT_EQ(node.GetSecondBoundingVolume(), sphere);
    EXPECT_EQ(Compute::UpdateBVsFromCanonicalSurface(node, plane), E_INVALIDARG);
}

} // namespace

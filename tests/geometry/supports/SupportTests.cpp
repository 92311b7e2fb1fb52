/*
 * Builds supports over planes, cylinders, spheres and curves and compares the limits, orientation,
 * copies and normals they give with known values. The face tests share one path: SupportOfStrip
 * bends a small grid with the mapping a test passes in, marks its borders and has a support worked
 * out from mesh and surface, so the expected limits follow from the mapping. The other tests build
 * their objects directly.
 */
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/supports/KEPPolyMathCurveSupport.h"
#include "gorvik/geometry/supports/KEPPolyMathSurfaceSupport.h"
#include "gorvik/geometry/supports/KEPPolyPrimitiveSupports.h"

#include "tests/geometry/supports/BorderedFace.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>

using std::numbers::pi;

namespace {

using Limits = std::array<double, 4>;

/// The support of a face on a strip of two squares, whose point at (x, y) from (0, 0) to (2, 1) is placed as given.
KEPRef<KEPPolyMathSurfaceSupport> SupportOfStrip(KEPPolyMathSurface* surface,
                                                 const std::function<KEPMathPoint(double, double)>& place)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 1);
    // Each vertex is read before it is moved, so the mapping gets plain grid coordinates.
    for (int vertex = 1; vertex <= 6; ++vertex)
        mesh->SetVertexPosition(vertex, place(PositionOf(*mesh, vertex).x, PositionOf(*mesh, vertex).y));
    // The edges meet at the corners 1, 3, 6 and 4 and go once round the strip. The named local
    // keeps the bordered face in being while New reads the mesh.
    const BorderedFace bordered(*mesh, {{1, 2, 3}, {3, 6}, {6, 5, 4}, {4, 1}});
    return KEPAdopt(KEPPolyMathSurfaceSupport::New(*mesh, surface));
}

KEPPolyMathSurface* NewGround()
{
    return new KEPPolyMathPlaneSurface({}, {1, 0, 0}, {0, 1, 0});
}

auto IsNear(const Limits& expected)
{
    return testing::Pointwise(testing::DoubleNear(1e-5), expected);
}

TEST(SurfaceSupport, FindsTheRectangleOfAPlanarFace)
{
    Limits limits{};
    auto& [uMin, uMax, vMin, vMax] = limits;
    // x from 0 to 2 becomes 1 to 3, and y from 0 to 1 becomes 0 to -3, hence the limits 1, 3, -3,
    // 0. Flipping y alone turns the winding over, hence the orientation -1.
    const auto mirrored =
        SupportOfStrip(NewGround(), [](double x, double y) { return KEPMathPoint(1 + x, -3 * y, 0); });
    EXPECT_EQ(mirrored->GetIsoparLimits(uMin, uMax, vMin, vMax), S_OK);
    EXPECT_THAT(limits, IsNear({1, 3, -3, 0}));
    EXPECT_EQ(mirrored->GetOrientation(), -1);
    EXPECT_EQ(KEPPolyGetCylinderLimits(*mirrored, uMin, uMax, vMin, vMax), S_FALSE);

    const auto turn = KEPMathTransformation::Rotation({0, 0, 1}, pi / 6);
    const auto turned = SupportOfStrip(NewGround(), [&](double x, double y) { return turn * KEPMathPoint(x, y, 0); });
    // Asking a clone shows that the limits are carried over by the copy.
    EXPECT_EQ(KEPAdopt(turned->Clone())->GetIsoparLimits(uMin, uMax, vMin, vMax), S_OK);
    // Which side becomes u is left open, so only the area, 2 by 1, is compared.
    EXPECT_NEAR((uMax - uMin) * (vMax - vMin), 2, 1e-5);
    // The product is the sine times the cosine of the angle between the plane's u axis and the
    // strip's long side. It is zero when they are parallel or at right angles, so the support's
    // plane must have been turned to fit the strip.
    EXPECT_NEAR(turned->GetSurface()->CastAsPlane()->GetU().Cross(turn * KEPMathVector(1, 0, 0)).Dot({0, 0, 1}) *
                    turned->GetSurface()->CastAsPlane()->GetU().Dot(turn * KEPMathVector(1, 0, 0)),
                0, 1e-5);
    EXPECT_EQ(turned->GetOrientation(), 1);

    // Shearing makes a parallelogram, which no isoparametric rectangle describes.
    EXPECT_FALSE(
        SupportOfStrip(NewGround(), [](double x, double y) { return KEPMathPoint(x + y, y, 0); })->HasIsoparLimits());
    // Here the shape is a rectangle, but it lies one unit above the plane.
    EXPECT_FALSE(
        SupportOfStrip(NewGround(), [](double x, double y) { return KEPMathPoint(x, y, 1); })->HasIsoparLimits());
}

TEST(SurfaceSupport, FindsTheArcThatACylindricalFaceCovers)
{
    // The radius that the vertices have is a hair above the cylinder's, as rounding may make it.
    for (const auto& [sweep, expected, orientation] :
         {std::tuple(pi / 2, Limits{0, pi / 2, 0, 5}, 1), {-1.5 * pi, Limits{-1.5 * pi, 0, 0, 5}, -1}}) {
        auto* cylinder = new KEPPolyMathCylinderSurface({}, {0, 0, 1}, 2);
        cylinder->SetCylinderBaseAxes({1, 0, 0});
        // x reaches 2, so the far end lies at the full sweep. Both sweeps end at the same place,
        // since -270 degrees is also 90; only the middle vertices, at 45 or -135 degrees, tell the
        // short arc from the long one.
        const double step = sweep / 2;
        const auto support = SupportOfStrip(cylinder, [&](double x, double y) {
            return KEPMathPoint(2.00001 * std::cos(step * x), 2.00001 * std::sin(step * x), 5 * y);
        });
        Limits limits{};
        EXPECT_EQ(KEPPolyGetCylinderLimits(*support, limits[0], limits[1], limits[2], limits[3]), S_OK);
        EXPECT_THAT(limits, IsNear(expected));
        EXPECT_EQ(support->GetOrientation(), orientation);
    }
}

TEST(SurfaceSupport, IsReversedByAReversedProxy)
{
    const auto mesh = MakeMesh();
    const auto support = KEPAdopt(KEPPolyMathSurfaceSupport::New(*mesh, NewGround()));
    EXPECT_FALSE(support->HasIsoparLimits());
    support->SetOrientation(1);
    mesh->SetSupport(support.Get());

    const auto proxy = KEPAdopt(KEPPolyProxyMesh::New(*mesh));
    KEPRef<KEPIPolySurfaceSupport> seen;
    EXPECT_EQ(proxy->GetSupport(seen.Out()), S_OK);
    EXPECT_EQ(seen.Get(), support.Get());
    // Until this call the proxy hands out the mesh's own support object; afterwards it must answer
    // with one of opposite orientation.
    proxy->SetOrientation(false, true);
    EXPECT_EQ(proxy->GetSupport(seen.Out()), S_OK);
    EXPECT_EQ(seen->GetOrientation(), -1);
    // A support over a plane keeps the interface's answer, and so does its reversed view.
    EXPECT_FALSE(support->IsPlanar() || seen->IsPlanar());
}

TEST(Supports, CopiesOutliveTheirSources)
{
    KEPPolySphereSupport sphere({}, 1);
    // The source is released at the end of this statement, so the centre read next must be the
    // target's own. The reference count belongs to the object and must not change with the
    // assignment.
    sphere = *KEPMake<KEPPolySphereSupport>(KEPMathPoint(1, 2, 3), 4);
    EXPECT_EQ(sphere.GetCenter(), KEPMathPoint(1, 2, 3));
    EXPECT_EQ(sphere.GetRefCount(), 1);

    auto line = KEPMake<KEPPolyMathCurveSupport>(new KEPPolyMathLine({1, 0, 0}, {0, 3, 0}));
    line->SetID(7);
    line = KEPAdopt(line->Clone());
    EXPECT_EQ(line->GetID(), 7U);
    // The direction (0, 3, 0) counts as a unit vector: parameter 2 leads 2 along y, not 6.
    EXPECT_EQ(line->GetCurve()->Evaluate(2), KEPMathPoint(1, 2, 0));

    const auto bezier = KEPMake<KEPPolyMathCurveSupport>(new KEPPolyMathCubicBezierCurve({}, {1, 0, 0}, {}, {}));
    KEPRef<KEPPolyMathCurve> copy;
    // A Bezier curve gives no copy here, and Clone must then return null rather than a support
    // without a curve.
    EXPECT_EQ(bezier->GetNewMathCurve(copy.Out()), E_OUTOFMEMORY);
    EXPECT_EQ(bezier->Clone(), nullptr);
}

TEST(MathSurfaces, HaveTheNormalOfTheirDerivatives)
{
    const KEPRef<KEPPolyMathSurface> surfaces[] = {
        KEPMake<KEPPolyMathPlaneSurface>(KEPMathPoint(), KEPMathVector(1, 1, 0), KEPMathVector(0, 1, 1)),
        KEPMake<KEPPolyMathCylinderSurface>(KEPMathPoint(), KEPMathDirection(1, 2, 3), 2),
        KEPMake<KEPPolyMathSphereSurface>(KEPMathPoint(1, 2, 3), 2),
        KEPMake<KEPPolyMathTorusSurface>(KEPMathPoint(), KEPMathDirection(1, 2, 3), 5, 1),
        KEPMake<KEPPolyMathConeSurface>(KEPMathPoint(), KEPMathDirection(1, 2, 3), 0.4),
    };
    for (const auto& surface : surfaces) {
        KEPMathPoint at, alongU, alongV;
        KEPMathVector normal;
        // Steps of 1e-6 along u and v give two difference vectors whose cross product, once
        // normalized, approximates the normal. The call at the base point comes last because each
        // call overwrites the normal.
        surface->Evaluate(0.3 + 1e-6, 0.7, alongU, normal);
        surface->Evaluate(0.3, 0.7 + 1e-6, alongV, normal);
        surface->Evaluate(0.3, 0.7, at, normal);
        EXPECT_NEAR(((alongU - at).Cross(alongV - at).Normalized() - normal).Norm(), 0, 1e-5) << surface->GetType();
    }
}

} // namespace

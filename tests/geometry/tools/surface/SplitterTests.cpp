/*
 * Splits meshes along the planes of an oriented box and checks which triangles land in which part,
 * then covers the compression of sub-meshes and the facing of triangles towards a view. Most
 * splitter tests place small triangles at chosen centres, so the expected parts can be worked out
 * from coordinates, and Split turns the pieces into lists of triangle numbers. CollectLeaves
 * instead splits recursively until the limit is met and compresses and restores each part on the
 * way.
 */
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/tools/splitting/KEPPolySubMeshShrinkerVisitor.h"
#include "gorvik/geometry/tools/splitting/KEPPolySurfaceSplitterVisitor.h"
#include "gorvik/geometry/tools/splitting/KEPPolyTrianglePartitionDefiners.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathTransformation.h"
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using Ids = std::vector<int>;
using Shrinker = KEPPolySubMeshShrinkerVisitor;

Ids TrianglesOf(const KEPIPolySurface& surface)
{
    Ids triangles;
    for (const int triangle : KEPEach(KEPPolyFacetsOf(surface)))
        triangles.push_back(triangle);
    return triangles;
}

/// A small triangle for each centre, which is its reference point.
KEPRef<KEPPolyMeshImpl> MakeCloud(const std::vector<KEPMathPoint>& centers)
{
    auto mesh = MakeMesh();
    // The first two corners lie opposite each other about the centre, so the triangle's bounding
    // box is centred exactly there, while the mean of its corners is not. Quarters are exact in
    // binary, so a centre on a dividing plane stays on it.
    const KEPMathVector step(0.25, 0.25, 0.25);
    for (const KEPMathPoint& center : centers)
        FillMesh(*mesh, {center - step, center + step, center + KEPMathVector(0.25, 0, 0)}, {{1, 2, 3}});
    return mesh;
}

KEPPolyOBB BoxOfSize(double x, double y, double z)
{
    // The arguments are half lengths, and the box is centred on the origin, so its middle planes
    // are the coordinate planes.
    return KEPMathOBB(KEPMathBox({-x, -y, -z}, {x, y, z}));
}

std::vector<Ids> Split(const KEPIPolyMesh& mesh, const KEPPolyOBB& obb, int limit, KEPStatus expected = S_OK)
{
    KEPIPolySurfaceIterator* pieces = nullptr;
    EXPECT_EQ(KEPPolyOBBSplit(mesh, obb, limit, pieces), expected);
    // Pieces are expected only with S_OK; for other results the loop below has nothing to visit
    // and the list stays empty.
    EXPECT_EQ(pieces != nullptr, expected == S_OK);
    std::vector<Ids> parts;
    for (const KEPIPolySurface* piece : KEPEach(std::unique_ptr<KEPIPolySurfaceIterator>(pieces)))
        parts.push_back(TrianglesOf(*piece));
    return parts;
}

/// Triangle k + 1 lies in octant k, whose bits from the highest are x, y and z.
KEPRef<KEPPolyMeshImpl> MakeOctants(int nbTriangles)
{
    std::vector<KEPMathPoint> centers;
    // Only the three low bits of k count, so from triangle 9 on the octants fill up again:
    // triangle 9 lies where triangle 1 does.
    for (int k = 0; k < nbTriangles; ++k)
        centers.emplace_back(k & 4 ? 1 : -1, k & 2 ? 1 : -1, k & 1 ? 1 : -1);
    return MakeCloud(centers);
}

void ExpectSurvivesCompression(const KEPPolySubMesh& part)
{
    void* data = nullptr;
    ASSERT_EQ(Shrinker::CompressMesh(part, data), S_OK);
    KEPRef<KEPIPolyMesh> restored;
    ASSERT_EQ(Shrinker::DecompressMesh(data, part.GetParentMesh(), restored.Out()), S_OK);
    // S_FALSE is also the answer for a null pointer: after decompression there is nothing left to
    // destroy. The restored mesh is compared only afterwards, so it cannot lean on the compressed
    // data.
    EXPECT_EQ(Shrinker::DestroyCompressedData(data), S_FALSE);
    EXPECT_EQ(TrianglesOf(*restored), TrianglesOf(part));
    EXPECT_EQ(CornersOf(*restored), CornersOf(part));
}

void CollectLeaves(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base, int limit, Ids& triangles)
{
    KEPPolyAABB aabb;
    KEPPolyOBB obb;
    ASSERT_EQ(KEPPolyGetAABBAndOBB(mesh, aabb, obb), S_OK);
    // Both boxes must hold each corner of each triangle. Positions come from the base mesh, since
    // the parts use its vertex numbers.
    for (const Corners& corners : CornersOf(mesh)) {
        for (const int vertex : corners)
            ASSERT_TRUE(obb.IsContaining(PositionOf(base, vertex)) &&
                        aabb.GetMathBox().IsContaining(PositionOf(base, vertex)));
    }

    KEPIPolySurfaceIterator* pieces = nullptr;
    // A mesh at or below the limit gives S_FALSE and no pieces, which makes it a leaf whose
    // triangles are collected.
    ASSERT_EQ(KEPPolyOBBSplit(mesh, obb, limit, pieces), mesh.GetNbTriangles() > limit ? S_OK : S_FALSE);
    if (!pieces)
        std::ranges::copy(TrianglesOf(mesh), std::back_inserter(triangles));
    for (const KEPIPolySurface* piece : KEPEach(std::unique_ptr<KEPIPolySurfaceIterator>(pieces))) {
        const KEPPolySubMesh* part = KEPPolySubMesh::Cast(piece);
        // Even a part of a part must refer to the base mesh, so that views do not pile up and
        // triangle numbers keep their meaning at each depth.
        ASSERT_EQ(&part->GetParentMesh(), &base);
        // Strictly fewer triangles in each part is what makes the recursion end.
        ASSERT_LT(part->GetNbTriangles(), mesh.GetNbTriangles());
        ExpectSurvivesCompression(*part);
        CollectLeaves(*part, base, limit, triangles);
    }
}

TEST(Splitter, PartitionsAnyMeshDownToTheLimit)
{
    const auto flat = MakeMesh();
    FillGrid(*flat, 12, 12);
    const auto thin = MakeMesh();
    FillGrid(*thin, 60, 1);
    const auto torus = MakeMesh();
    FillTorus(*torus, 20, 9);
    // Neither these 37 triangles in one place nor the nine without extent can be told apart by a
    // plane, yet they must still come down to the limit.
    const auto coincident = MakeCloud(std::vector<KEPMathPoint>(37, {5, 6, 7}));
    const auto collapsed = MakeMesh();
    FillMesh(*collapsed, std::vector<KEPMathPoint>(3), std::vector<Corners>(9, {1, 2, 3}));

    for (const auto& mesh : {flat, thin, torus, coincident, collapsed, MakeOctants(64)}) {
        for (const int limit : {1, 10}) {
            Ids triangles;
            CollectLeaves(*mesh, *mesh, limit, triangles);
            std::ranges::sort(triangles);
            // Equality with the full list, after sorting, shows that no triangle is lost or put in
            // two parts.
            EXPECT_EQ(triangles, TrianglesOf(*mesh));
        }
    }
}

TEST(Splitter, ChoosesTheNumberOfPartsByExcessAndShape)
{
    const KEPPolyOBB bulky = BoxOfSize(4, 3, 2);
    Split(*MakeOctants(10), bulky, 10, S_FALSE);
    // With a limit of 10, two parts are expected up to 15 triangles, four up to 30 and eight
    // beyond. From eight triangles on each octant is occupied, so no part is missing for being
    // empty.
    for (const auto& [nbTriangles, nbParts] : {std::pair(11, 2U), {15, 2U}, {16, 4U}, {30, 4U}, {31, 8U}})
        EXPECT_EQ(Split(*MakeOctants(nbTriangles), bulky, 10).size(), nbParts) << nbTriangles;
    // A long box lowers the number: 10 is more than three times the next side and gives two parts,
    // while 9 is exactly three times 3 and still gives four.
    EXPECT_EQ(Split(*MakeOctants(31), BoxOfSize(10, 3, 2), 10).size(), 2U);
    EXPECT_EQ(Split(*MakeOctants(31), BoxOfSize(9, 3, 2), 10).size(), 4U);
}

TEST(Splitter, OrdersAxesByLengthAndSettlesTies)
{
    const auto octants = MakeOctants(8);
    // The order of lengths is y, z, x, so y divides first and z second. Triangles 1 and 5 differ
    // only in x and stay together.
    EXPECT_THAT(Split(*octants, BoxOfSize(2, 4, 3), 3), ElementsAre(Ids{1, 5}, Ids{2, 6}, Ids{3, 7}, Ids{4, 8}));
    EXPECT_THAT(Split(*octants, BoxOfSize(4, 2, 2), 7), ElementsAre(Ids{1, 3, 5, 7}, Ids{2, 4, 6, 8}));

    // A point on a plane stays on the near side, except on that of c in the second quarter.
    const auto onPlanes = MakeCloud({{0, 0, 0}, {-1, -1, -1}, {-1, 1, 0}, {-1, 1, 1}, {1, 1, 0}, {1, 1, -1}});
    // Triangle 1 lies on the three planes and joins triangle 2 on the low sides. Triangles 3 and 5
    // both have z = 0, but 3 goes up to join 4 at z = 1, while 5 goes down to join 6 at z = -1.
    // Octants without triangles give no part.
    EXPECT_THAT(Split(*onPlanes, BoxOfSize(4, 3, 2), 1), ElementsAre(Ids{1, 2}, Ids{3, 4}, Ids{5, 6}));
}

TEST(Splitter, HalvesAtTheMedianWhenThePlanesDivideNothing)
{
    const auto oneSided = MakeCloud({{5, 1, 1}, {1, 1, 1}, {4, 1, 1}, {2, 1, 1}, {3, 1, 1}});
    const KEPPolyOBB obb = BoxOfSize(8, 7, 6);
    // The centres share one octant. Ordered by x the triangles are 2, 4, 5, 3, 1; the lower half
    // takes two of the five, and each part lists its triangles by number.
    EXPECT_THAT(Split(*oneSided, obb, 1), ElementsAre(Ids{2, 4}, Ids{1, 3, 5}));
    KEPIPolySurfaceIterator* pieces = nullptr;
    // Passing false switches the median fallback off, so the same input stays undivided.
    EXPECT_EQ(KEPPolySurfaceSplitterVisitor(false).Run(*oneSided, obb, 1, pieces), S_FALSE);
    // One triangle is over a limit of 0 but cannot be divided further.
    Split(*MakeOctants(1), obb, 0, S_FALSE);

    const auto octants = MakeOctants(8);
    KEPPolySurfaceContainer parts;
    // Three halvings make eight parts of one triangle each; a fourth would need more triangles
    // than there are. The size checked below also shows that the failed call leaves no parts
    // behind.
    EXPECT_EQ(KEPPolySurfaceSplitterVisitor().MedianSplit(*octants, *octants, KEPMathTransformation(), 4, parts),
              E_FAIL);
    ASSERT_EQ(KEPPolySurfaceSplitterVisitor().MedianSplit(*octants, *octants, KEPMathTransformation(), 3, parts), S_OK);
    ASSERT_EQ(parts.Size(), 8);
    for (int position = 1; position <= 8; ++position)
        EXPECT_THAT(TrianglesOf(*parts[position]), ElementsAre(position));
}

TEST(Splitter, ReportsWhatItCannotUse)
{
    const auto mesh = MakeOctants(8);
    Split(*mesh, KEPPolyOBB(), 1, E_INVALIDARG);
    const auto dangling = KEPAdopt(KEPPolySubMesh::New(*mesh));
    // The parent has eight triangles, so 99 refers to none.
    for (const int triangle : {1, 8, 99})
        dangling->AddParentTriangle(triangle);
    Split(*dangling, BoxOfSize(4, 3, 2), 1, E_FAIL);

    // A caller's mesh may have no triangle iterator to give.
    struct WithoutIterator : KEPPolySubMesh {
        explicit WithoutIterator(KEPIPolyMesh& parent) : KEPPolySubMesh(parent) {}
        using KEPPolySubMesh::GetTriangleIterator;
        KEPStatus GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const override
        {
            iterator = nullptr;
            return S_FALSE;
        }
    };
    const auto withoutIterator = KEPMake<WithoutIterator>(*mesh);
    for (const int triangle : {1, 2, 8})
        withoutIterator->AddParentTriangle(triangle);
    EXPECT_THAT(Split(*withoutIterator, BoxOfSize(4, 3, 2), 1, S_FALSE), testing::IsEmpty());

    struct OutOfParts : KEPPolySurfaceSplitterVisitor {
        KEPPolySubMesh* NewSubMesh(const KEPIPolyMesh& base) override
        {
            // Hands out as many parts as set in left and then returns null, which stands for a
            // failed allocation.
            return left-- > 0 ? KEPPolySurfaceSplitterVisitor::NewSubMesh(base) : nullptr;
        }
        int left = 0;
    };
    // The planes take two parts, and the fallback two more.
    for (const int available : {1, 3}) {
        OutOfParts splitter;
        splitter.left = available;
        KEPIPolySurfaceIterator* pieces = nullptr;
        // The three triangles all have x = -1, so the plane across x separates none of them and
        // the median fallback follows. With one part available the plane step runs out at its
        // second; with three, the fallback does.
        EXPECT_EQ(splitter.Run(*MakeOctants(3), BoxOfSize(4, 3, 2), 2, pieces), E_OUTOFMEMORY);
    }
}

TEST(Shrinker, CompressesOnlySubMeshes)
{
    const auto mesh = MakeOctants(2);
    // A sub-mesh without triangles must also survive the round trip.
    ExpectSurvivesCompression(*KEPAdopt(KEPPolySubMesh::New(*mesh)));
    void* data = nullptr;
    EXPECT_EQ(Shrinker::CompressMesh(*mesh, data), E_INVALIDARG);
    KEPRef<KEPIPolyMesh> restored;
    EXPECT_EQ(Shrinker::DecompressMesh(data, *mesh, restored.Out()), E_FAIL);
    EXPECT_EQ(Shrinker::DestroyCompressedData(nullptr), S_FALSE);
}

TEST(SilhouettePartition, TellsWhichWayEachTriangleFaces)
{
    const auto mesh = MakeMesh();
    // The normals point along +x, -x and +z. The fourth triangle has its corners on one line and
    // so no normal, and the fifth number belongs to no triangle; both give 0.
    FillMesh(*mesh, {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {2, 0, 0}},
             {{1, 2, 3}, {1, 3, 2}, {1, 4, 2}, {1, 4, 5}});
    const auto valuesOf = [&](const double* view, bool isPerspective, double tolerance) {
        const KEPPolySilhouettePartition partition(*mesh, view, isPerspective, tolerance);
        Ids values;
        for (int triangle = 1; triangle <= 5; ++triangle)
            values.push_back(partition.GetPartitionValue(triangle));
        return values;
    };
    const double slanted[] = {-100, 0, 5};
    const double eye[] = {0.1, 0.3, -9};
    // Without a direction the answers are those for a view along +x.
    EXPECT_THAT(valuesOf(nullptr, false, 0), ElementsAre(1, -1, 0, 0, 0));
    // Scaled to unit length, the direction has a z part of about 0.05, so the third triangle
    // counts as facing with a tolerance of 0.01 but as edge-on with 0.1.
    EXPECT_THAT(valuesOf(slanted, false, 0.01), ElementsAre(-1, 1, 1, 0, 0));
    EXPECT_THAT(valuesOf(slanted, false, 0.1), ElementsAre(-1, 1, 0, 0, 0));
    EXPECT_THAT(valuesOf(eye, true, 0), ElementsAre(1, -1, -1, 0, 0));
    // A perspective view without an eye point cannot decide anything, so the values are all 0.
    EXPECT_THAT(valuesOf(nullptr, true, 0), ElementsAre(0, 0, 0, 0, 0));
}

} // namespace

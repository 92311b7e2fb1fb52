/*
 * Puts questions about boxes, ranges, supports and normals to the default surface tools and to the
 * free functions around them, and checks how the answer depends on the kind of surface. Editable
 * and compact meshes, views, a raw buffer mesh and a plain point set take turns as input. The
 * tests tell apart S_OK, S_FALSE for a question that does not apply or finds nothing, and E_FAIL,
 * and often check that outputs keep their old values.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyRawBuffersMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/geometry/tools/surface/KEPPolySurfaceVolumes.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathTransformation.h"
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

namespace {

const KEPIPolySurfaceConstTools& Tools = *KEPPolyGetDefaultSurfaceConstTools();

struct PlanarSupport : KEPIPolySurfaceSupport {
    Type GetType() const override { return eMathSurface; }
    bool IsPlanar() const override { return true; }
    KEPStatus GetID(unsigned int& id) const override
    {
        id = 42;
        return S_OK;
    }
};

/// A surface that is not a triangle mesh, with the vertices of one.
struct PointSet : KEPIPolySurface {
    bool IsEditable() const override { return false; }
    int GetNbVertices() const override { return mesh->GetNbVertices(); }
    KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const override
    {
        return mesh->GetVertexIterator(iterator);
    }
    KEPStatus GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const override
    {
        return mesh->GetVertexPositionLayer(layer);
    }
    KEPStatus GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*&) const override { return E_FAIL; }
    int GetNbFacets() const override { return 0; }
    int GetMaxFacetSize() const override { return 0; }
    KEPStatus GetFacetIterator(KEPIPolySurfaceFacetIterator*&) const override { return E_FAIL; }
    KEPStatus GetFacet(int, KEPRawCollint&) const override { return E_FAIL; }

    KEPRef<KEPPolyMeshImpl> mesh = MakeMesh();
};

TEST(SurfaceTools, CountAnIsolatedVertexOnlyWhereAllVerticesAreWalked)
{
    const auto editable = MakeMesh();
    FillTetrahedron(*editable);
    // The vertex at x = 50 belongs to no triangle, while the tetrahedron ends at x = 1. The reach
    // along x therefore shows whether that vertex was counted.
    FillMesh(*editable, {{50, 0, 0}}, {});
    const auto compact = KEPAdopt(KEPPolyCompactMesh::New(*editable));
    const auto shift = KEPMathTransformation::Translation({100, 0, 0});
    const auto reachOf = [](const KEPIPolyMesh& mesh, const KEPMathTransformation* placement) {
        KEPPolyAABB aabb;
        EXPECT_EQ(KEPPolyGetAABB(mesh, aabb, placement), S_OK);
        return aabb.GetMathBox().GetHigh().x;
    };
    EXPECT_EQ(reachOf(*editable, nullptr), 50);
    // 101 is the tetrahedron's end moved by 100; with the isolated vertex it would be 150. A
    // placement thus makes the editable mesh behave like the compact one here.
    EXPECT_EQ(reachOf(*editable, &shift), 101);
    EXPECT_EQ(reachOf(*compact, nullptr), 1);

    KEPPolyOBB obb;
    ASSERT_EQ(KEPPolyGetOBB(*compact, obb, &shift), S_OK);
    // The oriented box does count the isolated vertex, moved from 50 to 150, and must not reach
    // back to its old place.
    EXPECT_TRUE(obb.IsContaining({150, 0, 0}));
    EXPECT_FALSE(obb.IsContaining({50, 0, 0}));
    KEPPolyBoundingSphere sphere;
    ASSERT_EQ(KEPPolyGetBoundingSphere(*compact, sphere, &shift), S_OK);
    // The centre is that of the tetrahedron's own box, 0 to 1 on each axis, moved by 100, so the
    // sphere leaves the isolated vertex out.
    EXPECT_EQ(sphere.GetCenter(), KEPMathPoint(100.5, 0.5, 0.5));
}

TEST(SurfaceTools, TellAnEmptyMeshFromAnUnreadableOne)
{
    const KEPMathBox unit({0, 0, 0}, {1, 1, 1});
    KEPPolyAABB aabb(unit);
    KEPPolyOBB obb;
    const auto mesh = MakeMesh();
    // Asked for both boxes, an empty mesh gives S_FALSE and leaves the old box alone; asked for
    // the aligned box only, it gives S_OK and empties it.
    EXPECT_EQ(KEPPolyGetAABBAndOBB(*mesh, aabb, obb), S_FALSE);
    EXPECT_EQ(aabb.GetMathBox(), unit);
    EXPECT_EQ(KEPPolyGetAABB(*mesh, aabb), S_OK);
    EXPECT_TRUE(aabb.IsEmpty());
    std::pair<int, int> range;
    Tools.GetVertexRange(*mesh, range.first, range.second);
    EXPECT_EQ(range, std::pair(0, 0));
    Tools.GetFacetRange(*KEPAdopt(KEPPolyCompactMesh::New(*mesh)), range.first, range.second);
    // The first number is above the last, so a loop from 1 to 0 does not run.
    EXPECT_EQ(range, std::pair(1, 0));

    EXPECT_EQ(KEPPolyGetOBB(*KEPAdopt(KEPPolyMeshImpl::New()), obb), E_FAIL);
    FillTetrahedron(*mesh);
    const auto stale = KEPAdopt(KEPPolySubMesh::New(*mesh));
    for (int triangle = 1; triangle <= 4; ++triangle)
        stale->AddParentTriangle(triangle);
    // Success before the change shows that the later failure comes from the change alone.
    ASSERT_EQ(KEPPolyGetOBB(*stale, obb), S_OK);
    // The view keeps the numbers 1 to 4. Removing a vertex and compacting leaves the mesh with
    // fewer triangles, so some of those numbers no longer refer to one.
    mesh->RemoveVertex(4);
    mesh->Compact();
    EXPECT_EQ(KEPPolyGetOBB(*stale, obb), E_FAIL);
}

TEST(SurfaceTools, GiveOnlyABoxAndARangeForOtherSurfaces)
{
    PointSet surface;
    FillMesh(*surface.mesh, {{1, 2, 3}, {4, 5, 6}}, {});
    KEPMathBox box;
    EXPECT_EQ(KEPPolyDefaultComputeBoundingBox(surface, box, nullptr), S_OK);
    EXPECT_EQ(box, KEPMathBox({1, 2, 3}, {4, 5, 6}));
    std::pair<int, int> range;
    EXPECT_EQ(Tools.GetVertexRange(surface, range.first, range.second), S_OK);
    EXPECT_EQ(range, std::pair(1, 2));
    // The facet range needs the facet iterator, which this surface refuses, while the vertex range
    // needs only vertices.
    EXPECT_EQ(Tools.GetFacetRange(surface, range.first, range.second), E_FAIL);

    KEPPolyAABB aabb;
    KEPPolyOBB obb;
    KEPPolyBoundingSphere sphere;
    KEPIPolySurfaceIterator* pieces = nullptr;
    // S_FALSE says that the question does not apply. OBBSplit gives it even with an empty box,
    // which on a mesh counts as an invalid argument, so the kind of surface is what decides here.
    EXPECT_THAT(
        (std::array{Tools.GetAABB(surface, aabb, nullptr), Tools.GetOBB(surface, obb, nullptr),
                    Tools.GetBoundingSphere(surface, sphere, nullptr), Tools.OBBSplit(surface, obb, 0, pieces)}),
        testing::Each(S_FALSE));
    // The default computation also reports success here, but both boxes stay empty.
    EXPECT_EQ(KEPPolyDefaultComputeAABBAndOBB(surface, aabb, obb, nullptr), S_OK);
    EXPECT_TRUE(aabb.IsEmpty() && obb.IsEmpty());
}

TEST(SurfaceTools, AnswerThroughVisitorsWhichAMeshThatTakesNoneRefuses)
{
    const std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The entries are offsets into the float array rather than vertex numbers: the second vertex
    // starts at float 3 and the third at float 6.
    const std::vector<int> triangle = {0, 3, 6};
    const auto raw =
        KEPMake<KEPPolyRawBuffersMesh>(positions.data(), 3, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr,
                                       triangle.data(), 1, nullptr, 0, nullptr, nullptr, 0, nullptr, false);
    ASSERT_EQ(raw->GetNbTriangles(), 1);

    std::pair<int, int> vertices{-1, -1}, facets{-1, -1};
    // An unlikely value, so that a write by a failing call would be noticed below.
    KEPMathPoint point(7, 7, 7);
    KEPPolyAABB aabb;
    KEPPolyOBB obb;
    KEPPolyBoundingSphere sphere;
    KEPRef<KEPIPolyVertexFloatPositionConstLayer> floats;
    KEPRef<KEPIPolyVertexFloatNormalConstLayer> normals;
    const KEPPolyFace* face = nullptr;
    EXPECT_THAT(
        (std::array{Tools.GetVertexRange(*raw, vertices.first, vertices.second),
                    Tools.GetFacetRange(*raw, facets.first, facets.second), Tools.GetPointOnMesh(*raw, point),
                    Tools.GetAABB(*raw, aabb, nullptr), Tools.GetOBB(*raw, obb, nullptr),
                    Tools.GetAABBAndOBB(*raw, aabb, obb, nullptr), Tools.GetBoundingSphere(*raw, sphere, nullptr),
                    Tools.GetVertexPositionLayer(*raw, floats.Out()), Tools.GetVertexNormalLayer(*raw, normals.Out()),
                    Tools.GetPolyFace(*raw, face)}),
        testing::Each(E_FAIL));
    EXPECT_EQ(point, KEPMathPoint(7, 7, 7));
    EXPECT_TRUE(aabb.IsEmpty() && obb.IsEmpty() && !floats && !normals && !face);

    // The same questions put to a mesh that takes visitors are answered.
    const auto mesh = MakeMesh();
    FillTetrahedron(*mesh);
    EXPECT_THAT((std::array{Tools.GetFacetRange(*mesh, facets.first, facets.second), Tools.GetPointOnMesh(*mesh, point),
                            Tools.GetAABB(*mesh, aabb, nullptr)}),
                testing::Each(S_OK));
    EXPECT_EQ(facets, std::pair(1, 4));
    // A visitor with nowhere to put a result fails even on a mesh that accepts visitors.
    EXPECT_EQ(KEPPolySurfaceBoundingVolumeVisitor(nullptr, nullptr, nullptr, nullptr).Visit(*mesh), E_FAIL);
}

TEST(SurfaceTools, AskTheParentOfAViewAboutTheSupport)
{
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(0, 0, false, false));
    const auto proxy = KEPAdopt(KEPPolyProxyMesh::New(*mesh));
    proxy->SetOrientation(false, false);
    // The view lies on a proxy that lies on the mesh, so a question about the support has to pass
    // through two layers to reach it.
    const auto view = KEPAdopt(KEPPolySubMesh::New(*proxy));
    unsigned int id = 0;
    EXPECT_EQ(Tools.IsPlanar(*view), S_FALSE);
    EXPECT_EQ(Tools.GetID(*view, id), S_FALSE);

    mesh->SetSupport(KEPMake<PlanarSupport>().Get());
    // After the line above, the mesh alone holds the support. Setting the same object again must
    // not release it before taking it, or the checks that follow would use a destroyed object.
    mesh->SetSupport(mesh->GetNativeSupport());
    EXPECT_EQ(Tools.IsPlanar(*view), S_OK);
    EXPECT_EQ(Tools.GetID(*view, id), S_OK);
    EXPECT_EQ(id, 42U);
    EXPECT_EQ(Tools.ReleaseSurfaceFromRefinementEngine(*mesh), S_OK);
    // Only the mesh itself can be released; a view on it answers that there was nothing to do.
    EXPECT_EQ(Tools.ReleaseSurfaceFromRefinementEngine(*view), S_FALSE);
}

TEST(SurfaceTools, AddNormalsToMeshesThatOwnTheirVertices)
{
    const KEPRef<KEPIPolyMesh> editable = MakeMesh();
    // The compact copy is made before the loop adds normals to the editable mesh, so it starts
    // without them too.
    const KEPRef<KEPIPolyMesh> compact = KEPAdopt(KEPPolyCompactMesh::New(*editable));
    for (const auto& mesh : {editable, compact}) {
        // A sub-mesh only borrows its parent's vertices and is refused. It is tried first, while
        // the parent has no normals yet, so the S_OK below also shows that the refusal added
        // nothing.
        EXPECT_EQ(mesh->GetTools()->AddVertexNormalLayer(*KEPAdopt(KEPPolySubMesh::New(*mesh))), E_FAIL);
        EXPECT_EQ(mesh->GetTools()->AddVertexNormalLayer(*mesh), S_OK);
        EXPECT_TRUE(Poly::HasVertexNormalLayer(*mesh));
        // A second request finds the layer present and changes nothing.
        EXPECT_EQ(mesh->GetTools()->AddVertexNormalLayer(*mesh), S_FALSE);
    }
}

} // namespace

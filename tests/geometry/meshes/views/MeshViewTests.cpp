/*
 * Checks two views over a parent mesh: a proxy that can show its parent with reversed orientation,
 * and a sub-mesh that shows a chosen set of the parent's triangles. The proxy tests compare
 * corners, normals and absent layers with the parent's. The sub-mesh tests add and remove parent
 * triangle ids, then ask for vertices, neighbours and boundaries to see that the answers follow
 * the current set. The last test checks vertex counts against a set gathered straight from the
 * parent.
 */
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyTools.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <random>
#include <set>

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

TEST(ProxyMesh, ReversesCornersAndOnRequestNormals)
{
    const auto parent = MakeMesh(KEPIPolyObject::eFloatPrecision, true);
    FillMesh(*parent, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
    KEPRef<KEPIPolySurfaceVertexNormalLayer> parentNormals;
    parent->GetVertexNormalLayer(parentNormals.Out());
    parentNormals->Set(1, {1, 2, 3});
    const auto original = KEPAdopt(KEPPolyProxyMesh::New(*parent));

    // Normals change sign only when the orientation is reversed and the second flag asks for it,
    // so (true, true) still has sign 1.
    for (const auto& [asParent, normalsToo, sign] : {std::tuple(true, true, 1), {false, false, 1}, {false, true, -1}}) {
        original->SetOrientation(asParent, normalsToo);
        const KEPPolyProxyMesh proxy(*original);
        Corners corners{};
        EXPECT_EQ(proxy.GetTriangle(1, corners.data()), S_OK);
        // The parent has one triangle, so 2 fails, and the comparison after it shows that the
        // failure left corners as triangle 1 set them.
        EXPECT_EQ(proxy.GetTriangle(2, corners.data()), E_FAIL);
        EXPECT_EQ(corners, asParent ? (Corners{1, 2, 3}) : (Corners{1, 3, 2}));
        EXPECT_THAT(CornersOf(proxy), ElementsAre(corners));

        KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
        KEPRef<KEPIPolyVertexFloatNormalConstLayer> floatNormals;
        ASSERT_EQ(proxy.GetVertexNormalLayer(normals.Out()), S_OK);
        ASSERT_EQ(proxy.GetConstTools()->GetVertexNormalLayer(proxy, floatNormals.Out()), S_OK);
        KEPMathVector normal;
        KEPMathPointf narrow;
        normals->Get(1, normal.x, normal.y, normal.z);
        floatNormals->Get(1, narrow.x, narrow.y, narrow.z);
        EXPECT_EQ(normal, KEPMathVector(1, 2, 3) * sign);
        EXPECT_EQ(KEPMathPoint(narrow).ToVector(), normal);
        EXPECT_EQ(dynamic_cast<const KEPPolyReversedVertexNormalConstLayer*>(floatNormals.Get()) != nullptr, sign < 0);
    }
}

TEST(ProxyMesh, HasNoLayerThatItsParentLacks)
{
    const auto proxy = KEPAdopt(KEPPolyProxyMesh::New(*MakeMesh()));
    proxy->SetOrientation(false, true);
    KEPPolyProxyMesh& mesh = *proxy;
    auto* normals = KEPIPolyMesh::Unwanted<KEPIPolySurfaceVertexNormalConstLayer>();
    EXPECT_EQ(mesh.GetVertexNormalLayer(normals), S_FALSE);
    EXPECT_EQ(normals, nullptr);
    EXPECT_EQ(KEPPolyProxyMesh::New(nullptr), nullptr);
}

struct SubMesh : testing::Test {
    // The members are initialised before this body runs, so the view is created over an empty
    // parent that is filled afterwards. Triangles 1 and 2 share bar 2-3, triangles 2 and 3 share
    // bar 2-4, and vertex 2 belongs to all three.
    SubMesh()
    {
        FillMesh(*parent, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, {{1, 2, 3}, {3, 2, 4}, {4, 2, 5}});
    }

    KEPRef<KEPPolyMeshImpl> parent = MakeMesh();
    KEPRef<KEPPolySubMesh> view = KEPAdopt(KEPPolySubMesh::New(*parent));
};

TEST_F(SubMesh, RestrictsItsQueriesToItsTriangles)
{
    // Adding 2 again succeeds without a second entry, and the walk keeps the order of first
    // addition.
    for (const int triangle : {2, 1, 2})
        EXPECT_EQ(view->AddParentTriangle(triangle), S_OK);
    EXPECT_THAT(CornersOf(*view), ElementsAre(Corners{3, 2, 4}, Corners{1, 2, 3}));
    EXPECT_EQ(view->GetNbVertices(), 4);
    EXPECT_FALSE(view->IsVertexDefined(5) || view->IsTriangleDefined(3) || view->IsBarValid(2, 5));
    KEPMathBox box;
    EXPECT_EQ(view->GetBoundingBox(box), S_OK);
    EXPECT_EQ(box.GetHigh(), KEPMathPoint(1, 1, 0));

    KEPRawCollint ids;
    view->GetTriangleNeighborsOfVertex(2, ids);
    EXPECT_THAT(ids, UnorderedElementsAre(1, 2));
    view->GetTriangleNeighborsOfBar(2, 4, ids);
    EXPECT_THAT(ids, ElementsAre(2));
    // Vertex 5 belongs to triangle 3 alone, which is outside the view, yet it is expected here:
    // this answer is wider than the view's own vertices.
    view->GetVertexNeighborsOfVertex(2, ids);
    EXPECT_THAT(ids, UnorderedElementsAre(1, 3, 4, 5));
    Corners neighbors{};
    view->GetTriangleNeighborsOfTriangle(2, neighbors.data());
    EXPECT_EQ(neighbors, (Corners{1, 0, 0}));
    // This overload writes two ids; the third element is still the 0 left by the query before.
    // Triangle 3 lies across the bar but not in the view, hence the second 0.
    view->GetTriangleNeighborsOfBar(2, 4, neighbors[0], neighbors[1]);
    EXPECT_THAT(neighbors, UnorderedElementsAre(2, 0, 0));
}

TEST_F(SubMesh, DropsItsCachesWhenItsTrianglesChange)
{
    view->AddParentTriangle(1);
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> before;
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> after;
    // Both questions are asked before the second triangle arrives, so an answer kept from then
    // would show below. The neighbourhood already handed out must go on describing the old set.
    view->GetVertexFacetNeighborhood(before.Out());
    EXPECT_FALSE(view->IsParentVertexIn(4));
    view->AddParentTriangle(2);
    view->GetVertexFacetNeighborhood(after.Out());
    EXPECT_TRUE(view->IsParentVertexIn(4));
    EXPECT_TRUE(before->IsBoundaryBar(2, 3));
    EXPECT_FALSE(after->IsBoundaryBar(2, 3));

    // The parent has no triangle 9, which is an error; triangle 3 exists but is not in the view,
    // which is S_FALSE.
    EXPECT_EQ(view->RemoveParentTriangle(9), E_FAIL);
    EXPECT_EQ(view->RemoveParentTriangle(3), S_FALSE);
    EXPECT_EQ(view->RemoveParentTriangle(1), S_OK);
    EXPECT_FALSE(view->IsParentVertexIn(1));
    view->Empty();
    EXPECT_EQ(view->GetNbVertices(), 0);
}

TEST_F(SubMesh, ReportsTrianglesThatItsParentLacks)
{
    // The missing triangle contributes no vertices, and reading it fails and resets the corners
    // from 7 to 0.
    view->AddParentTriangle(9);
    EXPECT_EQ(view->GetNbVertices(), 0);
    KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles = KEPPolyTriangleVerticesOf(*view);
    Corners corners = {7, 7, 7};
    EXPECT_EQ(triangles->Get(corners.data()), E_FAIL);
    EXPECT_EQ(corners, Corners());
}

TEST(SubMeshVertices, CountsTheVerticesThatItWalksWhateverItsSize)
{
    const auto parent = MakeMesh();
    FillGrid(*parent, 6, 6);
    std::mt19937 random(7);
    for (int size = 0; size <= 40; ++size) {
        const auto view = KEPAdopt(KEPPolySubMesh::New(*parent));
        std::set<int> corners;
        for (int n = 0; n < size; ++n) {
            // Now and then a triangle that the parent lacks, whose corners do not count.
            const int triangle = std::uniform_int_distribution(1, parent->GetNbTriangles() + 8)(random);
            view->AddParentTriangle(triangle);
            if (Corners some{}; parent->GetTriangle(triangle, some.data()) == S_OK)
                corners.insert(some.begin(), some.end());
        }
        // The count is taken before and after the walk and must agree both times. As the walked
        // vertices equal the set and their number equals the count, no vertex is walked twice.
        const int counted = view->GetNbVertices();
        std::vector<int> walked;
        for (const int vertex : KEPEach(KEPPolyVerticesOf(*view)))
            walked.push_back(vertex);
        EXPECT_EQ(counted, std::ssize(corners)) << size;
        EXPECT_EQ(std::set(walked.begin(), walked.end()), corners) << size;
        EXPECT_EQ(view->GetNbVertices(), std::ssize(walked)) << size;
    }
}

} // namespace

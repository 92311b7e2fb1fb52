/*
 * Replays edits on a mesh of triangles and quads and on a plain map from facet id to corners, then
 * demands that both agree. The map is the reference: neighbours are worked out from it by scanning
 * all facets, and the mesh must report the same through its iterators, bar queries and adjacency.
 * Triangles have negative ids and quads positive ones, so the sign of an id tells which call reads
 * the facet. The remaining tests follow merges, splits and iterators on a few facets with known
 * ids.
 */
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadMeshImpl.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

namespace {

using Facets = std::map<int, std::vector<int>>;

// The loop has no step of its own: AddVertex writes the new id into vertex, and that ends it. The
// position is computed before the call, so vertex 1 lies at x = 0 and vertex 5 at x = 0.4.
KEPRef<KEPPolyTriQuadMeshImpl> MakeVertices(int count)
{
    auto mesh = KEPAdopt(KEPPolyTriQuadMeshImpl::New());
    for (int vertex = 0; vertex < count;)
        mesh->AddVertex({0.1 * vertex, 0, 0}, vertex);
    return mesh;
}

std::vector<int> CornersOf(const KEPIPolySurface& mesh, int facet)
{
    KEPRawCollint corners;
    mesh.GetFacet(facet, corners);
    return {corners.begin(), corners.end()};
}

// Direction does not matter, as both pairs are sorted, and the last corner joins the first. The
// diagonal of a quad is no bar: in 1, 2, 3, 4 the pair (1, 3) finds nothing. Passing a facet as
// except leaves it out of its own neighbours.
std::vector<int> FacetsOnBar(const Facets& facets, int a, int b, int except = 0)
{
    std::vector<int> found;
    for (const auto& [facet, corners] : facets) {
        for (std::size_t bar = 0; bar < corners.size() && facet != except; ++bar) {
            if (std::minmax(corners[bar], corners[(bar + 1) % corners.size()]) == std::minmax(a, b))
                found.push_back(facet);
        }
    }
    return found;
}

void ExpectSame(const KEPPolyTriQuadMeshImpl& mesh, const Facets& facets)
{
    Facets walked;
    for (const int facet : KEPEach(KEPPolyFacetsOf(mesh)))
        walked[facet] = CornersOf(mesh, facet);
    // A fatal assertion ends just this function, so a caller that loops has to check for it.
    ASSERT_EQ(walked, facets);

    KEPRawCollint list;
    for (const int a : KEPEach(KEPPolyVerticesOf(mesh))) {
        std::vector<int> neighbors;
        for (const int b : KEPEach(KEPPolyVerticesOf(mesh))) {
            mesh.GetFacetNeighborsOfBar(a, b, list);
            std::ranges::sort(list);
            ASSERT_EQ(std::vector(list.begin(), list.end()), FacetsOnBar(facets, a, b));
            if (!list.IsEmpty())
                neighbors.push_back(b);
        }
        mesh.GetVertexNeighborsOfVertex(a, list);
        ASSERT_THAT(list, UnorderedElementsAreArray(neighbors));
    }
    for (const auto& [facet, corners] : facets) {
        int vertices[4], adjacent[4];
        ASSERT_EQ(facet < 0 ? mesh.GetTriangle(facet, vertices, adjacent) : mesh.GetQuad(facet, vertices, adjacent),
                  S_OK);
        std::vector<int> around;
        for (std::size_t bar = 0; bar < corners.size(); ++bar) {
            const auto others = FacetsOnBar(facets, corners[bar], corners[(bar + 1) % corners.size()], facet);
            // 0 marks a free bar and -1 a bar with two or more other facets. Triangle ids start at
            // -2, so -1 cannot be mistaken for a neighbour.
            ASSERT_EQ(adjacent[bar], others.empty() ? 0 : (others.size() == 1 ? others[0] : -1));
            around.insert(around.end(), others.begin(), others.end());
        }
        mesh.GetFacetNeighborsOfFacet(facet, list);
        // A neighbour counts once per shared bar, so triangles 1, 2, 3 and 3, 2, 1 list each other
        // three times.
        ASSERT_THAT(list, UnorderedElementsAreArray(around));
    }
}

TEST(TriQuadMesh, FollowsAFacetListThroughRandomEdits)
{
    std::mt19937 random(1);
    const auto mesh = MakeVertices(7);
    Facets facets;
    for (int step = 0; step < 600; ++step) {
        std::vector<int> v(3 + random() % 2);
        // Corners may repeat, which exercises the refusal of facets with fewer distinct corners
        // than sides.
        std::ranges::generate(v, [&] { return static_cast<int>(1 + random() % 7); });
        int id = static_cast<int>(random() % 16) - 8;
        if (const auto choice = random() % 20; choice < 13) {
            const KEPStatus status =
                v.size() == 3 ? mesh->AddTriangle(v[0], v[1], v[2], id) : mesh->AddQuad(v[0], v[1], v[2], v[3], id);
            ASSERT_EQ(status, std::set(v.begin(), v.end()).size() == v.size() ? S_OK : E_FAIL);
            // The emplace also proves that the mesh did not hand out an id still in use.
            ASSERT_TRUE(status != S_OK || facets.emplace(id, v).second);
        } else if (choice < 17) {
            // The id is drawn from -8 to 7, so it often names no facet, and both sides must then
            // agree on the failure.
            ASSERT_EQ(mesh->RemoveFacet(id), facets.erase(id) ? S_OK : E_FAIL);
        } else if (choice < 19) {
            // S_OK is expected even if no facet lies on the bar or both ends are the same vertex.
            ASSERT_EQ(mesh->RemoveBar(v[0], v[1]), S_OK);
            for (const int facet : FacetsOnBar(facets, v[0], v[1]))
                facets.erase(facet);
        } else {
            mesh->RemoveVertex(v[0]);
            mesh->AddVertex(id);
            // The freed id must come back at once; this keeps the vertices at 1 to 7 for later
            // steps.
            ASSERT_EQ(id, v[0]);
            std::erase_if(facets, [&](const auto& facet) { return std::ranges::count(facet.second, v[0]) != 0; });
        }
        ASSERT_NO_FATAL_FAILURE(ExpectSame(*mesh, facets)) << step;
    }
}

TEST(TriQuadMesh, MergesAndSplitsKeepingTheOrder)
{
    const auto mesh = MakeVertices(5);
    int first = 0, second = 0, twin = 0, quad = 0;
    mesh->AddTriangle(1, 2, 3, first);
    mesh->AddTriangle(2, 1, 4, second);
    mesh->AddTriangle(3, 2, 1, twin);
    EXPECT_EQ(std::pair(first, second), std::pair(-2, -3));
    EXPECT_EQ(mesh->MergeTrianglesIntoQuad(first, first, quad), E_FAIL);
    // These two share all three bars, so no quad with four distinct corners can come of them.
    EXPECT_EQ(mesh->MergeTrianglesIntoQuad(first, twin, quad), E_FAIL);
    EXPECT_EQ(mesh->GetNbTriangles(), 3);

    ASSERT_EQ(mesh->MergeTrianglesIntoQuad(first, second, quad), S_OK);
    // The corner 4 of the second triangle goes between 1 and 2, the ends of the shared bar, in the
    // first triangle's order.
    EXPECT_THAT(CornersOf(*mesh, quad), ElementsAre(1, 4, 2, 3));
    // With false the cut runs between the second and fourth corners, 4 and 3, rather than along
    // the old bar (1, 2). The new triangles take over ids -2 and -3.
    ASSERT_EQ(mesh->SplitQuadIntoTriangles(quad, first, second, false), S_OK);
    ExpectSame(*mesh, {{-2, {4, 2, 3}}, {-3, {1, 4, 3}}, {twin, {3, 2, 1}}});

    ASSERT_EQ(mesh->MergeTrianglesIntoQuad(first, second, quad), S_OK);
    EXPECT_THAT(CornersOf(*mesh, quad), ElementsAre(4, 2, 3, 1));
    // With true the cut joins the first and third corners. Those are 4 and 3 again, since the quad
    // now starts at 4, but the triangles start at other corners.
    ASSERT_EQ(mesh->SplitQuadIntoTriangles(quad, first, second, true), S_OK);
    ExpectSame(*mesh, {{first, {4, 3, 1}}, {second, {3, 4, 2}}, {twin, {3, 2, 1}}});

    KEPMathBox box;
    EXPECT_EQ(mesh->GetBoundingBox(box), S_OK);
    // The exact match with 0.4F holds for a coordinate rounded to single precision.
    EXPECT_EQ(box.GetHigh().x, 0.4F);
}

} // namespace

TEST(TriQuadMesh, HandsOutIteratorsThatACallerCanName)
{
    const auto mesh = MakeVertices(4);
    int first = 0, second = 0, quad = 0;
    mesh->AddTriangle(1, 2, 3, first);
    mesh->AddTriangle(2, 1, 4, second);
    mesh->AddTriangle(3, 2, 4, second);
    // The third AddTriangle has overwritten second, so the triangle to merge is named by its id,
    // -3.
    mesh->MergeTrianglesIntoQuad(first, -3, quad);

    KEPRef<KEPIPolySurfaceVertexIterator> vertices;
    KEPRef<KEPIPolySurfaceFacetIterator> facets;
    mesh->GetVertexIterator(vertices.Out());
    mesh->GetFacetIterator(facets.Out());
    EXPECT_TRUE(dynamic_cast<const KEPPolyTriQuadMeshVertexIterator*>(vertices.Get()));
    EXPECT_TRUE(dynamic_cast<const KEPPolyTriQuadMeshFacetIterator*>(facets.Get()));
    const auto idsOf = [](auto&& iterator) {
        std::vector<int> ids;
        for (const int id : KEPEach(iterator))
            ids.push_back(id);
        return ids;
    };
    EXPECT_THAT(idsOf(KEPPolyTriQuadMeshVertexIterator(*mesh)), ElementsAre(1, 2, 3, 4));
    // The merged triangles are gone, and the remaining triangle comes before the quad.
    EXPECT_THAT(idsOf(KEPPolyTriQuadMeshFacetIterator(*mesh)), ElementsAre(second, quad));
}

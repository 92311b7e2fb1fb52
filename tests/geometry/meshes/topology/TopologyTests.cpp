/*
 * Compares vertex-to-facet lookup, manifold checks, normals and the walks over holes and faces
 * with known answers on small meshes. The helpers turn a corner list into a mesh, drain an
 * iterator into a plain list of ids, and scan the same corner list for the answer that the lookup
 * must give. One test runs that comparison on random triangles; the others use meshes small enough
 * to work out by hand. Expected lists spell out ids, which count from 1 for the vertices and
 * triangles put into a mesh, so adding to a mesh in another order changes what the tests expect.
 * No state passes from one test to the next.
 */
#include "gorvik/geometry/bars/KEPPolySupportLayers.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/topology/KEPPolyDefaultMeshFunctions.h"
#include "gorvik/geometry/meshes/topology/KEPPolyMeshTraversalIterators.h"
#include "gorvik/geometry/meshes/topology/KEPPolyMeshVertexFacetNeighborhood.h"
#include "gorvik/geometry/meshes/topology/KEPPolySurfaceVertexFacetIterator.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Assertions.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <random>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

// The vertices all share the default position, so such a mesh suits tests of connectivity, not of
// angles, areas or normals. Corners are vertex ids from 1 to nbVertices.
KEPRef<KEPPolyMeshImpl> MakeTriangles(int nbVertices, const std::vector<Corners>& triangles)
{
    auto mesh = MakeMesh();
    FillMesh(*mesh, std::vector<KEPMathPoint>(nbVertices), triangles);
    return mesh;
}

template <class Iterator>
std::vector<int> Walk(Iterator&& iterator)
{
    std::vector<int> ids;
    for (const int id : KEPEach(iterator))
        ids.push_back(id);
    return ids;
}

// Looks at every triangle without an index, which makes it slow but independent of the
// neighborhood under test. The triangle at index i has id i + 1, and ids come out in ascending
// order. Passing the same vertex as a and b gives all triangles around it.
std::vector<int> TrianglesHolding(const std::vector<Corners>& triangles, int a, int b)
{
    std::vector<int> found;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (std::ranges::count(triangles[i], a) && std::ranges::count(triangles[i], b))
            found.push_back(static_cast<int>(i) + 1);
    }
    return found;
}

TEST(VertexFacetNeighborhood, AgreesWithBruteForceOnDenseAndSparseIds)
{
    // Stride 1 uses the vertex ids 2 to 10 of 11; stride 40 uses 2, 42, up to 322 of 323, which
    // leaves long gaps of vertices without triangles.
    for (const int stride : {1, 40}) {
        std::mt19937 random(stride);
        std::vector<int> vertices;
        for (int i = 0; i < 9; ++i)
            vertices.push_back(2 + i * stride);
        std::vector<Corners> triangles;
        // Taking the first three of a shuffled list keeps the corners of a triangle distinct.
        // Fourteen triangles on nine vertices have 42 sides for 36 possible bars, so some bars
        // must be shared, and three or more triangles may meet on one.
        while (triangles.size() < 14) {
            std::ranges::shuffle(vertices, random);
            triangles.push_back({vertices[0], vertices[1], vertices[2]});
        }
        const auto mesh = MakeTriangles(3 + 8 * stride, triangles);
        const KEPPolyMeshVertexFacetNeighborhood original(*mesh);
        // The queries go to the copy, so they also show that copying keeps the whole lookup.
        const KEPPolyMeshVertexFacetNeighborhood neighborhood = original;
        // Added after the triangles are drawn, so none of them uses these four: the first and last
        // vertex of the mesh are isolated, while -7 and 100000 lie outside it. All four must give
        // empty answers.
        vertices.insert(vertices.end(), {1, 3 + 8 * stride, -7, 100000});

        KEPRawCollint list;
        for (const int a : vertices) {
            const auto fan = TrianglesHolding(triangles, a, a);
            EXPECT_EQ(neighborhood.GetFacetNeighborsOfVertex(a, list), fan.empty() ? E_FAIL : S_OK);
            EXPECT_THAT(list, ElementsAreArray(fan));
            // Compared in order, unlike the vertex pair walks on the mesh below: triangles around
            // a vertex must come in ascending id.
            EXPECT_EQ(Walk(KEPPolySurfaceVertexFacetIterator(neighborhood).Begin(a)), fan);
            std::vector<int> joined;
            bool isOnBorder = false;
            for (const int b : vertices) {
                if (a == b)
                    continue;
                const auto ofBar = TrianglesHolding(triangles, a, b);
                EXPECT_EQ(neighborhood.IsBar(a, b), !ofBar.empty());
                EXPECT_EQ(neighborhood.IsBarManifold(a, b), ofBar.size() == 1 || ofBar.size() == 2);
                // A bar is a boundary when an odd number of triangles hold it, which is a
                // different question from being manifold. With three triangles it is a boundary
                // but not manifold, with four it is neither.
                EXPECT_EQ(neighborhood.IsBoundaryBar(a, b), ofBar.size() % 2 == 1);
                EXPECT_EQ(KEPPolyDefaultIsBoundaryBar(*mesh, neighborhood, a, b), ofBar.size() % 2 ? S_OK : S_FALSE);
                EXPECT_EQ(Walk(KEPPolySurfaceVertexVertexFacetIterator(*mesh, neighborhood).Begin(a, b)), ofBar);
                EXPECT_THAT(Walk(KEPPolyMeshVertexVertexTriangleIterator(*mesh, a, b)),
                            UnorderedElementsAreArray(ofBar));
                EXPECT_THAT(Walk(KEPPolyMeshVertexVertexTriangleIterator(*mesh, &neighborhood).Begin(a, b)),
                            UnorderedElementsAreArray(ofBar));
                isOnBorder |= ofBar.size() % 2 == 1;
                if (!ofBar.empty())
                    joined.push_back(b);
            }
            // Finding no neighbour is no failure here, even for an id outside the mesh, whereas
            // asking for the facets of such a vertex gives E_FAIL.
            EXPECT_EQ(neighborhood.GetVertexNeighborsOfVertex(a, list), S_OK);
            EXPECT_THAT(list, UnorderedElementsAreArray(joined));
            EXPECT_EQ(neighborhood.IsBoundaryVertex(a), isOnBorder);
        }
    }
}

TEST(VertexFacetNeighborhood, FindsTheFacetsAroundAFacet)
{
    const auto mesh = MakeTriangles(7, {{1, 2, 3}, {3, 2, 4}, {2, 3, 5}, {2, 1, 6}, {1, 6, 7}});
    const KEPPolyMeshVertexFacetNeighborhood neighborhood(*mesh);
    KEPRawCollint facets, scratch[3];
    neighborhood.GetFacetNeighborsOfFacet(1, facets);
    // One slot per bar, in corner order: (1, 2) leads to facet 4, (2, 3) to facet 2 although facet
    // 3 is there too, and (3, 1) to nothing, hence 0. Facet 5 shares just vertex 1 and does not
    // count.
    EXPECT_THAT(facets, ElementsAre(4, 2, 0));
    neighborhood.GetFacetNeighborsOfFacet(99, facets);
    EXPECT_THAT(facets, ElementsAre(0, 0, 0));

    KEPSetOfInt seen;
    const auto around = [&](int facet) {
        return KEPPolyMeshGetFacetNeighborsOfFacet(*mesh, neighborhood, facet, facets, seen, scratch[0], scratch[1],
                                                   scratch[2]);
    };
    EXPECT_EQ(around(1), S_OK);
    // This function lists both facets on the crowded bar (2, 3) and leaves no 0 for the free bar.
    // An unknown facet gives E_FAIL instead of three zeros.
    EXPECT_THAT(facets, ElementsAre(4, 2, 3));
    EXPECT_EQ(around(99), E_FAIL);
    EXPECT_FALSE(KEPPolyMeshVertexFacetNeighborhood(*MakeMesh()).IsBar(1, 2));
}

TEST(DefaultMeshFunctions, AVertexIsManifoldWhenItsTrianglesFormOneFan)
{
    // Each triangle at vertex 1 links its other two corners, and the fan is one when these links
    // form a single open chain or ring. The second row chains 2-3-4-5-6 out of order, the fourth
    // has a flipped triangle, and the fifth is a ring of two. Row seven fails as three triangles
    // hold bar (1, 3). The last two put a lone triangle after and before a ring, so the start of
    // the walk must not matter.
    const std::vector<std::pair<std::vector<Corners>, bool>> cases = {
        {{}, true},
        {{{1, 3, 4}, {1, 5, 6}, {1, 2, 3}, {1, 4, 5}}, true},
        {{{1, 2, 3}, {1, 4, 2}, {1, 3, 4}}, true},
        {{{1, 2, 3}, {1, 4, 3}, {1, 4, 5}}, true},
        {{{1, 2, 3}, {1, 3, 2}}, true},
        {{{1, 2, 3}, {1, 4, 5}}, false},
        {{{1, 2, 3}, {1, 3, 4}, {1, 3, 5}}, false},
        {{{1, 2, 3}, {1, 3, 4}, {1, 4, 2}, {1, 5, 6}}, false},
        {{{1, 5, 6}, {1, 2, 3}, {1, 3, 2}}, false},
    };
    for (const auto& [triangles, isManifold] : cases)
        EXPECT_EQ(KEPPolyMeshVertexFacetNeighborhood(*MakeTriangles(6, triangles)).IsVertexManifold(1), isManifold)
            << testing::PrintToString(triangles);
}

TEST(DefaultMeshFunctions, NormalsAreWeightedByAngle)
{
    // The corner of a cube, one side of it cut in two, and apart from it a triangle that faces up and one down.
    const auto mesh = MakeMesh();
    FillMesh(
        *mesh,
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {4, 0, 0}, {9, 9, 9}},
        {{1, 2, 5}, {1, 5, 3}, {1, 3, 4}, {1, 4, 2}, {6, 7, 8}, {6, 9, 8}});
    const KEPPolyMeshVertexFacetNeighborhood neighborhood(*mesh);
    const auto positions = KEPPolyPositionsOf(*mesh);
    KEPMathVector normal;
    const auto compute = [&](const auto& place) {
        return KEPPolyComputeNormal(*mesh, *positions, neighborhood, place, normal);
    };

    EXPECT_EQ(compute(1), S_OK);
    // The two halves of the cut side span 45 degrees each at vertex 1, the other sides 90, so the
    // three directions weigh the same. Counting triangles or weighting by area would give the cut
    // side double and tilt the normal to (1, 1, 2).
    EXPECT_NEAR(normal.Dot(KEPMathVector(1, 1, 1).Normalized()), 1, 1e-12);
    // Vertex 10 belongs to no triangle, so there is nothing to sum.
    EXPECT_EQ(compute(10), S_FALSE);
    EXPECT_EQ(normal, KEPMathVector());
    // Vertex 7 has the normal up and vertex 9 the normal down, so equal weights cancel out, yet a
    // unit normal is still expected.
    EXPECT_EQ(compute(KEPPolyMeshPointDef(7, 0.5, 9, 0.5)), S_OK);
    EXPECT_EQ(normal, KEPMathVector(0, 0, 1));
    // Down outweighs up by 0.5 to 0.25, so the normal points down; S_FALSE goes with vertex 10,
    // which has no normal to contribute.
    EXPECT_EQ(compute(KEPPolyMeshPointDef(7, 0.25, 9, 0.5, 10, 0.25)), S_FALSE);
    EXPECT_EQ(normal, KEPMathVector(0, 0, -1));
    EXPECT_EQ(compute(KEPPolyMeshPointDef()), E_FAIL);

    EXPECT_EQ(KEPPolyComputeTriangleArea(6, 7, 8, *positions), 0.5);
    EXPECT_EQ(KEPPolyComputeTriangleArea(7, 8, 99, *positions), 0);
}

TEST(DefaultMeshFunctions, AddsIndexedTrianglesAfterCheckingTheIndices)
{
    const double coordinates[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const int ranks[] = {1, 2, 0}, offsets[] = {0, 3, 6}, negative[] = {0, -1, 6};
    const auto mesh = MakeMesh();
    KEPMathPoint point;
    EXPECT_EQ(KEPPolyDefaultAddTriangles(*mesh, 3, coordinates, 0, ranks, 0), S_FALSE);
    // With a last argument of 0 the indices are ranks of vertices, so 3 and 6 are out of range for
    // three vertices. With 3 they are offsets into the coordinates, and 6 means the third vertex.
    EXPECT_EQ(KEPPolyDefaultAddTriangles(*mesh, 3, coordinates, 1, offsets, 0), E_FAIL);
    EXPECT_EQ(KEPPolyDefaultAddTriangles(*mesh, 3, coordinates, 1, negative, 3), E_FAIL);
    // The refused calls must leave nothing behind, so indices are checked before the first vertex
    // is added.
    EXPECT_EQ(mesh->GetNbVertices(), 0);
    EXPECT_EQ(KEPPolyDefaultGetPointOnMesh(*mesh, point), S_FALSE);

    EXPECT_EQ(KEPPolyDefaultAddTriangles(*mesh, 3, coordinates, 1, ranks, 0), S_OK);
    EXPECT_EQ(KEPPolyDefaultAddTriangles(*mesh, 3, coordinates, 1, offsets, 3), S_OK);
    // Ranks count from 0 within each call: 1, 2, 0 become vertices 2, 3, 1. The second call adds
    // its own three vertices, so its offsets 0, 3, 6 become 4, 5, 6.
    EXPECT_THAT(CornersOf(*mesh), ElementsAre(Corners{2, 3, 1}, Corners{4, 5, 6}));
    EXPECT_EQ(KEPPolyDefaultGetPointOnMesh(*mesh, point), S_OK);
    EXPECT_EQ(point, KEPMathPoint(4, 5, 6));
}

TEST(MeshTraversal, WalksTheVerticesOfHoles)
{
    const auto grid = MakeMesh(), closed = MakeMesh();
    FillGrid(*grid, 2, 2);
    FillTetrahedron(*closed);
    // Of the nine grid vertices just the middle one, 5, is off the border. A tetrahedron has no
    // border, so its walk is empty.
    EXPECT_THAT(Walk(KEPPolyMeshHoleVertexIterator(*grid)), ElementsAre(1, 2, 3, 4, 6, 7, 8, 9));
    EXPECT_THAT(Walk(KEPPolyMeshHoleVertexIterator(*closed, *KEPPolyVerticesOf(*closed))), IsEmpty());
}

std::vector<std::vector<int>> FacesOf(const KEPIPolyMesh& mesh,
                                      const KEPPolySurfaceFacetSupportLayer* supports = nullptr)
{
    std::vector<std::vector<int>> faces;
    for (KEPPolyMeshManifoldFaceIterator face(mesh, supports); !face.End(); ++face) {
        ++face; // stays, as the face has not been read
        const KEPRef<KEPIPolyMeshTriangleIterator> triangles = KEPAdopt(face.Get());
        EXPECT_TRUE(dynamic_cast<const KEPPolyManifoldFaceTriangleIterator*>(triangles.Get()));
        faces.push_back(Walk(triangles));
    }
    return faces;
}

TEST(MeshTraversal, FacesEndAtCrowdedBarsAndWhereTheSupportChanges)
{
    using Faces = std::vector<std::vector<int>>;
    // A triangle with three neighbours, two more triangles on the bar (2, 4), and one that only touches vertex 6.
    const auto mesh = MakeTriangles(10, {{1, 2, 3}, {2, 1, 4}, {3, 2, 5}, {1, 3, 6}, {2, 4, 7}, {4, 2, 8}, {6, 9, 10}});
    // Three triangles, 2, 5 and 6, meet on bar (2, 4), so no face crosses it. Triangle 7 shares a
    // vertex but no bar and stands alone.
    EXPECT_EQ(FacesOf(*mesh), (Faces{{1, 2, 3, 4}, {5}, {6}, {7}}));
    KEPPolySurfaceFacetSupportLayer supports(*mesh);
    // Facet 3 now differs in support from its neighbour 1, which cuts it off although their bar is
    // manifold.
    supports.Set(3, 8);
    EXPECT_EQ(FacesOf(*mesh, &supports), (Faces{{1, 2, 4}, {3}, {5}, {6}, {7}}));

    const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*mesh));
    int vertex = 0;
    overlay->SplitBar(9, 10, vertex);
    // Bar (9, 10) belongs to triangle 7 alone. Its two halves get negative ids in the overlay and,
    // sharing a bar, form one face at the end of the walk.
    EXPECT_THAT(FacesOf(*overlay).back(), ElementsAre(-1, -2));

    const AssertionRecorder assertions;
    EXPECT_EQ(KEPPolyMeshManifoldFaceIterator(*MakeMesh()).Get(), nullptr);
    EXPECT_THAT(assertions.Messages(), ElementsAre("AssertionFailed:_Data"));
}

} // namespace

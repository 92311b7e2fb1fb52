/*
 * Cuts meshes into pieces of one partition value and checks the pieces, the chains of bars between
 * them and the body built from them. Each test hands Subdivide a mesh and a rule, often a Definer
 * around a lambda, and compares the four counts it returns or the number of bars it adds up.
 * Triangles join through their sides, so areas of one value that meet only at a corner are
 * separate pieces.
 */
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/voxel/subdivision/KEPPolySurfaceSubdividor.h"

#include "tests/support/Bodies.h"

#include <functional>
#include <random>

namespace {

using Subdividor = KEPPolySurfaceSubdividor;

struct Definer final : KEPPolyTrianglePartitionDefiner {
    explicit Definer(std::function<int(int)> function) : valueOf(std::move(function)) {}
    int GetPartitionValue(int triangle) const override { return valueOf(triangle); }

    std::function<int(int)> valueOf;
};

/// The numbers of faces, split edges, body edges and body vertices.
using Counts = std::array<int, 4>;

/// Subdivides into a new body, and checks that each piece has one value and each split bar lies between its pieces.
Counts Subdivide(KEPIPolyMesh& mesh, const KEPPolyTrianglePartitionDefiner& definer, int* nbSplitBars = nullptr)
{
    const auto body = KEPAdopt(KEPPolyBody::New());
    Subdividor subdividor(mesh, definer);
    EXPECT_EQ(subdividor.Run(nullptr), S_OK);
    // The same subdividor runs again after a run without a body. Pieces left over from the first
    // run would make the face count below differ.
    EXPECT_EQ(subdividor.Run(body.Get()), S_OK);
    EXPECT_TRUE(IsSoundBody(*body));
    EXPECT_TRUE(IsGeometryTogether(*body));
    EXPECT_EQ(body->GetNbFaces(), subdividor.GetNbSubMeshes());

    int nbTriangles = 0;
    for (Subdividor::SubMeshIterator piece(subdividor); !piece.End(); ++piece) {
        const auto subMesh = KEPAdopt(piece.GetSubMesh());
        KEPRef<KEPIPolyMeshTriangleIterator> triangles;
        subMesh->GetTriangleIterator(triangles.Out());
        for (triangles->Begin(); !triangles->End(); ++*triangles, ++nbTriangles)
            EXPECT_EQ(definer.GetPartitionValue(triangles->Get()), piece.GetPartitionValue());
    }
    // The total would be off if a piece lost a triangle or two pieces shared one.
    EXPECT_EQ(nbTriangles, mesh.GetNbTriangles());

    for (Subdividor::SplitEdgeIterator edge(subdividor); !edge.End(); ++edge) {
        Subdividor::SplitVertexIterator vertex(edge);
        int left = 0;
        int right = 0;
        // GetTriangles tells of the bar that ends at the current vertex, so the first vertex of a
        // chain has none to give.
        EXPECT_EQ(vertex.GetTriangles(left, right), S_FALSE);
        for (++vertex; !vertex.End(); ++vertex) {
            EXPECT_EQ(vertex.GetTriangles(left, right), S_OK);
            EXPECT_TRUE(edge.GetLeftSubMesh()->IsParentTriangleIn(left));
            EXPECT_TRUE(edge.GetRightSubMesh()->IsParentTriangleIn(right));
        }
        // Adds to the caller's number, which must start at zero. A chain of n vertices has n - 1
        // bars.
        if (nbSplitBars)
            *nbSplitBars += edge.GetNbVertices() - 1;
    }
    return {body->GetNbFaces(), subdividor.GetNbSplitEdges(), body->GetNbEdges(), body->GetNbVertices()};
}

TEST(Subdividor, CutsAGridWhereItsSquaresDiffer)
{
    // The rim of the grid gives no edges, so a single value yields none. A closed border is one
    // split edge but two body edges with two vertices. In the last row the two b squares share a
    // corner, so their borders share a vertex: 4 body edges, 3 vertices.
    const std::pair<std::string, Counts> cases[] = {{"aaaa aaaa aaaa aaaa", {1, 0, 0, 0}},
                                                    {"aabb aabb aabb aabb", {2, 1, 1, 2}},
                                                    {"aabb aabb cccc cccc", {3, 3, 3, 4}},
                                                    {"aaaa abba aaaa aaaa", {2, 1, 2, 2}},
                                                    {"aaaa abaa aaba aaaa", {3, 2, 4, 3}}};
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 4, 4);
    for (const auto& test : cases) {
        const Definer bySquare([&](int triangle) {
            const int square = (triangle - 1) / 2;
            // Skips the space after every four letters: triangle 11 lies in square 5, whose letter
            // is at 5 + 1 = 6.
            return test.first[square + square / 4];
        });
        EXPECT_EQ(Subdivide(*mesh, bySquare), test.second) << test.first;
    }
    // Each of the 40 inner bars is split. The 2 vertices missing from 25 are corners that lie in
    // one triangle and so touch no inner bar.
    EXPECT_EQ(Subdivide(*mesh, KEPPolyTriangleDisconnection()), (Counts{32, 40, 40, 23}));
}

TEST(Subdividor, ChainsEverySplitBarOfRandomValues)
{
    const auto mesh = MakeMesh();
    FillTorus(*mesh, 9, 7);
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<int> values(mesh->GetNbTriangles() + 1);
        // About half the triangles get a non-zero value in round 0 and one in 21 in round 19, from
        // ragged borders to small islands. Ids start at 1, so entry 0 stays unused.
        for (int& value : values)
            value = random() % (round + 2) == 0 ? 1 + random() % 2 : 0;
        int nbSidesSplit = 0;
        for (int triangle = 1; triangle <= mesh->GetNbTriangles(); ++triangle) {
            int neighbors[3];
            mesh->GetTriangleNeighborsOfTriangle(triangle, neighbors);
            // A torus has no rim, so every side has a neighbour and each split bar is counted from
            // both of its triangles, hence the factor of 2 below.
            for (const int neighbor : neighbors)
                nbSidesSplit += values[neighbor] != values[triangle];
        }
        int nbSplitBars = 0;
        Subdivide(*mesh, Definer([&](int triangle) { return values[triangle]; }), &nbSplitBars);
        EXPECT_EQ(2 * nbSplitBars, nbSidesSplit);
    }
}

TEST(Subdividor, FollowsChainsThroughTheNegativeIdsOfAnOverlay)
{
    const auto parent = MakeMesh();
    FillTetrahedron(*parent);
    const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*parent));
    FillTetrahedron(*overlay);
    // The pieces are the parent's tetrahedron, triangle -1 and the other three triangles of the
    // overlay, with one closed chain round triangle -1.
    EXPECT_EQ(Subdivide(*overlay, Definer([](int triangle) { return triangle == -1; })), (Counts{3, 1, 2, 2}));
}

TEST(Subdividor, GivesNoSplitEdgesWhenTheMeshIsNotManifold)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {1, 1, 0}},
             {{1, 2, 3}, {2, 1, 4}, {2, 1, 5}, {3, 2, 6}});
    // Bar 1-2 carries three triangles and joins none of them. Only the first and the last triangle
    // connect, across bar 2-3, which leaves 3 pieces.
    EXPECT_EQ(Subdivide(*mesh, KEPPolyTriangleConnection()), (Counts{3, 0, 0, 0}));
    EXPECT_EQ(Subdivide(*mesh, KEPPolyTriangleDisconnection()), (Counts{4, 0, 0, 0}));
}

} // namespace

#include "gorvik/geometry/layers/texture/KEPPolyTextureVertexCoords2DLayer.h"
#include "gorvik/platform/base/KEPEach.h"

#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using Layer = KEPPolyTextureVertexCoords2DLayer;

/// A grid whose texture has no seam.
struct TexturedGrid {
    explicit TexturedGrid(int side)
    {
        FillGrid(*mesh, side, side);
        layer = KEPAdopt(Layer::AddNewLayer(mesh.Get(), KEPIPolyObject::eDoublePrecision, 2, "skin"));
        for (int vertex = 1; vertex <= mesh->GetNbVertices(); ++vertex)
            layer->Add(vertex, 0, textureVertexOf[vertex]);
        for (int triangle = 1; triangle <= mesh->GetNbTriangles(); ++triangle)
            EXPECT_EQ(layer->SetTriangle(triangle, Expected(triangle).data()), S_OK);
    }

    Corners Expected(int triangle) const
    {
        Corners corners{};
        mesh->GetTriangle(triangle, corners.data());
        for (int& corner : corners)
            corner = textureVertexOf.GetOr(corner);
        return corners;
    }

    void ExpectInStep() const
    {
        KEPRawCollint triangles;
        mesh->GetTriangles(triangles);
        for (const int triangle : triangles) {
            int textureTriangle = 0, back = 0;
            Corners corners{};
            ASSERT_EQ(layer->GetTexCoordTriangleIndex(triangle, textureTriangle), S_OK);
            layer->GetMesh3DTriangleIndex(textureTriangle, back);
            layer->GetTriangle(textureTriangle, corners.data());
            ASSERT_EQ(back, triangle);
            ASSERT_EQ(corners, Expected(triangle));
        }
        KEPRef<KEPIPolyMeshTriangleVertexIterator> all;
        layer->GetIterator(all.Out());
        int count = 0;
        for (; !all->End(); ++*all)
            ++count;
        ASSERT_EQ(count, mesh->GetNbTriangles());
    }

    bool RefusesFlip(int a, int b) const
    {
        KEPIPolySurfaceDisabler* disabler = nullptr;
        layer->GetDisabler(disabler);
        return disabler->CastAsMeshDisabler()->DisableFlipBar(a, b);
    }

    std::span<const Layer::SplitBarTriplet> Triplets() const
    {
        int count = 0;
        const Layer::SplitBarTriplet* triplets = nullptr;
        layer->GetSplitBarTriplets(count, triplets);
        return {triplets, triplets + count};
    }

    KEPRef<KEPPolyMeshImpl> mesh = MakeMesh();
    KEPRef<Layer> layer;
    KEPMapOfIntToInt textureVertexOf;
};

} // namespace

TEST(TextureVertexCoords2DLayer, FollowsRandomEditsCornerForCorner)
{
    TexturedGrid grid(8);
    std::mt19937 random(3);
    for (int step = 0; step < 200; ++step) {
        const std::vector<Corners> triangles = CornersOf(*grid.mesh);
        const Corners corners = triangles[random() % triangles.size()];
        const int a = corners[step % 3], b = corners[(step + 1) % 3];
        if (const unsigned int choice = random() % 20; choice < 9) {
            int middle = 0;
            ASSERT_EQ(grid.mesh->SplitBar(a, b, middle), S_OK);
            grid.textureVertexOf[middle] = grid.Triplets()[0].middle;
        } else if (choice < 16) {
            ASSERT_FALSE(grid.RefusesFlip(a, b));
            grid.mesh->FlipBar(a, b);
        } else if (choice < 19) {
            grid.mesh->MergeVertices(a, b);
        } else {
            grid.mesh->RemoveVertex(a);
        }
        ASSERT_NO_FATAL_FAILURE(grid.ExpectInStep()) << "step " << step;
    }

    KEPMapOfIntToInt vertices, triangles, renumbered;
    grid.mesh->Compact(vertices, triangles);
    for (const auto& [before, after] : vertices)
        renumbered[after] = grid.textureVertexOf[before];
    grid.textureVertexOf = std::move(renumbered);
    grid.ExpectInStep();
}

TEST(TextureVertexCoords2DLayer, KeepsASeamApart)
{
    TexturedGrid grid(1);
    const std::vector<Corners> triangles = CornersOf(*grid.mesh);
    std::vector<int> diagonal;
    std::ranges::copy_if(triangles[0], std::back_inserter(diagonal),
                         [&](int vertex) { return std::ranges::count(triangles[1], vertex) != 0; });
    int first = 1;
    EXPECT_EQ(grid.layer->SetTriangle(first, Corners{1, 1, 2}.data()), E_FAIL);
    EXPECT_EQ(grid.layer->SetTriangle(first, Corners{1, 2, 99}.data()), E_FAIL);
    grid.ExpectInStep();

    ASSERT_EQ(grid.layer->SetTriangle(first, Corners{1, 2, 3}.data()), S_OK);
    EXPECT_TRUE(grid.RefusesFlip(diagonal[0], diagonal[1]));
    int middle = 0;
    grid.mesh->SplitBar(diagonal[0], diagonal[1], middle);
    ASSERT_EQ(grid.Triplets().size(), 2u);
    EXPECT_NE(grid.Triplets()[0].middle, grid.Triplets()[1].middle);
}

TEST(TextureVertexCoords2DLayer, OutlivesItsMesh)
{
    TexturedGrid grid(1);
    grid.mesh.Reset();
    EXPECT_FALSE(grid.RefusesFlip(1, 4));
    double u = 0, v = 0;
    EXPECT_EQ(grid.layer->Get(grid.textureVertexOf[2], u, v), S_OK);
    EXPECT_EQ(u, 2);
}

/*
 * Checks that a layer of texture coordinates stays in step with its mesh while the mesh is split,
 * flipped, merged, cut and compacted. TexturedGrid gives each mesh vertex one texture vertex, so
 * the expected texture corners follow from a map. Textured gives each triangle corners of its own,
 * and reads triangles in a form that does not depend on numbering, so that an editable mesh and an
 * overlay can be compared after the same edits. In both, vertices made by an edit must be entered
 * in the map before the triangles are read again.
 */
#include "gorvik/geometry/layers/texture/KEPPolyTextureVertexCoords2DLayer.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace {

using Layer = KEPPolyTextureVertexCoords2DLayer;

/// A grid whose texture has no seam.
struct TexturedGrid {
    explicit TexturedGrid(int side)
    {
        FillGrid(*mesh, side, side);
        layer = KEPAdopt(Layer::AddNewLayer(mesh.Get(), KEPIPolyObject::eDoublePrecision, 2, "skin"));
        // The u of a texture vertex is the number of its mesh vertex, which makes a mix-up visible
        // in the coordinates.
        for (int vertex = 1; vertex <= mesh->GetNbVertices(); ++vertex)
            layer->Add(vertex, 0, textureVertexOf[vertex]);
        // Texture triangles get the numbers of the mesh triangles here, and share texture vertices
        // wherever those share vertices.
        for (int triangle = 1; triangle <= mesh->GetNbTriangles(); ++triangle)
            EXPECT_EQ(layer->SetTriangle(triangle, Expected(triangle).data()), S_OK);
    }

    // Reads the mesh as it is now, so a vertex made by a split needs its entry in textureVertexOf
    // first.
    Corners Expected(int triangle) const
    {
        Corners corners{};
        mesh->GetTriangle(triangle, corners.data());
        for (int& corner : corners)
            corner = textureVertexOf.GetOr(corner);
        return corners;
    }

    // Follows each mesh triangle to its texture triangle and back, and compares corners in order.
    // A failed assertion leaves just this function, so a caller that must stop has to check for
    // it.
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
        // The loop above cannot see texture triangles whose mesh triangle is gone; the count does.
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

    // Views the array handed out by the layer instead of copying it, so read it right after the
    // split, before the next edit. There is one triplet for each texture bar that was split.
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

/// A triangle by its corners, the smallest first, each with its texture coordinates.
using TexturedTriangle = std::array<std::array<double, 3>, 3>;

/// A mesh with a seamed texture, which names its vertices as its twin does.
struct Textured {
    // Both twins start from equal grids with equal vertex numbers, so at first each vertex is its
    // own twin.
    explicit Textured(KEPRef<KEPIPolyMesh> edited) : mesh(std::move(edited))
    {
        layer = KEPAdopt(Layer::AddNewLayer(mesh.Get(), KEPIPolyObject::eFloatPrecision, 0, "paint"));
        for (const int vertex : KEPEach(KEPPolyVerticesOf(*mesh)))
            twinOf[vertex] = vertex;
    }

    /// Gives the triangle new texture vertices, at these coordinates.
    void Paint(int triangle, const std::array<double, 6>& uv)
    {
        int textureTriangle = 0;
        Corners textureVertices{};
        ASSERT_EQ(layer->GetTexCoordTriangleIndex(triangle, textureTriangle), S_OK);
        // No texture vertex is shared with a neighbour, so painting turns the bars of the triangle
        // into seams.
        for (int corner = 0; corner < 3; ++corner)
            layer->Add(uv[2 * corner], uv[2 * corner + 1], textureVertices[corner]);
        ASSERT_EQ(layer->SetTriangle(textureTriangle, textureVertices.data()), S_OK);
    }

    /// Puts the texture vertices made by the last split halfway along the bars that they split.
    void PlaceMiddles() const
    {
        int count = 0;
        const Layer::SplitBarTriplet* triplets = nullptr;
        layer->GetSplitBarTriplets(count, triplets);
        // A split seam has a triplet for each side, and each middle lies between the ends of its
        // own side: (0, 0) and (1, 0.5) give (0.5, 0.25). Swapping the ends gives the same sum, so
        // the twins can be compared exactly even if they list a bar in opposite directions.
        for (const Layer::SplitBarTriplet& triplet : std::span(triplets, count)) {
            double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
            layer->Get(triplet.start, u1, v1);
            layer->Get(triplet.end, u2, v2);
            layer->Set(triplet.middle, (u1 + u2) / 2, (v1 + v2) / 2);
        }
    }

    TexturedTriangle Read(int triangle) const
    {
        Corners corners{}, textureVertices{};
        int textureTriangle = 0, back = 0;
        mesh->GetTriangle(triangle, corners.data());
        EXPECT_EQ(layer->GetTexCoordTriangleIndex(triangle, textureTriangle), S_OK) << "triangle " << triangle;
        layer->GetMesh3DTriangleIndex(textureTriangle, back);
        EXPECT_EQ(back, triangle);
        layer->GetTriangle(textureTriangle, textureVertices.data());
        TexturedTriangle read{};
        for (int corner = 0; corner < 3; ++corner) {
            // A vertex without an entry makes at() throw, so a forgotten twin is not taken for
            // vertex 0.
            read[corner][0] = twinOf.at(corners[corner]);
            layer->Get(textureVertices[corner], read[corner][1], read[corner][2]);
        }
        // Rotating puts the smallest corner first and keeps the direction around the triangle: 5,
        // 3, 7 becomes 3, 7, 5. Sorting would hide a triangle that had been turned over.
        std::ranges::rotate(read, std::ranges::min_element(read));
        return read;
    }

    std::vector<TexturedTriangle> ReadAll() const
    {
        std::vector<TexturedTriangle> all;
        for (const int triangle : KEPEach(KEPPolyTrianglesOf(*mesh)))
            all.push_back(Read(triangle));
        KEPRef<KEPIPolyMeshTriangleVertexIterator> textureTriangles;
        layer->GetIterator(textureTriangles.Out());
        int count = 0;
        for (; !textureTriangles->End(); ++*textureTriangles)
            ++count;
        EXPECT_EQ(count, mesh->GetNbTriangles()) << "texture triangles left over";
        // Sorted because the twins may number, and therefore list, the same triangles differently.
        std::ranges::sort(all);
        return all;
    }

    /// A triangle that reads so, or 0.
    int Find(const TexturedTriangle& wanted) const
    {
        // Compares coordinates exactly, which works because both twins are given the same values.
        // Returning 0 cannot be mistaken for a triangle, as these are numbered from 1.
        for (const int triangle : KEPEach(KEPPolyTrianglesOf(*mesh))) {
            if (Read(triangle) == wanted)
                return triangle;
        }
        return 0;
    }

    KEPRef<KEPIPolyMesh> mesh;
    KEPRef<Layer> layer;
    /// Each vertex of this mesh to the one of the first twin.
    std::map<int, int> twinOf;
};

} // namespace

TEST(TextureVertexCoords2DLayer, FollowsTheSameEditsOnAnOverlayAsOnAnEditableMesh)
{
    for (unsigned int seed = 1; seed <= 3; ++seed) {
        const auto parent = MakeMesh(), mesh = MakeMesh();
        FillGrid(*parent, 5, 5);
        FillGrid(*mesh, 5, 5);
        // The first twin is edited directly. The second is an overlay on a parent with the same
        // grid, and its edits go through the overlay.
        std::array twins{Textured(mesh), Textured(KEPAdopt<KEPIPolyMesh>(KEPPolyEditableMesh::New(*parent)))};
        std::mt19937 random(seed);
        const auto coordinates = [&random] {
            std::array<double, 6> uv{};
            for (double& each : uv)
                each = std::uniform_real_distribution(0.0, 1.0)(random);
            return uv;
        };
        // Before the first edit a triangle has the same number in both twins, so one number is
        // enough to paint the pair alike.
        for (const int triangle : KEPEach(KEPPolyTrianglesOf(*mesh))) {
            const auto uv = coordinates();
            for (Textured& twin : twins)
                twin.Paint(triangle, uv);
        }
        for (int step = 0; step < 120; ++step) {
            const std::vector<TexturedTriangle> before = twins[0].ReadAll();
            // The triangle is chosen by its corners and coordinates and then looked up in each
            // twin, since after some edits the numbers need not agree.
            const TexturedTriangle picked = before[random() % before.size()];
            std::array<int, 2> triangles{twins[0].Find(picked), twins[1].Find(picked)};
            std::array<Corners, 2> corners{};
            for (int side : {0, 1})
                twins[side].mesh->GetTriangle(triangles[side], corners[side].data());
            // The same corner positions serve both twins, so the two meshes must list the corners
            // of the triangle from the same one.
            const int from = static_cast<int>(random() % 3), to = (from + 1) % 3;
            const auto uv = coordinates();
            std::array<KEPStatus, 2> statuses{};
            // Stays 0 in the steps that add no vertex, where the entry made below for vertex 0 has
            // no effect.
            std::array<int, 2> added{};
            // Drawn once for both twins. Of ten choices four split a bar, two merge its ends, one
            // removes the triangle, two add a vertex with a triangle, and one paints again.
            const unsigned int choice = random() % 10;
            for (int side : {0, 1}) {
                Textured& twin = twins[side];
                const int a = corners[side][from], b = corners[side][to];
                if (choice < 4) {
                    statuses[side] = twin.mesh->SplitBar(a, b, added[side]);
                    // Must run straight after the split, while the triplets are those of this bar.
                    twin.PlaceMiddles();
                } else if (choice < 6) {
                    statuses[side] = twin.mesh->MergeVertices(a, b);
                } else if (choice < 7) {
                    statuses[side] = twin.mesh->RemoveTriangle(triangles[side], false);
                } else if (choice < 9) {
                    twin.mesh->AddVertex(KEPMathPoint(uv[0], uv[1], 1), added[side]);
                    // The bar is taken from b to a, against the direction of the picked triangle,
                    // as a neighbour with the same orientation would have it.
                    const Corners corner{b, a, added[side]};
                    int triangle = 0;
                    statuses[side] = twin.mesh->AddTriangle(corner.data(), triangle);
                    twin.Paint(triangle, uv);
                } else {
                    twin.Paint(triangles[side], uv);
                }
            }
            // An edit may be refused, as long as both twins refuse it alike.
            ASSERT_EQ(statuses[0], statuses[1]) << "seed " << seed << ", step " << step;
            // A new vertex is known in both twins by the number it has in the first. This has to
            // come before ReadAll, which looks the names up.
            twins[0].twinOf[added[0]] = added[0];
            twins[1].twinOf[added[1]] = added[0];
            ASSERT_EQ(twins[0].ReadAll(), twins[1].ReadAll()) << "seed " << seed << ", step " << step;
        }
    }
}

TEST(TextureVertexCoords2DLayer, KeepsTheTextureOfTrianglesThatAnOverlayKeepsWithoutTheirVertex)
{
    const auto parent = MakeMesh();
    FillGrid(*parent, 1, 1);
    Textured overlay(KEPAdopt<KEPIPolyMesh>(KEPPolyEditableMesh::New(*parent)));
    // The overlay keeps both triangles of the grid although their vertex is removed. ReadAll also
    // checks that each still leads to its texture triangle and back.
    ASSERT_EQ(overlay.mesh->RemoveVertex(1), S_OK);
    overlay.twinOf[1] = 1;
    EXPECT_EQ(overlay.ReadAll().size(), 2u);
}

TEST(TextureVertexCoords2DLayer, FollowsRandomEditsCornerForCorner)
{
    TexturedGrid grid(8);
    std::mt19937 random(3);
    for (int step = 0; step < 200; ++step) {
        const std::vector<Corners> triangles = CornersOf(*grid.mesh);
        const Corners corners = triangles[random() % triangles.size()];
        // The step number takes the three bars in turn, and the next corner after the last is the
        // first.
        const int a = corners[step % 3], b = corners[(step + 1) % 3];
        // Of twenty choices nine split, seven flip, three merge and one removes a vertex.
        if (const unsigned int choice = random() % 20; choice < 9) {
            int middle = 0;
            ASSERT_EQ(grid.mesh->SplitBar(a, b, middle), S_OK);
            // Without a seam both sides of the bar share one texture middle, so the first triplet
            // is enough.
            grid.textureVertexOf[middle] = grid.Triplets()[0].middle;
        } else if (choice < 16) {
            // The layer refuses flips across a seam, and this grid must never get one.
            ASSERT_FALSE(grid.RefusesFlip(a, b));
            grid.mesh->FlipBar(a, b);
        } else if (choice < 19) {
            // The result is not looked at: whether or not the mesh merges, the layer has to match
            // it.
            grid.mesh->MergeVertices(a, b);
        } else {
            grid.mesh->RemoveVertex(a);
        }
        ASSERT_NO_FATAL_FAILURE(grid.ExpectInStep()) << "step " << step;
    }

    KEPMapOfIntToInt vertices, triangles, renumbered;
    grid.mesh->Compact(vertices, triangles);
    // Compacting renumbers the mesh vertices while the texture vertices keep their numbers. A
    // second map is filled because new numbers can be old ones too: with 5 becoming 3 and 3
    // becoming 2, writing in place could overwrite entry 3 before it is read.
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
    // The two corners that both triangles have are the ends of the diagonal.
    std::ranges::copy_if(triangles[0], std::back_inserter(diagonal),
                         [&](int vertex) { return std::ranges::count(triangles[1], vertex) != 0; });
    int first = 1;
    // A repeated corner and an unknown texture vertex are both refused, and the triangle must keep
    // the corners it had.
    EXPECT_EQ(grid.layer->SetTriangle(first, Corners{1, 1, 2}.data()), E_FAIL);
    EXPECT_EQ(grid.layer->SetTriangle(first, Corners{1, 2, 99}.data()), E_FAIL);
    grid.ExpectInStep();

    // The triangle now disagrees with its neighbour about the texture along the diagonal, which
    // makes that bar a seam. Flipping it would give triangles with corners from both sides.
    ASSERT_EQ(grid.layer->SetTriangle(first, Corners{1, 2, 3}.data()), S_OK);
    EXPECT_TRUE(grid.RefusesFlip(diagonal[0], diagonal[1]));
    int middle = 0;
    grid.mesh->SplitBar(diagonal[0], diagonal[1], middle);
    // Each side of the seam gets its own middle, or the split would join the two sides at that
    // point.
    ASSERT_EQ(grid.Triplets().size(), 2u);
    EXPECT_NE(grid.Triplets()[0].middle, grid.Triplets()[1].middle);
}

TEST(TextureVertexCoords2DLayer, OutlivesItsMesh)
{
    TexturedGrid grid(1);
    // The layer has a reference of its own and must go on working when the grid lets go of the
    // mesh. It then has no flip to refuse, and its coordinates can still be read.
    grid.mesh.Reset();
    EXPECT_FALSE(grid.RefusesFlip(1, 4));
    double u = 0, v = 0;
    EXPECT_EQ(grid.layer->Get(grid.textureVertexOf[2], u, v), S_OK);
    // The grid was built with u equal to the vertex number.
    EXPECT_EQ(u, 2);
}

/*
 * Checks how space is cut into voxels by a uniform partition, by an octree built over such a
 * partition, and by a grid that sorts the vertices of a mesh into cells. Points and triangles
 * reach the partition through iterators that give the indices of the voxels they meet, and the
 * octree takes its elements through the same iterators. The octree is filled first and then
 * finalized, which prunes it and closes it to further elements. Small helpers turn counts, bounds,
 * voxel lists and trees into values that a test can compare at once.
 */
#include "gorvik/voxel/grid/KEPPolyMeshGridPartition.h"
#include "gorvik/voxel/grid/KEPPolyVoxelOctree.h"

#include "tests/support/Meshes.h"
#include "tests/voxel/Voxels.h"

#include <cmath>

using testing::ElementsAre;

namespace {

// GetNbVoxels with an axis gives the count along it; without an argument it gives the total.
template <class Grid>
Triple CountsOf(const Grid& grid)
{
    return {static_cast<int>(grid.GetNbVoxels(0)), static_cast<int>(grid.GetNbVoxels(1)),
            static_cast<int>(grid.GetNbVoxels(2))};
}

template <class Boxed>
KEPMathBox BoundsOf(const Boxed& boxed)
{
    KEPMathBox box;
    boxed.GetBoundingBox(box);
    return box;
}

// Takes a temporary of any derived iterator and walks it through the base class. Order and repeats
// are kept, so a voxel listed twice shows up as a fault in the triangle test.
std::vector<unsigned> Listed(KEPPolyVoxelPartitionIterator&& iterator)
{
    std::vector<unsigned> voxels;
    for (iterator.Begin(); !iterator.End(); iterator.Next())
        voxels.push_back(iterator.GetVoxel());
    return voxels;
}

TEST(VoxelPartition, PlansItsCounts)
{
    // No extent along y: a partition planned from a count still gives that axis one voxel. The
    // area of 4 shared by 100 voxels makes them 0.2 wide, hence 20 by 1 by 5.
    const KEPMathBox flat = {{0, 0, 0}, {4, 0, 1}};
    const std::tuple<KEPMathBox, unsigned, Triple> cases[] = {{Cube(0.1, 0.8), 512, {8, 8, 8}},
                                                              {Cube(0, 1), 1, {2, 2, 2}},
                                                              {{{0, 0, 0}, {2, 8, 4}}, 64, {2, 8, 4}},
                                                              {flat, 100, {20, 1, 5}},
                                                              {{{0, 0, 0}, {0, 0, 3}}, 7, {1, 1, 7}},
                                                              {Cube(0, 1), 0, {}},
                                                              {Cube(1, 1), 8, {}},
                                                              {KEPMathBox(), 8, {}},
                                                              {Cube(0, INFINITY), 8, {}}};
    for (const auto& [box, count, expected] : cases) {
        const KEPPolyVoxelPartition partition(box, count);
        EXPECT_EQ(CountsOf(partition), expected);
        if (partition.GetNbVoxels() != 0) {
            EXPECT_TRUE(BoundsOf(partition).IsContaining(box));
            // Equal centers mean that what the grid has over the box is shared evenly between
            // opposite sides.
            EXPECT_LT(BoundsOf(partition).GetBoxCenter().DistanceTo(box.GetBoxCenter()), 1e-12);
        }
    }
    // The type of the second argument picks the constructor: an unsigned is a number of voxels, a
    // double is their size. Here 64 voxels are 4 along an axis, and 3.015 is 12 / 4 widened by 0.5
    // %.
    EXPECT_DOUBLE_EQ(KEPPolyVoxelPartition(Cube(0, 12), 64U).GetVoxelSize(), 3.015);
    // Four voxels of 3 are needed to cover 10, and the 2 left over become 1 on either side.
    EXPECT_EQ(BoundsOf(KEPPolyVoxelPartition(Cube(0, 10), 3.0)), Cube(-1, 11));
    // Given a size instead of a count, the flat axis gets no voxel at all.
    EXPECT_THAT(CountsOf(KEPPolyVoxelPartition(flat, 1.0)), ElementsAre(4, 0, 1));
    // A size of 1e-4 would ask for 10,000 voxels along an axis and 1e12 in all, more than a 32-bit
    // index can number.
    for (const double size : {0.0, -1.0, 1e-4, 1e-300})
        EXPECT_EQ(CountsOf(KEPPolyVoxelPartition(Cube(0, 1), size)), Triple());
}

TEST(VoxelPartition, GivesAPointItsVoxelOrNone)
{
    const KEPPolyVoxelPartition partition(Cube(0, 4), 1.0);
    const auto at = [&](const KEPMathPoint& point) {
        return Listed(KEPPolyVoxelPartitionIteratorPoint(partition, point));
    };
    // Indices run along x first, then y, then z: 1 + 4 * 2 + 16 * 3 = 57. The x of 1 lies on a
    // border and goes to the upper voxel.
    EXPECT_THAT(at({1, 2.5, 3.5}), ElementsAre(57));
    // The far face of the grid has no upper voxel, so it belongs to the last one.
    EXPECT_THAT(at({4, 0, 0}), ElementsAre(3));
    for (const double x : {4.5, -0.5, 1e300, static_cast<double>(NAN)})
        EXPECT_THAT(at({x, 1, 1}), ElementsAre());
    KEPMathPoint center;
    partition.GetVoxelCenter(57, center);
    EXPECT_EQ(center, KEPMathPoint(1.5, 2.5, 3.5));
}

TEST(VoxelPartition, ListsTheVoxelsOfATriangle)
{
    std::mt19937 random(5);
    for (const auto& [low, size] : {std::pair{0.0, 1.0}, {322.9, 100.1}}) {
        const KEPMathBox box = Cube(low, low + 4 * size);
        const KEPPolyVoxelPartition partition(box, size);
        for (int round = 0; round < 200; ++round) {
            const Shape triangle = RandomShape(random, 3, box);
            const auto listed = Listed(KEPPolyVoxelPartitionIteratorTriangle(partition, triangle.data()));
            for (unsigned voxel = 0; voxel < partition.GetNbVoxels(); ++voxel) {
                KEPMathBox cell;
                partition.GetBoundingBox(voxel, voxel, cell);
                const auto nbTimes = std::ranges::count(listed, voxel);
                // The two bounds leave voxels within 1e-8 of touching free to be listed or not, as
                // rounding decides those. A clear hit must be listed, and a clear miss must not.
                ASSERT_LE(nbTimes, Touches(triangle, cell, 1e-8));
                ASSERT_GE(nbTimes, Touches(triangle, cell, -1e-8));
            }
        }
    }

    const KEPPolyVoxelPartition partition(Cube(0, 2), 1.0);
    const KEPMathPoint huge[] = {{-1e12, -1e12, 1}, {1e12, -1e12, 1}, {0, 1e12, 1}};
    // The triangle covers the whole grid in the plane z = 1, the border between its two layers,
    // and only the upper layer is listed.
    EXPECT_THAT(Listed(KEPPolyVoxelPartitionIteratorTriangle(partition, huge)), ElementsAre(4, 5, 6, 7));
}

/// Leaves as their elements between brackets, inner nodes as their children between parentheses.
std::string Outline(const KEPPolyVoxelOctreeNode& node)
{
    const int* elements = nullptr;
    unsigned count = 0;
    KEPPolyVoxelOctreeNode* const* children = nullptr;
    EXPECT_EQ(node.GetChildren(children), node.IsLeaf() ? E_FAIL : S_OK);
    node.GetElements(elements, count);
    std::string text;
    for (unsigned i = 0; i < count; ++i)
        text += std::to_string(elements[i]);
    // The children are packed at the front of their array, so the first null ends them. For a leaf
    // the array pointer itself stays null.
    for (int i = 0; children && i < node.MaxNbChildren && children[i]; ++i)
        text += Outline(*children[i]);
    return node.IsLeaf() ? "[" + text + "]" : "(" + text + ")";
}

TEST(VoxelOctree, SplitsLongAxesAndPrunesWhatIsEmpty)
{
    // Only x has an extent, so a split makes two children instead of eight, and three levels give
    // eight leaves one unit wide.
    KEPPolyVoxelOctree octree({{0, 0, 0}, {8, 0, 0}}, 1);
    const auto add = [&](int id, double x) {
        KEPPolyVoxelPartitionIteratorPoint voxel(*octree.GetVoxelPartition(), {x, 0, 0});
        return octree.AddElement(id, &voxel);
    };
    EXPECT_EQ(add(1, 0.5), S_OK);
    // Same voxel as 0.5, which already holds element 1.
    EXPECT_EQ(add(1, 0.6), E_FAIL);
    EXPECT_EQ(add(2, 0.5), S_OK);
    EXPECT_EQ(add(3, 2.5), S_OK);
    // A point outside meets no voxel; the call succeeds, yet the element appears nowhere in the
    // tree.
    EXPECT_EQ(add(4, 99), S_OK);
    EXPECT_EQ(Outline(*octree.GetRoot()), "((([12][])([3][]))(([][])([][])))");
    EXPECT_EQ(octree.Finalize(), S_OK);
    // Empty leaves go, and a node left with a single child gives way to it. The half from 0 to 4
    // thus becomes the root.
    EXPECT_EQ(Outline(*octree.GetRoot()), "([12][3])");
    EXPECT_NEAR(BoundsOf(*octree.GetRoot()).GetHigh().x, 4, 1e-9);
    EXPECT_EQ(add(5, 0.5), E_FAIL);

    KEPPolyVoxelOctree unused(Cube(0, 1), 0);
    EXPECT_EQ(Outline(*unused.GetRoot()), "([][][][][][][][])");
    EXPECT_EQ(unused.Finalize(), S_OK);
    EXPECT_EQ(unused.GetRoot(), nullptr);
    EXPECT_EQ(KEPPolyVoxelOctree(Cube(0, 1), 11).Finalize(), E_FAIL);
}

TEST(VoxelOctree, LetsEachNodePruneWhatIsUnderIt)
{
    KEPPolyVoxelOctree octree({{0, 0, 0}, {8, 0, 0}}, 1);
    for (const auto& [id, x] : {std::pair{1, 0.5}, {2, 0.5}, {3, 2.5}}) {
        KEPPolyVoxelPartitionIteratorPoint voxel(*octree.GetVoxelPartition(), {x, 0, 0});
        ASSERT_EQ(octree.AddElement(id, &voxel), S_OK);
    }
    KEPPolyVoxelOctreeNode* const* halves = nullptr;
    KEPPolyVoxelOctreeNode* const* quarters = nullptr;
    ASSERT_EQ(octree.GetRoot()->GetChildren(halves), S_OK);
    ASSERT_EQ(halves[0]->GetChildren(quarters), S_OK);
    KEPPolyVoxelOctreeNode* leaves[2] = {};
    KEPPolyVoxelOctreeNode* const* children = nullptr;
    ASSERT_EQ(quarters[0]->GetChildren(children), S_OK);
    // Copied out, since the pointers from GetChildren lead into the node's own array, which
    // pruning changes.
    std::copy_n(children, 2, leaves);
    ASSERT_EQ(Outline(*halves[0]), "(([12][])([3][]))");

    // Finalize returns the node that should stand in this one's place: itself, a lone descendant,
    // or null when nothing is under it.
    EXPECT_EQ(leaves[0]->Finalize(), leaves[0]);
    EXPECT_EQ(leaves[1]->Finalize(), nullptr);
    KEPPolyVoxelOctreeNode& emptyHalf = *halves[1];
    EXPECT_EQ(emptyHalf.Finalize(), nullptr);
    // The emptied node has dropped its children but still exists; the octree's own Finalize takes
    // it out later.
    EXPECT_EQ(Outline(emptyHalf), "()");
    EXPECT_EQ(halves[0]->Finalize(), halves[0]);
    EXPECT_EQ(Outline(*halves[0]), "([12][3])");

    EXPECT_EQ(octree.Finalize(), S_OK);
    EXPECT_EQ(Outline(*octree.GetRoot()), "([12][3])");
}

TEST(MeshGridPartition, ReachesBeyondItsBox)
{
    const auto mesh = MakeMesh();
    FillTetrahedron(*mesh);
    const KEPMathBox box = {{0, 0, 0}, {10, 4.1, 0}};
    // The longest side sets the size, 10 / 5 = 2; then 4.1 / 2 rounds up to 3, and the flat axis
    // gets 1.
    EXPECT_THAT(CountsOf(KEPPolyMeshGridPartition(box, 5U, *mesh)), ElementsAre(5, 3, 1));
    // This grid starts at the low corner of the box and puts all the excess at the high end,
    // unlike the centered voxel partition.
    EXPECT_EQ(BoundsOf(KEPPolyMeshGridPartition(box, 3.0, *mesh)), KEPMathBox({0, 0, 0}, {12, 6, 3}));
    EXPECT_EQ(KEPPolyMeshGridPartition(box, 1U, *mesh).AddVertex(1), E_FAIL);
    EXPECT_EQ(KEPPolyMeshGridPartition(Cube(0, 0), 4U, *mesh).AddVertex(1), E_FAIL);
    for (const double size : {0.0, 1e-7, 1e-300})
        EXPECT_EQ(KEPPolyMeshGridPartition(box, size, *mesh).GetNbVoxels(), 0U);
}

TEST(MeshGridPartition, KeepsTheVerticesOfEachVoxelSorted)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 4, 1);
    KEPPolyMeshGridPartition grid(Cube(0, 3), 2.0, *mesh);
    const auto verticesAt = [&](double x) {
        std::vector<int> vertices;
        // The iterator's arrow operator yields the vertex number itself, so it has to be called by
        // name. GetVoxel must not answer null here, as its result is dereferenced unchecked.
        for (KEPPolyMeshGridVoxelVertexIterator vertex(*grid.GetVoxel({x, 0, 0})); !vertex.End(); ++vertex)
            vertices.push_back(vertex.operator->());
        return vertices;
    };
    for (const int vertex : {6, 1, 7, 2, 3})
        EXPECT_EQ(grid.AddVertex(vertex), S_OK);
    for (const int refused : {7, 5, 99})
        EXPECT_EQ(grid.AddVertex(refused), E_FAIL);
    EXPECT_THAT(verticesAt(1.9), ElementsAre(1, 2, 6, 7));
    EXPECT_THAT(verticesAt(2), ElementsAre(3));

    EXPECT_EQ(grid.RemoveVertex(3), S_OK);
    EXPECT_EQ(grid.RemoveVertex(3), E_FAIL);
    // A voxel that has lost its last vertex is still there to be read, just empty.
    EXPECT_THAT(verticesAt(2), ElementsAre());
    EXPECT_EQ(grid.GetNbVertices(), 4U);
    // With voxels of 2 the grid reaches to 4, so y = 3 lies inside it, but no vertex was put there
    // and the answer is null, as it is for a point far outside or not a number.
    for (const double y : {3.0, 1e300, static_cast<double>(NAN)})
        EXPECT_EQ(grid.GetVoxel({0, y, 0}), nullptr);
}

} // namespace

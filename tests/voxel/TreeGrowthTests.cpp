/*
 * Grows the definition box of voxel trees and checks the new box, the elements already placed and
 * the voxel numbers. Growth either adds whole voxels beside the old ones or puts new levels above
 * the old root, and voxels handed out earlier keep their numbers in both. When a growth cannot be
 * done, the tree must keep its box, size and depth.
 */
#include "tests/voxel/Voxels.h"

#include <cmath>

using testing::ElementsAre;

namespace {

// Repeats voxels of the present size, but only in a tree of depth 2: the row of depth 3 below
// doubles its box instead, from 1 to 2 to 4.
constexpr int AsGrid = KEPPolyVoxelTree::eGrowAsGridIfOneLevel;
constexpr int Upward = KEPPolyVoxelTree::eGrowUpward;

TEST(VoxelGrowth, CoversTheBoxAndKeepsEveryElementWhereItWas)
{
    const KEPMathBox flat = {{0, 0, 1}, {4, 4, 1}};
    const struct {
        KEPMathBox box;
        Triple counts;
        int depth;
        int mode;
        KEPMathBox added;
        // As a grid, a low side of -1.5 is rounded out to whole voxels of 1, so to -2. Upward,
        // each new level multiplies the box by the counts: 3, 2 and 5 over three levels give sides
        // of 27, 8 and 125. A flat direction has no voxel size and takes the added range as it is.
        KEPMathBox expected;
    } cases[] = {{Cube(0, 4), {4, 4, 4}, 2, AsGrid, {{-1.5, 1, 1}, {0.5, 2, 2}}, {{-2, 0, 0}, {4, 4, 4}}},
                 {Cube(0, 4), {4, 1, 4}, 2, AsGrid, Cube(-3, 300), {{-3, -4, -3}, {300, 300, 300}}},
                 {flat, {4, 4, 4}, 2, AsGrid, {{0, 0, -2.5}, {1, 1, 3}}, {{0, 0, -2.5}, {4, 4, 3}}},
                 {flat, {4, 4, 4}, 2, AsGrid, {{0, 0, 1}, {6, 1, 1}}, {{0, 0, 1}, {6, 4, 1}}},
                 {Cube(0, 1), {2, 2, 2}, 3, AsGrid, {{0, 0, 0}, {2.5, 1, 1}}, Cube(0, 4)},
                 {Cube(0, 1), {2, 2, 2}, 2, Upward, {{-0.5, 0, 0}, {1, 1, 1}}, {{-1, 0, 0}, {1, 2, 2}}},
                 {Cube(0, 1), {3, 2, 5}, 3, Upward, Cube(-5, 0), {{-5, -5, -5}, {22, 3, 120}}},
                 {flat, {2, 2, 2}, 3, Upward, {{-1, 0, 1}, {1, 1, 1}}, {{-4, 0, 1}, {4, 8, 1}}},
                 {flat, {2, 2, 2}, 3, Upward, {{0, 0, -6}, {1, 1, 0}}, {{0, 0, -6}, {4, 4, 1}}}};
    std::mt19937 random(3);
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        const auto tree = MakeTree(test.box, test.depth, test.counts);
        std::vector<std::pair<KEPMathBox, int>> placed;
        while (placed.size() < 20) {
            const KEPMathBox point = BoxAround(RandomShape(random, 1, test.box));
            // Zero means that the point was not placed, so another is drawn.
            if (const int voxel = tree->AddElement(AsId(1), point, 0, false))
                placed.emplace_back(point, voxel);
        }
        tree->IncreaseDefinitionBoxWith(test.added, test.mode);
        EXPECT_EQ(BoxOf(*tree, tree->GetRootVoxelNumber()), test.expected);
        EXPECT_EQ(tree->Check(true), 0);
        for (const auto& [point, voxel] : placed) {
            EXPECT_TRUE(BoxOf(*tree, voxel).IsContaining(point, 1e-9));
            EXPECT_THAT(VoxelsTouching(*tree, point, true), testing::Contains(voxel));
        }
    }
}

TEST(VoxelGrowth, PutsNewVoxelsAboveTheOldRoot)
{
    const auto tree = MakeTree(Cube(0, 1), 3);
    tree->IncreaseDefinitionBoxWith(Cube(0, 2), Upward);
    EXPECT_EQ(tree->GetVTreeSize(), 0);
    EXPECT_EQ(AddAt(*tree, 7, {}), 1);

    tree->IncreaseDefinitionBoxWith(Cube(0, 5), Upward);
    // Covering 5 takes the side from 2 to 4 to 8, two levels on top of depth 4. The old root stays
    // voxel 1, and the path of ones leads down to it.
    EXPECT_EQ(tree->GetDepthMajorant(), 6);
    EXPECT_EQ(tree->GetRootVoxelNumber(), 2);
    EXPECT_EQ(AddAt(*tree, 8, {1, 1, 1, 1, 1, 1}), 1);
    EXPECT_THAT(IdsOf(*tree, 1), ElementsAre(7, 8));
}

TEST(VoxelGrowth, LeavesTheTreeAsItWasWhenItCannot)
{
    const auto refuses = [](const KEPMathBox& box, Triple counts, const KEPMathBox& added, int mode) {
        const auto tree = MakeTree(box, 2, counts);
        AddAt(*tree, 1, {1, 1, 1});
        tree->IncreaseDefinitionBoxWith(added, mode);
        return BoxOf(*tree, 0) == box && tree->GetVTreeSize() == 2 && tree->GetDepthMajorant() == 2;
    };
    // With a count of 1 along x, a new level cannot widen x. The next box would need its flat z
    // opened and its x and y widened at once. Then come 2e30 voxels of 0.5 a side, an endless
    // doubling, and a single point with no voxel size to repeat.
    EXPECT_TRUE(refuses(Cube(0, 1), {1, 2, 2}, Cube(0, 2), Upward));
    EXPECT_TRUE(refuses({{0, 0, 0}, {1, 1, 0}}, {2, 2, 2}, Cube(-1, 1), Upward));
    EXPECT_TRUE(refuses(Cube(0, 1), {2, 2, 2}, Cube(0, 1e30), AsGrid));
    EXPECT_TRUE(refuses(Cube(0, 1), {2, 2, 2}, Cube(0, INFINITY), Upward));
    EXPECT_TRUE(refuses(Cube(0, 0), {2, 2, 2}, Cube(0, 1), AsGrid));
}

} // namespace

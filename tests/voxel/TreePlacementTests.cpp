/*
 * Checks which voxel an element ends up in, and which voxels are found for a box, a path of
 * positions or a neighbor. Each test builds its own tree, adds ids and compares the voxel numbers
 * it gets back. Numbers start at 1 in order of creation; a returned 0 means that no voxel was
 * found or made. Random shapes are judged by a separate geometric test, hand-picked ones by
 * numbers worked out beforehand. The root has depth 1, so a cube of side 8 cut in halves has cells
 * of side 1 at depth 4.
 */
#include "tests/voxel/Voxels.h"

#include <cmath>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// A box to cut, the number of children along each axis, and the depth of the smallest voxels, the
// root counting as depth 1.
struct Layout {
    KEPMathBox box;
    Triple counts;
    int depth;
};

const Layout Layouts[] = {{Cube(0, 8), {2, 2, 2}, 3},
                          {{{1000.1, -3, 0.7}, {1003.4, 5, 0.9}}, {3, 1, 2}, 3},
                          {{{0, 0, 5}, {4, 4, 5}}, {2, 2, 2}, 4},
                          {Cube(-1, 1), {8, 4, 9}, 2}};

std::vector<double> Flatten(const Shape& shape)
{
    std::vector<double> coordinates;
    for (const KEPMathPoint& corner : shape)
        coordinates.insert(coordinates.end(), {corner.x, corner.y, corner.z});
    return coordinates;
}

TEST(VoxelPlacement, ReachesExactlyTheVoxelsThatAShapeTouches)
{
    std::mt19937 random(1);
    for (const Layout& layout : Layouts) {
        const auto tree = MakeTree(layout.box, layout.depth, layout.counts);
        // A null id creates the voxels without storing anything, so the loop below also visits the
        // voxels that no shape reaches.
        tree->AddElement(nullptr, layout.box, 0, true);
        for (int id = 0; id < 90; ++id) {
            // The remainder of id by 3 picks the kind: 0 a triangle, 1 a segment, 2 the box around
            // two corners.
            const Shape shape = RandomShape(random, id % 3 == 0 ? 3 : 2, layout.box);
            const bool isBox = id % 3 == 2;
            if (isBox)
                tree->AddElement(AsId(id), BoxAround(shape), 0, true);
            else if (shape.size() == 2)
                tree->AddSegmentToDeepestVoxels(AsId(id), Flatten(shape).data(), 0);
            else
                tree->AddTriangleToDeepestVoxels(AsId(id), Flatten(shape).data(), 0);

            for (int voxel = 1; voxel <= tree->GetVTreeSize(); ++voxel) {
                // Two margins absorb rounding: a voxel that lists the shape must lie within 1e-9
                // of it, and one that does not list it must not touch it even at margin 0.
                const auto touches = [&](double margin) {
                    KEPMathBox box = BoxOf(*tree, voxel);
                    if (!isBox)
                        return Touches(shape, box, margin);
                    box.Inflate(margin);
                    return box.IsIntersecting(BoxAround(shape));
                };
                // GetDepth takes an index from 0, whereas the other calls here take a number from
                // 1.
                const bool isDeepest = tree->GetDepth(voxel - 1) == layout.depth;
                // Ids are added in rising order, so the current one can only be the last of a
                // voxel. An empty voxel asks for rank -1, hence the test for null.
                const char* last = tree->GetId(voxel, tree->GetNbIds(voxel) - 1, nullptr);
                if (last && AsInt(last) == id)
                    ASSERT_TRUE(isDeepest && touches(1e-9)) << "shape " << id << " is extra in " << voxel;
                else
                    ASSERT_FALSE(isDeepest && touches(0)) << "shape " << id << " is missing from " << voxel;
            }
        }
        EXPECT_EQ(tree->Check(true), 0);
    }
}

TEST(VoxelPlacement, KeepsTheCornersOfABoxFarFromTheOrigin)
{
    // Eleven cuts by 3 leave cells of about 0.7 / 177147 = 4e-6, while doubles near 1e6 are about
    // 1e-10 apart. A corner rounded to just outside the box would be dropped and the total would
    // fall below 8.
    const KEPMathBox box = Cube(1e6 + 0.1, 1e6 + 0.8);
    const auto tree = MakeTree(box, 12, {3, 3, 3});
    for (int corner = 0; corner < 8; ++corner)
        tree->AddElement(AsId(corner), Flatten({box.GetCorner(corner)}).data(), 0, 0, true);
    EXPECT_EQ(tree->GetNbIds(0), 8);
}

TEST(VoxelPlacement, GoesToTheSmallestEnclosingVoxel)
{
    const auto tree = MakeTree(Cube(0, 8), 4);
    // The box spans the cut at x = 4, so it stays in the root and no child is made.
    EXPECT_EQ(tree->AddElement(AsId(1), KEPMathBox({3, 1, 1}, {5, 1.5, 1.5}), 0, false), 1);
    EXPECT_EQ(tree->GetVTreeSize(), 1);
    // Voxels 2, 3 and 4 are made on the way down, with sides 4, 2 and 1.
    EXPECT_EQ(tree->AddElement(AsId(2), Cube(0.2, 0.4), 0, false), 4);
    EXPECT_EQ(tree->AddElement(AsId(3), Cube(0.2, 1), 0, false), 3) << "a face on a cut reaches beyond it";
    EXPECT_THAT(IdsOf(*tree, 4), ElementsAre(2));
    EXPECT_EQ(BoxOf(*tree, 4), Cube(0, 1));

    // A box may stick out of the tree by a tiny amount: 1e-6 on a side of 8 is accepted, 1e-4 is
    // not.
    EXPECT_EQ(tree->GetOwningVoxelNumber(Cube(-1e-6, 0.4), nullptr, nullptr, nullptr), 4);
    EXPECT_EQ(tree->GetOwningVoxelNumber(Cube(-1e-4, 0.4), nullptr, nullptr, nullptr), 0);
    // The search makes no voxels: 2.2 to 2.4 lies in voxel 2, which has no child there, so voxel 2
    // is the answer.
    EXPECT_EQ(tree->GetOwningVoxelNumber(Cube(2.2, 2.4), nullptr, nullptr, nullptr), 2);
    EXPECT_THAT(VoxelsTouching(*tree, Cube(0.5, 0.6), false), ElementsAre(4, 3, 2, 1));
    // Voxel 2 is touched too but holds no id, and voxel 4 ends at 1.
    EXPECT_THAT(VoxelsTouching(*tree, Cube(1.5, 1.6), true), ElementsAre(3, 1));
    EXPECT_THAT(VoxelsTouching(*tree, Cube(9, 10), false), IsEmpty());
}

TEST(VoxelPlacement, BearsElementsOutsideAndNotFinite)
{
    const auto tree = MakeTree(Cube(0, 8), 3);
    const double notANumber[] = {1, 1, 1, 2, 2, 2, 3, NAN, 3};
    EXPECT_EQ(tree->AddElement(AsId(1), Cube(9, 1e300), 0, true), 0);
    EXPECT_EQ(tree->AddElement(AsId(1), Cube(NAN, 1), 0, true), 0);
    EXPECT_EQ(tree->AddElement(AsId(1), KEPMathBox(), 0, false), 0);
    EXPECT_EQ(tree->AddTriangleToDeepestVoxels(AsId(1), notANumber, 0), 0);
    // Refused elements must not even leave a root behind.
    EXPECT_EQ(tree->GetVTreeSize(), 0);

    const double endless[] = {-Infinity, 1, 1, 1e300, 1, 1};
    tree->AddSegmentToDeepestVoxels(AsId(1), endless, 0);
    // Cells have side 2 at depth 3, so a line along x at y = z = 1 crosses four of them, whatever
    // its infinite end.
    EXPECT_EQ(tree->GetNbIds(0), 4);
    EXPECT_EQ(tree->AddElement(AsId(2), Cube(-Infinity, Infinity), 0, true), 1);
    EXPECT_EQ(tree->GetVTreeSize(), 1 + 8 + 64);
}

TEST(VoxelPlacement, ListsEachVoxelOnceInAListThatMayHoldSome)
{
    const auto tree = MakeTree(Cube(0, 8), 3);
    int* voxels = nullptr;
    int count = 0;
    const int leaf = tree->GetOrAddVoxel(Cube(0.5, 1), &voxels, &count, KEPPolyVoxelTree::eListDeepest);
    EXPECT_THAT(std::vector(voxels, voxels + count), ElementsAre(leaf));
    EXPECT_EQ(tree->GetOrAddVoxel(Cube(0.5, 3), &voxels, &count, KEPPolyVoxelTree::eListEveryDepth), 2);
    // The box covers two cells of side 2 along each axis: 8 leaves, their father and the root make
    // 10. The leaf listed by the first call is among the 8 and is not repeated.
    EXPECT_EQ(count, 10);

    int capacity = count;
    // Setting the count to 0 empties the list but keeps its array, whose size is passed on as the
    // capacity.
    count = 0;
    EXPECT_EQ(tree->GetOwningVoxelNumber(Cube(0.5, 1), &voxels, &count, &capacity), leaf);
    EXPECT_EQ(tree->GetOwningVoxelNumber(Cube(0.5, 7), &voxels, &count, &capacity), 1);
    EXPECT_EQ(count, 8);
    delete[] voxels;
}

TEST(VoxelPlacement, RefusesImpossiblePathsAndCounts)
{
    EXPECT_FALSE(MakeTree(Cube(0, 1), 2, {2, 0, 2}));
    const auto tree = MakeTree(Cube(0, 8), 2);
    // Six positions lead two levels below the root, to depth 3, but this tree ends at depth 2.
    EXPECT_EQ(AddAt(*tree, 1, {1, 1, 1, 1, 1, 1}), 0);
    EXPECT_EQ(AddAt(*tree, 1, {1, 3, 1}), 0);
    // The tree has no voxel yet, so father 1 does not exist.
    EXPECT_EQ(tree->GetOrAddChildVoxelToFather(1, Triple{1, 1, 1}.data()), 0);
    EXPECT_EQ(tree->GetVTreeSize(), 0);
    EXPECT_EQ(tree->GetDownwardDepth(nullptr, -1), 0);
    EXPECT_EQ(AddAt(*tree, 1, {2, 1, 1}), 2);
    EXPECT_EQ(tree->GetOrAddChildVoxelToFather(1, Triple{2, 1, 1}.data()), 2);
    EXPECT_EQ(tree->GetOrAddChildVoxelToFather(1, Triple{0, 1, 1}.data()), 0);
}

TEST(VoxelNeighbors, AreFoundAcrossFathersAndAtOtherDepths)
{
    const auto tree = MakeTree(Cube(0, 8), 4);
    // In x, the center spans 2 to 4, the next two voxels begin at 4 and 5, and the farther one at
    // 6. The large one starts at y = 4, two cells of side 2 away from the center. Fathers made on
    // the way hold no ids and are not expected in the results.
    const int center = AddAt(*tree, 1, {1, 1, 1, 2, 1, 1});
    const int beside = AddAt(*tree, 2, {2, 1, 1, 1, 1, 1});
    const int inBeside = AddAt(*tree, 3, {2, 1, 1, 1, 1, 1, 2, 2, 2});
    const int farther = AddAt(*tree, 4, {2, 1, 1, 2, 1, 1});
    const int large = AddAt(*tree, 5, {1, 2, 1});
    const auto around = [&](int reach, bool excludeCenter) {
        std::vector<int> voxels;
        void* iterator = nullptr;
        while (const int voxel = tree->NextNeighbor(center, reach, iterator, excludeCenter))
            voxels.push_back(voxel);
        return voxels;
    };
    EXPECT_THAT(around(1, false), ElementsAre(center, beside, inBeside));
    EXPECT_THAT(around(9, true), UnorderedElementsAre(beside, inBeside, farther, large));

    // The last argument asks for a voxel of the same depth. Without it, a larger voxel that covers
    // the place and holds ids will do.
    EXPECT_EQ(tree->GetNeighborVoxel(center, Triple{1, 0, 0}.data(), true), beside);
    EXPECT_EQ(tree->GetNeighborVoxel(farther, Triple{1, 0, 0}.data(), false), 0);
    EXPECT_EQ(tree->GetNeighborVoxel(center, Triple{0, 2, 0}.data(), false), large);
    EXPECT_EQ(tree->GetNeighborVoxel(center, Triple{0, 2, 0}.data(), true), 0);
    EXPECT_EQ(tree->GetNeighborVoxel(center, Triple{0, 1, 0}.data(), false), 0) << "only an empty ancestor lies there";
}

} // namespace

/*
 * Checks how a tree codes numbers, links its voxels, stores ids and reports on itself. Storage
 * tests add ids to a tree and to a plain vector per voxel, then require both to agree after blocks
 * have moved, grown or been compacted. A fixture shares one small tree of five voxels among the
 * tests of iteration, comparison and statistics. The last tests build trees from callbacks that
 * deliver points, triangles and segments one at a time.
 */
#include "tests/voxel/Voxels.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

TEST(VoxelCodes, RoundTripAndSkipNegativeValues)
{
    const int nbBytes[] = {2, 1, 2};
    char bytes[] = "?????";
    // 300 is 0x012C and 40000 is 0x9C40, each written low byte first. The negative value leaves
    // its byte as it was, so Decode later reads the question mark there.
    KEPPolyVoxelTree::Encode(3, nbBytes, Triple{300, -1, 40'000}.data(), bytes);
    EXPECT_STREQ(bytes, "\x2C\x01?\x40\x9C");
    Triple values;
    KEPPolyVoxelTree::Decode(3, nbBytes, bytes, values.data());
    EXPECT_THAT(values, ElementsAre(300, '?', 40'000));
    for (const auto& [value, count] : {std::pair{-5, 0}, {0, 0}, {255, 1}, {256, 2}})
        EXPECT_EQ(KEPPolyVoxelTree::GetNbBytesToCode(value), count);
}

TEST(VoxelTree, FitsOverAGridAndFindsItsDepth)
{
    // The grid cells measure 2, 2 and 1. The largest count, 5, is rounded up to 8 cells per axis,
    // which gives a box of 16, 16 and 8. Three halvings reach one cell, so the depth becomes 4 and
    // not the 9 asked for.
    const auto fitted = MakeTree({{0, 0, 0}, {10, 6, 1}}, 9, {5, 3, 1}, true);
    EXPECT_EQ(BoxOf(*fitted, 0), KEPMathBox({0, 0, 0}, {16, 16, 8}));
    EXPECT_EQ(fitted->GetDepthMajorant(), 4);
    EXPECT_EQ(fitted->GetNSub(0), 2);

    const auto tree = MakeTree({{0, 0, 0}, {10, 40, 2}}, 1, {2, 1, 2});
    int depth = 0;
    // Along x, 10 / 16 is the first half below 1, which takes 4 cuts and so depth 5. The y axis
    // has a count of 1 and is never cut, so its length of 40 cannot be brought down and does not
    // count.
    tree->SetDepthFromVoxelSize(1, 1, 1, &depth);
    EXPECT_EQ(depth, 5);
    // Here the depth matches six halvings: 40 / 64 is below 1, 40 / 32 is not.
    tree->SetDepthFromVoxelSize(1, &depth);
    EXPECT_EQ(depth, 7);
    // No depth reaches a size of 0, so the result stops at 32.
    tree->SetDepthFromVoxelSize(0, &depth);
    EXPECT_EQ(depth, 32);
}

TEST(VoxelTree, TellsChildrenLatestFirstInEveryPositionCode)
{
    // The counts allow 27, 256, 343 and 1200 children, and 300 positions along one axis do not fit
    // in a byte.
    for (const Triple counts : {Triple{3, 3, 3}, Triple{4, 8, 8}, Triple{7, 7, 7}, Triple{300, 2, 2}}) {
        // The box is as long as its counts, so each child is a unit cube and the last one starts
        // at its count less 1.
        const auto tree = MakeTree({{0, 0, 0}, KEPMathPoint(counts[0], counts[1], counts[2])}, 2, counts);
        const int first = AddAt(*tree, 1, {1, 2, 1});
        const int last = tree->GetOrAddChildVoxelToFather(1, counts.data());
        Triple position;
        double origin[3];
        int isEmpty = 0;
        // Passing 0 starts the iteration; passing the child just received continues it.
        EXPECT_EQ(tree->NextChildNumber(1, 0, position.data(), origin, nullptr, &isEmpty), last);
        EXPECT_EQ(position, counts);
        EXPECT_NEAR(origin[0], counts[0] - 1, 1e-9);
        EXPECT_TRUE(isEmpty);
        EXPECT_EQ(tree->NextChildNumber(1, last, position.data(), nullptr, nullptr, nullptr), first);
        EXPECT_THAT(position, ElementsAre(1, 2, 1));
        // The ancestor is the first argument.
        EXPECT_TRUE(tree->IsASubVoxelOf(1, last));
        EXPECT_FALSE(tree->IsASubVoxelOf(last, 1));
        EXPECT_EQ(tree->GiveChildren(4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 2);
    }
}

TEST(VoxelIds, SurviveMovesCompactionsAndTheLastArea)
{
    // The first value is the common id length, with 0 for ids of their own lengths. The second
    // limits the area size, down to a limit of 1 that no area can meet.
    for (const auto& [commonLength, maxAreaSize] : {std::pair{0, 1'000'000}, {3, 1'000'000}, {0, 3000}, {16, 1}}) {
        constexpr int NbVoxels = 1000;
        const KEPMathBox box = Cube(0, 1);
        const KEPPolyVoxelTreePtr tree(
            KEPPolyVoxelTree::CreatePolyVoxelTree(&box, commonLength, Triple{9, 3, 37}.data(), 2, false));
        tree->SetMaxAreaSize(maxAreaSize);
        // One level of 9 x 3 x 37 = 999 children and the root give the 1000 voxels.
        tree->AddElement(nullptr, box, 0, true);

        std::mt19937 random(2);
        std::vector<std::vector<std::string>> model(NbVoxels + 1);
        for (int step = 0; step < 40'000; ++step) {
            // Drawing the range at random as well favors low numbers, so a few voxels collect long
            // lists whose blocks must move again and again while many others stay short.
            const int voxel = 1 + random() % (1 + random() % NbVoxels);
            std::string id = std::to_string(step) + std::string(random() % 14, 'x');
            tree->AddElementId(voxel, id.data(), static_cast<int>(id.size()));
            // With a common length, longer ids are cut and shorter ones are padded with zero
            // bytes: at length 3, "7" is kept as that digit and two zeros.
            id.resize(commonLength != 0 ? commonLength : id.size());
            model[voxel].push_back(id);
        }
        // A new common length must not disturb the ids already stored, which are read back below
        // with their earlier lengths.
        tree->SetCommonIdLengthInBytes(5);
        ASSERT_EQ(tree->Check(true), 0);
        for (int voxel = 1; voxel <= NbVoxels; ++voxel) {
            std::vector<std::string> ids;
            int cursor = 0;
            int length = 0;
            // Skipping ancestors and descendants leaves the ids of the voxel itself.
            while (const char* id = tree->NextElementId(voxel, cursor, &length, true, true, nullptr))
                ids.emplace_back(id, length);
            ASSERT_EQ(ids, model[voxel]);
            ASSERT_EQ(tree->GetNbIds(voxel), std::ssize(ids));
            ASSERT_EQ(tree->GetId(voxel, tree->GetNbIds(voxel), nullptr), nullptr);
        }
    }
}

TEST(VoxelIds, MakeRoomByGrowingAnAreaOrElseByCompactingIt)
{
    // A voxel's first int id gets a block of 22 words, 20 ids, in an area of 500 words. Its 21st id needs at least
    // 23 words and would like 96, and frees the old block first.
    const struct {
        const char* name;
        int maxAreaSize;
        int nbVoxels;
        std::vector<int> grown;
        int areaBytes; ///< 32 for each area, and 4 for each word.
    } cases[] = {
        // Blocks of 22, 22 and 5 free words at the end, 49 in all, which is less than 100 times 96: the area grows by
        // 96 words and the increment, from its last free block on.
        {"fragments", 1'024'000, 21, {2, 4}, 32 + 4 * (495 + 96 + 4096)},
        // The same when the area may not grow: compacted, the free words hold 23.
        {"fragments, no room", 500, 21, {2, 4}, 32 + 4 * 500},
        // The area is full but for the old block, and may grow by 60 words: enough for 23, not for 96.
        {"little room", 560, 24, {1}, 32 + 4 * 523},
    };
    for (const auto& [name, maxAreaSize, nbVoxels, grown, areaBytes] : cases) {
        SCOPED_TRACE(name);
        const KEPMathBox box = Cube(0, 1);
        const KEPPolyVoxelTreePtr tree(
            KEPPolyVoxelTree::CreatePolyVoxelTree(&box, sizeof(int), Triple{9, 3, 37}.data(), 2, false));
        tree->SetMaxAreaSize(maxAreaSize);
        tree->AddElement(nullptr, box, 0, true);
        // Taken after all voxels exist, so the later difference is due to id storage alone.
        const int sizeWithoutIds = tree->GetSizeInMemory(nullptr);
        std::vector<std::vector<int>> model(nbVoxels + 1);
        const auto add = [&](int voxel) {
            // The voxel number and the rank are both visible in an id: the third id of voxel 2 is
            // 2002. An id that lands in the wrong block shows up at once.
            const int id = 1000 * voxel + std::ssize(model[voxel]);
            tree->AddElementId(voxel, AsId(id), sizeof id);
            model[voxel].push_back(id);
        };
        for (int voxel = 1; voxel <= nbVoxels; ++voxel)
            add(voxel);
        // Each listed voxel goes from 1 id to 21, one more than its first block holds. Voxel 3
        // stays small, so its block keeps the freed blocks of 2 and 4 apart and neither can take
        // 23 words.
        for (const int voxel : grown) {
            while (model[voxel].size() < 21)
                add(voxel);
        }

        EXPECT_EQ(tree->GetSizeInMemory(nullptr) - sizeWithoutIds, areaBytes);
        ASSERT_EQ(tree->Check(true), 0);
        for (int voxel = 1; voxel <= nbVoxels; ++voxel)
            EXPECT_EQ(IdsOf(*tree, voxel), model[voxel]) << voxel;
    }
}

// Holds a tree whose voxels are numbered 1 for the root, 2 for its child, 3 and 4 for the children
// of 2, and 5 below 3.
class FilledVoxelTree : public testing::Test {
protected:
    // Adds the ids in order of voxel number, since the tests rely on those numbers. Without leaf
    // ids, voxel 5 is never made.
    static KEPPolyVoxelTreePtr Fill(const std::vector<int>& leafIds)
    {
        auto filled = MakeTree(Cube(0, 8), 4);
        AddAt(*filled, 10, {});
        AddAt(*filled, 20, {1, 1, 1});
        AddAt(*filled, 30, {1, 1, 1, 1, 1, 1});
        AddAt(*filled, 40, {1, 1, 1, 2, 1, 1});
        for (const int id : leafIds)
            AddAt(*filled, id, {1, 1, 1, 1, 1, 1, 2, 2, 2});
        return filled;
    }

    // Reads ids until NextElementId returns null; the cursor must start at 0 and be handed back
    // unchanged between calls.
    std::vector<int> IdsAround(int voxel, bool skipAncestors, bool skipDescendants)
    {
        std::vector<int> ids;
        int cursor = 0;
        while (const char* id = tree->NextElementId(voxel, cursor, nullptr, skipAncestors, skipDescendants, nullptr))
            ids.push_back(AsInt(id));
        return ids;
    }

    KEPPolyVoxelTreePtr tree = Fill({50, 51});
};

TEST_F(FilledVoxelTree, ListsAncestorsThenItselfThenDescendants)
{
    // Ancestors come nearest first, 20 before 10.
    EXPECT_THAT(IdsAround(3, false, false), ElementsAre(20, 10, 30, 50, 51));
    // Descendants come latest child first and each child's own descendants before it: voxel 4,
    // then 5, then its father 3.
    EXPECT_THAT(IdsAround(2, true, false), ElementsAre(20, 40, 50, 51, 30));
    tree->ReplaceId(5, AsId(52), 1);
    EXPECT_THAT(IdsAround(5, true, true), ElementsAre(50, 52));
    EXPECT_THAT(IdsAround(6, false, false), ElementsAre());
}

TEST_F(FilledVoxelTree, CountsTheVoxelsThatDiffer)
{
    // Compares at three levels: 0 looks at the voxels alone, 1 also at their ids in any order, 2
    // also at the order of the ids. A voxel found in one tree counts 1; a voxel in both whose ids
    // differ counts 2.
    const auto differences = [](KEPPolyVoxelTree& one, const KEPPolyVoxelTreePtr& other,
                                KEPPolyVoxelTree::IdComparer compare = nullptr) {
        return Triple{one.CompareWithTree(other.get(), 0, compare, nullptr),
                      one.CompareWithTree(other.get(), 1, compare, nullptr),
                      one.CompareWithTree(other.get(), 2, compare, nullptr)};
    };
    // A comparer returns nonzero when two ids are equal, unlike memcmp.
    const auto sameBytes = [](char* id, int, char* other, int, void*) -> int { return AsInt(id) == AsInt(other); };
    EXPECT_THAT(differences(*tree, tree), ElementsAre(0, 0, 0));
    EXPECT_THAT(differences(*tree, Fill({51, 50})), ElementsAre(0, 0, 2));
    // Both 50s occur in the other voxel, so looking up the ids of one side only would miss the
    // difference.
    EXPECT_THAT(differences(*Fill({50, 50}), tree), ElementsAre(0, 2, 2));
    EXPECT_THAT(differences(*Fill({50, 50}), tree, sameBytes), ElementsAre(0, 2, 2));
    EXPECT_THAT(differences(*Fill({}), tree), ElementsAre(1, 1, 1));
    EXPECT_THAT(differences(*tree, nullptr), ElementsAre(5, 5, 5));
}

TEST_F(FilledVoxelTree, LeavesTheCallersIterationsAsTheyWereWhenItCompares)
{
    const KEPPolyVoxelTreePtr other = Fill({50, 51});
    std::vector<int> ids;
    int cursor = 0;
    int otherCursor = 0;
    // Both iterations are left half done, one per tree, so that the comparison in between would
    // spoil them if it changed any state they depend on.
    ids.push_back(AsInt(tree->NextElementId(3, cursor, nullptr, false, false, nullptr)));
    ids.push_back(AsInt(other->NextElementId(5, otherCursor, nullptr, true, true, nullptr)));
    ASSERT_EQ(tree->CompareWithTree(other.get(), 1, nullptr, nullptr), 0);
    while (const char* id = tree->NextElementId(3, cursor, nullptr, false, false, nullptr))
        ids.push_back(AsInt(id));
    while (const char* id = other->NextElementId(5, otherCursor, nullptr, true, true, nullptr))
        ids.push_back(AsInt(id));
    EXPECT_THAT(ids, ElementsAre(20, 50, 10, 30, 50, 51, 51));
}

TEST_F(FilledVoxelTree, GivesStatisticsFromAnyVoxel)
{
    std::array<int, 4> nbVoxels = {};
    std::array<int, 4> maxNbIds = {};
    int height = 0;
    int total = 0;
    // Starting at voxel 2, the arrays count levels from there: voxel 2, then 3 and 4, then 5. The
    // total of 5 ids leaves out the 10 of the root.
    tree->GiveStatistics(nbVoxels.data(), nullptr, nullptr, nullptr, maxNbIds.data(), 2, &height, &total, 0);
    EXPECT_THAT(nbVoxels, ElementsAre(1, 2, 1, 0));
    EXPECT_THAT(maxNbIds, ElementsAre(1, 1, 2, 0));
    EXPECT_EQ(height, 3);
    EXPECT_EQ(total, 5);

    std::string text;
    KEPZOLOutput output = KEPZOLOutput::ToString(text);
    tree->DumpVTreeStatistics(output);
    EXPECT_THAT(text, HasSubstr("MaxDepth = 4, _VTreeSize=5 TotalNbIds=6 Size in memory =2.46875 KBytes\n"));
    // Voxels 3 and 4 hold 2 of the 6 ids, 33.3 percent, and 4 of 6 lie at this depth or above.
    // Their sides are 2, so the diagonal is 2 times the root of 3.
    EXPECT_THAT(text, HasSubstr("    depth   3 -> NbVoxels=2\t NbNonEmptyVoxels2\t NbIds=2\t id-percent=33.3333\t "
                                "id-cumul=66.6667\n                 MinNbIds=1\t MaxNbIds=1\t diagonal=3.4641\n"));
}

/// One triangle, one segment and one point, each in a plane of its own.
KEPPolyVoxelTree* CreateFromElements(bool exact, int idMode, KEPPolyVoxelTree* tree = nullptr)
{
    // These are static so that lambdas without captures can use them; only such lambdas convert to
    // plain function pointers.
    static float coordinates[] = {0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0, 8, 8, 0, 8, 8, 8, 5};
    static char texts[] = "tri\0segment\0\xFFp";
    // Delivers one element: a null cursor gives the coordinates and marks the cursor, and the next
    // call gives null, which ends the iteration.
    static constexpr auto once = [](void*& cursor, char*& id, int first, int text) {
        id = texts + text;
        return std::exchange(cursor, coordinates) ? nullptr : coordinates + first;
    };
    return KEPPolyVoxelTree::CreateFrom(
        [](void*, void*& cursor, char*& id, int*, float*&) { return once(cursor, id, 15, 12); },
        [](void*, void*& cursor, char*& id, int&) { return once(cursor, id, 0, 0); },
        [](void*, void*& cursor, char*& id) { return once(cursor, id, 9, 4); }, nullptr, exact, nullptr, 2, 0.1,
        nullptr, idMode, tree, true);
}

TEST(VoxelCreation, KeepsTheIdModeOfEachTree)
{
    const KEPPolyVoxelTreePtr ranks(CreateFromElements(true, KEPPolyVoxelTree::eRankIds));
    const KEPPolyVoxelTreePtr texts(CreateFromElements(true, KEPPolyVoxelTree::eTextIds));
    const KEPPolyVoxelTreePtr bytes(CreateFromElements(false, -2));
    // This static value follows the last tree created, so the dumps below would all look alike if
    // they relied on it.
    EXPECT_EQ(KEPPolyVoxelTree::_IdModeForDebug, -2);
    EXPECT_EQ(BoxOf(*ranks, 1), Cube(0, 8));
    EXPECT_EQ(ranks->GetCommonIdSizeInBytes(), 1);
    // Cells have side 4. The triangle's long edge is x + y = 7, so it misses the cell that starts
    // at (4, 4) and reaches 3 cells; its box reaches 4. The segment reaches 2 and the point 1.
    EXPECT_EQ(ranks->GetNbIds(0), 3 + 2 + 1);
    EXPECT_EQ(bytes->GetNbIds(0), 4 + 2 + 1);

    // The same trees show an id as a rank, as text, or as signed byte values: 0xFF prints as -1
    // and the letter p as 112.
    for (const auto& [tree, id] :
         {std::pair{ranks.get(), "\n1//"}, {texts.get(), "\nsegment//"}, {bytes.get(), "\n-1->112//"}}) {
        std::string text;
        KEPZOLOutput output = KEPZOLOutput::ToString(text);
        tree->Dump(output);
        EXPECT_THAT(text, HasSubstr(id));
    }
}

TEST(VoxelCreation, GrowsAGivenTree)
{
    const auto tree = MakeTree(Cube(0, 4), 1);
    // The given tree itself is returned and stays owned by the local pointer; wrapping the result
    // too would delete it twice.
    EXPECT_EQ(CreateFromElements(true, KEPPolyVoxelTree::eRankIds, tree.get()), tree.get());
    EXPECT_EQ(BoxOf(*tree, 1), Cube(0, 8));
    // The given tree has ids the size of an int, so the rank can be read as one here.
    EXPECT_THAT(IdsOf(*tree, 2), ElementsAre(1));
}

} // namespace

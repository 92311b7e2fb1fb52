/*
 * Checks the text form of a tree: what a dump looks like, that a written tree reads back equal,
 * and that damaged, cut or oversized texts are refused. Most reading tests start from one short
 * valid text and change a piece of it. Reading gives a null pointer on refusal. Files are written
 * in a temporary folder, where the tests also check that a failed write leaves the earlier file
 * untouched.
 */
#include "gorvik/platform/base/KEPPolyDebug.h"

#include "tests/support/Files.h"
#include "tests/support/SparseFiles.h"
#include "tests/voxel/Voxels.h"

#include <climits>

using testing::HasSubstr;
using testing::Not;

namespace {

// Voxel 1 is the root, with 3 as its first son and 2 as the next brother of 3. Voxel 2 gives only
// an area and an address, while voxel 3 lists two elements, each ended by two slashes. The first
// element looks like a field, so a reader that searched for field names inside elements would take
// 9 for a father.
const std::string ShortText =
    "_VTreeSize=3 _RootVoxelIndex=0 _NSub=2,2,2 _DepthMajorant=3\n_Box=0,1\n0,2\n0,3\n_X=0,0\n"
    "#Voxel N.1\n_1stSonNb=3 _FatNb=0 _PosWRF=0,0,0\n"
    "#Voxel N.2\n_FatNb=1 _PosWRF=1,1,1 _AreaNb=2 _LocalAdd=17\n"
    "#Voxel N.3\n_NxBroNb=2 _FatNb=1 _PosWRF=2,1,1\nAttached Elements =\n_FatNb=9//b//\n";

// Takes the text up to its terminating zero, as the length is given as 0 and there is no end mark.
// The result is null when the text is refused.
KEPPolyVoxelTreePtr Read(const std::string& text, bool keepNumbers = false, bool skipElements = false)
{
    return KEPPolyVoxelTreePtr(
        KEPPolyVoxelTree::ReadTreeFromString(text.c_str(), keepNumbers, skipElements, nullptr, 0));
}

std::string DumpOf(const KEPPolyVoxelTree& tree)
{
    std::string text;
    KEPZOLOutput output = KEPZOLOutput::ToString(text);
    tree.Dump(output);
    return text;
}

void DumpInt(KEPZOLOutput& output, char* id, int, int, void*)
{
    output << AsInt(id);
}

TEST(VoxelText, ReadsBackPlainFittedAndGrownTrees)
{
    const TemporaryFolder folder;
    const std::string path = folder.Path("tree.txt");
    const KEPMathBox box = {{0.1, -1.0 / 3, 1e-7}, {3.3, 2, 1}};
    std::mt19937 random(4);
    for (const auto& [fitted, grown] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        const auto tree = MakeTree(box, 3, {3, 2, 3}, fitted);
        // Writes each id as a number, so that the elements are part of the text and not only their
        // addresses.
        tree->SetDumpElementMethod(DumpInt, nullptr);
        for (int id = 0; id < 20; ++id)
            tree->AddElement(AsId(id), BoxAround(RandomShape(random, 2, box)), 0, id % 2 == 0);
        // The added cube lies on the low side of the box, so growing puts new voxels above the old
        // root.
        if (grown)
            tree->IncreaseDefinitionBoxWith(Cube(-9, 0), KEPPolyVoxelTree::eGrowUpward);
        ASSERT_EQ(tree->WriteTreeToFile(path.c_str()), 0);
        // The box from before the fitting is written only while it still applies; growing the tree
        // drops it.
        EXPECT_EQ(folder.Read("tree.txt").find("_OriginalBox") != std::string::npos, fitted && !grown);

        for (const bool keepNumbers : {false, true}) {
            const KEPPolyVoxelTreePtr read(KEPPolyVoxelTree::ReadTreeFromFile(path.c_str(), keepNumbers, false));
            // A tree grown upward can be read only if its voxels may be renumbered, so keeping the
            // numbers must give null.
            ASSERT_EQ(read == nullptr, grown && keepNumbers);
            if (!read)
                continue;
            EXPECT_EQ(read->GetDepthMajorant(), tree->GetDepthMajorant());
            EXPECT_EQ(read->CompareWithTree(tree.get(), KEPPolyVoxelTree::eCompareIdSequences, nullptr, nullptr), 0);
        }
    }
    // The target folder does not exist, so the write reports 1.
    EXPECT_EQ(MakeTree(box, 2)->WriteTreeToFile(folder.Path("absent/tree.txt").c_str()), 1);

    // A tree that cannot be written whole leaves the file that was there.
    const auto small = MakeTree(box, 2);
    ASSERT_EQ(small->WriteTreeToFile(path.c_str()), 0);
    const std::string earlier = folder.Read("tree.txt");
    const auto large = MakeTree(box, 3, {3, 2, 3});
    for (int id = 0; id < 50; ++id)
        large->AddElement(AsId(id), BoxAround(RandomShape(random, 2, box)), 0, true);
    // The limit is the size of the small tree's file, so the large tree's text breaks off partway.
    EXPECT_TRUE(FailsUnderFileSizeLimit(earlier.size(), [&] { return large->WriteTreeToFile(path.c_str()) == 0; }));
    EXPECT_EQ(folder.Read("tree.txt"), earlier);
    // Nothing else may remain in the folder, such as a partly written file.
    EXPECT_THAT(folder.List(), testing::ElementsAre("tree.txt"));
    EXPECT_EQ(KEPPolyVoxelTree::ReadTreeFromFile(folder.Path("absent.txt").c_str(), false, false), nullptr);
}

TEST(VoxelText, HasItsLayout)
{
    // The box has no height in z, which shows up as a disabled cut on that axis.
    const auto tree = MakeTree({{0, 0, 0}, {1, 2, 0}}, 2);
    // The id is stored low byte first, so the memory dump shows 01 02 00 00.
    AddAt(*tree, 0x0201, {2, 1, 1});
    tree->SetWorkArea(2, std::array<unsigned char, 3>{1, 2, 255}.data());
    tree->LockWorkArea();
    const std::string text = DumpOf(*tree);
    EXPECT_THAT(text, HasSubstr("\n _VTreeSize = 2 _VTreeMaxSize = 20 _RootVoxelIndex=0\n _NSub = 2, 2, 2 (octree)\n"
                                "  _DepthMajorant=2  _FitOctreeOverGrid = 0  _IdLengthInBytes=4\n"
                                " _Box =                    0,                    1 in X\n"));
    EXPECT_THAT(text, HasSubstr(" in Z\n _WorkAreaIsLocked=1\n _DisabledCut = 0, 0, 1\n\n#Voxel N.   1 ---"));
    EXPECT_THAT(text, HasSubstr("\n _1stSonNb=0\t_NxBroNb=0\t_FatNb=1  _PosWRF=2,1,1\t Depth=2 _AreaNb=1  _LocalAdd=0\n"
                                " Reverse path to root = 2 <-(2,1,1)- 1 (=root)\n     _WorkArea = [  1  2  255 ]\n"));
    EXPECT_THAT(text, HasSubstr("_FirstFreeBlock= 22 _MemMaxSize= 500\n"));
    EXPECT_THAT(text, HasSubstr("|  01   02   00   00      |\n"));
    // The dump has addresses but no elements, so the reader makes up an id from the area and the
    // address: area 1 and address 0 become 1.0.
    EXPECT_THAT(DumpOf(*Read(text)), HasSubstr("OldVoxelNum 2 :1.0//"));

    // The settings are shared by the whole process; they are put back below so that later dumps
    // show every voxel again.
    KEPPolyDebug::Settings().singleVoxel = 2;
    EXPECT_THAT(DumpOf(*tree), Not(HasSubstr("#Voxel N.   1")));
    KEPPolyDebug::Settings() = {};
}

TEST(VoxelText, ReadsShortRecordsWithinTheirLimits)
{
    const auto tree = Read(ShortText);
    ASSERT_TRUE(tree);
    EXPECT_THAT(DumpOf(*tree), HasSubstr("\nOldVoxelNum 3 :_FatNb=9//b//\n"));
    *tree->GetLastIVNumHandledInIdRef() = -1;
    tree->ReplaceId(2, "overflow", 0);
    EXPECT_THAT(DumpOf(*tree), testing::AllOf(HasSubstr("\n2.17//\n"), HasSubstr("\n//b//\n")));
    // Skipping the elements keeps the three voxels but stores no ids, not even those made from an
    // address.
    EXPECT_EQ(Read(ShortText, true, true)->GetNbIds(0), 0);

    const std::string followed = ShortText + "END #Voxel N.1\n";
    // Without an end mark, the reader goes on into the second record for voxel 1 and refuses the
    // text. With the mark, it stops before that record.
    EXPECT_FALSE(Read(followed));
    EXPECT_TRUE(KEPPolyVoxelTreePtr(KEPPolyVoxelTree::ReadTreeFromString(followed.c_str(), false, false, "END", 0)));
    // Tries every beginning of the text from one character up to all but the last. The copy has no
    // terminating zero, so the length is the reader's only limit. A cut among the elements may
    // still give a tree, but then it must have all three voxels and pass its check.
    for (auto end = ShortText.begin() + 1; end != ShortText.end(); ++end) {
        const std::vector<char> cut(ShortText.begin(), end);
        const KEPPolyVoxelTreePtr read(
            KEPPolyVoxelTree::ReadTreeFromString(cut.data(), false, false, nullptr, std::ssize(cut)));
        EXPECT_TRUE(!read || (read->GetVTreeSize() == 3 && read->Check(true) == 0));
    }
}

TEST(VoxelText, RefusesCorruptTexts)
{
    // Each pair replaces the first match in the short text. Among them are sizes beyond the text
    // or beyond an int, a root index outside 0 to 2, a missing or reversed box, a voxel number
    // used twice, links to voxels that do not exist, and positions outside 1 to 2.
    const std::pair<std::string, std::string> corruptions[] = {{"_VTreeSize=3", "_VTreeSize=2000000000"},
                                                               {"_VTreeSize=3", "_VTreeSize=99999999999"},
                                                               {"_VTreeSize=3", "_VTreeSize=-1"},
                                                               {"Index=0", "Index=3"},
                                                               {"Index=0", "Index=-1"},
                                                               {"_NSub=2,2,2", "_NSub=2,0,2"},
                                                               {"_NSub=2,2,2", ""},
                                                               {"Majorant=3", "Majorant=0"},
                                                               {"Majorant=3", "Majorant=2000000000"},
                                                               {"_Box", "_Bax"},
                                                               {"\n0,2\n", "\n0 2\n"},
                                                               {"\n0,2\n", "\n0,nan\n"},
                                                               {"\n0,2\n", "\n2,0\n"},
                                                               {"N.2", "N.3"},
                                                               {"N.2", "N.7"},
                                                               {"_1stSonNb=3", "_1stSonNb=4"},
                                                               {"_NxBroNb=2", "_NxBroNb=-2"},
                                                               {"\n_FatNb=1", "\n_FatNb=0"},
                                                               {"_FatNb=0", "_FatNb=2"},
                                                               {"_PosWRF=1,1,1", "_PosWRF=1,3,1"},
                                                               {"_PosWRF=1,1,1", "_PosWRF=0,0,0"},
                                                               {"_PosWRF=1,1,1", ""}};
    // If the first text is not found, replace throws, so a pair that no longer matches the short
    // text cannot pass unnoticed.
    const auto corrupted = [](const std::string& from, const std::string& to) {
        return std::string(ShortText).replace(ShortText.find(from), from.size(), to);
    };
    for (const auto& [from, to] : corruptions) {
        EXPECT_FALSE(Read(corrupted(from, to), false)) << to;
        EXPECT_FALSE(Read(corrupted(from, to), true)) << to;
    }
    // Voxel 3 becomes its own next brother, a loop that would never end if it were followed.
    EXPECT_FALSE(Read(corrupted("_NxBroNb=2", "_NxBroNb=3")));
    // Voxel 3 takes the root as its son, which closes a loop and leaves voxel 2 out of every list.
    EXPECT_FALSE(Read(corrupted("_NxBroNb=2", "_1stSonNb=1")));
    EXPECT_FALSE(Read(""));
}

TEST(VoxelText, AFileTooLargeForTheReaderIsRefusedUnread)
{
    // The reader takes texts of up to INT_MAX bytes, so a larger file is not loaded at all.
    const TemporaryFolder folder;
    // The same text is accepted as a small file, so its size alone explains the refusals below.
    ASSERT_TRUE(KEPPolyVoxelTreePtr(
        KEPPolyVoxelTree::ReadTreeFromFile(folder.Write("tree.txt", ShortText).c_str(), false, false)));
    const FileToRefuse files[] = {
        {"huge.txt", std::uint64_t{INT_MAX} + 1, ShortText, E_FAIL},
        {"huge.txt", Terabyte, ShortText, E_FAIL},
    };
    ExpectRefusedUnloaded(folder, files, [](const std::string& path) {
        // A null tree is turned into E_FAIL, the result that the rows above expect.
        return KEPPolyVoxelTreePtr(KEPPolyVoxelTree::ReadTreeFromFile(path.c_str(), false, false)) ? S_OK : E_FAIL;
    });
}

} // namespace

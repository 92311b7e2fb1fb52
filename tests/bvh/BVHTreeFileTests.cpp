/*
 * Runs the same tests on each row of a table that pairs a writer with its reader. The writers
 * report success in different ways, which the table turns into one boolean. Save passes a list of
 * trees to the writer and compares each answer with the flag beside the tree, and the tests then
 * look at the file or read the trees back in the order of writing.
 */
#include "gorvik/bvh/streams/KEPPolyBVHTreeStream.h"
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeNewStreamer.h"
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeStream.h"
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

#include "tests/bvh/Hierarchies.h"
#include "tests/support/Files.h"
#include "tests/support/SparseFiles.h"

#include <gmock/gmock.h>

#include <functional>

// Hierarchies written to and read from files, in each form: a tree that a writer refuses must cost neither the file
// that was there nor the rest of the stream, and a file that cannot be held gives no tree.

namespace {

using Format = KEPPolyBVHStreamFormat;

struct TreeForm {
    const char* name;
    /// Answers whether the writer took the tree.
    std::function<bool(KEPMathStream&, const KEPBVHTree&)> write;
    // The reference is null when no tree can be read.
    std::function<KEPRef<KEPBVHTree>(KEPMathStream&)> read;
    /// Whether the writer refuses a root without a bounding volume, as only the current form does.
    bool refusesARootWithoutVolume;
};

const TreeForm Forms[] = {
    {"current",
     [](KEPMathStream& stream, const KEPBVHTree& tree) {
         // Any status that counts as success will do here, whereas the older writers have to
         // answer eWritten exactly.
         return KEPSucceeded(KEPPolyBodyBVHTreeNewStreamer(stream, Format::eExpandAll).Stream(tree));
     },
     [](KEPMathStream& stream) { return KEPAdopt(KEPPolyBodyBVHTreeNewUnstreamer(stream).UnStream()); }, true},
    {"older",
     [](KEPMathStream& stream, const KEPBVHTree& tree) {
         return KEPPolyBodyBVHTreeStream(stream, Format::eExpandAll).Stream(tree) == KEPPolyBVHTreeStream::eWritten;
     },
     [](KEPMathStream& stream) { return KEPAdopt(KEPPolyBodyBVHTreeUnstream(stream).UnStream()); }, false},
    {"older without attributes",
     [](KEPMathStream& stream, const KEPBVHTree& tree) {
         return KEPPolyBVHTreeStream(stream).Stream(tree) == KEPPolyBVHTreeStream::eWritten;
     },
     [](KEPMathStream& stream) { return KEPAdopt(KEPPolyBVHTreeUnStream(stream).UnStream()); }, false},
};

class TreeFile : public testing::TestWithParam<TreeForm> {
protected:
    /// The trees that the form refuses.
    static std::vector<KEPRef<KEPBVHTree>> RefusedTrees()
    {
        std::vector<KEPRef<KEPBVHTree>> trees;
        // A tree without a root is refused by every form.
        trees.push_back(KEPAdopt(new KEPBVHTree(nullptr)));
        if (GetParam().refusesARootWithoutVolume) {
            auto root = std::make_unique<KEPBVHNode>();
            // The child has a volume, even if an empty one, so the missing volume of the root is
            // the only ground for refusal.
            root->AddChild(std::make_unique<KEPBVHNode>(std::make_unique<KEPPolyAABB>()));
            trees.push_back(KEPAdopt(new KEPBVHTree(std::move(root))));
        }
        return trees;
    }

    /// Writes the trees to a stream on the path, each of them expected to be taken or refused as the flags say.
    static KEPStatus Save(const std::string& path, const std::vector<std::pair<const KEPBVHTree*, bool>>& trees)
    {
        // Opening the stream must not yet change or create the file, since the tests expect the
        // folder to be as before when no tree is taken.
        KEPMathStream stream(path, eKEPWriteStream);
        for (const auto& [tree, isTaken] : trees) {
            const std::int64_t before = stream.GetCurrentPosition();
            EXPECT_EQ(GetParam().write(stream, *tree), isTaken);
            if (!isTaken) {
                // A refused tree may not leave even a part of itself behind, or the next tree
                // would start in the wrong place for the reader.
                EXPECT_EQ(stream.GetCurrentPosition(), before);
            }
        }
        // Closing gives the status of the whole save, which is S_OK even if each tree was refused
        // and no file was made.
        return stream.Close();
    }

    TemporaryFolder _folder;
    KEPRef<KEPBVHTree> _tree = BuildTree(*MakeToriBody(2));
};

TEST_P(TreeFile, ARefusedTreeLeavesTheEarlierFileAndMakesNone)
{
    const std::string path = _folder.Path("tree.kep");
    ASSERT_EQ(Save(path, {{_tree.Get(), true}}), S_OK);
    const std::string earlier = _folder.Read("tree.kep");
    // Each refused tree is tried on two paths: over a file that exists, whose bytes must stay the
    // same, and under a new name, where no file may appear. The listing would also show any other
    // file left in the folder.
    for (const auto& refused : RefusedTrees()) {
        EXPECT_EQ(Save(path, {{refused.Get(), false}}), S_OK);
        EXPECT_EQ(_folder.Read("tree.kep"), earlier);
        EXPECT_EQ(Save(_folder.Path("new.kep"), {{refused.Get(), false}}), S_OK);
        EXPECT_THAT(_folder.List(), testing::ElementsAre("tree.kep"));
    }
}

TEST_P(TreeFile, AStreamGoesOnAfterARefusedTree)
{
    const auto second = BuildTree(*MakeCubeBody());
    for (const auto& refused : RefusedTrees()) {
        const std::string path = _folder.Path("trees.kep");
        // The refused tree comes once at the very start of the stream and once between two good
        // trees, so both an empty stream and one already in use have to carry on.
        ASSERT_EQ(
            Save(path, {{refused.Get(), false}, {_tree.Get(), true}, {refused.Get(), false}, {second.Get(), true}}),
            S_OK);
        KEPMathStream input(path, eKEPReadStream);
        // Both reads use one stream, so the first must stop exactly where the second tree begins.
        // That no bytes are left at the end shows that the refused trees added nothing.
        const auto first = GetParam().read(input);
        const auto last = GetParam().read(input);
        ASSERT_TRUE(first && last);
        EXPECT_EQ(CompareTrees(*first, *_tree), 0);
        EXPECT_EQ(CompareTrees(*last, *second), 0);
        EXPECT_FALSE(input.HasFailed());
        EXPECT_EQ(input.GetNbBytesLeft(), 0U);
    }
}

TEST_P(TreeFile, AFileBeyondMemoryGivesNoTree)
{
    // A stream to which nothing was written already holds its header. Its bytes give the huge file
    // a proper start, so that the size is what stops the reading and not an unknown header.
    KEPMathStream header;
    const std::span<const unsigned char> start = header.GetBytes();
    // The file is sparse: it claims a terabyte but takes up hardly any room on the disk. An empty
    // path means that it could not be made.
    const std::string path =
        WriteSparseFile(_folder, "huge.kep", Terabyte, {reinterpret_cast<const char*>(start.data()), start.size()});
    ASSERT_FALSE(path.empty()) << "the file system makes no sparse file of a terabyte";
    KEPMathStream input(path, eKEPReadStream);
    // The stream reports the lack of memory as soon as it is opened, and the reader then has to
    // answer null on a stream that has already failed.
    EXPECT_EQ(input.GetStatus(), E_OUTOFMEMORY);
    EXPECT_FALSE(GetParam().read(input));
}

// GoogleTest accepts no spaces in the name of a parameter and wants each name only once, so the
// names in the table must still differ without their spaces. For example, "older without
// attributes" becomes "olderwithoutattributes".
std::string NameOf(const testing::TestParamInfo<TreeForm>& form)
{
    std::string name = form.param.name;
    std::erase(name, ' ');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Forms, TreeFile, testing::ValuesIn(Forms), NameOf);

} // namespace

/*
 * Checks what reading a file gives and what it refuses: paths that are no regular file, files too
 * large to load, and streams whose header is wrong. Sparse files have a huge size but take hardly
 * any disk space, so a refusal can be tested without the data. Every refusal must also leave no
 * old content behind.
 */
#include "gorvik/platform/io/KEPFile.h"
#include "gorvik/platform/io/KEPMathStream.h"

#include "tests/support/Files.h"
#include "tests/support/SparseFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace std::string_view_literals;

namespace {

// A stream to which nothing has been written already holds the bytes that every stream begins
// with. They are copied, as the span ends with the local stream.
std::string HeaderOfAStream()
{
    KEPMathStream stream;
    const std::span<const unsigned char> bytes = stream.GetBytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TEST(FileReading, ReadsAWholeFileAndRefusesWhatIsNoRegularFile)
{
    const TemporaryFolder folder;
    std::string content = "left from before";
    // The literal with sv keeps the zero byte and what follows it; as a plain C string the text
    // would end after "one".
    EXPECT_EQ(KEPReadFile(folder.Write("text", "one\0two"sv), content), S_OK);
    EXPECT_EQ(content, "one\0two"sv);
    EXPECT_EQ(KEPReadFile(folder.Write("empty", ""), content), S_OK);
    EXPECT_EQ(content, "");

    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    // An empty name gives the folder itself. A pipe without a writer would block a plain open for
    // reading, so the test would hang if it were not refused.
    for (const std::string& path : {folder.Path("absent"), folder.Path(""), folder.Path("pipe")}) {
        content = "left from before";
        EXPECT_EQ(KEPReadFile(path, content), E_FAIL) << path;
        EXPECT_EQ(content, "") << path;
    }
}

TEST(FileReading, RefusesAFileBeyondMemoryWithoutReadingIt)
{
    const TemporaryFolder folder;
    const std::string path = WriteSparseFile(folder, "huge", Terabyte, "text");
    ASSERT_FALSE(path.empty()) << "the file system makes no sparse file of a terabyte";
    std::string content = "left from before";
    EXPECT_EQ(KEPReadFile(path, content), E_OUTOFMEMORY);
    EXPECT_EQ(content, "");
    // A limit of the caller's is kept alike.
    EXPECT_EQ(KEPReadFile(folder.Write("small", "12345"), content, 4), E_OUTOFMEMORY);
    EXPECT_EQ(content, "");
    // The limit is inclusive: five bytes pass a limit of 5 and were refused by a limit of 4.
    EXPECT_EQ(KEPReadFile(folder.Path("small"), content, 5), S_OK);
    EXPECT_EQ(content, "12345");
}

TEST(FileReading, AStreamLooksAtItsHeaderBeforeItLoadsTheFile)
{
    // Loading a terabyte of zeros before the header would be refused for its size, not for its header.
    const FileToRefuse files[] = {
        {"zeros", Terabyte, "", E_FAIL},
        {"zeros", TwoGigabytes, "", E_FAIL},
        {"stream", Terabyte, HeaderOfAStream(), E_OUTOFMEMORY},
        {"short", 3, "KEP", E_FAIL},
    };
    // Only the file with a real header gets as far as the question of its size and gives
    // E_OUTOFMEMORY. The zeros and the file of three bytes fail at the header with E_FAIL,
    // whatever their size.
    ExpectRefusedUnloaded(TemporaryFolder(), files, [](const std::string& path) {
        const KEPMathStream stream(path, eKEPReadStream);
        EXPECT_EQ(stream.GetNbBytesLeft(), 0U);
        return stream.GetStatus();
    });
}

} // namespace

/*
 * Checks that a saved file appears on its path whole or not at all. The output file, the binary
 * stream and the text output go through the same cases: closed, discarded, never closed, unwound
 * by an exception, stopped by a size limit or killed. After each, the tests read the path and list
 * the folder, so that a damaged file and a leftover beside it both show. The last tests cover
 * targets that are mounted over, linked, logs or devices.
 */
#include "gorvik/platform/io/KEPFile.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

#include "tests/support/Files.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using testing::ElementsAre;

namespace {

// Put on the path before a save, so that a test can tell an untouched file from a replaced one.
constexpr std::string_view Earlier = "what was saved before";
/// Larger than the limit of the size tests, and written in pieces.
const std::string Piece(std::size_t{64} * 1024, 'x');
// Sixteen pieces of 64 KiB make 1 MiB, far over the size limit.
constexpr std::size_t NbPieces = 16;
// Lies above one piece, 65536 bytes, and below two, so a single piece can be saved under it and
// NbPieces cannot.
constexpr std::size_t SizeLimit = 100 * 1024;

/// Whether a save in the folder is a file without a name until it is whole, which even a killed writer cannot leave
/// behind; elsewhere it has a hidden name while it is written.
bool SavesUnnamedFiles(const TemporaryFolder& folder)
{
    // With O_TMPFILE the path names the folder in which the unnamed file is made, hence the empty
    // name.
    const int descriptor = open(folder.Path("").c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (descriptor >= 0)
        close(descriptor);
    // An unnamed file can be given its name through its entry in /proc/self/fd, so that folder
    // must be reachable as well. The descriptor is closed by now and serves just as a sign that
    // open succeeded.
    return descriptor >= 0 && access("/proc/self/fd", X_OK) == 0;
}

/// The ways to the output file, each writing that many pieces to the path and answering whether it succeeded.
struct Writer {
    const char* name;
    std::function<bool(const std::string& path, std::size_t nbPieces)> write;
};

// The results of the single writes are ignored; a failure on the way has to be remembered and come
// out of Close.
const Writer Writers[] = {
    {"output file",
     [](const std::string& path, std::size_t nbPieces) {
         KEPOutputFile file(path);
         for (std::size_t piece = 0; piece < nbPieces; ++piece)
             file.Write(Piece);
         return file.Close() == S_OK;
     }},
    {"binary stream",
     [](const std::string& path, std::size_t nbPieces) {
         KEPMathStream stream(path, eKEPWriteStream);
         for (std::size_t piece = 0; piece < nbPieces; ++piece)
             stream.WriteArray(Piece.data(), Piece.size());
         return stream.Close() == S_OK;
     }},
    {"text output",
     [](const std::string& path, std::size_t nbPieces) {
         KEPZOLOutput output = KEPZOLOutput::ToFile(path);
         for (std::size_t piece = 0; piece < nbPieces; ++piece)
             output << Piece;
         return output.Close() == S_OK;
     }},
};

TEST(OutputFile, TakesThePathsPlaceOnlyWhenClosedWhole)
{
    for (const Writer& writer : Writers) {
        SCOPED_TRACE(writer.name);
        const TemporaryFolder folder;
        const std::string path = folder.Write("saved", Earlier);
        ASSERT_TRUE(writer.write(path, 2));
        EXPECT_THAT(folder.List(), ElementsAre("saved"));
        // Searches for the pieces instead of comparing the whole, because a binary stream puts its
        // header before them.
        EXPECT_NE(folder.Read("saved").find(Piece + Piece), std::string::npos);
        EXPECT_EQ(folder.Read("saved").find(Earlier), std::string::npos);
        // A new file, too.
        ASSERT_TRUE(writer.write(folder.Path("new"), 1));
        EXPECT_THAT(folder.List(), ElementsAre("new", "saved"));
    }
}

TEST(OutputFile, LeavesTheEarlierFileWhenGivenUpOrNeverClosed)
{
    const TemporaryFolder folder;
    const std::string path = folder.Write("saved", Earlier);
    {
        KEPOutputFile file(path);
        file.Write(Piece);
        // Flushing sends the bytes out but must not yet touch the path; only Close may do that for
        // this class.
        file.Flush();
        // Where files cannot be unnamed, the unfinished file has a name in the folder and the list
        // would show it.
        if (SavesUnnamedFiles(folder)) {
            EXPECT_THAT(folder.List(), ElementsAre("saved"));
        }
    }
    EXPECT_EQ(folder.Read("saved"), Earlier);

    KEPOutputFile file(path);
    file.Write(Piece);
    file.Discard();
    EXPECT_TRUE(file.HasFailed());
    // After Discard, Close must report the failure, so that a caller does not take the save for
    // done.
    EXPECT_EQ(file.Close(), E_FAIL);
    EXPECT_EQ(folder.Read("saved"), Earlier);

    KEPMathStream stream(path, eKEPWriteStream);
    stream.WriteLong(1);
    stream.Discard();
    EXPECT_EQ(stream.Close(), E_FAIL);
    EXPECT_EQ(folder.Read("saved"), Earlier);
    EXPECT_THAT(folder.List(), ElementsAre("saved"));
}

TEST(OutputFile, LeavesTheEarlierFileWhenAStreamIsLeftThroughAnException)
{
    const TemporaryFolder folder;
    const std::string path = folder.Write("saved", Earlier);
    try {
        KEPMathStream stream(path, eKEPWriteStream);
        stream.WriteLong(1);
        // The destructor of the stream runs while the exception passes. It must tell this from an
        // ordinary end of scope, at which a stream that was written to does save.
        throw std::runtime_error("stopped");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(folder.Read("saved"), Earlier);
    EXPECT_THAT(folder.List(), ElementsAre("saved"));
}

TEST(OutputFile, LeavesTheEarlierFileWhenCutShortBySizeLimit)
{
    for (const Writer& writer : Writers) {
        SCOPED_TRACE(writer.name);
        const TemporaryFolder folder;
        const std::string path = folder.Write("saved", Earlier);
        // The helper answers true if the write failed under the limit. The earlier file must then
        // be intact, with no part of the new one beside it.
        EXPECT_TRUE(FailsUnderFileSizeLimit(SizeLimit, [&] { return writer.write(path, NbPieces); }));
        EXPECT_EQ(folder.Read("saved"), Earlier);
        EXPECT_THAT(folder.List(), ElementsAre("saved"));
        // Under the limit, the same write succeeds.
        EXPECT_FALSE(FailsUnderFileSizeLimit(SizeLimit, [&] { return writer.write(path, 1); }));
        EXPECT_NE(folder.Read("saved").find(Piece), std::string::npos);
        EXPECT_THAT(folder.List(), ElementsAre("saved"));
    }
}

TEST(OutputFile, LeavesNothingButTheEarlierFileWhenItsWriterIsKilled)
{
    const TemporaryFolder folder;
    // A file that has a name while it is written would stay behind when its writer is killed, so
    // the list below could not hold.
    if (!SavesUnnamedFiles(folder))
        GTEST_SKIP() << "the file system gives every file a name";
    const std::string path = folder.Write("saved", Earlier);
    KillWhileWriting([&](const std::function<void()>& isUnderWay) {
        KEPOutputFile file(path);
        for (std::size_t piece = 0;; ++piece) {
            file.Write(Piece);
            // The signal comes once, after seventeen pieces have been written and flushed, so the
            // kill meets a file with much data in it. The loop has no end of its own, so neither
            // Close nor the destructor is reached.
            if (piece == NbPieces) {
                file.Flush();
                isUnderWay();
            }
        }
    });
    EXPECT_EQ(folder.Read("saved"), Earlier);
    EXPECT_THAT(folder.List(), ElementsAre("saved"));
}

TEST(OutputFile, AnOutputOnAPathSavesAtItsDestructorUnlessUnwoundOrFailed)
{
    // Each output, written and flushed, then left to its destructor, or to an exception.
    const std::pair<const char*, std::function<void(const std::string&, std::size_t, bool throws)>> outputs[] = {
        {"binary stream",
         [](const std::string& path, std::size_t nbPieces, bool throws) {
             KEPMathStream stream(path, eKEPWriteStream);
             for (std::size_t piece = 0; piece < nbPieces; ++piece)
                 stream.WriteArray(Piece.data(), Piece.size());
             if (throws)
                 throw std::runtime_error("stopped");
         }},
        {"text output",
         [](const std::string& path, std::size_t nbPieces, bool throws) {
             KEPZOLOutput output = KEPZOLOutput::ToFile(path);
             for (std::size_t piece = 0; piece < nbPieces; ++piece)
                 output << Piece;
             // The text has left the buffer before the exception, and even so none of it may
             // appear on the path.
             output.Flush();
             if (throws)
                 throw std::runtime_error("stopped");
         }},
    };
    for (const auto& [name, leave] : outputs) {
        SCOPED_TRACE(name);
        const TemporaryFolder folder;
        const std::string path = folder.Write("saved", Earlier);
        leave(path, 1, false);
        EXPECT_NE(folder.Read("saved").find(Piece), std::string::npos);
        // Left without a write, a text output saves an empty file; a stream saves nothing, as only Close makes a
        // file of its header alone.
        const std::size_t savedSize = folder.Read("saved").size();
        leave(path, 0, false);
        // The comparison goes through string_view because name is a plain pointer, and two
        // pointers would be compared by address.
        EXPECT_EQ(folder.Read("saved").size(), name == std::string_view("text output") ? 0 : savedSize);

        // The saves above have replaced the file, so the earlier content is put back for the cases
        // that must keep it.
        folder.Write("saved", Earlier);
        EXPECT_THROW(leave(path, 1, true), std::runtime_error);
        EXPECT_EQ(folder.Read("saved"), Earlier);
        // An output that failed under a size limit saves nothing of what it held.
        FailsUnderFileSizeLimit(SizeLimit, [&] {
            leave(path, NbPieces, false);
            // A destructor returns no status, so this answer means nothing and is ignored; the
            // file on the path tells the outcome.
            return true;
        });
        EXPECT_EQ(folder.Read("saved"), Earlier);
        EXPECT_THAT(folder.List(), ElementsAre("saved"));
    }
}

TEST(OutputFile, WritesInPlaceWhenAMountComesOnThePathBeforeTheRename)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can mount a file on a path";
    const TemporaryFolder folder;
    const std::string source = folder.Write("source", "handed in");
    const std::string path = folder.Write("saved", Earlier);
    // The file is no mount point when the save looks, and is one when it renames.
    KEPOutputFile file(path);
    file.Write(Piece);
    // The bind mount lays the source file over the path. Linux refuses to rename onto a mount
    // point, so Close has to write into the file that is mounted there.
    if (mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot mount a file here: " << std::strerror(errno);
    const KEPStatus status = file.Close();
    const std::string seen = folder.Read("saved");
    // The status and the content are taken before this and checked after it, so a failed check
    // cannot leave the mount in place. MNT_DETACH removes it even if the file is still in use.
    umount2(path.c_str(), MNT_DETACH);
    EXPECT_EQ(status, S_OK);
    // Comparing inside EXPECT_TRUE keeps 64 KiB of text out of the message on a failure; the size
    // is shown instead.
    EXPECT_TRUE(seen == Piece) << seen.size() << " bytes seen on the path";
    EXPECT_TRUE(folder.Read("source") == Piece) << folder.Read("source").substr(0, 20);
    // Beneath the mount the file stayed as it was, and nothing was left beside it.
    EXPECT_EQ(folder.Read("saved"), Earlier);
    EXPECT_THAT(folder.List(), ElementsAre("saved", "source"));
}

TEST(OutputFile, ReplacesWhatALinkNamesAndKeepsItsPermissions)
{
    const TemporaryFolder folder;
    const std::string path = folder.Write("saved", Earlier);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // The link holds a relative name, which is resolved from the folder of the link.
    std::filesystem::create_symlink("saved", folder.Path("link"));
    KEPOutputFile file(folder.Path("link"));
    file.Write("new");
    ASSERT_EQ(file.Close(), S_OK);
    // The link must still be a link, so the save has to replace the file it names and not the link
    // itself.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link")));
    EXPECT_EQ(folder.Read("saved"), "new");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
    EXPECT_THAT(folder.List(), ElementsAre("link", "saved"));
}

TEST(OutputFile, WritesInPlaceToALogAndToADevice)
{
    const TemporaryFolder folder;
    const std::string path = folder.Write("log", Earlier);
    {
        KEPOutputFile log(path, KEPOutputFile::eInPlace);
        log.Write("first line\n");
        log.Flush();
        // In place, the text is on the path as soon as it is flushed, and the earlier content is
        // gone. It also stays without a call of Close, unlike the saves above.
        EXPECT_EQ(folder.Read("log"), "first line\n");
    }
    EXPECT_EQ(folder.Read("log"), "first line\n");

    KEPOutputFile device("/dev/null");
    device.Write(Piece);
    EXPECT_EQ(device.Close(), S_OK);
    // Every write to this device fails for lack of space, and the failure must come out of Close.
    KEPOutputFile full("/dev/full");
    full.Write(Piece);
    EXPECT_EQ(full.Close(), E_FAIL);
}

} // namespace

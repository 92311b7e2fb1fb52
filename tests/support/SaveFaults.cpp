#include "tests/support/SaveFaults.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// The user that the tests of other users' files run as, and the owner given to a file of someone else.
constexpr uid_t Nobody = 65534;
constexpr uid_t SomeOwner = 4242;
constexpr gid_t SomeGroup = 4343;
/// A file system too small for the large content, and large enough for the small one.
constexpr std::size_t SmallDiskSize = 64 * 1024;

/// The bytes of a file, the target of a link, or "folder"; shown by their length and start, as a file may be large.
struct Entry {
    std::string content;

    Entry(std::string text) : content(std::move(text)) {}
    bool operator==(const Entry&) const = default;
    friend void PrintTo(const Entry& entry, std::ostream* out)
    {
        constexpr std::size_t Shown = 40;
        *out << entry.content.size() << " bytes: \"" << entry.content.substr(0, Shown)
             << (entry.content.size() > Shown ? "...\"" : "\"");
    }
};

/// What a folder holds, by name.
using Snapshot = std::map<std::string, Entry>;

std::string ReadFile(const std::string& path)
{
    std::ostringstream content;
    content << std::ifstream(path, std::ios::binary).rdbuf();
    return content.str();
}

void WriteFile(const std::string& path, std::string_view content)
{
    std::ofstream(path, std::ios::binary) << content;
}

Snapshot Take(const std::string& folder)
{
    Snapshot snapshot;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (entry.is_symlink())
            snapshot.emplace(name, "-> " + fs::read_symlink(entry.path()).string());
        else if (entry.is_directory())
            snapshot.emplace(name, "folder");
        else
            snapshot.emplace(name, ReadFile(entry.path()));
    }
    return snapshot;
}

struct stat StatusOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

/// A test's folder, which other users may pass through, and its subfolder of that mode.
std::string MakeFolder(const TemporaryFolder& root, std::string_view name, mode_t mode)
{
    chmod(root.Path("").c_str(), 0711);
    const std::string path = root.Path(name);
    fs::create_directory(path);
    chmod(path.c_str(), mode);
    return path;
}

/// The door's bytes, from a save to a new file in a folder of its own.
std::string BytesOf(const SaveDoor& door, bool large)
{
    const TemporaryFolder folder;
    EXPECT_TRUE(door.save(folder.Path("reference"), large));
    return folder.Read("reference");
}

bool IsRoot()
{
    return geteuid() == 0;
}

/// Runs the save in a child that is the user nobody.
bool SavesAsNobody(const std::function<bool()>& save)
{
    return RunInChild([&] {
               if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)
                   return 2;
               return save() ? 0 : 1;
           }) == 0;
}

/// A mount made for one test and taken away with it.
class Mount {
public:
    Mount(const std::string& source, const std::string& target, const char* type, unsigned long flags,
          const char* options)
        : _target(target),
          _isMounted(mount(source.c_str(), target.c_str(), type, flags, options) == 0),
          _error(std::strerror(errno))
    {}
    ~Mount()
    {
        if (_isMounted)
            umount2(_target.c_str(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    bool IsMounted() const { return _isMounted; }
    const std::string& Error() const { return _error; }

private:
    std::string _target;
    bool _isMounted;
    std::string _error;
};

/// A file, and a second name of it where the case asks for one: a save writes such a file in place.
struct Target {
    const char* name;
    bool hasSecondName;
};
constexpr Target PlainAndLinked[] = {{"a plain file", false}, {"a hard-linked file", true}};

/// The file "saved" of the content, with the second name "other" where asked.
std::string PlaceFile(const std::string& folder, std::string_view content, bool hasSecondName)
{
    const std::string path = folder + "/saved";
    WriteFile(path, content);
    if (hasSecondName)
        fs::create_hard_link(path, folder + "/other");
    return path;
}

void LeavesTheFileWhenRefused(const SaveDoor& door)
{
    if (!door.refuse)
        GTEST_SKIP() << "the table gives " << door.name << " nothing to refuse";
    const TemporaryFolder folder;
    const std::string path = folder.Write("saved", BytesOf(door, false));
    const Snapshot before = Take(folder.Path(""));
    EXPECT_TRUE(door.refuse(path));
    EXPECT_TRUE(door.refuse(folder.Path("absent")));
    EXPECT_EQ(Take(folder.Path("")), before);
}

void LeavesTheFileUnderASizeLimit(const SaveDoor& door)
{
    const std::string small = BytesOf(door, false), large = BytesOf(door, true);
    ASSERT_GT(large.size(), small.size());
    for (const Target& target : PlainAndLinked) {
        SCOPED_TRACE(target.name);
        for (const std::size_t limit :
             {std::size_t{0}, std::size_t{1}, small.size(), large.size() / 2, large.size() - 1}) {
            const TemporaryFolder folder;
            const std::string path = PlaceFile(folder.Path(""), small, target.hasSecondName);
            const Snapshot before = Take(folder.Path(""));
            EXPECT_TRUE(FailsUnderFileSizeLimit(limit, [&] { return door.save(path, true); })) << limit;
            EXPECT_EQ(Take(folder.Path("")), before) << limit;
        }
        // At the limit, the save is made.
        const TemporaryFolder folder;
        const std::string path = PlaceFile(folder.Path(""), small, target.hasSecondName);
        EXPECT_FALSE(FailsUnderFileSizeLimit(large.size(), [&] { return door.save(path, true); }));
        EXPECT_EQ(folder.Read("saved"), large);
    }
}

void LeavesTheFileOnAFullDisk(const SaveDoor& door)
{
    const std::string small = BytesOf(door, false);
    ASSERT_LT(small.size(), SmallDiskSize / 4);
    for (const Target& target : PlainAndLinked) {
        SCOPED_TRACE(target.name);
        const TemporaryFolder folder;
        const std::string disk = MakeFolder(folder, "disk", 0755);
        const Mount mounted("gorvik-test", disk, "tmpfs", 0, ("size=" + std::to_string(SmallDiskSize)).c_str());
        if (!mounted.IsMounted())
            GTEST_SKIP() << "cannot mount a small file system here: " << mounted.Error();
        const std::string path = PlaceFile(disk, small, target.hasSecondName);
        const Snapshot before = Take(disk);
        EXPECT_FALSE(door.save(path, true));
        EXPECT_EQ(Take(disk), before);
        // The disk has room for the small one.
        EXPECT_TRUE(door.save(path, false));
        EXPECT_EQ(Take(disk), before);
    }
}

/// Kills a save at each instant where it could leave something half done: as it writes its first byte, as it names
/// the new file, and as it renames that over the path.
void LeavesTheFileOrTheNewOneWhenKilled(const SaveDoor& door)
{
    {
        const TemporaryFolder probe;
        const int descriptor = open(probe.Path("").c_str(), O_TMPFILE | O_WRONLY, 0600);
        if (descriptor < 0)
            GTEST_SKIP() << "the file system here gives every new file a name, which a kill may leave";
        close(descriptor);
    }
    const std::string small = BytesOf(door, false), large = BytesOf(door, true);
    struct Instant {
        const char* name;
        std::vector<long> calls;
    };
    const Instant instants[] = {
        {"writing", {SYS_write, SYS_writev, SYS_pwrite64, SYS_fallocate}},
        {"naming", {SYS_link, SYS_linkat}},
        {"renaming", {SYS_rename, SYS_renameat, SYS_renameat2}},
    };
    for (const Instant& instant : instants) {
        SCOPED_TRACE(instant.name);
        for (const Target& target : PlainAndLinked) {
            SCOPED_TRACE(target.name);
            const TemporaryFolder folder;
            const std::string path = PlaceFile(folder.Path(""), small, target.hasSecondName);
            const Snapshot before = Take(folder.Path(""));
            if (!KilledAtSystemCall(instant.calls, [&] { door.save(path, true); })) {
                // A save that needs no such call has made the file whole.
                EXPECT_EQ(folder.Read("saved"), large);
                continue;
            }
            // Only between naming the new file and renaming it can its hidden name be left, and then whole.
            Snapshot after = Take(folder.Path(""));
            for (auto entry = after.begin(); entry != after.end();) {
                const bool isHiddenNewFile = entry->first.starts_with(".saved") && entry->second.content == large;
                entry = isHiddenNewFile && instant.name == std::string_view("renaming") ? after.erase(entry)
                                                                                        : std::next(entry);
            }
            EXPECT_EQ(after, before);
        }
        // A new file appears whole or not at all.
        const TemporaryFolder folder;
        const bool isKilled = KilledAtSystemCall(instant.calls, [&] { door.save(folder.Path("new"), true); });
        EXPECT_EQ(Take(folder.Path("")), isKilled ? Snapshot() : Snapshot({{"new", large}}));
    }
}

void SavesUnderNamesOfAnyAllowedLength(const SaveDoor& door)
{
    const std::string small = BytesOf(door, false), large = BytesOf(door, true);
    for (std::size_t length = 247; length <= NAME_MAX; ++length) {
        const TemporaryFolder folder;
        const std::string name(length, 'n');
        ASSERT_TRUE(door.save(folder.Path(name), false)) << length;
        EXPECT_EQ(Take(folder.Path("")), (Snapshot{{name, small}})) << length;
        ASSERT_TRUE(door.save(folder.Path(name), true)) << length;
        EXPECT_EQ(Take(folder.Path("")), (Snapshot{{name, large}})) << length;
    }
}

void SavesAsAnotherUserWhereAPlainOverwriteWould(const SaveDoor& door)
{
    if (!IsRoot())
        GTEST_SKIP() << "only root can run a save as another user and give files to others";
    const std::string small = BytesOf(door, false), large = BytesOf(door, true);
    const TemporaryFolder folder;

    // A new file in a folder that one may write to but not read.
    const std::string dropBox = MakeFolder(folder, "drop-box", 0733);
    EXPECT_TRUE(SavesAsNobody([&] { return door.save(dropBox + "/new", false); }));
    EXPECT_EQ(Take(dropBox), (Snapshot{{"new", small}}));

    // Another user's writable file in a shared folder, where only the owner may rename over it: it stays that user's.
    const std::string shared = MakeFolder(folder, "shared", 01777);
    const std::string others = shared + "/saved";
    WriteFile(others, small);
    ASSERT_EQ(chown(others.c_str(), SomeOwner, SomeGroup), 0);
    ASSERT_EQ(chmod(others.c_str(), 0666), 0);
    EXPECT_TRUE(SavesAsNobody([&] { return door.save(others, true); }));
    EXPECT_EQ(Take(shared), (Snapshot{{"saved", large}}));
    EXPECT_EQ(StatusOf(others).st_uid, SomeOwner);
    EXPECT_EQ(StatusOf(others).st_gid, SomeGroup);
    EXPECT_EQ(StatusOf(others).st_mode & 07777, 0666U);

    // A writable file in a folder where no file may be made.
    const std::string fixed = MakeFolder(folder, "fixed", 0755);
    const std::string writable = fixed + "/saved";
    WriteFile(writable, small);
    ASSERT_EQ(chmod(writable.c_str(), 0666), 0);
    ASSERT_EQ(chmod(fixed.c_str(), 0555), 0);
    EXPECT_TRUE(SavesAsNobody([&] { return door.save(writable, true); }));
    EXPECT_EQ(Take(fixed), (Snapshot{{"saved", large}}));
}

void KeepsTheOwnerAndGroup(const SaveDoor& door)
{
    if (!IsRoot())
        GTEST_SKIP() << "only root can give a file to another user";
    const TemporaryFolder folder;
    const std::string path = folder.Write("saved", BytesOf(door, false));
    ASSERT_EQ(chown(path.c_str(), SomeOwner, SomeGroup), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(door.save(path, true));
    EXPECT_EQ(Take(folder.Path("")), (Snapshot{{"saved", BytesOf(door, true)}}));
    const struct stat status = StatusOf(path);
    EXPECT_EQ(status.st_uid, SomeOwner);
    EXPECT_EQ(status.st_gid, SomeGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
}

void SavesToAFileMountedOnThePath(const SaveDoor& door)
{
    if (!IsRoot())
        GTEST_SKIP() << "only root can mount a file on a path";
    const TemporaryFolder folder;
    const std::string source = folder.Write("source", "handed in");
    const std::string path = folder.Write("saved", BytesOf(door, false));
    const Mount mounted(source, path, nullptr, MS_BIND, nullptr);
    if (!mounted.IsMounted())
        GTEST_SKIP() << "cannot mount a file here: " << mounted.Error();
    ASSERT_TRUE(door.save(path, true));
    EXPECT_EQ(ReadFile(path), BytesOf(door, true));
    EXPECT_EQ(ReadFile(source), BytesOf(door, true));
    EXPECT_EQ(StatusOf(path).st_ino, StatusOf(source).st_ino);
}

void RefusesALoopOfLinks(const SaveDoor& door)
{
    const TemporaryFolder folder;
    fs::create_symlink("b", folder.Path("a"));
    fs::create_symlink("a", folder.Path("b"));
    const Snapshot before = Take(folder.Path(""));
    EXPECT_FALSE(door.save(folder.Path("a"), false));
    EXPECT_EQ(Take(folder.Path("")), before);
}

void ReachesEveryNameOfAHardLinkedFile(const SaveDoor& door)
{
    const std::string small = BytesOf(door, false), large = BytesOf(door, true);
    const TemporaryFolder folder;
    // Longer than what replaces it, which must not keep its tail.
    const std::string path = PlaceFile(folder.Path(""), large + large, true);
    const ino_t file = StatusOf(path).st_ino;
    for (const std::string* content : {&small, &large}) {
        ASSERT_TRUE(door.save(path, content == &large));
        EXPECT_EQ(Take(folder.Path("")), (Snapshot{{"other", *content}, {"saved", *content}}));
        EXPECT_EQ(StatusOf(path).st_ino, file);
        EXPECT_EQ(StatusOf(path).st_nlink, 2U);
    }
}

struct Fault {
    const char* name;
    void (*check)(const SaveDoor&);
};

constexpr Fault Faults[] = {
    {"LeavesTheFileWhenRefused", LeavesTheFileWhenRefused},
    {"LeavesTheFileUnderASizeLimit", LeavesTheFileUnderASizeLimit},
    {"LeavesTheFileOnAFullDisk", LeavesTheFileOnAFullDisk},
    {"LeavesTheFileOrTheNewOneWhenKilled", LeavesTheFileOrTheNewOneWhenKilled},
    {"SavesUnderNamesOfAnyAllowedLength", SavesUnderNamesOfAnyAllowedLength},
    {"SavesAsAnotherUserWhereAPlainOverwriteWould", SavesAsAnotherUserWhereAPlainOverwriteWould},
    {"KeepsTheOwnerAndGroup", KeepsTheOwnerAndGroup},
    {"SavesToAFileMountedOnThePath", SavesToAFileMountedOnThePath},
    {"RefusesALoopOfLinks", RefusesALoopOfLinks},
    {"ReachesEveryNameOfAHardLinkedFile", ReachesEveryNameOfAHardLinkedFile},
};

class SaveFaultTest : public testing::Test {
public:
    SaveFaultTest(SaveDoor door, const Fault& fault) : _door(std::move(door)), _fault(fault) {}
    void TestBody() override { _fault.check(_door); }

private:
    SaveDoor _door;
    const Fault& _fault;
};

} // namespace

bool RegisterSaveFaultTests(const std::vector<SaveDoor>& doors)
{
    for (const SaveDoor& door : doors) {
        const std::string suite = "SaveTo" + door.name;
        for (const Fault& fault : Faults) {
            testing::RegisterTest(suite.c_str(), fault.name, nullptr, nullptr, __FILE__, __LINE__,
                                  [door, &fault]() -> testing::Test* { return new SaveFaultTest(door, fault); });
        }
    }
    return true;
}

#include "gorvik/platform/io/KEPFile.h"

#include "gorvik/platform/base/internal/KEPGuard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// As many symbolic links as the system follows in one path.
constexpr int MaxLinks = 40;
/// Less the process's umask, as for any file that a program makes.
constexpr mode_t NewFileMode = 0666;
constexpr mode_t PermissionBits = 07777;
/// Hidden names tried before a save gives up; one is taken only if another writer holds it.
constexpr int MaxNamesTried = 100;
/// Room for the digits of a hidden name, so that trying another allocates nothing.
constexpr std::size_t NameDigitsRoom = 24;

std::atomic<unsigned int> nbNewFiles;

/// The file that a save to the path replaces: a symbolic link stays, and the file that it names is saved. None for a
/// loop of links, which names no file.
std::optional<fs::path> FollowLinks(fs::path path)
{
    for (int link = 0; link < MaxLinks; ++link) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

/// Whether a mount puts the file on its path, so that no rename can take its place.
bool IsMountPoint(int folder, const char* name, const struct stat& file)
{
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx status {};
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &status) == 0 &&
        (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
#endif
    // Without the attribute, only a file from another file system is seen.
    struct stat folderStatus {};
    return fstat(folder, &folderStatus) != 0 || folderStatus.st_dev != file.st_dev;
}

/// Whether a whole-file replacement leaves the path what it was: the file has no other name and is not mounted there.
bool MayBeReplaced(int folder, const char* name, const struct stat& file)
{
    return file.st_nlink == 1 && !IsMountPoint(folder, name, file);
}

/// Gives the new file the owner, group and permissions of the one it replaces, where the saver may.
bool TakeOwnerAndMode(int descriptor, const struct stat& replaced)
{
    struct stat made {};
    if (fstat(descriptor, &made) != 0)
        return false;
    if ((made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid) &&
        fchown(descriptor, replaced.st_uid, replaced.st_gid) != 0)
        return false;
    // After the owner, which may clear the set-id bits.
    return fchmod(descriptor, replaced.st_mode & PermissionBits) == 0;
}

/// The first bytes of the name that leave room for the rest of a hidden name within the system's limit, cut between
/// characters.
std::string_view NameStart(std::string_view name, std::size_t room)
{
    if (name.size() <= room)
        return name;
    std::size_t length = room;
    while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return name.substr(0, length);
}

/// Whether that many bytes may be written to a file under the process's size limit, which no write may then reach.
bool FitsSizeLimit(std::size_t size)
{
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || size <= limit.rlim_cur;
}

/// Reserves room for the file's new bytes, so that a full disk is found before the first one changes. A file system
/// that cannot reserve writes them all the same.
bool Reserve(int descriptor, std::size_t size)
{
    if (size == 0 || fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return true;
    return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL;
}

/// Repeats a transfer at an offset (pread or pwrite) until every byte has passed; false at an error, or at the end of
/// the file before that.
template <class Byte, class Transfer>
bool TransferAt(int descriptor, Byte* bytes, std::size_t size, std::size_t offset, Transfer transfer)
{
    while (size > 0) {
        const ssize_t done = transfer(descriptor, bytes, size, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
        offset += static_cast<std::size_t>(done);
    }
    return true;
}

bool WriteAt(int descriptor, std::string_view bytes, std::size_t offset)
{
    return TransferAt(descriptor, bytes.data(), bytes.size(), offset, pwrite);
}

bool ReadAt(int descriptor, char* bytes, std::size_t size, std::size_t offset)
{
    return TransferAt(descriptor, bytes, size, offset, pread);
}

/// Copies the first bytes of one file over the start of another, allocating nothing.
bool CopyAt(int from, int to, std::size_t size)
{
    loff_t copied = 0;
    while (size > 0) {
        loff_t read = copied;
        const ssize_t done = copy_file_range(from, &read, to, &copied, size, 0);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            break;
        size -= static_cast<std::size_t>(done);
    }
    // Where the system copies no such files itself, the rest goes through a buffer.
    constexpr std::size_t BufferSize = std::size_t{16} * 1024;
    char buffer[BufferSize];
    for (auto offset = static_cast<std::size_t>(copied); size > 0;) {
        const std::size_t piece = std::min(size, BufferSize);
        if (!ReadAt(from, buffer, piece, offset) || !WriteAt(to, {buffer, piece}, offset))
            return false;
        offset += piece;
        size -= piece;
    }
    return true;
}

/// Writes the bytes that the write puts at the start of the file over it, once their room is reserved, and cuts the
/// file to their length and syncs it.
template <class WriteBytes>
bool WriteOverFile(int folder, const char* name, std::size_t size, WriteBytes write)
{
    const int descriptor = openat(folder, name, O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool isWritten = FitsSizeLimit(size) && Reserve(descriptor, size) && write(descriptor) &&
                           ftruncate(descriptor, static_cast<off_t>(size)) == 0 && fsync(descriptor) == 0;
    return close(descriptor) == 0 && isWritten;
}

/// An unnamed file in the folder, open for reading too, which the process's end takes away; -1 where the system cannot
/// make one, or could not give it a name later (that goes through the names of the process's descriptors).
int OpenUnnamedFile(int folder)
{
#ifdef O_TMPFILE
    if (access("/proc/self/fd", X_OK) == 0)
        return openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, NewFileMode);
#endif
    return -1;
}

void SetNameDigits(std::string& name, std::size_t stemLength)
{
    char digits[NameDigitsRoom];
    const auto end = std::to_chars(digits, std::end(digits), ++nbNewFiles).ptr;
    name.resize(stemLength);
    name.append(digits, end);
}

/// What a hidden name adds to the start of the name: a dot before it, a dot after it, the process, a dash and a number.
constexpr std::size_t MaxNameTail =
    3 + (std::numeric_limits<pid_t>::digits10 + 1) + (std::numeric_limits<unsigned int>::digits10 + 1);

/// Tries hidden names until the step that takes one fails for another reason than that the name is taken.
template <class TakeName>
bool TakeFreshName(std::string& name, std::size_t stemLength, TakeName take)
{
    for (int attempt = 0; attempt < MaxNamesTried; ++attempt) {
        if (attempt > 0)
            SetNameDigits(name, stemLength);
        if (take(name.c_str()))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

namespace {

/// Closes the file that it holds.
struct Descriptor {
    explicit Descriptor(int file) : descriptor(file) {}
    ~Descriptor()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int descriptor;
};

/// The most memory that this process could be given: the machine's memory and swap, within the process's limits.
std::uint64_t GetMostMemoryToBeHad()
{
    std::uint64_t most = UINT64_MAX;
    struct sysinfo machine {};
    if (sysinfo(&machine) == 0)
        most = (std::uint64_t{machine.totalram} + machine.totalswap) * machine.mem_unit;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            most = std::min<std::uint64_t>(most, limit.rlim_cur);
    }
    return most;
}

KEPStatus ReadFile(const KEPUnicodeString& path, std::string& content, std::size_t maxSize, std::size_t headerSize,
                   bool (*isGoodHeader)(std::string_view header))
{
    // Opened without waiting, for a pipe or a device would wait for a writer; only a regular file is read.
    const Descriptor input(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const int descriptor = input.descriptor;
    if (descriptor < 0)
        return E_FAIL;
    struct stat file {};
    if (fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode) || file.st_size < 0)
        return E_FAIL;
    const auto size = static_cast<std::uint64_t>(file.st_size);

    std::size_t nbRead = 0;
    if (isGoodHeader) {
        if (size < headerSize)
            return E_FAIL;
        content.resize(headerSize);
        if (!ReadAt(descriptor, content.data(), headerSize, 0) || !isGoodHeader(content))
            return E_FAIL;
        nbRead = headerSize;
    }
    // Asked for, such a size would be refused or, with memory promised beyond what there is, end the process.
    if (size > maxSize || size > content.max_size() || size > GetMostMemoryToBeHad())
        return E_OUTOFMEMORY;
    content.resize(static_cast<std::size_t>(size));
    return ReadAt(descriptor, content.data() + nbRead, content.size() - nbRead, nbRead) ? S_OK : E_FAIL;
}

} // namespace

KEPStatus KEPReadFile(const KEPUnicodeString& path, std::string& content)
{
    return KEPReadFile(path, content, SIZE_MAX);
}

KEPStatus KEPReadFile(const KEPUnicodeString& path, std::string& content, std::size_t maxSize, std::size_t headerSize,
                      bool (*isGoodHeader)(std::string_view header))
{
    content.clear();
    const KEPStatus status = KEPGuardStatus([&] { return ReadFile(path, content, maxSize, headerSize, isGoodHeader); });
    if (KEPFailed(status))
        std::string().swap(content);
    return status;
}

KEPOutputFile::KEPOutputFile(const KEPUnicodeString& path, Mode mode)
{
    const auto openAsItIs = [&] {
        _file = std::fopen(path.c_str(), "wb");
        _failed = !_file;
    };
    if (mode == eInPlace || path.empty()) {
        openAsItIs();
        return;
    }
    const std::optional<fs::path> target = FollowLinks(path);
    struct stat existing {};
    const bool exists = target && stat(target->c_str(), &existing) == 0;
    if (!target || (!exists && errno != ENOENT)) {
        _failed = true;
        return;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        openAsItIs();
        return;
    }
    // A file that may not be written may not be replaced either.
    if ((exists && faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) || !OpenFolder(*target)) {
        _failed = true;
        return;
    }
    _isNewPath = !exists;
    if (!exists)
        _failed = !OpenNewFile(nullptr);
    else if (!MayBeReplaced(_folder, _name.c_str(), existing) || !OpenNewFile(&existing))
        _isWrittenInPlace = true;
}

KEPOutputFile::~KEPOutputFile()
{
    if (_folder >= 0)
        Discard();
    else
        Close();
}

bool KEPOutputFile::OpenFolder(const KEPUnicodeString& target)
{
    const fs::path place(target);
    if (!place.has_filename())
        return false;
    _name = place.filename();
    _newFileName = "." + std::string(NameStart(_name, NAME_MAX - MaxNameTail)) + "." + std::to_string(getpid()) + "-";
    _nameStemLength = _newFileName.size();
    _newFileName.reserve(_nameStemLength + NameDigitsRoom);
    SetNameDigits(_newFileName, _nameStemLength);

    // Only for the calls that take names in it: one may make files in a folder that one may not read.
    const fs::path folder = place.has_parent_path() ? place.parent_path() : fs::path(".");
    _folder = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return _folder >= 0;
}

bool KEPOutputFile::OpenNewFile(const struct stat* replaced)
{
    int descriptor = OpenUnnamedFile(_folder);
    if (descriptor < 0) {
        _isNamed = TakeFreshName(_newFileName, _nameStemLength, [&](const char* name) {
            descriptor = openat(_folder, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
            return descriptor >= 0;
        });
        if (!_isNamed)
            return false;
    }
    if (!replaced || TakeOwnerAndMode(descriptor, *replaced))
        _file = fdopen(descriptor, "wb");
    if (!_file) {
        close(descriptor);
        RemoveNewFile();
    }
    return _file != nullptr;
}

void KEPOutputFile::Write(std::string_view bytes)
{
    if (bytes.empty() || _failed)
        return;
    if (_isWrittenInPlace) {
        _failed = KEPGuardStatus([&] {
                      _content.append(bytes);
                      return S_OK;
                  }) != S_OK;
    } else if (!_file || std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size()) {
        _failed = true;
    }
}

void KEPOutputFile::Flush()
{
    if (_file && std::fflush(_file) != 0)
        _failed = true;
}

KEPStatus KEPOutputFile::Close(std::string_view lastBytes)
{
    if (_isWrittenInPlace) {
        const bool isWritten = !_failed && WriteOver(lastBytes);
        Discard();
        _failed = !isWritten;
    } else {
        Write(lastBytes);
        if (_folder < 0) {
            if (_file && std::fclose(std::exchange(_file, nullptr)) != 0)
                _failed = true;
        } else if (_failed || !PutInPlace()) {
            Discard();
        }
    }
    return _failed ? E_FAIL : S_OK;
}

bool KEPOutputFile::PutInPlace()
{
    if (!_file)
        return false;
    const int descriptor = fileno(_file);
    bool isOnDisk = std::fflush(_file) == 0 && fsync(descriptor) == 0;
    bool isPlaced = false;
    if (isOnDisk && _isNewPath && !_isNamed) {
        // A new path gets the file in one step, which leaves nothing else even when the process is killed; a file
        // that another writer made there meanwhile is replaced as any other.
        isPlaced = LinkNewFile(descriptor, _name.c_str());
        isOnDisk = isPlaced || errno == EEXIST;
    }
    // The hidden name is taken just before the rename, so that only a kill between the two can leave it.
    if (isOnDisk && !isPlaced && !_isNamed && !NameNewFile(descriptor))
        isOnDisk = false;
    if (isOnDisk && !isPlaced && renameat(_folder, _newFileName.c_str(), _folder, _name.c_str()) == 0) {
        _isNamed = false;
        isPlaced = true;
    } else if (isOnDisk && !isPlaced && errno == EBUSY) {
        // A mount came on the path since the save looked: the synced bytes are written over the file in place instead,
        // as the save would have done had it seen the mount.
        isPlaced = CopyOver(descriptor);
        RemoveNewFile();
    }
    // The bytes were synced: a failure to close a file in place loses none of them.
    std::fclose(std::exchange(_file, nullptr));
    if (!isPlaced)
        return false;
    SyncFolder();
    close(std::exchange(_folder, -1));
    return true;
}

bool KEPOutputFile::LinkNewFile(int descriptor, const char* name) const
{
    constexpr std::string_view Descriptors = "/proc/self/fd/";
    char link[Descriptors.size() + std::numeric_limits<int>::digits10 + 2] = {};
    std::to_chars(std::ranges::copy(Descriptors, link).out, std::end(link) - 1, descriptor);
    return linkat(AT_FDCWD, link, _folder, name, AT_SYMLINK_FOLLOW) == 0;
}

bool KEPOutputFile::NameNewFile(int descriptor)
{
    _isNamed =
        TakeFreshName(_newFileName, _nameStemLength, [&](const char* name) { return LinkNewFile(descriptor, name); });
    return _isNamed;
}

bool KEPOutputFile::WriteOver(std::string_view lastBytes) const
{
    return WriteOverFile(_folder, _name.c_str(), _content.size() + lastBytes.size(), [&](int descriptor) {
        return WriteAt(descriptor, _content, 0) && WriteAt(descriptor, lastBytes, _content.size());
    });
}

bool KEPOutputFile::CopyOver(int descriptor) const
{
    struct stat made {};
    if (fstat(descriptor, &made) != 0)
        return false;
    const auto size = static_cast<std::size_t>(made.st_size);
    return WriteOverFile(_folder, _name.c_str(), size, [&](int file) { return CopyAt(descriptor, file, size); });
}

void KEPOutputFile::SyncFolder() const
{
    // Syncing the folder makes the rename last. It needs the folder open for reading, which it may not be; the file
    // is in place all the same.
    if (faccessat(_folder, ".", R_OK, AT_EACCESS) != 0)
        return;
    const int folder = openat(_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

void KEPOutputFile::Discard()
{
    if (_file)
        std::fclose(std::exchange(_file, nullptr));
    std::string().swap(_content);
    _isWrittenInPlace = false;
    if (_folder < 0)
        return;
    _failed = true;
    RemoveNewFile();
    close(std::exchange(_folder, -1));
}

void KEPOutputFile::RemoveNewFile()
{
    if (std::exchange(_isNamed, false))
        unlinkat(_folder, _newFileName.c_str(), 0);
}

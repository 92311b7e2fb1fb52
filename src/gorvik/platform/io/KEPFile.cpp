#include "gorvik/platform/io/KEPFile.h"

#include "gorvik/platform/base/internal/KEPGuard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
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

/// The file that a save to the path replaces: a symbolic link stays, and the file that it names is saved.
fs::path FollowLinks(fs::path path)
{
    for (int link = 0; link < MaxLinks; ++link) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            break;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

/// An unnamed file in the folder, which the process's end takes away; -1 where the system cannot make one, or could
/// not give it a name later (that goes through the names of the process's descriptors).
int OpenUnnamedFile(int folder)
{
#ifdef O_TMPFILE
    if (access("/proc/self/fd", X_OK) == 0)
        return openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, NewFileMode);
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

/// Reads from the descriptor until the bytes are filled; false at an error or at the end of the file before that.
bool ReadFully(int descriptor, char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t nbRead = read(descriptor, bytes, size);
        if (nbRead < 0 && errno == EINTR)
            continue;
        if (nbRead <= 0)
            return false;
        bytes += nbRead;
        size -= static_cast<std::size_t>(nbRead);
    }
    return true;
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
        if (!ReadFully(descriptor, content.data(), headerSize) || !isGoodHeader(content))
            return E_FAIL;
        nbRead = headerSize;
    }
    // Asked for, such a size would be refused or, with memory promised beyond what there is, end the process.
    if (size > maxSize || size > content.max_size() || size > GetMostMemoryToBeHad())
        return E_OUTOFMEMORY;
    content.resize(static_cast<std::size_t>(size));
    return ReadFully(descriptor, content.data() + nbRead, content.size() - nbRead) ? S_OK : E_FAIL;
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
    const fs::path target = mode == eWholeOrNothing && !path.empty() ? FollowLinks(path) : fs::path(path);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (mode == eInPlace || path.empty() || (exists && !S_ISREG(existing.st_mode))) {
        _file = std::fopen(path.c_str(), "wb");
        _failed = !_file;
        return;
    }
    // A file that may not be written may not be replaced either.
    _failed = (exists && access(target.c_str(), W_OK) != 0) || !OpenNewFile(target);
    if (!_failed && exists)
        fchmod(fileno(_file), existing.st_mode & PermissionBits);
}

KEPOutputFile::~KEPOutputFile()
{
    if (_folder >= 0)
        Discard();
    else
        Close();
}

bool KEPOutputFile::OpenNewFile(const KEPUnicodeString& target)
{
    const fs::path place(target);
    if (!place.has_filename())
        return false;
    _name = place.filename();
    _newFileName = "." + _name + "." + std::to_string(getpid()) + "-";
    _nameStemLength = _newFileName.size();
    _newFileName.reserve(_nameStemLength + NameDigitsRoom);
    SetNameDigits(_newFileName, _nameStemLength);

    const fs::path folder = place.has_parent_path() ? place.parent_path() : fs::path(".");
    _folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_folder < 0)
        return false;
    int descriptor = OpenUnnamedFile(_folder);
    if (descriptor < 0) {
        _isNamed = TakeFreshName(_newFileName, _nameStemLength, [&](const char* name) {
            descriptor = openat(_folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
            return descriptor >= 0;
        });
        if (!_isNamed)
            return false;
    }
    _file = fdopen(descriptor, "wb");
    if (!_file)
        close(descriptor);
    return _file != nullptr;
}

void KEPOutputFile::Write(std::string_view bytes)
{
    if (!bytes.empty() && (!_file || std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size()))
        _failed = true;
}

void KEPOutputFile::Flush()
{
    if (_file && std::fflush(_file) != 0)
        _failed = true;
}

KEPStatus KEPOutputFile::Close()
{
    if (_folder < 0) {
        if (_file && std::fclose(std::exchange(_file, nullptr)) != 0)
            _failed = true;
    } else if (_failed || !PutInPlace()) {
        Discard();
    }
    return _failed ? E_FAIL : S_OK;
}

bool KEPOutputFile::PutInPlace()
{
    if (!_file)
        return false;
    const int descriptor = fileno(_file);
    const bool isOnDisk = std::fflush(_file) == 0 && fsync(descriptor) == 0 && (_isNamed || NameNewFile(descriptor));
    const bool isClosed = std::fclose(std::exchange(_file, nullptr)) == 0;
    if (!isOnDisk || !isClosed || renameat(_folder, _newFileName.c_str(), _folder, _name.c_str()) != 0)
        return false;
    _isNamed = false;
    // Syncing the folder makes the rename last; where it cannot be synced, the file is in place all the same.
    fsync(_folder);
    close(std::exchange(_folder, -1));
    return true;
}

bool KEPOutputFile::NameNewFile(int descriptor)
{
    constexpr std::string_view Descriptors = "/proc/self/fd/";
    char link[Descriptors.size() + std::numeric_limits<int>::digits10 + 2] = {};
    std::to_chars(std::ranges::copy(Descriptors, link).out, std::end(link) - 1, descriptor);
    _isNamed = TakeFreshName(_newFileName, _nameStemLength, [&](const char* name) {
        return linkat(AT_FDCWD, link, _folder, name, AT_SYMLINK_FOLLOW) == 0;
    });
    return _isNamed;
}

void KEPOutputFile::Discard()
{
    if (_file)
        std::fclose(std::exchange(_file, nullptr));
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

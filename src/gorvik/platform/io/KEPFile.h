#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/base/KEPString.h"

#include <cstddef>
#include <cstdio>
#include <string_view>

/// Reads a whole file. E_FAIL, with no content, when it is not a regular file or cannot be read to its end;
/// E_OUTOFMEMORY, with no content and nothing read, when the file is larger than this process could be given.
KEP_EXPORT KEPStatus KEPReadFile(const KEPUnicodeString& path, std::string& content);
/// The same, but E_OUTOFMEMORY already for a file larger than maxSize; and when a judge of headers is given, the first
/// headerSize bytes are read and judged before anything else is, so that a file that they show to be of another kind
/// is refused (E_FAIL, with no content) without being loaded, whatever its size.
KEP_EXPORT KEPStatus KEPReadFile(const KEPUnicodeString& path, std::string& content, std::size_t maxSize,
                                 std::size_t headerSize = 0, bool (*isGoodHeader)(std::string_view header) = nullptr);

/// A file being written. A failure to open, write, sync or place it is remembered.
///
/// A save changes the file at the path only at Close, and only once every byte of it is ready: until then, whatever
/// stops the writer (a refusal, a full disk, a size limit, an exception, a kill), the file stays as it was. It goes one
/// of two ways.
/// - Replaced whole, wherever that keeps what the path is: a new file in the same folder, given the owner, group and
///   permissions of the one it replaces, is synced and takes the path's place in one rename. Where the file system can
///   make a file without a name, the new file has none while it is written: a new path gets it in one step, and to
///   replace a file it takes a hidden name just before the rename, so that only a kill between the two can leave that
///   name. Elsewhere the hidden name is there from the start, and a kill can leave it.
/// - Written in place where a replacement cannot be made or would change what the path is: the folder lets the saver
///   make no file, the file has other names (hard links), a mount puts it on the path, or the new file could not take
///   its owner and group. The bytes wait in memory until Close, which reserves their room on the disk where the file
///   system allows, writes them over the file, cuts it to their length and syncs it. A refusal, a full disk or a size
///   limit still leaves the file as it was; a failure, a kill or a power loss while it is written can leave it part new
///   and part old. A save that finds a mount on the path only at its rename writes in place then, copying its synced
///   new file over the file.
/// A save follows symbolic links to the file that they name (a loop of them fails it), and writes in place to a device
/// or a pipe. The outputs on a path (KEPMathStream, KEPZOLOutput) save what was written at their destructors, unless
/// an exception unwinds them or they failed; this file's own destructor gives up a save that was not closed.
class KEP_EXPORT KEPOutputFile {
public:
    enum Mode : int {
        /// The whole file or nothing: for a save.
        eWholeOrNothing,
        /// Each byte where it is written, and what was written stays when the writer stops: for a log.
        eInPlace
    };

    explicit KEPOutputFile(const KEPUnicodeString& path, Mode mode = eWholeOrNothing);
    /// Closes a log or a device; gives up a save that was not closed.
    ~KEPOutputFile();
    KEPOutputFile(const KEPOutputFile&) = delete;
    KEPOutputFile& operator=(const KEPOutputFile&) = delete;

    bool HasFailed() const { return _failed; }

    void Write(std::string_view bytes);
    /// Pushes the buffered bytes on: to a log, or to a save's new file or its memory, never to the file at the path.
    void Flush();
    /// Finishes the file: a save is synced and put in place, or given up when anything failed. E_FAIL when any byte
    /// did not reach the file at the path. It allocates nothing, so destructors may call it.
    KEPStatus Close() { return Close({}); }
    /// Writes the last bytes and closes, as Write and Close would; a save written in place takes them from where they
    /// lie, without a copy.
    KEPStatus Close(std::string_view lastBytes);
    /// Gives up a save that is not closed, leaving the file at the path as it was, and fails the file; closes a file
    /// written in place.
    void Discard();

private:
    bool OpenFolder(const KEPUnicodeString& target);
    bool OpenNewFile(const struct stat* replaced);
    bool PutInPlace();
    bool LinkNewFile(int descriptor, const char* name) const;
    bool NameNewFile(int descriptor);
    bool WriteOver(std::string_view lastBytes) const;
    /// Writes the new file's bytes over the file at the path, in place.
    bool CopyOver(int descriptor) const;
    void SyncFolder() const;
    void RemoveNewFile();

    /// A log, a device, or a save's new file.
    std::FILE* _file = nullptr;
    /// A save's folder, which its names are relative to, held open (for nothing but naming) so that nothing needs to be
    /// allocated at Close.
    int _folder = -1;
    KEPUnicodeString _name;
    /// The hidden name, made before it is needed; its first _nameStemLength characters stay when another is tried.
    KEPUnicodeString _newFileName;
    std::size_t _nameStemLength = 0;
    bool _isNamed = false;   ///< Whether the new file has its hidden name on the disk.
    bool _isNewPath = false; ///< Whether no file was at the path, so that the new file may be linked straight onto it.
    bool _isWrittenInPlace = false; ///< Whether the save waits in _content to be written over the file.
    std::string _content;
    bool _failed = false;
};

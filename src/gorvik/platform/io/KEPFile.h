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
/// A save goes to a new file beside the path, which takes the path's place at Close only when every byte is on the
/// disk. Until then, whatever stops the writer (a refusal, a full disk, a size limit, an exception, a kill), the file
/// that was at the path stays as it was, and no other file is left. Where the file system allows it the new file has no
/// name until it is complete, so that even a killed process leaves none; elsewhere it has a hidden name beside the
/// path, which only a killed process can leave. A save replaces the file that a symbolic link names, keeps the
/// permissions of the file that it replaces, and writes in place to a device or a pipe.
class KEP_EXPORT KEPOutputFile {
public:
    enum Mode : int {
        /// The whole file or nothing: for a save.
        eWholeOrNothing,
        /// Each byte where it is written, and what was written stays when the writer stops: for a log.
        eInPlace
    };

    explicit KEPOutputFile(const KEPUnicodeString& path, Mode mode = eWholeOrNothing);
    /// Closes a file written in place; gives up a save that was not closed.
    ~KEPOutputFile();
    KEPOutputFile(const KEPOutputFile&) = delete;
    KEPOutputFile& operator=(const KEPOutputFile&) = delete;

    bool HasFailed() const { return _failed; }

    void Write(std::string_view bytes);
    /// Pushes the buffered bytes to the file, which for a save is still the new one.
    void Flush();
    /// Finishes the file: a save is synced and put in place, or given up when anything failed. E_FAIL when any byte
    /// did not reach the file at the path. It allocates nothing, so destructors may call it.
    KEPStatus Close();
    /// Gives up a save that is not closed, leaving the file at the path as it was, and fails the file; closes a file
    /// written in place.
    void Discard();

private:
    bool OpenNewFile(const KEPUnicodeString& target);
    bool NameNewFile(int descriptor);
    bool PutInPlace();
    void RemoveNewFile();

    std::FILE* _file = nullptr;
    /// A save's folder, which its names are relative to, held open so that nothing needs to be allocated at Close.
    int _folder = -1;
    KEPUnicodeString _name;
    /// The hidden name, made before it is needed; its first _nameStemLength characters stay when another is tried.
    KEPUnicodeString _newFileName;
    std::size_t _nameStemLength = 0;
    bool _isNamed = false; ///< Whether the new file has its hidden name on the disk.
    bool _failed = false;
};

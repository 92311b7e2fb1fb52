#pragma once

#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/base/KEPString.h"

#include <cstdio>

/// Reads a whole file. E_FAIL, with no content, when it is not a regular file or cannot be read to its end.
KEP_EXPORT KEPStatus KEPReadFile(const KEPUnicodeString& path, std::string& content);

/// A file being written. A failure to open, write or close it is remembered.
class KEP_EXPORT KEPOutputFile {
public:
    explicit KEPOutputFile(const KEPUnicodeString& path);
    ~KEPOutputFile();
    KEPOutputFile(const KEPOutputFile&) = delete;
    KEPOutputFile& operator=(const KEPOutputFile&) = delete;

    bool HasFailed() const { return _failed; }

    void Write(std::string_view bytes);
    void Flush();
    /// E_FAIL when any byte did not reach the file.
    KEPStatus Close();

private:
    std::FILE* _file;
    bool _failed;
};

#pragma once

#include "gorvik/platform/base/KEPStatus.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

/// Far beyond the memory of any machine that runs the tests, yet free on the disk when sparse.
inline constexpr std::uint64_t Terabyte = std::uint64_t{1} << 40;
/// What a program may well hold, but should not load only to find that it is no file of its kind.
inline constexpr std::uint64_t TwoGigabytes = std::uint64_t{2} << 30;

/// Makes a file of that size in the folder, which holds the given first bytes and zeros after them and takes no room
/// on the disk for the zeros, and answers its path; an empty path when the file system cannot make one so large.
inline std::string WriteSparseFile(const TemporaryFolder& folder, std::string_view name, std::uint64_t size,
                                   std::string_view start = {})
{
    const std::string path = folder.Write(name, start);
    const int descriptor = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool isMade = descriptor >= 0 && ftruncate(descriptor, static_cast<off_t>(size)) == 0;
    if (descriptor >= 0)
        close(descriptor);
    return isMade ? path : std::string();
}

/// A file that a reader must refuse quickly, for it looks before it loads: its size, its first bytes and the status of
/// the refusal.
struct FileToRefuse {
    const char* name;
    std::uint64_t size;
    std::string start;
    KEPStatus status;
};

/// Makes each file in the folder and expects the reader to answer its status on it within two seconds, which no reader
/// that loaded gigabytes first would.
inline void ExpectRefusedUnloaded(const TemporaryFolder& folder, std::span<const FileToRefuse> files,
                                  const std::function<KEPStatus(const std::string& path)>& read)
{
    for (const FileToRefuse& file : files) {
        SCOPED_TRACE(testing::Message() << file.name << ' ' << file.size);
        const std::string path = WriteSparseFile(folder, file.name, file.size, file.start);
        ASSERT_FALSE(path.empty()) << "the file system makes no sparse file of that size";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(read(path), file.status);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

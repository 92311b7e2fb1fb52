#pragma once

#include "tests/support/Files.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

/// Far beyond the memory of any machine that runs the tests, yet free on the disk when sparse.
inline constexpr std::uint64_t Terabyte = std::uint64_t{1} << 40;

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

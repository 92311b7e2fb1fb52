#pragma once

#include <functional>
#include <string>
#include <vector>

/// One of the library's ways to save to a path, used as a caller uses it.
struct SaveDoor {
    /// Names the tests of the door: SaveTo<name>.<fault>.
    std::string name;
    /// Saves a small or a large content, the same bytes at every call, and answers whether the door told of success.
    /// The small one stays under 16 KiB, the large one over 256 KiB.
    std::function<bool(const std::string& path, bool large)> save;
    /// Gives the door something that it refuses, and answers whether it answered so (a negative status, or none where
    /// it takes back what it refused); null where the table gives the door nothing to refuse.
    std::function<bool(const std::string& path)> refuse;
};

/// Registers a test of each fault that a save must come through, for each door: a refusal, a size limit, a full disk,
/// a kill, long names, folders that one may write to but not read or the reverse, another user's file in a shared
/// folder, a file mounted on the path, a loop of symbolic links, hard links, and the owner and group of the file. Call
/// it before the tests run, from the initialiser of a variable.
bool RegisterSaveFaultTests(const std::vector<SaveDoor>& doors);

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// A folder of its own for one test, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string Path(std::string_view name) const;
    /// Writes a file and answers its path.
    std::string Write(std::string_view name, std::string_view content) const;
    std::string Read(std::string_view name) const;
    /// The names of what the folder holds, hidden ones included, in alphabetical order.
    std::vector<std::string> List() const;

private:
    std::string _path;
};

/// Runs the body in a child process, which leaves with what it answers, and answers that exit status; -1 when the child
/// did not exit (a signal ended it).
int RunInChild(const std::function<int()>& body);

/// Runs the write in a child process whose files may not grow past the limit, and that goes on when a write reaches it
/// (as SIGXFSZ is ignored), and answers whether the write reported a failure there. The test process keeps its limits.
bool FailsUnderFileSizeLimit(std::size_t limit, const std::function<bool()>& write);

/// Runs the write, which must not end by itself, in a child process, and kills that with SIGKILL once the write has
/// told through its argument, which it calls once, that it is under way.
void KillWhileWriting(const std::function<void(const std::function<void()>& isUnderWay)>& write);

/// Runs the write in a child process that the system kills (SIGSYS) the moment it makes any of those system calls
/// (numbers of <sys/syscall.h>), before the call does anything. Answers whether the child was killed there; false
/// when the write ended without making any of them.
bool KilledAtSystemCall(const std::vector<long>& calls, const std::function<void()>& write);

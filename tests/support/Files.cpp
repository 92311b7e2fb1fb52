/*
 * Gives tests a scratch folder, and runs writes in forked children that meet a size limit, a
 * SIGKILL or a forbidden system call. A child works on a copy of the memory, so its results come
 * back through files, a pipe or its exit status, not through captured variables. Limits and
 * filters are set after the fork and end with the child.
 */
#include "tests/support/Files.h"

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

TemporaryFolder::TemporaryFolder() : _path(std::filesystem::temp_directory_path() / "gorvik-XXXXXX")
{
    // mkdtemp overwrites the X's in the string's own buffer, so _path then holds the real name.
    if (!mkdtemp(_path.data()))
        throw std::runtime_error("cannot make " + _path);
}

TemporaryFolder::~TemporaryFolder()
{
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string TemporaryFolder::Path(std::string_view name) const
{
    return _path + '/' + std::string(name);
}

std::string TemporaryFolder::Write(std::string_view name, std::string_view content) const
{
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before the path is returned.
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
}

std::string TemporaryFolder::Read(std::string_view name) const
{
    std::ostringstream content;
    // A missing file reads as an empty string, just as an empty one does.
    content << std::ifstream(Path(name), std::ios::binary).rdbuf();
    return content.str();
}

std::vector<std::string> TemporaryFolder::List() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_path))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

int RunInChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    // _exit skips the exit handlers and stream buffers inherited from the test process. Only the
    // low 8 bits of the answer survive: 256 comes back as 0.
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool FailsUnderFileSizeLimit(std::size_t limit, const std::function<bool()>& write)
{
    // Differs from 0 (written) and 1 (the limit could not be set), so a failed setup is not taken
    // for a failed write.
    constexpr int Failed = 7;
    return RunInChild([&] {
               std::signal(SIGXFSZ, SIG_IGN);
               const rlimit size = {limit, limit};
               if (setrlimit(RLIMIT_FSIZE, &size) != 0)
                   return 1;
               return write() ? 0 : Failed;
           }) == Failed;
}

void KillWhileWriting(const std::function<void(const std::function<void()>& isUnderWay)>& write)
{
    int signal[2];
    if (pipe(signal) != 0)
        throw std::runtime_error("cannot make a pipe");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        close(signal[0]);
        write([&] {
            const char underWay = 1;
            if (::write(signal[1], &underWay, 1) != 1)
                _exit(1);
        });
        _exit(0);
    }
    // Without this the parent would itself hold the pipe open, and the read below would wait
    // forever if the child ended without a signal.
    close(signal[1]);
    char underWay = 0;
    const bool hasStarted = read(signal[0], &underWay, 1) == 1;
    close(signal[0]);
    // The child has not been waited for yet, so its process id cannot belong to another process
    // even if it has already ended.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!hasStarted || !WIFSIGNALED(status))
        throw std::runtime_error("the write ended before it was killed");
}

namespace {

/// A filter that kills the process at any of the calls, and lets every other one through.
bool KillAt(const std::vector<long>& calls)
{
    // Loads the call number, then tests it against each call in turn: a match falls through to the
    // kill, anything else jumps over it. Two calls make 1 + 2 * 2 + 1 = 6 instructions.
    std::vector<sock_filter> filter = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
    // The kernel demands this flag before an unprivileged process may install a filter, hence the
    // order.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

} // namespace

bool KilledAtSystemCall(const std::vector<long>& calls, const std::function<void()>& write)
{
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        if (!KillAt(calls))
            _exit(1);
        write();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        throw std::runtime_error("cannot filter the system calls of a child");
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
}

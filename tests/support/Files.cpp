#include "tests/support/Files.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TemporaryFolder::TemporaryFolder() : _path(std::filesystem::temp_directory_path() / "gorvik-XXXXXX")
{
    if (!mkdtemp(_path.data()))
        throw std::runtime_error("cannot make " + _path);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::string TemporaryFolder::Path(std::string_view name) const
{
    return _path + '/' + std::string(name);
}

std::string TemporaryFolder::Write(std::string_view name, std::string_view content) const
{
    std::ofstream(Path(name), std::ios::binary) << content;
    return Path(name);
}

std::string TemporaryFolder::Read(std::string_view name) const
{
    std::ostringstream content;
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

namespace {

/// The exit status of the child, which runs the body and leaves with what it answers, -1 when it did not exit.
int RunInChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

bool FailsUnderFileSizeLimit(std::size_t limit, const std::function<bool()>& write)
{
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
    close(signal[1]);
    char underWay = 0;
    const bool hasStarted = read(signal[0], &underWay, 1) == 1;
    close(signal[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (!hasStarted || !WIFSIGNALED(status))
        throw std::runtime_error("the write ended before it was killed");
}

#include "tests/support/Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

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

#include "gorvik/platform/io/KEPFile.h"

#include <filesystem>
#include <memory>
#include <utility>

KEPStatus KEPReadFile(const KEPUnicodeString& path, std::string& content)
{
    content.clear();
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return E_FAIL;
    const auto close = [](std::FILE* file) { std::fclose(file); };
    const std::unique_ptr<std::FILE, decltype(close)> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return E_FAIL;

    content.resize(size);
    if (std::fread(content.data(), 1, content.size(), file.get()) == content.size())
        return S_OK;
    content.clear();
    return E_FAIL;
}

KEPOutputFile::KEPOutputFile(const KEPUnicodeString& path) : _file(std::fopen(path.c_str(), "wb")), _failed(!_file) {}

KEPOutputFile::~KEPOutputFile()
{
    Close();
}

void KEPOutputFile::Write(std::string_view bytes)
{
    if (!bytes.empty() && (!_file || std::fwrite(bytes.data(), 1, bytes.size(), _file) != bytes.size()))
        _failed = true;
}

void KEPOutputFile::Flush()
{
    if (_file && std::fflush(_file) != 0)
        _failed = true;
}

KEPStatus KEPOutputFile::Close()
{
    if (_file && std::fclose(std::exchange(_file, nullptr)) != 0)
        _failed = true;
    return _failed ? E_FAIL : S_OK;
}

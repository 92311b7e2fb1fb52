#include "gorvik/platform/io/KEPFile.h"

#include "benchmarks/support/Budget.h"

#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// The size of the whole run's save.
constexpr int WholeMebibytes = 256;

/// A folder of the benchmark's own, with a file of the content that each save replaces, and a second name of it where
/// asked.
class SavedFile {
public:
    SavedFile(const std::string& content, bool hasSecondName)
    {
        fs::create_directory(_folder);
        std::FILE* file = std::fopen(Path().c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), file);
        std::fclose(file);
        if (hasSecondName)
            fs::create_hard_link(Path(), _folder / "second");
    }
    ~SavedFile() { fs::remove_all(_folder); }
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

    std::string Path() const { return _folder / "saved"; }

private:
    fs::path _folder = fs::temp_directory_path() / ("gorvik-saves-" + std::to_string(getpid()));
};

/// Bytes that differ from one save to the next, as a file would.
std::string ContentOf(const benchmark::State& state, char fill)
{
    return std::string(static_cast<std::size_t>(ScaledCount(state, WholeMebibytes)) << 20, fill);
}

bool WriteUnsynced(const std::string& path, const std::string& content)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool isWritten = file && std::fwrite(content.data(), 1, content.size(), file) == content.size();
    return file && std::fclose(file) == 0 && isWritten;
}

bool Save(const std::string& path, const std::string& content)
{
    KEPOutputFile file(path);
    file.Write(content);
    return file.Close() == S_OK;
}

/// Writes the bytes over a file of others, as a save or with no sync at all, so that the cost of the sync is known.
template <class Write>
void WriteOver(benchmark::State& state, bool hasSecondName, Write write, double budget)
{
    const std::string content = ContentOf(state, 'b');
    const SavedFile saved(ContentOf(state, 'a'), hasSecondName);
    for (auto _ : state) {
        if (!write(saved.Path(), content))
            state.SkipWithError("the write failed");
    }
    SetBudget(state, budget);
    SetLinearGrowth(state);
}

void SaveWholeFile(benchmark::State& state)
{
    WriteOver(state, false, Save, 15);
}
GORVIK_BENCHMARK(SaveWholeFile);

/// A second name of the file makes the save write in place.
void SaveInPlace(benchmark::State& state)
{
    WriteOver(state, true, Save, 20);
}
GORVIK_BENCHMARK(SaveInPlace);

void WriteWithoutSync(benchmark::State& state)
{
    WriteOver(state, false, WriteUnsynced, 6);
}
GORVIK_BENCHMARK(WriteWithoutSync);

} // namespace

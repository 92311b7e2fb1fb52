// Reads a voxel tree from its text, in each way the reader allows, checks it, dumps it again and removes it.

#include "gorvik/platform/io/KEPZOLOutput.h"
#include "gorvik/voxel/tree/KEPPolyVoxelTree.h"

#include "fuzz/Fuzzing.h"

namespace {

void ReadAndDump(const char* text, bool keepNumbers, bool skipElements, int length)
{
    const KEPPolyVoxelTreePtr tree(
        KEPPolyVoxelTree::ReadTreeFromString(text, keepNumbers, skipElements, nullptr, length));
    if (!tree)
        return;
    tree->Check(true);
    std::string dump;
    KEPZOLOutput output = KEPZOLOutput::ToString(dump);
    tree->Dump(output);
    const KEPPolyVoxelTreePtr copy(KEPPolyVoxelTree::ReadTreeFromString(dump.c_str(), false, skipElements, nullptr, 0));
    Fuzzing::ExpectReadable(copy != nullptr, "the dump of a voxel tree");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // What a check reports goes to the shared output, which would drown the fuzzer's own.
    static std::string reports;
    static KEPZOLOutput sink = KEPZOLOutput::ToString(reports);
    KEPZOLOutput::GetOut().Redirect(&sink);
    reports.clear();

    const std::string text(reinterpret_cast<const char*>(data), size);
    const int length = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
    ReadAndDump(text.c_str(), false, false, length);
    ReadAndDump(text.c_str(), true, false, 0);
    ReadAndDump(text.c_str(), false, true, length);
    return 0;
}

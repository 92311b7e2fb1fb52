#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeNewStreamer.h"
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeStream.h"

#include "tests/bvh/Hierarchies.h"
#include "tests/support/SaveFaults.h"

namespace {

using Format = KEPPolyBVHStreamFormat;

/// Saves a tree over a torus in the current or the older form.
bool SaveTree(const std::string& path, bool large, bool isCurrentForm)
{
    const auto body = MakeToriBody(1, large ? 64 : 8, large ? 32 : 4);
    const auto tree = BuildTree(*body);
    KEPMathStream stream(path, eKEPWriteStream);
    const bool isWritten = isCurrentForm
                               ? KEPPolyBodyBVHTreeNewStreamer(stream, Format::eExpandAll).Stream(*tree) == S_OK
                               : KEPPolyBodyBVHTreeStream(stream, Format::eExpandAll).Stream(*tree) == 0;
    return stream.Close() == S_OK && isWritten;
}

/// Gives the form a tree without a root, which it refuses and takes back, so that closing the stream saves nothing.
bool RefuseTree(const std::string& path, bool isCurrentForm)
{
    const KEPBVHTree rootless(nullptr);
    KEPMathStream stream(path, eKEPWriteStream);
    const bool isRefused =
        isCurrentForm
            ? KEPPolyBodyBVHTreeNewStreamer(stream, Format::eExpandAll).Stream(rootless) == E_FAIL
            : KEPPolyBodyBVHTreeStream(stream, Format::eExpandAll).Stream(rootless) == KEPPolyBVHTreeStream::eNoRoot;
    return stream.Close() == S_OK && isRefused;
}

const bool registered = RegisterSaveFaultTests({
    {"HierarchyFile", [](const std::string& path, bool large) { return SaveTree(path, large, true); },
     [](const std::string& path) { return RefuseTree(path, true); }},
    {"OlderHierarchyFile", [](const std::string& path, bool large) { return SaveTree(path, large, false); },
     [](const std::string& path) { return RefuseTree(path, false); }},
});

} // namespace

// Writes the streams of this folder and the table of what the library read back from each. It is not built with the
// tests: it was built once against the library at commit 459e824 (its sources, with this folder's EarlierBodies.cpp and
// the tests' support sources), and run with this folder as its argument.
//
//   g++ -std=c++20 -I<459e824>/src -I<tests' root> WriteEarlierStreams.cpp EarlierBodies.cpp \
//       tests/support/{Bodies,BodyInvariants,Meshes}.cpp -lKEPGorvik -lgtest

#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"

#include "tests/stream/bodies/earlier/BodyCounts.h"
#include "tests/stream/bodies/earlier/EarlierBodies.h"
#include "tests/support/Bodies.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using Options = KEPPolyStreamOptions;

constexpr int Versions[] = {999, 1704, 1712, 1715};

/// A grid of one square, whose next tag is then set past 25 bits before a wire is added: the wire's cells keep the
/// low 25 bits of their tags.
KEPRef<KEPPolyBody> MakeTagsPastTwentyFiveBitsBody()
{
    const auto body = MakeGridBody(1);
    KEPPolyBodyTags::SetNextTag(*body, (1u << 25) + 100);
    const auto line = MakeFreeLine({{0, 0, 1}, {1, 0, 1}});
    KEPPolyVertex* start = Poly::MakeVertex(*body, *line, line->GetStartVertex());
    KEPPolyVertex* end = Poly::MakeVertex(*body, *line, line->GetEndVertex());
    body->MakeEdge(*start, *end, *line);
    return body;
}

std::string StatusName(KEPStatus status)
{
    static const std::map<KEPStatus, const char*> names = {
        {S_OK, "S_OK"},           {S_FALSE, "S_FALSE"},
        {E_FAIL, "E_FAIL"},       {E_INVALIDARG, "E_INVALIDARG"},
        {E_NOTIMPL, "E_NOTIMPL"}, {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
    };
    const auto found = names.find(status);
    return found != names.end() ? found->second : std::to_string(status);
}

/// The reader's status and the counts of the body that it made, if any; then the same of the next body in the stream,
/// or std::nullopt when there is none.
std::string Readings(const std::vector<unsigned char>& bytes, bool hasNext)
{
    KEPMathStream stream(bytes);
    std::string text;
    for (int count = hasNext ? 2 : 1; count > 0; --count) {
        KEPPolyBody* read = nullptr;
        KEPMathTransformation* placement = nullptr;
        const KEPStatus status = KEPPolyUnstreamPolyBody(stream, read, placement);
        delete placement;
        const auto body = KEPAdopt(read);
        text += (text.empty() ? "" : ", ") + ("Reading{" + StatusName(status)) + ", " +
                (body ? SourceOf(CountsOf(*body)) : std::string("std::nullopt")) + "}";
    }
    return hasNext ? text : text + ", std::nullopt";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<EarlierBody> bodies = EarlierBodies();
    bodies.push_back({"tags-past-25-bits", MakeTagsPastTwentyFiveBitsBody});

    std::ofstream table(folder + "/EarlierReadings.inc");
    table
        << R"(// Written by WriteEarlierStreams.cpp against the library at commit 459e824: for each body and version, the filter
// that it was written with, what KEPPolyIsValid answered, the counts of the body built (faces, edges, vertices, darts;
// fans, darts and darts on no edge of each vertex), the writer's status, and what that library's reader read back:
// its status and the counts of what it made, then the same of the body that follows in the stream, where one does. A
// stream is kept, and read, only where the writer answered S_OK.
)";
    for (const auto& [name, make, makeNext] : bodies) {
        for (const int version : Versions) {
            const auto body = make();
            std::unique_ptr<KEPMathStream> stream;
            unsigned int filter = Options::eDefaultLayerFilter;
            KEPStatus status = S_FALSE;
            // An invalid body is left out with S_FALSE; it is then written with the filter that lets it through.
            for (const unsigned int tried : {filter, filter | Options::eInvalidBodies}) {
                stream = std::make_unique<KEPMathStream>();
                stream->SetVersion(version);
                filter = tried;
                status = KEPPolyStreamPolyBody(*stream, *body, nullptr, false, filter);
                if (status != S_FALSE)
                    break;
            }
            if (status == S_OK && makeNext &&
                KEPPolyStreamPolyBody(*stream, *makeNext(), nullptr, false, filter) != S_OK)
                return 1;
            const auto written = stream->GetBytes();
            const std::vector<unsigned char> bytes(written.begin(), written.end());
            char filterText[16];
            std::snprintf(filterText, sizeof filterText, "0x%08X", filter);
            table << "{\"" << name << "\", " << version << ", " << filterText << ", "
                  << StatusName(KEPPolyIsValid(*body)) << ", " << SourceOf(CountsOf(*body)) << ", "
                  << StatusName(status) << ", "
                  << (status == S_OK ? Readings(bytes, makeNext != nullptr) : "std::nullopt, std::nullopt") << "},\n";
            if (status == S_OK) {
                std::ofstream(folder + "/" + name + "-" + std::to_string(version) + ".kep", std::ios::binary)
                    .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            }
        }
    }
    return 0;
}

/*
 * Registers two ways of saving, a binary stream and a text output, with the shared save-fault
 * tests. Each entry holds a name, a function that writes content to a path and answers whether
 * Close returned S_OK, and a second function, or null, that takes back what it wrote.
 */
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/platform/io/KEPZOLOutput.h"

#include "tests/support/SaveFaults.h"

namespace {

std::string ContentOf(bool large)
{
    std::string content;
    // Small content is 790 bytes (10 lines of 7 and 90 of 8), large content 428890.
    for (int line = 0; line < (large ? 40000 : 100); ++line)
        content += "line " + std::to_string(line) + '\n';
    return content;
}

const bool registered = RegisterSaveFaultTests({
    {"Stream",
     [](const std::string& path, bool large) {
         const std::string content = ContentOf(large);
         KEPMathStream stream(path, eKEPWriteStream);
         stream.WriteArray(content.data(), content.size());
         return stream.Close() == S_OK;
     },
     // Everything written is taken back.
     [](const std::string& path) {
         KEPMathStream stream(path, eKEPWriteStream);
         const std::int64_t start = stream.GetCurrentPosition();
         stream.WriteLong(1);
         stream.Truncate(start);
         return stream.Close() == S_OK;
     }},
    {"TextFile",
     [](const std::string& path, bool large) {
         KEPZOLOutput output = KEPZOLOutput::ToFile(path);
         output << ContentOf(large);
         return output.Close() == S_OK;
     },
     nullptr},
});

} // namespace

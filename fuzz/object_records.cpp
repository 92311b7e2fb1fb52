// Reads surfaces, curves and points one after the other from one exchange, inspects each, writes each again, and
// releases them.

#include "gorvik/stream/binary/objects/KEPGorvikStreamer.h"
#include "gorvik/stream/binary/records/KEPPolyStreamRecord.h"

#include "fuzz/Fuzzing.h"

#include <vector>

namespace {

/// More objects than any seed holds; the rest of the input is left unread.
constexpr int MaxObjects = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KEPMathStream in(Fuzzing::BytesOf(data, size));
    KEPGorvikUnstreamer reader(in);
    std::vector<KEPRef<KEPIPolyObject>> objects;
    for (int count = 0; count < MaxObjects; ++count) {
        KEPRef<KEPIPolyObject> object;
        const KEPStatus status = reader.Unstream(object.Out());
        if (object) {
            Fuzzing::Inspect(*object);
            objects.push_back(object);
        }
        if (KEPFailed(status) || in.GetNbBytesLeft() == 0)
            break;
    }

    KEPMathStream out;
    KEPGorvikStreamer writer(out);
    bool isWhole = true;
    for (const auto& object : objects) {
        const KEPStatus status = writer.Stream(*object);
        Fuzzing::ExpectStatus(status);
        isWhole = isWhole && KEPSucceeded(status);
    }
    if (!isWhole)
        return 0;
    KEPMathStream copyIn(out.GetBytes());
    KEPGorvikUnstreamer copyReader(copyIn);
    for (std::size_t count = 0; count < objects.size(); ++count) {
        KEPRef<KEPIPolyObject> copy;
        Fuzzing::ExpectReadable(KEPSucceeded(copyReader.Unstream(copy.Out())) && copy, "an object");
    }
    return 0;
}

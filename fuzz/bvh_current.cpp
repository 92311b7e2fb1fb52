// Reads a hierarchy of bodies in the current form, inspects it, writes it again in both forms and releases it.

#include "fuzz/Hierarchies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    KEPMathStream in(Fuzzing::BytesOf(data, size));
    if (const auto tree = KEPAdopt(KEPPolyBodyBVHTreeNewUnstreamer(in).UnStream()))
        Fuzzing::InspectAndWrite(*tree);
    return 0;
}

// Reads a hierarchy in the older form, as plain nodes and as a hierarchy of bodies, inspects it, writes it again in
// both forms and releases it.

#include "fuzz/Hierarchies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        KEPMathStream in(Fuzzing::BytesOf(data, size));
        if (const auto tree = KEPAdopt(KEPPolyBVHTreeUnStream(in).UnStream()))
            Fuzzing::InspectAndWrite(*tree);
    }
    KEPMathStream in(Fuzzing::BytesOf(data, size));
    if (const auto tree = KEPAdopt(KEPPolyBodyBVHTreeUnstream(in).UnStream()))
        Fuzzing::InspectAndWrite(*tree);
    return 0;
}

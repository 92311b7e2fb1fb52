/*
 * Forwards each call to a function looked up by name in another library at the time of the call,
 * so that library may be absent. Most methods go through Call, which takes the signature from the
 * method itself; the library's function must therefore match it exactly, as nothing checks it at
 * run time. The two functions about expansion do their own lookup, since their types differ from
 * those of the methods.
 */
#include "gorvik/bvh/streams/KEPBVHDynamicLoader.h"

#include "gorvik/platform/base/KEPEnvironment.h"

namespace {

constexpr const char* Library = "Welmor";

/// Calls a function that has the signature of the loader's own, or answers the fallback.
template <class Result, class... Parameters>
Result Call(Result (*)(Parameters...), const char* name, std::type_identity_t<Result> fallback,
            std::type_identity_t<Parameters>... arguments)
{
    // The unnamed first parameter serves only to deduce Result and Parameters and is never called,
    // so a method that passes itself does not recurse. Reference parameters stay references, which
    // lets the library write to the caller's variables.
    const auto function = KEPFindFunction<Result(Parameters...)>(Library, name);
    return function ? function(arguments...) : fallback;
}

} // namespace

KEPStatus KEPBVHDynamicLoader::StreamSmartRepNode(const KEPBVHNodeConst& node, int mode, KEPMathStream& stream)
{
    return Call(StreamSmartRepNode, "StreamSmartRepNode", E_FAIL, node, mode, stream);
}

KEPBVHNodeConst* KEPBVHDynamicLoader::UnstreamSmartRepNode(KEPMathStream& stream, KEPBVHAttribute* attribute)
{
    return Call(UnstreamSmartRepNode, "UnstreamSmartRepNode", nullptr, stream, attribute);
}

void KEPBVHDynamicLoader::StopSmartRepNodeExpand(bool stop)
{
    // The flag crosses as an unsigned char, not as the bool of the method, so Call would deduce
    // the wrong type.
    if (const auto function = KEPFindFunction<void(unsigned char)>(Library, "StopSmartRepNodeExpand"))
        function(stop);
}

bool KEPBVHDynamicLoader::IsSmartRepNodeExpandStopped()
{
    const auto function = KEPFindFunction<unsigned char()>(Library, "IsSmartRepNodeExpandStopped");
    return function && function() != 0;
}

KEPStatus KEPBVHDynamicLoader::StreamVisuAttribute(KEPBVHVisuAttribute* attribute, KEPMathStream& stream)
{
    return Call(StreamVisuAttribute, "StreamVisuAttribute", E_FAIL, attribute, stream);
}

KEPStatus KEPBVHDynamicLoader::UnstreamVisuAttribute(KEPMathStream& stream, KEPBVHVisuAttribute*& attribute,
                                                     KEPPolyBVHStreamFormat::DescentMode mode,
                                                     KEPPolyUnstreamRecord*& record, KEPPolyBody*& body)
{
    // When the function is missing, attribute, record and body keep the values the caller gave
    // them.
    return Call(UnstreamVisuAttribute, "UnstreamVisuAttribute", E_FAIL, stream, attribute, mode, record, body);
}

KEPStatus KEPBVHDynamicLoader::StreamVisuGPAttribute(KEPBVHVisuAttribute* attribute, KEPPolyStreamRecord* record,
                                                     KEPMathStream& stream)
{
    return Call(StreamVisuGPAttribute, "StreamVisuGPAttribute", E_FAIL, attribute, record, stream);
}

KEPBVHAttribute* KEPBVHDynamicLoader::UnstreamVisuGPAttribute(KEPPolyUnstreamRecord* record,
                                                              KEPBVHVisuAttribute* parent, KEPMathStream& stream)
{
    // A null answer does not tell a missing function from one that itself answered null.
    return Call(UnstreamVisuGPAttribute, "UnstreamVisuGPAttribute", nullptr, record, parent, stream);
}

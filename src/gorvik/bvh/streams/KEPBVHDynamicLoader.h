#pragma once

#include "gorvik/bvh/streams/KEPPolyBVHStreamFormat.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/platform/spatial/KEPBVHNode.h"

class KEPPolyBody;
class KEPPolyStreamRecord;
class KEPPolyUnstreamRecord;

/// The base of the attributes of the visualisation library.
class KEP_EXPORT KEPBVHVisuAttribute : public KEPGeomBVHAttribute {
public:
    const KEPBVHVisuAttribute* CastAsVisuAttribute() const override { return this; }
    KEPBVHVisuAttribute* CastAsVisuAttribute() override { return this; }
};

/// Calls the functions of these names in the visualisation library, "Welmor". Where one is missing, nothing is stopped
/// and the others answer E_FAIL or null. Whatever is handed out belongs to the caller.
class KEP_EXPORT KEPBVHDynamicLoader {
public:
    static KEPStatus StreamSmartRepNode(const KEPBVHNodeConst& node, int mode, KEPMathStream& stream);
    /// The node, when there is one, has taken the attribute over.
    static KEPBVHNodeConst* UnstreamSmartRepNode(KEPMathStream& stream, KEPBVHAttribute* attribute);
    static void StopSmartRepNodeExpand(bool stop);
    static bool IsSmartRepNodeExpandStopped();
    /// Both answer S_FALSE for the attribute of a graphic primitive, whose own record is to follow.
    static KEPStatus StreamVisuAttribute(KEPBVHVisuAttribute* attribute, KEPMathStream& stream);
    static KEPStatus UnstreamVisuAttribute(KEPMathStream& stream, KEPBVHVisuAttribute*& attribute,
                                           KEPPolyBVHStreamFormat::DescentMode mode, KEPPolyUnstreamRecord*& record,
                                           KEPPolyBody*& body);
    static KEPStatus StreamVisuGPAttribute(KEPBVHVisuAttribute* attribute, KEPPolyStreamRecord* record,
                                           KEPMathStream& stream);
    static KEPBVHAttribute* UnstreamVisuGPAttribute(KEPPolyUnstreamRecord* record, KEPBVHVisuAttribute* parent,
                                                    KEPMathStream& stream);
};

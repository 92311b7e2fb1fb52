#pragma once

#include "gorvik/bvh/streams/KEPPolyBVHTreeNewStreamer.h"

class KEPPolyBVHAttributeReader;
class KEPPolyBVHAttributeWriter;

/// Writes the hierarchy of bodies in the current form, with the bodies and the triangles of each sub-mesh.
/// Stream answers S_FALSE when a body was left out as invalid, and E_FAIL when that leaves a sub-mesh without its mesh.
class KEP_EXPORT KEPPolyBodyBVHTreeNewStreamer : public KEPPolyBVHTreeNewStreamer {
public:
    KEPPolyBodyBVHTreeNewStreamer(KEPMathStream& stream, DescentMode mode);
    ~KEPPolyBodyBVHTreeNewStreamer() override;

protected:
    KEPStatus StreamNode(const KEPBVHNodeConst& node, unsigned char& goDown) override;
    KEPStatus StreamAttribute(KEPBVHAttribute* attribute) override;
    void PreProcessingForTreeTraversal() override;
    void PostProcessingForTreeTraversal() override;

private:
    KEPStatus StreamPolyAttribute(const KEPPolyBVHAttribute* attribute);
    KEPStatus StreamVisuAttribute(KEPBVHVisuAttribute& attribute);

    std::unique_ptr<KEPPolyBVHAttributeWriter> _attributes;
    bool _wereSmartNodesStopped = false;
    bool _wereVisuNodesStopped = false;
};

/// Reads what KEPPolyBodyBVHTreeNewStreamer writes. The tree holds the new bodies, and its smart nodes go on expanding.
class KEP_EXPORT KEPPolyBodyBVHTreeNewUnstreamer : public KEPPolyBVHTreeNewUnstreamer {
public:
    explicit KEPPolyBodyBVHTreeNewUnstreamer(KEPMathStream& stream);
    ~KEPPolyBodyBVHTreeNewUnstreamer() override;

protected:
    KEPBVHNode* UnStreamBVHNode() override;
    KEPBVHAttribute* UnstreamAttribute() override;

private:
    std::unique_ptr<KEPBVHNode> ReadNode(int depth, bool isBelowSmartNode);
    std::unique_ptr<KEPBVHNode> GetNode(int type, std::unique_ptr<KEPBVHAttribute> attribute);
    std::unique_ptr<KEPBVHAttribute> UnstreamPolyAttribute();
    std::unique_ptr<KEPBVHAttribute> UnstreamVisuAttribute();

    std::unique_ptr<KEPPolyBVHAttributeReader> _attributes;
    KEPBVHVisuAttribute* _visuAttribute = nullptr;
};

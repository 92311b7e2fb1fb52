#pragma once

#include "gorvik/bvh/streams/KEPPolyBVHTreeStream.h"

class KEPPolyBVHAttributeReader;
class KEPPolyBVHAttributeWriter;

/// Writes the hierarchy of bodies in the older form, with the bodies but without the triangles of the sub-meshes.
class KEP_EXPORT KEPPolyBodyBVHTreeStream : public KEPPolyBVHTreeStream {
public:
    explicit KEPPolyBodyBVHTreeStream(KEPMathStream& stream, DescentMode mode = eExpandAll);
    ~KEPPolyBodyBVHTreeStream() override;

    /// Also eRecordFailed when a body was left out as invalid, although the stream can then be read.
    int Stream(const KEPBVHTree& tree) override;

protected:
    int StreamAttribute(const KEPBVHNodeConst& node, KEPMathStream& stream, unsigned char& goDown) override;

private:
    std::unique_ptr<KEPPolyBVHAttributeWriter> _attributes;
};

/// Reads what KEPPolyBodyBVHTreeStream writes, from version 4. The nodes below a face come back without attributes,
/// and a tree that was written whole comes back as plain nodes.
class KEP_EXPORT KEPPolyBodyBVHTreeUnstream : public KEPPolyBVHTreeUnStream {
public:
    explicit KEPPolyBodyBVHTreeUnstream(KEPMathStream& stream);
    ~KEPPolyBodyBVHTreeUnstream() override;

protected:
    int UnStreamAttribute(KEPBVHNode& node, KEPMathStream& stream, int nodeCode) override;
    bool CheckVersion(int version) const override;
    void SetMode(int mode) override;
    KEPBVHNode* GetNewKEPBVHNode(int nodeCode, int nbChildren) override;

private:
    /// Answers whether the node was written as a smart one.
    static bool ReadMaxNbOfChildrenPerNode(KEPBVHNode& node, KEPMathStream& stream);

    std::unique_ptr<KEPPolyBVHAttributeReader> _attributes;
    DescentMode _mode = eStopAtSmartNodes;
    /// Of the node made last: whether it was written as a plain node with children.
    bool _hasSeveralLeaves = false;
};

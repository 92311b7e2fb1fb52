#pragma once

#include "gorvik/bvh/streams/KEPPolyBVHStreamFormat.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/platform/spatial/KEPBVHTree.h"

/// Writes a hierarchy in the current form: a header, then the nodes in pre-order. A subclass writes the attributes.
class KEP_EXPORT KEPPolyBVHTreeNewStreamer : public KEPPolyBVHStreamFormat {
public:
    explicit KEPPolyBVHTreeNewStreamer(KEPMathStream& stream) : _stream(stream) {}
    virtual ~KEPPolyBVHTreeNewStreamer() = default;

    void SetVersion(int version) { _version = version; }
    void SetMode(DescentMode mode) { _mode = mode; }

    /// Stops at the first failure; E_FAIL for a tree without a root, a node without a volume and a failed stream.
    /// S_FALSE when a hook has answered that. A failure leaves nothing in the stream: it stands as before, and a file
    /// that the stream is on stays as it was.
    virtual KEPStatus Stream(const KEPBVHTree& tree);

protected:
    /// Writes the record of a node, and tells whether those of its children are to follow. Overrides call this one.
    virtual KEPStatus StreamNode(const KEPBVHNodeConst& node, unsigned char& goDown) = 0;
    virtual KEPStatus StreamAttribute(KEPBVHAttribute* attribute) = 0;
    virtual void PreProcessingForTreeTraversal() = 0;
    virtual void PostProcessingForTreeTraversal() = 0;

    KEPMathStream& _stream;
    int _version = CurrentVersion;
    DescentMode _mode = eExpandAll;

private:
    KEPStatus Descend(const KEPBVHNodeConst& node);
};

/// Reads the header of the current form. A subclass reads the nodes.
class KEP_EXPORT KEPPolyBVHTreeNewUnstreamer : public KEPPolyBVHStreamFormat {
public:
    explicit KEPPolyBVHTreeNewUnstreamer(KEPMathStream& stream) : _stream(stream) {}
    virtual ~KEPPolyBVHTreeNewUnstreamer() = default;

    /// A tree for the caller; null for a newer version and for a stream that is cut or damaged.
    KEPBVHTree* UnStream();

protected:
    /// Both hand out a new object, or null. A node comes with all that is below it.
    virtual KEPBVHNode* UnStreamBVHNode() = 0;
    virtual KEPBVHAttribute* UnstreamAttribute() = 0;
    virtual bool IsCurVersionValid() const { return _version <= CurrentVersion; }

    KEPMathStream& _stream;
    int _version = 0;
    DescentMode _mode = eExpandAll;
};

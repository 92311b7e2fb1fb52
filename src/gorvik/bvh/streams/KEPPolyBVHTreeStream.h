#pragma once

#include "gorvik/bvh/streams/KEPPolyBVHStreamFormat.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/platform/spatial/KEPBVHTree.h"

/// Writes a hierarchy in the older form. A subclass may write the attributes.
class KEP_EXPORT KEPPolyBVHTreeStream : public KEPPolyBVHStreamFormat {
public:
    enum Result : int { eNoRoot = -1, eWritten = 0, eRecordFailed = 1 };

    explicit KEPPolyBVHTreeStream(KEPMathStream& stream) : _stream(stream) {}
    virtual ~KEPPolyBVHTreeStream() = default;

    void SetVersion(int version) { _version = version; }
    void SetMode(DescentMode mode) { _mode = mode; }
    /// Lets smart nodes expand, in the whole process, only if the mode is eExpandAll.
    void ManageNodeExpansionBasedOnMode() const;

    /// Answers a Result. A tree without a root, or one whose node records fail, leaves nothing in the stream: it stands
    /// as before, and a file that the stream is on stays as it was. Expansion is afterwards as it was before.
    virtual int Stream(const KEPBVHTree& tree);

protected:
    /// Called for a node that has an attribute. Answers a Result, and clears goDown to leave the children out.
    virtual int StreamAttribute(const KEPBVHNodeConst& /*node*/, KEPMathStream& /*stream*/, unsigned char& /*goDown*/)
    {
        return eWritten;
    }

    KEPMathStream& GetStream() const { return _stream; }
    DescentMode GetMode() const { return _mode; }

private:
    bool Descend(const KEPBVHNodeConst& node);
    int StreamNode(const KEPBVHNodeConst& node, KEPMathStream& stream, unsigned char& goDown);

    KEPMathStream& _stream;
    int _version = CurrentVersion;
    DescentMode _mode = eExpandAll;
};

/// Reads the older form, into plain nodes without attributes unless a subclass does more.
class KEP_EXPORT KEPPolyBVHTreeUnStream : public KEPPolyBVHStreamFormat {
public:
    explicit KEPPolyBVHTreeUnStream(KEPMathStream& stream) : _stream(stream) {}
    virtual ~KEPPolyBVHTreeUnStream() = default;

    /// A tree for the caller; null for a version that is refused and for a stream that is cut or damaged.
    KEPBVHTree* UnStream();

protected:
    enum AttributeResult : int { eUnreadable = -1, eChildrenFollow = 0, eChildrenLeftOut = 2 };

    /// Answers an AttributeResult; any positive value means that the children were left out.
    virtual int UnStreamAttribute(KEPBVHNode& /*node*/, KEPMathStream& /*stream*/, int /*nodeCode*/)
    {
        return eChildrenFollow;
    }
    virtual bool CheckVersion(int version) const { return version <= CurrentVersion; }
    /// Told the mode of each tree, before its nodes are read.
    virtual void SetMode(int /*mode*/) {}
    virtual KEPBVHNode* GetNewKEPBVHNode(int /*nodeCode*/, int /*nbChildren*/) { return new KEPBVHNode; }

    KEPMathStream& GetStream() const { return _stream; }
    /// Whether a collapse could delete the node that is being read.
    bool IsBelowSmartNode() const { return _isBelowSmartNode; }

private:
    std::unique_ptr<KEPBVHNode> ReadNode(int depth, bool isBelowSmartNode);

    KEPMathStream& _stream;
    int _version = 0;
    bool _isBelowSmartNode = false;
};

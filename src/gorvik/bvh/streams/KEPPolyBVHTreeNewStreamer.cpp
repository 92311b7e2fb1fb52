/*
 * Drives the writing of a tree and the reading of its header, and leaves the rest to virtual
 * hooks. Stream writes version and mode, then Descend calls StreamNode for a node before it turns
 * to the children; UnStream reads the two fields in the same order and hands over to the subclass
 * for the root.
 */
#include "gorvik/bvh/streams/KEPPolyBVHTreeNewStreamer.h"

#include "gorvik/bvh/streams/internal/KEPPolyBVHNodeRecords.h"
#include "gorvik/platform/base/internal/KEPGuard.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyWriteCheckpoint.h"

KEPStatus KEPPolyBVHTreeNewStreamer::Stream(const KEPBVHTree& tree)
{
    // A tree that is refused leaves none of its records, so that the stream, and the file that it goes to, stand as
    // before it.
    KEPPolyWriteCheckpoint checkpoint(_stream, nullptr);
    _stream.WriteLong(_version);
    _stream.WriteLong(_mode);
    PreProcessingForTreeTraversal();
    const KEPStatus status = tree.GetRoot() ? Descend(*tree.GetRoot()) : E_FAIL;
    // Runs after a failed descent too, so that it pairs with the hook before the traversal.
    PostProcessingForTreeTraversal();
    return checkpoint.Settle(KEPCombine(status, _stream.GetStatus()));
}

KEPStatus KEPPolyBVHTreeNewStreamer::Descend(const KEPBVHNodeConst& node)
{
    unsigned char goDown = 1;
    KEPStatus status = StreamNode(node, goDown);
    if (KEPFailed(status) || !goDown)
        return status;
    for (const KEPBVHNodeConst* child : node.GetChildren()) {
        if (child)
            status = KEPCombine(status, Descend(*child));
        KEP_TRY(status);
    }
    return status;
}

KEPStatus KEPPolyBVHTreeNewStreamer::StreamNode(const KEPBVHNodeConst& node, unsigned char& goDown)
{
    _stream.WriteLong(node.GetType());
    KEPWriteOptionalVolume(_stream, _version, node.GetBoundingVolume());
    // The main volume is required and the second is not. The part already written goes with the
    // checkpoint.
    if (!node.GetBoundingVolume())
        return E_FAIL;
    KEPWriteOptionalVolume(_stream, _version, node.GetSecondBoundingVolume());

    const int nbChildren = KEPCountChildren(node);
    const bool isSmart = node.GetType() != KEPBVHNode::ePlainNode;
    // Under eStopAtSmartNodes a smart node with 3 children writes 0, and a plain one writes 3.
    // Clearing goDown also keeps Descend from writing records that the count does not announce.
    goDown = !isSmart || _mode != eStopAtSmartNodes;
    _stream.WriteLong(goDown ? nbChildren : 0);
    KEPWriteSmartFields(_stream, node, isSmart);

    KEPBVHAttribute* attribute = node.GetAttribute();
    _stream.WriteBoolean(attribute != nullptr);
    return attribute ? StreamAttribute(attribute) : S_OK;
}

KEPBVHTree* KEPPolyBVHTreeNewUnstreamer::UnStream()
{
    return KEPGuardObject([this]() -> KEPBVHTree* {
        _version = _stream.ReadLong();
        if (!IsCurVersionValid())
            return nullptr;
        _mode = DescentMode(_stream.ReadLong());
        // Owned at once, so that a stream that fails late frees the nodes already read.
        std::unique_ptr<KEPBVHNode> root(UnStreamBVHNode());
        return root && !_stream.HasFailed() ? new KEPBVHTree(std::move(root)) : nullptr;
    });
}

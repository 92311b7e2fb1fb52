/*
 * Writes and reads the older form, in which a header of four numbers is followed by the nodes,
 * each before its children. Writer and reader must keep the same order of fields and the same
 * version tests, since nothing in the stream marks where a field begins. Attributes go through
 * hooks of the subclass, whose answers also decide whether children follow. On both sides one bad
 * node refuses the whole tree.
 */
#include "gorvik/bvh/streams/KEPPolyBVHTreeStream.h"

#include "gorvik/bvh/attributes/KEPPolyBVHAttribute.h"
#include "gorvik/bvh/streams/internal/KEPPolyBVHNodeRecords.h"
#include "gorvik/platform/base/internal/KEPGuard.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyWriteCheckpoint.h"

namespace {

// Older versions carry no code for a node, and the reader then takes each for a plain one.
constexpr int FirstVersionWithNodeCodes = 3;

/// The type of the node, but a visualisation node passes for a smart one when it has a face, else for a plain one.
int CodeOf(const KEPBVHNodeConst& node)
{
    const KEPBVHNode::BVHNodeType type = node.GetType();
    if (type == KEPBVHNode::eSmartNode || type == KEPBVHNode::eSubMeshSmartNode)
        return type;
    const KEPPolyBVHAttribute* attribute = KEPPolyBVHAttribute::Cast(node.GetAttribute());
    const bool isVisuFace = type == KEPBVHNode::eVisuNode && attribute && attribute->HasFace();
    return isVisuFace ? KEPBVHNode::eSmartNode : KEPBVHNode::ePlainNode;
}

} // namespace

void KEPPolyBVHTreeStream::ManageNodeExpansionBasedOnMode() const
{
    // Unlike Stream, this leaves the setting in force after it returns.
    KEPBVHSmartNode::StopExpand(_mode != eExpandAll);
}

int KEPPolyBVHTreeStream::Stream(const KEPBVHTree& tree)
{
    // A tree that is refused leaves none of its records, so that the stream, and the file that it goes to, stand as
    // before it.
    KEPPolyWriteCheckpoint checkpoint(_stream, nullptr);
    for (const int field : {_version, 0, int{_mode}, 0})
        _stream.WriteLong(field);
    // The header is already written here; the checkpoint, left unsettled, takes it back.
    if (!tree.GetRoot())
        return eNoRoot;

    // Kept because the caller may have stopped expansion already. Under eExpandAll the setting is
    // not touched, so expansion that was stopped stays stopped.
    const bool wasStopped = KEPBVHSmartNode::IsStopped();
    if (_mode != eExpandAll)
        KEPBVHSmartNode::StopExpand(true);
    const bool isWritten = Descend(*tree.GetRoot());
    if (_mode != eExpandAll)
        KEPBVHSmartNode::StopExpand(wasStopped);
    const int result = isWritten && !_stream.HasFailed() ? eWritten : eRecordFailed;
    checkpoint.Settle(result == eWritten ? S_OK : E_FAIL);
    return result;
}

bool KEPPolyBVHTreeStream::Descend(const KEPBVHNodeConst& node)
{
    unsigned char goDown = 1;
    if (StreamNode(node, _stream, goDown) != eWritten)
        return false;
    // A null child writes no record and does not count as a failure.
    return !goDown ||
           std::ranges::all_of(node.GetChildren(), [this](const auto* child) { return !child || Descend(*child); });
}

int KEPPolyBVHTreeStream::StreamNode(const KEPBVHNodeConst& node, KEPMathStream& stream, unsigned char& goDown)
{
    if (_version >= FirstVersionWithNodeCodes)
        stream.WriteLong(CodeOf(node));
    KEPWriteOptionalVolume(stream, _version, node.GetBoundingVolume());
    KEPWriteOptionalVolume(stream, _version, node.GetSecondBoundingVolume());
    // Written before the attribute hook can clear goDown, so a node whose 3 children are left out
    // still says 3. The reader must go by the result of its own hook, not by this count.
    stream.WriteLong(KEPCountChildren(node));
    const bool hasAttribute = node.GetAttribute() != nullptr;
    stream.WriteBoolean(hasAttribute);
    return hasAttribute ? StreamAttribute(node, stream, goDown) : eWritten;
}

KEPBVHTree* KEPPolyBVHTreeUnStream::UnStream()
{
    return KEPGuardObject([this]() -> KEPBVHTree* {
        _version = _stream.ReadLong();
        if (!CheckVersion(_version))
            return nullptr;
        // The mode stands between two fields that are not used.
        _stream.ReadLong();
        SetMode(_stream.ReadLong());
        _stream.ReadLong();
        auto root = ReadNode(0, false);
        return root ? new KEPBVHTree(std::move(root)) : nullptr;
    });
}

std::unique_ptr<KEPBVHNode> KEPPolyBVHTreeUnStream::ReadNode(int depth, bool isBelowSmartNode)
{
    const int code = _version >= FirstVersionWithNodeCodes ? _stream.ReadLong() : KEPBVHNode::ePlainNode;
    auto volume = KEPReadOptionalVolume(_stream, _version);
    auto secondVolume = KEPReadOptionalVolume(_stream, _version);
    const int nbChildren = _stream.ReadLong();
    const bool hasAttribute = _stream.ReadBoolean();
    // The root has depth 0, so a node at depth 1000 is still read and one at 1001 is refused. This
    // bounds the recursion on a damaged stream.
    if (_stream.HasFailed() || nbChildren < 0 || depth > MaxDepth)
        return nullptr;

    std::unique_ptr<KEPBVHNode> node(GetNewKEPBVHNode(code, nbChildren));
    if (!node)
        return nullptr;
    // Set again for each node just before the hook, as reading a child overwrites it; the
    // parameter keeps the value for this level.
    _isBelowSmartNode = isBelowSmartNode;
    const int result = hasAttribute ? UnStreamAttribute(*node, _stream, code) : eChildrenFollow;
    if (result < 0 || _stream.HasFailed())
        return nullptr;
    node->SetBoundingVolume(std::move(volume));
    node->SetSecondBoundingVolume(std::move(secondVolume));

    // Judged by the node that was made, not by the code in the stream, as the subclass may choose
    // another type.
    const bool isSmart = node->GetType() != KEPBVHNode::ePlainNode;
    const auto readChild = [&] { return ReadNode(depth + 1, isBelowSmartNode || isSmart); };
    // A positive result skips the children even if the count is above zero, for their records are
    // not in the stream.
    if (result == eChildrenFollow && !KEPReadChildren(_stream, *node, nbChildren, readChild))
        return nullptr;
    return node;
}

/*
 * Writes and reads a tree of bodies in a form where each node carries its attribute kind, the
 * references of that kind, its smart fields and a position. The base classes walk the tree and
 * call StreamAttribute and UnStreamAttribute for the nodes, so these two must handle the same
 * fields in the same order. Pieces of a face are written with their parent index alone, and their
 * nodes are read back without an attribute. The mode decides whether the children of smart nodes
 * are present, and the reader must reach the same decision as the writer.
 */
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeStream.h"

#include "gorvik/bvh/streams/internal/KEPPolyBVHAttributeRecords.h"
#include "gorvik/bvh/streams/internal/KEPPolyBVHNodeRecords.h"

namespace {

using Kind = KEPBVHAttributeKind;

constexpr int OldestReadableVersion = 4;
constexpr int TagWithoutRecord = -1;

// An attribute names a whole face when its id is a cell id with an index of 1 or more and its node
// is not a sub-mesh node. With index 3 on a plain node it is written as a face; on a sub-mesh
// node, as a piece.
bool IsPieceOfFace(const KEPBVHNodeConst& node, const KEPPolyBVHAttribute& attribute)
{
    const auto id = KEPAdopt(attribute.GetId());
    const KEPPolyCellId* cell = id ? id->CastAsPolyCellId() : nullptr;
    return !cell || cell->GetIndex() < 1 || node.GetType() == KEPBVHNode::eSubMeshSmartNode;
}

bool IsWrittenAsSmart(const KEPBVHNodeConst& node, const KEPPolyBVHAttribute* attribute)
{
    // A visu node counts as smart when it stands for a surface, but not when it holds a body or
    // has no attribute.
    if (node.GetType() == KEPBVHNode::eVisuNode)
        return attribute && attribute->HasPolySurface();
    return node.GetType() == KEPBVHNode::eSmartNode || node.GetType() == KEPBVHNode::eSubMeshSmartNode;
}

} // namespace

KEPPolyBodyBVHTreeStream::KEPPolyBodyBVHTreeStream(KEPMathStream& stream, DescentMode mode)
    : KEPPolyBVHTreeStream(stream)
{
    SetMode(mode);
}

KEPPolyBodyBVHTreeStream::~KEPPolyBodyBVHTreeStream() = default;

int KEPPolyBodyBVHTreeStream::Stream(const KEPBVHTree& tree)
{
    _attributes = std::make_unique<KEPPolyBVHAttributeWriter>(GetStream(), TagWithoutRecord);
    const int result = KEPPolyBVHTreeStream::Stream(tree);
    // The writer is asked about refused bodies and discarded in one step, so it does not outlive
    // the call. A refusal takes precedence over the result of the base class.
    return std::exchange(_attributes, nullptr)->HasRefusedABody() ? eRecordFailed : result;
}

int KEPPolyBodyBVHTreeStream::StreamAttribute(const KEPBVHNodeConst& node, KEPMathStream& stream, unsigned char& goDown)
{
    const KEPPolyBVHAttribute* attribute = KEPPolyBVHAttribute::Cast(node.GetAttribute());
    const Kind kind = _attributes->WriteKind(attribute, attribute && IsPieceOfFace(node, *attribute));
    if (kind == Kind::eBody && KEPFailed(_attributes->WriteBody(*attribute)))
        return eRecordFailed;
    // For a body or no kind at all this writes nothing.
    if (attribute)
        _attributes->WriteReferences(kind, *attribute);

    const bool isSmart = IsWrittenAsSmart(node, attribute);
    KEPWriteSmartFields(stream, node, isSmart);
    // The flag for the position is written for every node, as the reader expects one whatever the
    // kind. A body is the one kind that can have a position here.
    _attributes->WritePosition(kind == Kind::eBody ? attribute->GetPosition() : nullptr);
    // The reader mirrors this with eChildrenLeftOut. If the two disagreed, it would take the next
    // node for a child.
    goDown = !isSmart || GetMode() != eStopAtSmartNodes;
    return eWritten;
}

KEPPolyBodyBVHTreeUnstream::KEPPolyBodyBVHTreeUnstream(KEPMathStream& stream) : KEPPolyBVHTreeUnStream(stream) {}

KEPPolyBodyBVHTreeUnstream::~KEPPolyBodyBVHTreeUnstream() = default;

bool KEPPolyBodyBVHTreeUnstream::CheckVersion(int version) const
{
    return version >= OldestReadableVersion && version <= CurrentVersion;
}

void KEPPolyBodyBVHTreeUnstream::SetMode(int mode)
{
    // An unexpected number is treated as eExpandAll, which reads children below every node.
    _mode = mode == eBuiltNodesOnly || mode == eStopAtSmartNodes ? DescentMode(mode) : eExpandAll;
    // A new tree begins, which must not refer to the attributes of an earlier one.
    _attributes = std::make_unique<KEPPolyBVHAttributeReader>(GetStream());
}

KEPBVHNode* KEPPolyBodyBVHTreeUnstream::GetNewKEPBVHNode(int nodeCode, int nbChildren)
{
    // The number of children is known here but not in UnStreamAttribute, which runs next for the
    // same node.
    _hasSeveralLeaves = nodeCode == KEPBVHNode::ePlainNode && nbChildren > 0;
    // The range needs eSmartNode to eVisuNode to be contiguous. Sub-mesh and visu nodes come back
    // as ordinary smart nodes.
    const bool isSmart = _mode != eExpandAll && nodeCode >= KEPBVHNode::eSmartNode && nodeCode <= KEPBVHNode::eVisuNode;
    return isSmart ? new KEPBVHSmartNode : new KEPBVHNode;
}

bool KEPPolyBodyBVHTreeUnstream::ReadMaxNbOfChildrenPerNode(KEPBVHNode& node, KEPMathStream& stream)
{
    if (!stream.ReadBoolean())
        return false;
    // The maximum is read even for a node that was made plain, to keep the stream in step.
    KEPSetMaximumIfSmart(node, stream.ReadLong());
    return true;
}

int KEPPolyBodyBVHTreeUnstream::UnStreamAttribute(KEPBVHNode& node, KEPMathStream& stream, int /*nodeCode*/)
{
    // The body is held back until its position and flag are set, because the node then takes it
    // over.
    std::unique_ptr<KEPPolyBVHBodyAttribute> body;
    switch (Kind(stream.ReadLong())) {
    case Kind::eNone:
        break;
    case Kind::eBody:
        // Other attributes will point to this one, so no collapse may delete it.
        if (IsBelowSmartNode())
            return eUnreadable;
        body = _attributes->ReadBody();
        break;
    case Kind::eFace:
        node.SetAttribute(_attributes->ReadFace());
        break;
    case Kind::eSubMesh:
        // The index has to be consumed even though the node gets no attribute. Reading it also
        // checks that the body is known.
        _attributes->ReadParentIndex();
        break;
    case Kind::eEdge:
        node.SetAttribute(_attributes->ReadEdge());
        break;
    case Kind::eVertices:
        node.SetAttribute(_attributes->ReadVertices());
        break;
    default:
        return eUnreadable;
    }

    const bool isSmart = ReadMaxNbOfChildrenPerNode(node, stream);
    _attributes->ReadPosition(body.get());
    if (body && _hasSeveralLeaves)
        body->EnableFlag(KEPBVHAttribute::eSeveralLeaves);
    if (body)
        node.SetAttribute(std::move(body));
    // One test here covers all the reads above, which go on without checking.
    if (stream.HasFailed())
        return eUnreadable;
    return isSmart && _mode == eStopAtSmartNodes ? eChildrenLeftOut : eChildrenFollow;
}

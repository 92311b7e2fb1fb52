/*
 * Writes and reads a tree of bodies node by node, parents before their children. On the writing
 * side the base class drives the traversal, and the overrides add the attributes and the extra
 * data of visu nodes; on the reading side ReadNode recurses and rebuilds each node with its
 * volumes, attribute and children. An attribute writer or reader lives for one tree and holds the
 * state that attributes share: the record of the latest body, to which tags refer, and the indices
 * by which later attributes name their body. A body must therefore come before the faces, edges
 * and sub-meshes that refer to it.
 */
#include "gorvik/bvh/streams/KEPPolyBodyBVHTreeNewStreamer.h"

#include "gorvik/bvh/internal/KEPPolyBVHGeometry.h"
#include "gorvik/bvh/streams/KEPBVHDynamicLoader.h"
#include "gorvik/bvh/streams/internal/KEPPolyBVHAttributeRecords.h"
#include "gorvik/bvh/streams/internal/KEPPolyBVHNodeRecords.h"
#include "gorvik/bvh/trees/KEPPolyBVHSubMeshSmartNode.h"

namespace {

using Kind = KEPBVHAttributeKind;

// The attribute is borrowed here to find the mesh and the parent body. GetNode still owns it and
// hands it to the node afterwards.
std::unique_ptr<KEPBVHNode> MakeSubMeshNode(const KEPPolyBVHAttribute* attribute)
{
    auto node = std::make_unique<KEPPolyBVHSubMeshSmartNode>(KEPBVHSmartNode::NeverExpand, false, false);
    KEPPolyBVHAttribute* body = attribute ? attribute->GetParentPolyBodyAttribute() : nullptr;
    node->SetSupportMesh(KEPPolyBaseMeshOf(KEPPolyMeshOf(attribute)));
    node->SetParentPolyBodyAttribute(body);
    node->SetPosition(body ? body->GetPosition() : nullptr);
    return node;
}

std::unique_ptr<KEPBVHNode> ReadVisuNode(KEPMathStream& stream, std::unique_ptr<KEPBVHAttribute> attribute)
{
    std::unique_ptr<KEPBVHNodeConst> node(KEPBVHDynamicLoader::UnstreamSmartRepNode(stream, attribute.get()));
    // A node that was made has taken the attribute over, so it is released to prevent a second
    // deletion. Without a node, the attribute is deleted on return.
    if (node)
        (void)attribute.release();
    // The loader answers a const node type, and one that is not a KEPBVHNode cannot join the tree.
    // It is deleted here together with its attribute.
    if (!dynamic_cast<KEPBVHNode*>(node.get()))
        return nullptr;
    return std::unique_ptr<KEPBVHNode>(static_cast<KEPBVHNode*>(node.release()));
}

} // namespace

KEPPolyBodyBVHTreeNewStreamer::KEPPolyBodyBVHTreeNewStreamer(KEPMathStream& stream, DescentMode mode)
    : KEPPolyBVHTreeNewStreamer(stream)
{
    SetMode(mode);
}

// The destructors are defined here because the header just declares the attribute writer and
// reader, and a unique_ptr needs the complete type to delete them.
KEPPolyBodyBVHTreeNewStreamer::~KEPPolyBodyBVHTreeNewStreamer() = default;

void KEPPolyBodyBVHTreeNewStreamer::PreProcessingForTreeTraversal()
{
    // A new writer for each traversal makes the body indices start again at 1. The 0 is the tag
    // written for a face or an edge when no body has been recorded yet.
    _attributes = std::make_unique<KEPPolyBVHAttributeWriter>(_stream, 0);
    if (_mode == eExpandAll)
        return;
    // These switches are shared by all smart nodes, so their state is saved before expansion is
    // stopped. Otherwise, walking the tree could make it grow while it is being written.
    _wereSmartNodesStopped = KEPBVHSmartNode::IsStopped();
    _wereVisuNodesStopped = KEPBVHDynamicLoader::IsSmartRepNodeExpandStopped();
    KEPBVHSmartNode::StopExpand(true);
    KEPBVHDynamicLoader::StopSmartRepNodeExpand(true);
}

void KEPPolyBodyBVHTreeNewStreamer::PostProcessingForTreeTraversal()
{
    _attributes.reset();
    if (_mode == eExpandAll)
        return;
    // The earlier state is put back, not simply false, since expansion may have been stopped
    // before the traversal. Both functions test the mode, so it must not change between them.
    KEPBVHSmartNode::StopExpand(_wereSmartNodesStopped);
    KEPBVHDynamicLoader::StopSmartRepNodeExpand(_wereVisuNodesStopped);
}

KEPStatus KEPPolyBodyBVHTreeNewStreamer::StreamNode(const KEPBVHNodeConst& node, unsigned char& goDown)
{
    const KEPStatus status = KEPPolyBVHTreeNewStreamer::StreamNode(node, goDown);
    if (KEPFailed(status) || node.GetType() != KEPBVHNode::eVisuNode)
        return status;
    // The extra data of a visu node follows its common fields and precedes its children, which is
    // where ReadVisuNode looks for it.
    return KEPCombine(status, KEPBVHDynamicLoader::StreamSmartRepNode(node, _mode, _stream));
}

KEPStatus KEPPolyBodyBVHTreeNewStreamer::StreamAttribute(KEPBVHAttribute* attribute)
{
    if (!attribute)
        return E_FAIL;
    KEPBVHVisuAttribute* visu = attribute->CastAsVisuAttribute();
    // This flag tells UnstreamAttribute which of the two attribute layouts follows.
    _stream.WriteBoolean(visu != nullptr);
    return visu ? StreamVisuAttribute(*visu) : StreamPolyAttribute(attribute->CastAsPolyAttribute());
}

KEPStatus KEPPolyBodyBVHTreeNewStreamer::StreamPolyAttribute(const KEPPolyBVHAttribute* attribute)
{
    if (!attribute)
        return E_FAIL;
    // A face may lie on a sub-mesh: it is named by its surface all the same.
    const KEPPolySubMesh* subMesh =
        attribute->HasPolyFace() ? nullptr : KEPPolySubMesh::Cast(attribute->GetPolySurface());
    const Kind kind = _attributes->WriteKind(attribute, subMesh != nullptr);
    if (kind == Kind::eNone)
        return E_FAIL;
    if (kind == Kind::eBody) {
        // The status is kept to the end because S_FALSE, for a body that was left out, is a
        // success code that passes KEP_TRY and must still reach the caller.
        const KEPStatus status = _attributes->WriteBody(*attribute);
        KEP_TRY(status);
        _attributes->WritePosition(attribute->GetPosition());
        return status;
    }
    // The triangles go before the parent index, in the order ReadSubMesh expects. WriteReferences
    // adds no tag for a sub-mesh, since WriteSubMesh has already written that of the parent mesh.
    if (kind == Kind::eSubMesh)
        KEP_TRY(_attributes->WriteSubMesh(*subMesh));
    _attributes->WriteReferences(kind, *attribute);
    return S_OK;
}

KEPStatus KEPPolyBodyBVHTreeNewStreamer::StreamVisuAttribute(KEPBVHVisuAttribute& attribute)
{
    const KEPStatus status = KEPBVHDynamicLoader::StreamVisuAttribute(&attribute, _stream);
    KEP_TRY(status);
    // S_OK replaces a possible S_FALSE, which here selects the layout and would otherwise be taken
    // for a body left out.
    if (_mode == eStopAtSmartNodes)
        return S_OK;
    // S_FALSE selects the form that leans on the record of the latest body. The reader branches on
    // the same status, so the two must stay in step.
    if (status == S_FALSE)
        return KEPBVHDynamicLoader::StreamVisuGPAttribute(&attribute, _attributes->GetRecord(), _stream);
    const KEPPolyBVHAttribute* poly = attribute.CastAsPolyAttribute();
    return poly ? _attributes->WriteBody(*poly) : S_OK;
}

KEPPolyBodyBVHTreeNewUnstreamer::KEPPolyBodyBVHTreeNewUnstreamer(KEPMathStream& stream)
    : KEPPolyBVHTreeNewUnstreamer(stream)
{}

KEPPolyBodyBVHTreeNewUnstreamer::~KEPPolyBodyBVHTreeNewUnstreamer() = default;

KEPBVHNode* KEPPolyBodyBVHTreeNewUnstreamer::UnStreamBVHNode()
{
    _attributes = std::make_unique<KEPPolyBVHAttributeReader>(_stream);
    // The pointer does not own its attribute, so one left from an earlier tree could dangle.
    _visuAttribute = nullptr;
    auto root = ReadNode(0, false);
    _attributes.reset();
    return root.release();
}

// Fields come in a fixed order: type, volume, second volume, number of children, maximum,
// attribute, visu data, children. Null means that the node or something below it could not be
// read, and whatever was built so far is deleted on the way up.
std::unique_ptr<KEPBVHNode> KEPPolyBodyBVHTreeNewUnstreamer::ReadNode(int depth, bool isBelowSmartNode)
{
    const int type = _stream.ReadLong();
    auto volume = KEPReadOptionalVolume(_stream, _version);
    // The volume is optional in the stream but required here. The limit on depth keeps a damaged
    // stream from exhausting the stack through recursion.
    if (!volume || depth > MaxDepth)
        return nullptr;
    auto secondVolume = KEPReadOptionalVolume(_stream, _version);
    const int nbChildren = _stream.ReadLong();
    const int maximum = _stream.ReadBoolean() ? _stream.ReadLong() : KEPBVHSmartNode::NeverExpand;

    // A body can arrive through a poly or a visu attribute, and both paths register an index.
    // Comparing the count before and after catches either one.
    const int nbBodiesBefore = _attributes->GetNbIndices();
    std::unique_ptr<KEPBVHAttribute> attribute(_stream.ReadBoolean() ? UnstreamAttribute() : nullptr);
    const bool isBody = attribute && _attributes->GetNbIndices() != nbBodiesBefore;
    // Other attributes point to that of a body, so it must not lie where a flush or a collapse deletes it.
    if (_stream.HasFailed() || (isBody && (isBelowSmartNode || type == KEPBVHNode::eSubMeshSmartNode)))
        return nullptr;
    // The flag must be set now, since the next step moves the attribute away.
    if (isBody && type == KEPBVHNode::ePlainNode && nbChildren > 0)
        attribute->EnableFlag(KEPBVHAttribute::eSeveralLeaves);

    auto node = GetNode(type, std::move(attribute));
    if (!node)
        return nullptr;
    KEPSetMaximumIfSmart(*node, maximum);
    node->SetBoundingVolume(std::move(volume));
    node->SetSecondBoundingVolume(std::move(secondVolume));

    const bool isSmart = type == KEPBVHNode::eSmartNode || type == KEPBVHNode::eSubMeshSmartNode;
    // Once a smart node has been passed, the whole subtree counts as lying below it, however many
    // plain nodes come between.
    const auto readChild = [&] { return ReadNode(depth + 1, isBelowSmartNode || isSmart); };
    return KEPReadChildren(_stream, *node, nbChildren, readChild) ? std::move(node) : nullptr;
}

std::unique_ptr<KEPBVHNode> KEPPolyBodyBVHTreeNewUnstreamer::GetNode(int type,
                                                                     std::unique_ptr<KEPBVHAttribute> attribute)
{
    std::unique_ptr<KEPBVHNode> node;
    switch (type) {
    case KEPBVHNode::ePlainNode:
        node = std::make_unique<KEPBVHNode>();
        break;
    case KEPBVHNode::eSmartNode:
        node = std::make_unique<KEPBVHSmartNode>();
        break;
    case KEPBVHNode::eSubMeshSmartNode:
        node = MakeSubMeshNode(KEPPolyBVHAttribute::Cast(attribute.get()));
        break;
    case KEPBVHNode::eVisuNode:
        // The loader attaches the attribute itself, so this case returns before the SetAttribute
        // below.
        return ReadVisuNode(_stream, std::move(attribute));
    default:
        return nullptr;
    }
    node->SetAttribute(std::move(attribute));
    return node;
}

KEPBVHAttribute* KEPPolyBodyBVHTreeNewUnstreamer::UnstreamAttribute()
{
    return (_stream.ReadBoolean() ? UnstreamVisuAttribute() : UnstreamPolyAttribute()).release();
}

std::unique_ptr<KEPBVHAttribute> KEPPolyBodyBVHTreeNewUnstreamer::UnstreamPolyAttribute()
{
    switch (Kind(_stream.ReadLong())) {
    case Kind::eBody: {
        auto attribute = _attributes->ReadBody();
        // The position flag is in the stream even if no attribute came back, so it is read
        // regardless.
        _attributes->ReadPosition(attribute.get());
        return attribute;
    }
    case Kind::eFace:
        return _attributes->ReadFace();
    case Kind::eSubMesh:
        return _attributes->ReadSubMesh();
    case Kind::eEdge:
        return _attributes->ReadEdge();
    case Kind::eVertices:
        return _attributes->ReadVertices();
    default:
        return nullptr;
    }
}

std::unique_ptr<KEPBVHAttribute> KEPPolyBodyBVHTreeNewUnstreamer::UnstreamVisuAttribute()
{
    KEPBVHVisuAttribute* visu = nullptr;
    KEPPolyUnstreamRecord* handedRecord = nullptr;
    KEPRef<KEPPolyBody> body;
    const KEPStatus status = KEPBVHDynamicLoader::UnstreamVisuAttribute(_stream, visu, _mode, handedRecord, body.Out());
    // The loader hands out raw pointers. They are wrapped before any return so that each path
    // frees what it does not pass on.
    std::unique_ptr<KEPBVHAttribute> attribute(visu);
    std::unique_ptr<KEPPolyUnstreamRecord> record(handedRecord);
    if (KEPFailed(status))
        _stream.SetFailed();
    if (KEPFailed(status) || _mode == eStopAtSmartNodes)
        return attribute;
    if (status == S_FALSE)
        return std::unique_ptr<KEPBVHAttribute>(
            KEPBVHDynamicLoader::UnstreamVisuGPAttribute(_attributes->GetRecord(), _visuAttribute, _stream));

    // Later attributes of the S_FALSE form refer to this one, whose ownership goes to the caller.
    _visuAttribute = visu;
    // The loader has already read the body, so what remains of the work of ReadBody is to register
    // it and read its index.
    if (record && body)
        _attributes->RegisterBody(std::move(record), std::move(body));
    _attributes->ReadIndexOf(KEPPolyBVHAttribute::Cast(visu));
    return attribute;
}

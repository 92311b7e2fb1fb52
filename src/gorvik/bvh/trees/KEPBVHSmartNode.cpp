/*
 * Makes a node's children on the first call that asks for them, then lets threads read them
 * without a lock. GetChildren takes the node's lock and calls Expand, which has the top-down
 * builder split the attribute's mesh by one level. HandOutSupport then gives sub-mesh children the
 * mesh they decompress against and sets _isExpanded, which opens the lock-free path. Collapse,
 * flush and assignment clear that flag, so the next call goes through the lock again.
 */
#include "gorvik/bvh/trees/KEPBVHSmartNode.h"

#include "gorvik/bvh/internal/KEPPolyBVHGeometry.h"
#include "gorvik/bvh/trees/KEPPolyBVHSubMeshSmartNode.h"
#include "gorvik/bvh/trees/KEPPolyBVHTopDownBuilder.h"

#include <algorithm>

namespace {

/// Holds the lock of one node for a scope, unless the node is mutex free.
class ExpansionLock {
public:
    // Reads the mutex-free flag once, so the destructor releases exactly what was taken here even
    // if the flag changes meanwhile.
    explicit ExpansionLock(const KEPBVHNode& node) : _node(node.IsMutexFree() ? nullptr : &node)
    {
        if (_node)
            KEPBVHSmartNode::_mutExpand.Lock(_node);
    }
    ExpansionLock(const ExpansionLock&) = delete;
    ExpansionLock& operator=(const ExpansionLock&) = delete;
    ~ExpansionLock()
    {
        if (_node)
            KEPBVHSmartNode::_mutExpand.Unlock(_node);
    }

private:
    const KEPBVHNode* _node;
};

/// What a childless node answers: its own list may be filled by another thread while the caller still reads.
const KEPListPtrKEPBVHNodeConst NoChildren;

} // namespace

std::atomic<bool> KEPBVHSmartNode::_stopexpand = false;
KEPMutex KEPBVHSmartNode::_mutStop;
KEPPolySetOfMutex KEPBVHSmartNode::_mutExpand;

// Does not wait for expansions under way: a node that has already passed MayExpand still finishes
// its split.
void KEPBVHSmartNode::StopExpand(bool stop)
{
    const KEPLock lock(_mutStop);
    _stopexpand = stop;
}

KEPBVHSmartNode::KEPBVHSmartNode(int maxPerNode, bool mutexFree, bool deleteIntermediateData)
    : _deleteIntermediateData(deleteIntermediateData), _maxPerNode(maxPerNode)
{
    SetMutexFree(mutexFree);
}

KEPBVHSmartNode::KEPBVHSmartNode(std::unique_ptr<KEPPolyBoundingVolume> volume, bool mutexFree,
                                 bool deleteIntermediateData)
    : KEPBVHSmartNode(NeverExpand, mutexFree, deleteIntermediateData)
{
    SetBoundingVolume(std::move(volume));
}

KEPBVHSmartNode& KEPBVHSmartNode::operator=(const KEPBVHSmartNode& other)
{
    if (this == &other)
        return *this;
    _bodyAttribute = other._bodyAttribute.load();
    _deleteIntermediateData = other._deleteIntermediateData;
    _maxPerNode = other._maxPerNode.load();
    _isExpanded = false;
    KEPBVHNode::operator=(other);
    return *this;
}

// Counting goes through GetChildren, so it may expand the node.
int KEPBVHSmartNode::GetNbChildren() const
{
    return GetChildren().Size();
}

void KEPBVHSmartNode::ForceCollapse(int level)
{
    KEPBVHNode::ForceCollapse(level);
    DeleteChildren();
    // Left set, the flag would make GetChildren hand out the emptied list and the node would never
    // split again.
    _isExpanded = false;
}

void KEPBVHSmartNode::FlushMemory()
{
    KEPBVHNode::FlushMemory();
    // The children may remain, but a flushed sub-mesh node has lost its support, so GetChildren
    // must hand it out anew.
    _isExpanded = false;
}

const KEPListPtrKEPBVHNodeConst& KEPBVHSmartNode::GetChildren() const
{
    if (_isExpanded)
        return _children;
    // Nothing writes to the list of a node that cannot expand, so the leaves take no lock.
    if (_maxPerNode < 1 && _children.IsEmpty())
        return NoChildren;

    const ExpansionLock lock(*this);
    auto& self = const_cast<KEPBVHSmartNode&>(*this);
    // Another thread may have made the children while this one waited for the lock.
    if (_children.IsEmpty())
        self.Expand();
    if (_children.IsEmpty())
        return NoChildren;
    if (!_isExpanded)
        self.HandOutSupport();
    return _children;
}

// A node that is stopped here keeps its maximum, so it can still expand once expansion is allowed
// again.
void KEPBVHSmartNode::Expand()
{
    const KEPPolyBVHAttribute* attribute = KEPPolyBVHAttribute::Cast(PeekAttribute());
    if (!attribute || !MayExpand())
        return;
    const KEPPolyBVHAttribute* body = attribute->GetParentPolyBodyAttribute();
    Split(*attribute, body ? body->GetPosition() : nullptr);
}

KEPIPolyMesh* KEPBVHSmartNode::GetSupportOfChildren() const
{
    return KEPPolyBaseMeshOf(KEPPolyMeshOf(KEPPolyBVHAttribute::Cast(PeekAttribute())));
}

void KEPBVHSmartNode::Split(const KEPPolyBVHAttribute& attribute, const KEPMathTransformation* position)
{
    KEPPolyBVHAttribute* body = attribute.GetParentPolyBodyAttribute();
    _bodyAttribute = body;
    KEPPolyBVHTopDownBuilder builder(_maxPerNode, IsMutexFree(), _deleteIntermediateData);
    builder.Run(*this, position, KEPPolyBVHTopDownBuilder::eFaces, body ? std::max(0.0, body->GetSag()) : 0);
    // Spares later calls the lock and a useless split. With a maximum of 100 and 80 triangles the
    // builder adds nothing, the maximum becomes -1, and GetChildren then answers NoChildren at
    // once.
    if (_children.IsEmpty())
        _maxPerNode = NeverExpand;
}

void KEPBVHSmartNode::HandOutSupport()
{
    KEPIPolyMesh* support = GetSupportOfChildren();
    if (!support)
        return;
    for (KEPBVHNodeConst* child : _children) {
        if (auto* piece = dynamic_cast<KEPPolyBVHSubMeshSmartNode*>(child))
            piece->SetSupportMesh(support);
    }
    // Set last, since a thread that sees it reads the children without the lock. Without a support
    // it stays false, and the next GetChildren tries again.
    _isExpanded = true;
}

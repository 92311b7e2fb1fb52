/*
 * Copies, tears down and maintains hierarchy nodes, which own their children and attribute through
 * raw pointers. Collapsing, flushing and deleting walk the stored child list, while expanding asks
 * the virtual getter, so a node that makes its children on demand is not filled just to be emptied
 * again. Teardown runs from the leaves up.
 */
#include "gorvik/platform/spatial/KEPBVHNode.h"

KEPBVHNodeConst::KEPBVHNodeConst(const KEPBVHNodeConst& other)
{
    *this = other;
}

KEPBVHNodeConst& KEPBVHNodeConst::operator=(const KEPBVHNodeConst& other)
{
    // Without this test a self-assignment would delete the node's own children and attribute.
    if (this == &other)
        return *this;
    _volume = other._volume ? other._volume->Clone() : nullptr;
    _secondVolume = other._secondVolume ? other._secondVolume->Clone() : nullptr;
    _isMutexFree = other.IsMutexFree();
    DeleteChildren();
    delete _attribute.exchange(nullptr);
    return *this;
}

KEPBVHNodeConst::~KEPBVHNodeConst()
{
    // The children go first: their attributes may point to this node's.
    DeleteChildren();
    delete PeekAttribute();
}

void KEPBVHNodeConst::ForceExpand()
{
    for (KEPBVHNodeConst* child : GetChildren())
        child->ForceExpand();
}

void KEPBVHNodeConst::ForceCollapse(int level)
{
    for (KEPBVHNodeConst* child : _children)
        child->ForceCollapse(level);
}

void KEPBVHNodeConst::FlushMemory()
{
    for (KEPBVHNodeConst* child : _children)
        child->FlushMemory();
    if (KEPBVHAttribute* attribute = PeekAttribute())
        attribute->FlushComputedData();
}

void KEPBVHNodeConst::DeleteChildren()
{
    for (const KEPBVHNodeConst* child : std::exchange(_children, {}))
        delete child;
}

void KEPBVHNode::SetAttribute(std::unique_ptr<KEPBVHAttribute> attribute)
{
    delete _attribute.exchange(attribute.release(), std::memory_order_acq_rel);
}

void KEPBVHNode::AddChild(std::unique_ptr<KEPBVHNodeConst> child)
{
    if (!child)
        return;
    // The list counts from 1, so Size() is the index of the new slot. The slot is made while
    // `child` still owns the node, so the node is not leaked if growing the list throws.
    _children.Append(nullptr);
    _children[_children.Size()] = child.release();
}

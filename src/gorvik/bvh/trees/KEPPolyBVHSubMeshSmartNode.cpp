/*
 * Lets a node over a piece of a mesh trade its attribute for a compressed triangle list and get it
 * back. FlushMemory compresses a leaf and forgets the support; GetAttribute rebuilds the sub-mesh
 * once the parent's GetChildren has handed the support out again. Expand splits that sub-mesh,
 * after which the children hold the triangles and the compressed form can go.
 */
#include "gorvik/bvh/trees/KEPPolyBVHSubMeshSmartNode.h"

#include "gorvik/bvh/attributes/KEPPolyBVHAttributes.h"
#include "gorvik/bvh/internal/KEPPolyBVHGeometry.h"
#include "gorvik/geometry/tools/splitting/KEPPolySubMeshShrinkerVisitor.h"
#include "gorvik/platform/base/KEPMutex.h"

#include <optional>

namespace {

/// Guards the compressed forms. It is taken inside the lock of a node, never around one.
KEPMutex compressionMutex;

// The lock lasts as long as the returned value, so callers must keep it in a local. It is empty
// for a mutex-free node.
std::optional<KEPLock> LockCompression(const KEPBVHNode& node)
{
    return node.IsMutexFree() ? std::optional<KEPLock>() : std::optional<KEPLock>(std::in_place, compressionMutex);
}

} // namespace

void KEPPolyBVHSubMeshSmartNode::DestroyCompressed::operator()(void* data) const
{
    KEPPolySubMeshShrinkerVisitor::DestroyCompressedData(data);
}

void KEPPolyBVHSubMeshSmartNode::DecompressSubMesh()
{
    if (PeekAttribute())
        return;
    const auto lock = LockCompression(*this);
    const KEPIPolyMesh* support = _support;
    // Tested again because another thread may have made the attribute before the lock was gained.
    // Without a support the compressed form stays for a later try.
    if (PeekAttribute() || !_compressed || !support)
        return;

    KEPRef<KEPIPolyMesh> subMesh;
    if (KEPFailed(KEPPolySubMeshShrinkerVisitor::DecompressMesh(_compressed.get(), *support, subMesh.Out())) ||
        !subMesh)
        return;
    KEPRef<KEPCellId> id = _faceId ? _faceId : KEPPolyFindFaceId(_bodyAttribute, support);
    // Comes last, because the first test reads the attribute without the lock. The compressed form
    // is kept, so the next flush need not compress again.
    SetAttribute(std::make_unique<KEPPolyBVHSubMeshAttribute>(subMesh.Get(), _bodyAttribute, std::move(id)));
}

KEPBVHAttribute* KEPPolyBVHSubMeshSmartNode::GetAttribute() const
{
    const_cast<KEPPolyBVHSubMeshSmartNode*>(this)->DecompressSubMesh();
    return PeekAttribute();
}

void KEPPolyBVHSubMeshSmartNode::ForceCollapse(int level)
{
    if (PeekAttribute() || _compressed)
        KEPBVHSmartNode::ForceCollapse(level);
    else
        KEPBVHNode::ForceCollapse(level); // NOLINT(bugprone-parent-virtual-call): it has nothing to compress.
}

void KEPPolyBVHSubMeshSmartNode::FlushMemory()
{
    // Must precede the loss of the attribute, which CompressSubMesh reads. If compression fails on
    // a leaf, the attribute stays, being the only holder of the triangles.
    const bool areTrianglesKept = !_children.IsEmpty() || _compressed || CompressSubMesh();
    KEPBVHSmartNode::FlushMemory();
    if (areTrianglesKept)
        SetAttribute(nullptr);
    _support = nullptr;
}

void KEPPolyBVHSubMeshSmartNode::Expand()
{
    // MayExpand comes first, so a node that may not split is not decompressed for it.
    const KEPPolyBVHAttribute* attribute = MayExpand() ? KEPPolyBVHAttribute::Cast(GetAttribute()) : nullptr;
    if (!attribute)
        return;
    Split(*attribute, _position);
    // Without children, the attribute and the compressed form are still the only source of the
    // triangles.
    if (_children.IsEmpty())
        return;

    const auto lock = LockCompression(*this);
    _compressed.reset();
    // From here GetAttribute gives null, as nothing is left to decompress, and ForceCollapse
    // spares the children.
    if (_deleteIntermediateData)
        SetAttribute(nullptr);
}

bool KEPPolyBVHSubMeshSmartNode::CompressSubMesh()
{
    const KEPPolyBVHAttribute* attribute = KEPPolyBVHAttribute::Cast(PeekAttribute());
    const KEPIPolyMesh* subMesh = KEPPolyMeshOf(attribute);
    void* data = nullptr;
    if (!subMesh || KEPFailed(KEPPolySubMeshShrinkerVisitor::CompressMesh(*subMesh, data)) || !data)
        return false;
    _compressed.reset(data);
    _faceId = KEPAdopt(attribute->GetId());
    return true;
}

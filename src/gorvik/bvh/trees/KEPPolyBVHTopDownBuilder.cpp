/*
 * Splits a node's mesh into pieces and hangs a child with two inflated boxes under the node for
 * each. The public Run stores the inflation and the root attribute, which the private methods
 * read, so it has to come first. On demand it makes one level of smart nodes, which run a builder
 * of their own later; with a positive depth it recurses and makes plain nodes, of which only the
 * leaves get an attribute.
 */
#include "gorvik/bvh/trees/KEPPolyBVHTopDownBuilder.h"

#include "gorvik/bvh/attributes/KEPPolyBVHAttributes.h"
#include "gorvik/bvh/internal/KEPPolyBVHGeometry.h"
#include "gorvik/bvh/trees/KEPPolyBVHSubMeshSmartNode.h"
#include "gorvik/bvh/volumes/KEPPolyBoundingVolumeCompute.h"
#include "gorvik/bvh/volumes/KEPPolyMeshOBBSpliter.h"
#include "gorvik/platform/base/KEPDremik.h"
#include "gorvik/platform/base/KEPEach.h"

namespace {

// Looks at the second volume first, which is where MakeChild puts the oriented box.
const KEPPolyOBB* FindOBB(const KEPBVHNode& node)
{
    for (const KEPPolyBoundingVolume* volume : {node.GetSecondBoundingVolume(), node.GetBoundingVolume()}) {
        if (volume && volume->GetTypeID() == KEPPolyBoundingVolume::eOBB)
            return static_cast<const KEPPolyOBB*>(volume);
    }
    return nullptr;
}

} // namespace

KEPStatus KEPPolyBVHTopDownBuilder::Run(int depth, KEPBVHNode& node, const KEPMathTransformation* position,
                                        EntityType type, double inflation)
{
    KEP_TRACE_SCOPE("KEPPolyBVHTopDownBuilder::Run");
    _inflation = inflation;
    _rootAttribute = KEPPolyBVHAttribute::Cast(node.GetAttribute());
    KEPIPolyMesh* mesh = KEPPolyMeshOf(_rootAttribute);
    // The node needs a mesh of its own even when another one is forced.
    if (!mesh)
        return E_INVALIDARG;
    return Run(_forcedMesh ? *_forcedMesh : *mesh, node, position, type, depth);
}

KEPStatus KEPPolyBVHTopDownBuilder::Run(KEPIPolyMesh& mesh, KEPBVHNode& node, const KEPMathTransformation* position,
                                        EntityType type, int depth) const
{
    // With a maximum of 100, a mesh of 100 triangles stays whole and one of 101 goes on to the
    // split. Depth 2 gives two levels: the children run with 1, and theirs with 0, which ends
    // here. These cases succeed before the arguments are checked.
    if (std::cmp_less_equal(mesh.GetNbTriangles(), _maxTriangles) || depth == 0 || depth < OnDemand)
        return S_OK;
    if (type > eFaces)
        return E_NOTIMPL;
    if (_maxTriangles == 0 || !node.GetBoundingVolume())
        return E_INVALIDARG;

    KEPIPolySurfaceIterator* iterator = nullptr;
    const KEPStatus status = Split(mesh, node, position, iterator);
    // Takes ownership before the status is looked at, so the iterator is freed on the early return
    // too.
    const std::unique_ptr<KEPIPolySurfaceIterator> pieces(iterator);
    // A success code other than S_OK means no pieces to add: the node stays a leaf, and that is no
    // error.
    if (status != S_OK)
        return KEPFailed(status) ? status : S_OK;

    for (KEPIPolySurface* surface : KEPEach(pieces)) {
        KEPIPolyMesh* piece = KEPIPolyMesh::Cast(surface);
        if (!piece)
            continue;
        auto child = MakeChild(*piece, position, depth);
        // A piece that cannot be split stays a leaf.
        if (depth != OnDemand)
            Run(*piece, *child, position, type, depth - 1);
        // The depth is tested first, because asking a smart node for its number of children would
        // make it try to expand.
        if (depth == OnDemand || child->GetNbChildren() == 0)
            child->SetAttribute(MakeAttribute(*piece));
        node.AddChild(std::move(child));
    }
    return S_OK;
}

// The splitter needs the box in the space of the mesh, while MakeChild computes boxes with the
// position applied. So a box is used as it is without a position, and is otherwise taken back
// through the inverse. With no oriented box, or no inverse, the splitter gets only the mesh and
// the inflation.
KEPStatus KEPPolyBVHTopDownBuilder::Split(const KEPIPolyMesh& mesh, const KEPBVHNode& node,
                                          const KEPMathTransformation* position, KEPIPolySurfaceIterator*& pieces) const
{
    const auto maxTriangles = static_cast<int>(_maxTriangles);
    const KEPPolyOBB* obb = FindOBB(node);
    if (obb && !position)
        return KEPPolyMeshOBBSpliter::OBBSplit(mesh, *obb, maxTriangles, pieces);
    // Past the return above, a box implies a position, so testing the box first guards the
    // dereference.
    if (KEPMathTransformation toMesh; obb && position->ComputeInverse(toMesh))
        return KEPPolyMeshOBBSpliter::OBBSplit(mesh, KEPPolyOBB(toMesh * *obb), maxTriangles, pieces);
    return KEPPolyMeshOBBSpliter::OBBSplit(mesh, maxTriangles, _inflation, pieces);
}

std::unique_ptr<KEPBVHNode> KEPPolyBVHTopDownBuilder::MakeChild(KEPIPolyMesh& piece,
                                                                const KEPMathTransformation* position, int depth) const
{
    std::unique_ptr<KEPBVHNode> child;
    if (depth == OnDemand) {
        auto smart = std::make_unique<KEPPolyBVHSubMeshSmartNode>(_maxTriangles, _mutexFree, _deleteIntermediateData);
        smart->SetSupportMesh(KEPPolyBaseMeshOf(&piece));
        smart->SetPosition(position);
        // The child needs the body later, to find its face and to build its attribute again after
        // a flush.
        smart->SetParentPolyBodyAttribute(_rootAttribute->GetParentPolyBodyAttribute());
        child = std::move(smart);
    } else {
        child = std::make_unique<KEPBVHNode>();
    }

    auto aabb = std::make_unique<KEPPolyAABB>();
    auto obb = std::make_unique<KEPPolyOBB>();
    KEPPolyBoundingVolumeCompute::ComputeOBBAndAABBFromPolyMesh(piece, *obb, *aabb, position);
    aabb->Inflate(_inflation);
    obb->Inflate(_inflation);
    child->SetBoundingVolume(std::move(aabb));
    child->SetSecondBoundingVolume(std::move(obb));
    return child;
}

// Pieces at every depth take the identifier of the root attribute; only when it has none is the
// face looked up in the body by the base mesh.
std::unique_ptr<KEPBVHAttribute> KEPPolyBVHTopDownBuilder::MakeAttribute(KEPIPolyMesh& piece) const
{
    KEPPolyBVHAttribute* body = _rootAttribute->GetParentPolyBodyAttribute();
    KEPRef<KEPCellId> id = KEPAdopt(_rootAttribute->GetId());
    if (!id)
        id = KEPPolyFindFaceId(body, KEPPolyBaseMeshOf(&piece));
    return std::make_unique<KEPPolyBVHSubMeshAttribute>(&piece, body, std::move(id));
}

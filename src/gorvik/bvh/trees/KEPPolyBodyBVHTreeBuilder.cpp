/*
 * Turns a polygonal body into a tree of bounding volumes. A leaf maker fits a volume around the
 * cells asked for and queues one node per bounded cell; the queue then goes to the base builder,
 * which makes the tree. Face and vertex leaves point back to the body attribute, so that attribute
 * is made before the leaves and given to the root after the build. For several bodies the same
 * steps run once per body, and the resulting roots are queued in turn to build a tree above them.
 */
#include "gorvik/bvh/trees/KEPPolyBodyBVHTreeBuilder.h"

#include "gorvik/bvh/attributes/KEPPolyBVHAttributes.h"
#include "gorvik/bvh/internal/KEPPolyBVHGeometry.h"
#include "gorvik/bvh/trees/KEPBVHSmartNode.h"
#include "gorvik/bvh/volumes/KEPPolyBoundingVolumeCompute.h"
#include "gorvik/platform/base/KEPDremik.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

using Compute = KEPPolyBoundingVolumeCompute;
using Position = const KEPMathTransformation*;

/// Owns nodes until a walk takes them.
class NodeQueue final : public KEPBVHNodeIterator {
public:
    /// Null is left out.
    void Add(std::unique_ptr<KEPBVHNode> node)
    {
        if (node)
            _nodes.push_back(std::move(node));
    }
    // Nodes already handed out still count, because their emptied slots stay in the list.
    std::size_t Size() const { return _nodes.size(); }

    void Begin() override { _next = 0; }
    bool End() const override { return _next >= _nodes.size(); }
    void operator++() override { ++_next; }
    // Gives the node away: a second read at the same place yields null, so a walk must read each
    // place once and keep what it gets. Nodes that no walk reaches die with the queue.
    KEPBVHNode* operator*() override { return _nodes[_next].release(); }

private:
    std::vector<std::unique_ptr<KEPBVHNode>> _nodes;
    std::size_t _next = 0;
};

// Each takes a mesh, a curve, or a body for its vertices.

template <class Object>
KEPStatus Fit(const Object& object, Position position, KEPPolyBoundingSphere& sphere)
{
    if constexpr (std::is_same_v<Object, KEPPolyBody>)
        return Compute::ComputeSphereFromPolyVertices(object, sphere, position);
    else
        return KEPPolyGetBoundingSphere(object, sphere, position);
}

template <class Object>
KEPStatus Fit(const Object& object, Position position, KEPPolyAABB& aabb)
{
    if constexpr (std::is_same_v<Object, KEPPolyBody>)
        return Compute::ComputeAABBFromPolyVertices(object, aabb, position);
    else
        return KEPPolyGetAABB(object, aabb, position);
}

template <class Object>
KEPStatus Fit(const Object& object, Position position, KEPPolyAABB& aabb, KEPPolyOBB& obb)
{
    // Both fits run even if one of them fails, and each writes its own box; the two statuses are
    // then combined into one.
    if constexpr (std::is_same_v<Object, KEPPolyBody>)
        return KEPCombine(Fit(object, position, aabb), Compute::ComputeOBBFromPolyVertices(object, obb, position));
    else
        return KEPPolyGetAABBAndOBB(object, aabb, obb, position);
}

} // namespace

/// Makes the leaves of one body. A cell that cannot be bounded gets none.
class KEPPolyBodyBVHTreeBuilder::LeafMaker {
public:
    // The body and the position are read back from the attribute, not from the caller, so the
    // leaves are bounded with the very placement that the root will carry.
    LeafMaker(const KEPPolyBodyBVHTreeBuilder& builder, KEPPolyBVHBodyAttribute& parent, double inflation)
        : _builder(builder),
          _parent(parent),
          _body(*parent.GetPolyBody()),
          _position(parent.GetPosition()),
          _inflation(inflation)
    {}

    // Good for one call per object, since the queue is moved out at the end.
    NodeQueue Run(EntityType type)
    {
        if (type == eAllEntities || type == eFaces || type == eFacesAndEdges)
            AddFaces();
        if (type == eAllEntities || type == eEdges || type == eFacesAndEdges)
            AddEdges();
        // All vertices share one leaf, so a body without any must be kept out here.
        if ((type == eAllEntities || type == eVertices) && _body.GetNbVertices() > 0)
            Add<KEPPolyBVHVertexSetAttribute>(Bound(_body), &_body, &_parent);
        // The explicit move is needed: returning a member would copy it, and a queue of unique
        // pointers cannot be copied.
        return std::move(_leaves);
    }

private:
    void AddFaces()
    {
        // Counts faces from 1, including those that get no leaf. If the second of three faces
        // cannot be bounded, the third still has index 3.
        int index = 0;
        for (KEPPolyFace* face : _body.GetFaces()) {
            // A face without a triangle mesh is bounded by its math surface instead, in a plain
            // node that has no triangles to expand.
            const KEPIPolyMesh* mesh = face->GetSurface().CastToTriMesh();
            Add<KEPPolyBVHFaceAttribute>(mesh ? Bound(*mesh, NewMeshNode()) : BoundCanonic(face->GetSurface()), face,
                                         ++index, &_parent);
        }
    }

    void AddEdges()
    {
        int index = 0;
        for (KEPPolyEdge* edge : _body.GetEdges()) {
            // An edge without a curve passes a null leaf on, but still uses up its index.
            const KEPIPolyCurve* curve = KEPPolyCurveOf(edge);
            Add<KEPPolyBVHEdgeAttribute>(curve ? Bound(*curve) : nullptr, edge, ++index);
        }
    }

    template <class Attribute, class... Arguments>
    void Add(std::unique_ptr<KEPBVHNode> leaf, Arguments... arguments)
    {
        // A null leaf gets no attribute and is then dropped by the queue.
        if (leaf)
            leaf->SetAttribute(std::make_unique<Attribute>(arguments...));
        _leaves.Add(std::move(leaf));
    }

    std::unique_ptr<KEPBVHNode> NewMeshNode() const
    {
        if (_builder._maxTriangles == 0)
            return std::make_unique<KEPBVHNode>();
        return std::make_unique<KEPBVHSmartNode>(static_cast<int>(_builder._maxTriangles), false,
                                                 _builder._deleteIntermediateData);
    }

    std::unique_ptr<KEPPolyBoundingVolume> Inflated(const KEPPolyBoundingVolume& volume) const
    {
        // The volumes fitted in Bound are locals, so the node needs a heap copy of its own. The
        // fitted volume itself stays as it was.
        auto copy = volume.Clone();
        KEPPolyBVOperations::Inflate(*copy, _inflation);
        return copy;
    }

    /// The node, with the volumes of the object; null when they cannot be had.
    template <class Object>
    std::unique_ptr<KEPBVHNode> Bound(const Object& object,
                                      std::unique_ptr<KEPBVHNode> node = std::make_unique<KEPBVHNode>()) const
    {
        // One status test per type: a failed fit falls through the remaining type tests to the
        // final branch, as does a type that is none of the three. The node passed in is then
        // destroyed.
        const KEPPolyBoundingVolume::TypeID type = _builder._volumeType;
        KEPPolyBoundingSphere sphere;
        KEPPolyAABB aabb;
        KEPPolyOBB obb;
        if (type == KEPPolyBoundingVolume::eSphere && KEPSucceeded(Fit(object, _position, sphere))) {
            node->SetBoundingVolume(Inflated(sphere));
        } else if (type == KEPPolyBoundingVolume::eAABB && KEPSucceeded(Fit(object, _position, aabb))) {
            node->SetBoundingVolume(Inflated(aabb));
        } else if (type == KEPPolyBoundingVolume::eOBB && KEPSucceeded(Fit(object, _position, aabb, obb))) {
            // The axis-aligned box comes first and the oriented one second; both get the same
            // inflation.
            node->SetBoundingVolume(Inflated(aabb));
            node->SetSecondBoundingVolume(Inflated(obb));
        } else {
            return nullptr;
        }
        return node;
    }

    // The volume follows the kind of surface, not the volume type asked of the builder: a cylinder
    // gives a bounding cylinder even in a tree of boxes.
    std::unique_ptr<KEPBVHNode> BoundCanonic(const KEPIPolySurface& surface) const
    {
        KEPPolyBoundingVolume* computed = nullptr;
        const KEPStatus status = Compute::ComputeBVFromPolyCanonicSurface(surface, computed, _position);
        // Takes ownership before the status is looked at, because a volume may be handed out even
        // with a failure. The pointer is tested too, since a surface without a math surface gives
        // a success code and no volume.
        const std::unique_ptr<KEPPolyBoundingVolume> volume(computed);
        return KEPSucceeded(status) && volume ? std::make_unique<KEPBVHNode>(Inflated(*volume)) : nullptr;
    }

    const KEPPolyBodyBVHTreeBuilder& _builder;
    KEPPolyBVHBodyAttribute& _parent;
    KEPPolyBody& _body;
    Position _position;
    double _inflation;
    NodeQueue _leaves;
};

KEPStatus KEPPolyBodyBVHTreeBuilder::Run(KEPPolyBody& body, const KEPMathTransformation* position, EntityType type,
                                         KEPBVHTree*& tree, bool addBodySag) const
{
    KEP_TRACE_SCOPE("KEPPolyBodyBVHTreeBuilder::Run");
    tree = nullptr;
    // The values are unsigned and eFacesAndEdges, 4, is the largest, so this one test catches
    // every unknown value, such as 5.
    if (type > eFacesAndEdges)
        return E_NOTIMPL;

    // Lives on the heap because leaves keep its address; moving the unique pointer to the root
    // later does not change that address.
    auto attribute = std::make_unique<KEPPolyBVHBodyAttribute>(body, position);
    // An unknown sag may be told as a negative one, which must not shrink the volumes.
    const double sag = addBodySag ? std::max(0.0, attribute->GetSag()) : 0;
    // The leaf maker is a temporary, while the builder and the attribute it refers to outlive it.
    // A sag of 0.2 and an inflation of 0.1 widen each volume by 0.3.
    NodeQueue leaves = LeafMaker(*this, *attribute, sag + _inflation).Run(type);
    if (_useCanonics)
        attribute->EnableFlag(KEPBVHAttribute::eBuiltWithCanonics);
    if (leaves.Size() > 1)
        attribute->EnableFlag(KEPBVHAttribute::eSeveralLeaves);

    // Compares with S_OK instead of testing for failure: an empty queue gives S_FALSE and no tree,
    // and the next step needs a root.
    if (KEPBVHTreeBuilder::Run(leaves, tree) != S_OK)
        return E_FAIL;
    // Comes last, as the flags above are set through this pointer, which is null after the move.
    tree->GetRoot()->SetAttribute(std::move(attribute));
    return S_OK;
}

KEPStatus KEPPolyBodyBVHTreeBuilder::Run(const KEPRawCollPV& bodies, const KEPRawCollPV* positions, EntityType type,
                                         KEPBVHTree*& tree, bool addBodySag) const
{
    tree = nullptr;
    if (type > eFacesAndEdges)
        return E_NOTIMPL;

    // All or nothing: with three bodies and two positions, no body is placed, not even the first
    // two. A null entry in a long enough list leaves just its own body unplaced.
    const bool arePlaced = positions && positions->Size() >= bodies.Size();
    NodeQueue roots;
    for (int index = 1; index <= bodies.Size(); ++index) {
        auto* body = static_cast<KEPPolyBody*>(bodies[index]);
        const Position position = arePlaced ? static_cast<Position>((*positions)[index]) : nullptr;
        // The small tree lives only for this statement. Its root is taken out first, so that the
        // queue owns the root when the tree goes.
        if (KEPRef<KEPBVHTree> own; body && KEPSucceeded(Run(*body, position, type, own.Out(), addBodySag)))
            roots.Add(own->UnregisterRootNode());
    }
    return KEPBVHTreeBuilder::Run(roots, tree);
}

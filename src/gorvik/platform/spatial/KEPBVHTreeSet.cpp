/*
 * Keeps shared trees under ids, each wrapped in a node that holds its placement, its activity and
 * a box made from the tree's root. Public operations first tell the observers, then change the
 * table, so an observer also hears of a call that is then refused. The static getters read the
 * wrapper back from a plain node pointer. Assignment replays the other set through the public
 * operations.
 */
#include "gorvik/platform/spatial/KEPBVHTreeSet.h"

#include <cmath>
#include <optional>

namespace {

class PlacedTree final : public KEPBVHNode {
public:
    PlacedTree(KEPBVHTree* sharedTree, const KEPMathTransformation* placement) : tree(KEPShare(sharedTree))
    {
        Place(placement);
    }

    // Replaces the placement and rebuilds the box, leaving the activity alone. The box is a
    // snapshot: if the root's volume changes later, it stays as it was until the next call.
    void Place(const KEPMathTransformation* placement)
    {
        // The new value is copied before the old one is replaced, so `placement` may point to this
        // node's own position.
        position = placement ? std::optional(*placement) : std::nullopt;
        const KEPBVHNode* root = tree->GetRoot();
        KEPMathBox box = root && root->GetBoundingVolume() ? root->GetBoundingVolume()->GetMathBox() : KEPMathBox();
        // Only a box of finite size is transformed. Rotating infinite limits would multiply
        // infinity by zero and give NaN, so an unbounded box is kept as it is.
        if (const KEPMathVector size = box.GetSize(); position && std::isfinite(size.x + size.y + size.z))
            box = box.Transformed(*position);
        SetBoundingVolume(std::make_unique<KEPPolyAABB>(box));
    }

    KEPRef<KEPBVHTree> tree;
    std::optional<KEPMathTransformation> position;
    bool isActive = true;
};

} // namespace

KEPBVHTreeSet::KEPBVHTreeSet(KEPBVHTreeBuilder::SpatialOptimization optimization,
                             KEPPolyBoundingVolume::TypeID volumeType, Type type)
    : _optimization(optimization), _volumeType(volumeType), _type(type)
{}

KEPBVHTreeSet& KEPBVHTreeSet::operator=(const KEPBVHTreeSet& other)
{
    if (this == &other)
        return *this;
    _observers.Tell(&KEPBVHTreeSetObserver::RemoveAllTrees);
    _nodes.RemoveAll();
    // The walk must not keep pointing into the emptied table. A default iterator makes End() true.
    _current = {};
    _optimization = other._optimization;
    _volumeType = other._volumeType;
    for (const auto& [id, node] : other._nodes) {
        // The public calls are used so that this set's observers can follow the copy tree by tree.
        // A tree is active when added, so an inactive one needs a second step.
        AddTree(id, GetTree(node.get()), GetTransformation(node.get()));
        if (!IsActivated(node.get()))
            DesactivateTree(id);
    }
    return *this;
}

KEPStatus KEPBVHTreeSet::CheckPoint()
{
    _observers.Tell(&KEPBVHTreeSetObserver::CheckPoint);
    return S_OK;
}

KEPStatus KEPBVHTreeSet::AddTree(int id, KEPBVHTree* tree, const KEPMathTransformation* position)
{
    _observers.Tell(&KEPBVHTreeSetObserver::AddTree, id, tree, position);
    return ProtectedAddTree(id, tree, position);
}

KEPStatus KEPBVHTreeSet::RemoveTree(int id)
{
    _observers.Tell(&KEPBVHTreeSetObserver::RemoveTree, id);
    return VirtualRemoveTree(id);
}

KEPStatus KEPBVHTreeSet::ActivateTree(int id)
{
    _observers.Tell(&KEPBVHTreeSetObserver::ActivateTree, id);
    return SetActivity(id, true);
}

KEPStatus KEPBVHTreeSet::DesactivateTree(int id)
{
    _observers.Tell(&KEPBVHTreeSetObserver::DesactivateTree, id);
    return SetActivity(id, false);
}

KEPStatus KEPBVHTreeSet::ModifyTreePosition(int id, const KEPMathTransformation* position)
{
    _observers.Tell(&KEPBVHTreeSetObserver::ModifyTreePosition, id, position);
    // The cast needs no check because ProtectedAddTree, which fills the private table, inserts
    // nothing but PlacedTree nodes.
    auto* placed = static_cast<PlacedTree*>(GetNode(id));
    if (!placed)
        return E_INVALIDARG;
    placed->Place(position);
    return S_OK;
}

KEPBVHNode* KEPBVHTreeSet::GetNode(int id) const
{
    const auto* node = _nodes.Find(id);
    return node ? node->get() : nullptr;
}

// The pointer is borrowed: the node keeps its own reference, and a caller that outlives the node
// must take another.
KEPBVHTree* KEPBVHTreeSet::GetTree(const KEPBVHNodeConst* node)
{
    const auto* placed = dynamic_cast<const PlacedTree*>(node);
    return placed ? placed->tree.Get() : nullptr;
}

// Null stands both for a foreign node and for a tree added without a position. The result points
// into the node, so it must not be used after the node is removed or its position cleared.
const KEPMathTransformation* KEPBVHTreeSet::GetTransformation(const KEPBVHNodeConst* node)
{
    const auto* placed = dynamic_cast<const PlacedTree*>(node);
    return placed && placed->position ? &*placed->position : nullptr;
}

bool KEPBVHTreeSet::IsActivated(const KEPBVHNodeConst* node)
{
    const auto* placed = dynamic_cast<const PlacedTree*>(node);
    return placed && placed->isActive;
}

KEPStatus KEPBVHTreeSet::ProtectedAddTree(int id, KEPBVHTree* tree, const KEPMathTransformation* position)
{
    if (!tree || _nodes.Contains(id))
        return E_INVALIDARG;
    // Reached only by a valid call, so a refused one leaves a running walk where it is.
    _current = {};
    return _nodes.Insert(id, std::make_unique<PlacedTree>(tree, position));
}

KEPStatus KEPBVHTreeSet::VirtualRemoveTree(int id)
{
    return _nodes.Remove(id) == S_OK ? S_OK : E_INVALIDARG;
}

KEPStatus KEPBVHTreeSet::SetActivity(int id, bool isActive)
{
    auto* placed = static_cast<PlacedTree*>(GetNode(id));
    if (!placed)
        return E_INVALIDARG;
    placed->isActive = isActive;
    return S_OK;
}

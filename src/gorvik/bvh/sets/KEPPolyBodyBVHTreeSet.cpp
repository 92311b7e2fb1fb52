/*
 * Keeps hierarchies under ids, with two tables that lead from a body to its tree and back, so that
 * adding a body again finds the tree it already has. Additions and removals of bodies are passed
 * to the observer list before the set acts on them, and an observer that joins later gets the
 * present state replayed. Trees are built with the settings of the moment, and sets of type
 * eRecorded are entered in a registry for as long as they live.
 */
#include "gorvik/bvh/sets/KEPPolyBodyBVHTreeSet.h"

#include "gorvik/bvh/attributes/KEPPolyBVHAttribute.h"
#include "gorvik/bvh/sets/KEPPolyQuarrowMouchard.h"
#include "gorvik/bvh/sets/internal/KEPPolyBodyBVHTreeSetObserverList.h"

KEPPolyBodyBVHTreeSet::KEPPolyBodyBVHTreeSet(Type type)
    : KEPBVHTreeSet(KEPBVHTreeBuilder::eSpatialOptimization, KEPPolyBoundingVolume::eOBB, type)
{
    if (type == eRecorded)
        KEPPolyBodyBVHTreeSetQuarrowMouchard(this);
}

KEPPolyBodyBVHTreeSet::KEPPolyBodyBVHTreeSet(const KEPPolyBodyBVHTreeSet& other)
    : KEPBVHTreeSet(other._optimization, other._volumeType, other.GetType()),
      _useCanonics(other._useCanonics),
      _maxTriangles(other._maxTriangles)
{
    for (const auto& [id, node] : other.GetNodes()) {
        KEPBVHTree* tree = GetTree(node.get());
        const KEPMathTransformation* position = GetTransformation(node.get());
        if (KEPBVHNode* root = tree->GetRoot())
            root->SetMutexFree();
        // A body under ids 1 and 2 is built once here: the second pass finds the new tree in this
        // set's own table. A tree that the source's table ties to no body, or whose body cannot be
        // built again, is shared as it is.
        KEPPolyBody* body = other._bodyOfTree.GetOr(tree);
        if (!body || KEPFailed(AddPolyBody(id, body, position, KEPPolyBodyBVHTreeBuilder::eFaces)))
            AddTree(id, tree, position);
        if (!IsActivated(node.get()))
            DesactivateTree(id);
    }
    // Last, since the registry would keep the address of a set whose copying throws.
    if (GetType() == eRecorded)
        KEPPolyBodyBVHTreeSetQuarrowMouchard(this);
}

KEPPolyBodyBVHTreeSet& KEPPolyBodyBVHTreeSet::operator=(const KEPPolyBodyBVHTreeSet& other)
{
    KEPBVHTreeSet::operator=(other);
    // The tables hold addresses of trees, and stay right here because the trees themselves are
    // shared.
    _treeOfBody = other._treeOfBody;
    _bodyOfTree = other._bodyOfTree;
    _useCanonics = other._useCanonics;
    _maxTriangles = other._maxTriangles;
    return *this;
}

KEPPolyBodyBVHTreeSet::~KEPPolyBodyBVHTreeSet()
{
    // The list is also registered with the base class, which is destroyed after this body has run.
    if (_polyObservers)
        _polyObservers->Mute();
    if (GetType() == eRecorded)
        ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(this);
}

KEPStatus KEPPolyBodyBVHTreeSet::AddPolyBody(int id, KEPPolyBody* body, const KEPMathTransformation* position,
                                             EntityType type)
{
    if (_polyObservers)
        _polyObservers->AddPolyBody(id, body, position, type);
    if (!body || GetNode(id))
        return E_INVALIDARG;

    auto tree = KEPShare(_treeOfBody.GetOr(body));
    // The position is given to the id and not to the builder, so one tree can serve the same body
    // in several places.
    if (!tree && KEPFailed(MakeBuilder().Run(*body, nullptr, type, tree.Out(), true)))
        return E_FAIL;
    KEP_TRY(ProtectedAddTree(id, tree.Get(), position));
    // Written after the tree has been added, since the tables hold no reference that would keep it
    // alive.
    _treeOfBody[body] = tree.Get();
    _bodyOfTree[tree.Get()] = body;
    return S_OK;
}

KEPStatus KEPPolyBodyBVHTreeSet::AddSetOfPolyBodies(int id, const KEPRawCollPV& bodies, const KEPRawCollPV* positions,
                                                    const KEPMathTransformation* position, EntityType type)
{
    if (_polyObservers)
        _polyObservers->AddSetOfPolyBodies(id, &bodies, positions, position, type);
    if (GetNode(id))
        return E_INVALIDARG;

    KEPRef<KEPBVHTree> tree;
    if (KEPFailed(MakeBuilder().Run(bodies, positions, type, tree.Out(), true)))
        return E_FAIL;
    // The builder can succeed without making a tree. No table learns of this one, so AddPolyBody()
    // does not find it for a body of the list.
    return tree ? ProtectedAddTree(id, tree.Get(), position) : S_FALSE;
}

KEPStatus KEPPolyBodyBVHTreeSet::RemovePolyBody(int id)
{
    if (_polyObservers)
        _polyObservers->RemovePolyBody(id);
    return VirtualRemoveTree(id);
}

void KEPPolyBodyBVHTreeSet::SetSpatialOptimizationMode(KEPBVHTreeBuilder::SpatialOptimization optimization)
{
    if (_polyObservers)
        _polyObservers->SetSpatialOptimizationMode(optimization);
    _optimization = optimization;
}

void KEPPolyBodyBVHTreeSet::SetBVType(KEPPolyBoundingVolume::TypeID volumeType)
{
    if (_polyObservers)
        _polyObservers->SetBVType(volumeType);
    _volumeType = volumeType;
}

void KEPPolyBodyBVHTreeSet::RegisterPolyObserver(KEPPolyBodyBVHTreeSetObserver* observer)
{
    if (!observer)
        return;
    if (!_polyObservers) {
        _polyObservers = KEPMake<KEPPolyBodyBVHTreeSetObserverList>();
        // Lets the list hear of the edits that the base class reports, too.
        RegisterObserver(_polyObservers.Get());
    }
    // The extra reference keeps the observer alive through the replay, even if it is unregistered
    // meanwhile.
    if (_polyObservers->Add(*observer))
        Replay(*KEPShare(observer));
}

void KEPPolyBodyBVHTreeSet::UnregisterPolyObserver(KEPPolyBodyBVHTreeSetObserver* observer)
{
    if (_polyObservers)
        _polyObservers->Remove(observer);
}

KEPStatus KEPPolyBodyBVHTreeSet::VirtualRemoveTree(int id)
{
    if (const KEPBVHTree* tree = GetTree(GetNode(id))) {
        const KEPBVHNode* root = tree->GetRoot();
        const KEPPolyBVHAttribute* attribute = root ? KEPPolyBVHAttribute::Cast(root->GetAttribute()) : nullptr;
        // The table is the fallback for the body, so it must be read before its entry goes on the
        // next line. Both entries go before the base lets go of the tree, or they could be left
        // with the address of a deleted one. With a body under ids 1 and 2, removing 1 clears them
        // while 2 keeps the tree.
        _treeOfBody.Remove(attribute ? attribute->GetPolyBody() : _bodyOfTree.GetOr(tree));
        _bodyOfTree.Remove(tree);
    }
    return KEPBVHTreeSet::VirtualRemoveTree(id);
}

KEPPolyBodyBVHTreeBuilder KEPPolyBodyBVHTreeSet::MakeBuilder() const
{
    KEPPolyBodyBVHTreeBuilder builder(_optimization, _volumeType, _maxTriangles, 0.0);
    builder.UseCanonics(_useCanonics);
    return builder;
}

void KEPPolyBodyBVHTreeSet::Replay(KEPPolyBodyBVHTreeSetObserver& observer) const
{
    // The settings come first, so that they are in place when the observer receives the bodies.
    observer.SetSpatialOptimizationMode(_optimization);
    observer.SetBVType(_volumeType);
    observer.UseCanonics(_useCanonics);
    for (const auto& [id, node] : GetNodes()) {
        KEPBVHTree* tree = GetTree(node.get());
        const KEPMathTransformation* position = GetTransformation(node.get());
        // The set does not record the entity type a tree was built with, so bodies are passed on
        // with eAllEntities. A tree whose table entry went with another id is passed on as a plain
        // tree.
        if (KEPPolyBody* body = _bodyOfTree.GetOr(tree))
            observer.AddPolyBody(id, body, position, KEPPolyBodyBVHTreeBuilder::eAllEntities);
        else
            observer.AddTree(id, tree, position);
        if (!IsActivated(node.get()))
            observer.DesactivateTree(id);
    }
}

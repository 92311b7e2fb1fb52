#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/base/KEPPolyObserver.h"
#include "gorvik/platform/spatial/KEPBVHTree.h"

/// Hears of the operations on a tree set before they are done. The statuses it answers are not used.
class KEP_EXPORT KEPBVHTreeSetObserver : public KEPPolyObserver<KEPBVHTreeSetObserver> {
public:
    virtual KEPStatus AddTree(int id, KEPBVHTree* tree, const KEPMathTransformation* position) = 0;
    virtual KEPStatus ModifyTreePosition(int id, const KEPMathTransformation* position) = 0;
    virtual KEPStatus ActivateTree(int id) = 0;
    virtual KEPStatus DesactivateTree(int id) = 0;
    virtual KEPStatus CheckPoint() = 0;
    virtual KEPStatus RemoveAllTrees() = 0;
    virtual KEPStatus RemoveTree(int id) = 0;
    /// These three are for the sets of other libraries.
    virtual KEPStatus BeginUpdate(int id) = 0;
    virtual KEPStatus EndUpdate(int id) = 0;
    /// The number under which the observer knows the set, -1 for none.
    virtual int GetSetNumber() = 0;
    /// A muted observer lets events pass. Both answer whether it was listening before the call.
    virtual bool Unmute() = 0;
    virtual bool Mute() = 0;
    virtual void SetSpatialOptimizationMode(KEPBVHTreeBuilder::SpatialOptimization optimization) = 0;
    virtual void SetBVType(KEPPolyBoundingVolume::TypeID volumeType) = 0;
};

/// Hierarchies under ids, each placed in space and active or not. It walks one node for each, in the order of addition,
/// whose box holds the placed tree. An id that the set does not hold gives E_INVALIDARG.
class KEP_EXPORT KEPBVHTreeSet : public KEPBVHNodeIterator {
public:
    /// A recorded set makes itself known to the record facility.
    enum Type : int { eUnrecorded = 0, eRecorded = 1 };

    using NodeTable = KEPHashMap<int, std::unique_ptr<KEPBVHNode>>;

    KEPBVHTreeSet(KEPBVHTreeBuilder::SpatialOptimization optimization, KEPPolyBoundingVolume::TypeID volumeType,
                  Type type);
    KEPBVHTreeSet(const KEPBVHTreeSet&) = delete;
    /// Shares the other set's trees, under the same ids, positions and activity. Type and observers stay.
    KEPBVHTreeSet& operator=(const KEPBVHTreeSet& other);

    /// Adding a tree ends a walk.
    void Begin() override { _current = _nodes.begin(); }
    bool End() const override
    {
        return _current == NodeTable::iterator() || _current == const_cast<NodeTable&>(_nodes).end();
    }
    void operator++() override { ++_current; }
    KEPBVHNode* operator*() override { return End() ? nullptr : _current->value.get(); }
    /// Tells the observers that the set is in a state worth keeping.
    virtual KEPStatus CheckPoint();

    /// Takes a reference on the tree and a copy of the optional position. E_INVALIDARG for null or an id in use.
    KEPStatus AddTree(int id, KEPBVHTree* tree, const KEPMathTransformation* position);
    KEPStatus RemoveTree(int id);
    KEPStatus ActivateTree(int id);
    KEPStatus DesactivateTree(int id);
    KEPStatus ModifyTreePosition(int id, const KEPMathTransformation* position);

    void RegisterObserver(KEPBVHTreeSetObserver* observer) { _observers.Register(observer); }
    void UnregisterObserver(KEPBVHTreeSetObserver* observer) { _observers.Unregister(observer); }

    Type GetType() const { return _type; }
    const NodeTable& GetNodes() const { return _nodes; }
    /// Null for an id that the set does not hold.
    KEPBVHNode* GetNode(int id) const;

    /// What a node of a set stands for; null or false for any other node.
    static KEPBVHTree* GetTree(const KEPBVHNodeConst* node);
    static const KEPMathTransformation* GetTransformation(const KEPBVHNodeConst* node);
    static bool IsActivated(const KEPBVHNodeConst* node);

protected:
    /// AddTree and RemoveTree without their events.
    KEPStatus ProtectedAddTree(int id, KEPBVHTree* tree, const KEPMathTransformation* position);
    virtual KEPStatus VirtualRemoveTree(int id);

    KEPBVHTreeBuilder::SpatialOptimization _optimization;
    KEPPolyBoundingVolume::TypeID _volumeType;

private:
    KEPStatus SetActivity(int id, bool isActive);

    Type _type;
    NodeTable _nodes;
    NodeTable::iterator _current;
    KEPPolyObserverChain<KEPBVHTreeSetObserver> _observers;
};

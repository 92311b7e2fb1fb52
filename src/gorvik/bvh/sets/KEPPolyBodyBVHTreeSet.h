#pragma once

#include "gorvik/bvh/sets/KEPPolyBodyBVHTreeSetObserver.h"

class KEPPolyBodyBVHTreeSetObserverList;

/// Bodies under ids, each placed in space. A body that is added under several ids has one hierarchy, which they share.
/// One thread at a time may edit the set. An id in use, or an unknown one, gives E_INVALIDARG.
class KEP_EXPORT KEPPolyBodyBVHTreeSet : public KEPBVHTreeSet {
public:
    using EntityType = KEPPolyBodyBVHTreeBuilder::EntityType;

    static constexpr int DefaultMaxTrianglesPerNode = 100;

    explicit KEPPolyBodyBVHTreeSet(Type type = eRecorded);
    /// A copy is for another thread: it builds hierarchies of its own over the faces of the bodies, and marks the
    /// roots of the source mutex free. It shares the other trees, and has no observer.
    KEPPolyBodyBVHTreeSet(const KEPPolyBodyBVHTreeSet& other);
    /// Takes the other set's settings and shares all its trees. Type and observers stay.
    KEPPolyBodyBVHTreeSet& operator=(const KEPPolyBodyBVHTreeSet& other);
    ~KEPPolyBodyBVHTreeSet() override;

    /// A copy that the caller deletes.
    virtual KEPPolyBodyBVHTreeSet* Clone() const { return new KEPPolyBodyBVHTreeSet(*this); }

    /// The entity type counts only when the body has no hierarchy yet. E_FAIL when none can be built.
    KEPStatus AddPolyBody(int id, KEPPolyBody* body, const KEPMathTransformation* position, EntityType type);
    /// One hierarchy, never shared, over a list of bodies with an optional list of their positions. S_FALSE, with
    /// nothing added, when no body can be bounded.
    KEPStatus AddSetOfPolyBodies(int id, const KEPRawCollPV& bodies, const KEPRawCollPV* positions,
                                 const KEPMathTransformation* position, EntityType type);
    /// The other ids of the body keep its hierarchy, but the next addition of the body builds a new one.
    KEPStatus RemovePolyBody(int id);
    KEPStatus ActivatePolyBody(int id) { return ActivateTree(id); }
    KEPStatus DeactivatePolyBody(int id) { return DesactivateTree(id); }
    KEPStatus ModifyPolyBodyPosition(int id, const KEPMathTransformation* position)
    {
        return ModifyTreePosition(id, position);
    }

    // The settings apply to the hierarchies that are built from then on.
    virtual void SetSpatialOptimizationMode(KEPBVHTreeBuilder::SpatialOptimization optimization);
    virtual void SetBVType(KEPPolyBoundingVolume::TypeID volumeType);
    void SetNbMaxTrianglesPerNode(int maxTriangles) { _maxTriangles = maxTriangles; }
    int GetNbMaxTrianglesPerNode() const { return _maxTriangles; }
    void UseCanonics(bool use) { _useCanonics = use; }

    /// Takes a reference on a new observer, and tells it the settings and the content of the set.
    void RegisterPolyObserver(KEPPolyBodyBVHTreeSetObserver* observer);
    void UnregisterPolyObserver(KEPPolyBodyBVHTreeSetObserver* observer);

protected:
    KEPStatus VirtualRemoveTree(int id) override;

private:
    KEPPolyBodyBVHTreeBuilder MakeBuilder() const;
    void Replay(KEPPolyBodyBVHTreeSetObserver& observer) const;

    // The tables hold no reference: an entry goes with the first id of its tree that is removed.
    KEPHashMap<const KEPPolyBody*, KEPBVHTree*> _treeOfBody;
    KEPHashMap<const KEPBVHTree*, KEPPolyBody*> _bodyOfTree;
    bool _useCanonics = false;
    int _maxTriangles = DefaultMaxTrianglesPerNode;
    KEPRef<KEPPolyBodyBVHTreeSetObserverList> _polyObservers;
};

#pragma once

#include "gorvik/bvh/trees/KEPPolyBodyBVHTreeBuilder.h"
#include "gorvik/platform/spatial/KEPBVHTreeSet.h"

/// Hears of the operations on a set of bodies before they are done, refused ones included.
class KEP_EXPORT KEPPolyBodyBVHTreeSetObserver : public KEPBVHTreeSetObserver {
public:
    using EntityType = KEPPolyBodyBVHTreeBuilder::EntityType;

    virtual KEPStatus AddPolyBody(int id, KEPPolyBody* body, const KEPMathTransformation* position,
                                  EntityType type) = 0;
    virtual KEPStatus AddSetOfPolyBodies(int id, const KEPRawCollPV* bodies, const KEPRawCollPV* positions,
                                         const KEPMathTransformation* position, EntityType type) = 0;
    /// These five are for the sets of other libraries: KEPPolyBodyBVHTreeSet sends the events of trees instead.
    virtual KEPStatus ModifyPolyBodyPosition(int id, const KEPMathTransformation* position) = 0;
    virtual KEPStatus ActivatePolyBody(int id) = 0;
    virtual KEPStatus DeactivatePolyBody(int id) = 0;
    virtual KEPStatus CheckPointPolyBodies() = 0;
    virtual KEPStatus RemoveAllPolyBodies() = 0;

    virtual KEPStatus RemovePolyBody(int id) = 0;
    virtual void UseCanonics(bool use) = 0;
};

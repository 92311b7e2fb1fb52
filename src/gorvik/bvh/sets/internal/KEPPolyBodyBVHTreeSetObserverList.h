/*
 * Makes many observers look like one to the set that sends the events. Nearly every override only
 * hands a member pointer and its arguments to Tell, which holds the muting test and the loop. What
 * observers answer to an event is dropped: the sender gets S_OK even if one of them fails or the
 * list is muted. GetSetNumber is the one call whose answers are gathered, while Mute and Unmute
 * act on the list itself and are not passed on.
 */
#pragma once

#include "gorvik/bvh/sets/KEPPolyBodyBVHTreeSetObserver.h"

#include <functional>

/// Passes each event on to its observers, in the order they came, unless it is muted.
class KEPPolyBodyBVHTreeSetObserverList final : public KEPPolyBodyBVHTreeSetObserver {
    using Observer = KEPPolyBodyBVHTreeSetObserver;
    using Position = const KEPMathTransformation*;

public:
    /// False for an observer that is already there.
    bool Add(Observer& observer)
    {
        // Locate answers 0 for what is not in the list. Refusing duplicates here keeps an observer
        // from being told twice, and lets one Remove be enough.
        if (_observers.Locate(KEPShare(&observer)) != 0)
            return false;
        _observers.Append(KEPShare(&observer));
        return true;
    }
    void Remove(Observer* observer) { _observers.RemoveValue(KEPShare(observer)); }

    KEPStatus AddTree(int id, KEPBVHTree* tree, Position position) override
    {
        return Tell(&Observer::AddTree, id, tree, position);
    }
    KEPStatus ModifyTreePosition(int id, Position position) override
    {
        return Tell(&Observer::ModifyTreePosition, id, position);
    }
    KEPStatus ActivateTree(int id) override { return Tell(&Observer::ActivateTree, id); }
    KEPStatus DesactivateTree(int id) override { return Tell(&Observer::DesactivateTree, id); }
    KEPStatus CheckPoint() override { return Tell(&Observer::CheckPoint); }
    KEPStatus RemoveAllTrees() override { return Tell(&Observer::RemoveAllTrees); }
    KEPStatus RemoveTree(int id) override { return Tell(&Observer::RemoveTree, id); }
    KEPStatus BeginUpdate(int id) override { return Tell(&Observer::BeginUpdate, id); }
    KEPStatus EndUpdate(int id) override { return Tell(&Observer::EndUpdate, id); }
    int GetSetNumber() override
    {
        int number = -1;
        // The last answer other than -1 wins: 4, -1 and 7 give 7. A muted or empty list gives -1.
        Tell([&number](Observer& observer) {
            if (const int answer = observer.GetSetNumber(); answer != -1)
                number = answer;
        });
        return number;
    }
    // Like Mute, answers whether events were passing before the call, so a muted list answers
    // false here. Mutes do not add up: one Unmute ends any number of them.
    bool Unmute() override { return !std::exchange(_isMuted, false); }
    bool Mute() override { return !std::exchange(_isMuted, true); }
    void SetSpatialOptimizationMode(KEPBVHTreeBuilder::SpatialOptimization optimization) override
    {
        Tell(&Observer::SetSpatialOptimizationMode, optimization);
    }
    void SetBVType(KEPPolyBoundingVolume::TypeID volumeType) override { Tell(&Observer::SetBVType, volumeType); }

    KEPStatus AddPolyBody(int id, KEPPolyBody* body, Position position, EntityType type) override
    {
        return Tell(&Observer::AddPolyBody, id, body, position, type);
    }
    KEPStatus AddSetOfPolyBodies(int id, const KEPRawCollPV* bodies, const KEPRawCollPV* positions, Position position,
                                 EntityType type) override
    {
        return Tell(&Observer::AddSetOfPolyBodies, id, bodies, positions, position, type);
    }
    KEPStatus ModifyPolyBodyPosition(int id, Position position) override
    {
        return Tell(&Observer::ModifyPolyBodyPosition, id, position);
    }
    KEPStatus ActivatePolyBody(int id) override { return Tell(&Observer::ActivatePolyBody, id); }
    KEPStatus DeactivatePolyBody(int id) override { return Tell(&Observer::DeactivatePolyBody, id); }
    KEPStatus CheckPointPolyBodies() override { return Tell(&Observer::CheckPointPolyBodies); }
    KEPStatus RemoveAllPolyBodies() override { return Tell(&Observer::RemoveAllPolyBodies); }
    KEPStatus RemovePolyBody(int id) override { return Tell(&Observer::RemovePolyBody, id); }
    void UseCanonics(bool use) override { Tell(&Observer::UseCanonics, use); }

private:
    // Event is a member pointer or a callable that takes an observer; std::invoke treats both
    // alike. The muting test is made once, so a Mute during the round takes effect from the next
    // event.
    template <class Event, class... Arguments>
    KEPStatus Tell(Event event, Arguments... arguments)
    {
        if (_isMuted)
            return S_OK;
        // Over a copy: an observer may unregister itself, or another, while it is told.
        for (const KEPRef<Observer>& observer : KEPList(_observers)) {
            // With A, B and C in the list, if A removes B, then B is skipped and C is still told.
            // The copy's reference keeps B alive until the round ends. An observer added during
            // the round is not in the copy and hears the next event first.
            if (_observers.Locate(observer) != 0)
                std::invoke(event, *observer, arguments...);
        }
        return S_OK;
    }

    KEPList<KEPRef<Observer>> _observers;
    bool _isMuted = false;
};

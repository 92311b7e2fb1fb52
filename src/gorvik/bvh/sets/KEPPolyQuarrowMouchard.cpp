/*
 * Keeps one registry per process of the tree sets and operators that have been entered, and tells
 * the record facility when that registry comes and goes. The free functions at the end are the way
 * in: each goes through Enrol or Withdraw, which hold the mutex for the whole call. The first
 * entry makes the registry, and the withdrawal that empties it destroys it, so a later entry makes
 * a new one without the children and extensions of the former.
 */
#include "gorvik/bvh/sets/KEPPolyQuarrowMouchard.h"

namespace {

using Registry = KEPPolyQuarrowMouchard;
// The identity keeps Object from being deduced here, so the pointer given first fixes the type and
// thereby picks the overload of Register or Unregister.
template <class Object>
using Operation = std::type_identity_t<void (Registry::*)(Object*)>;

/// In the order of the operator kinds.
constexpr std::array OperatorNames = {"KEPPolyVisuClashContact", "KEPPolyBodyRayCasting", "KEPPolyPPPathSmoothing",
                                      "KEPPolyPathPlanningSolver"};

void Announce(const char* name, KEPechCode code, Registry& registry, KEPechExt* extension)
{
    // The answer 0 means that the name is monitored for this event.
    if (KEPechHandle::IsMonitoringEnabled(name, code) == 0)
        KEPechHandle::ManageBehavior(name, code, &registry, extension, nullptr);
}

template <class Object>
void Enrol(Object* object, Operation<Object> enter = &Registry::Register)
{
    const KEPLock lock(Registry::s_Mutex);
    if (Registry::s_Singleton) {
        (Registry::s_Singleton->*enter)(object);
        return;
    }
    // A registry made for an entry that cannot be made goes again, since nothing would withdraw from it.
    auto made = KEPAdopt(new Registry);
    (made.Get()->*enter)(object);
    // Published only once the entry is in, and still under the lock, so other callers of Enrol and
    // Withdraw never see an empty registry.
    Registry::s_Singleton = made.Detach();
}

template <class Object>
void Withdraw(Object* object, Operation<Object> leave = &Registry::Unregister)
{
    const KEPLock lock(Registry::s_Mutex);
    if (!Registry::s_Singleton)
        return;
    (Registry::s_Singleton->*leave)(object);
    if (Registry::s_Singleton->IsEmpty())
        KEPAdopt(std::exchange(Registry::s_Singleton, nullptr)).Reset();
}

} // namespace

KEPPolyQuarrowMouchard* KEPPolyQuarrowMouchard::s_Singleton = nullptr;
KEPMutex KEPPolyQuarrowMouchard::s_Mutex;

KEPPolyQuarrowMouchard::KEPPolyQuarrowMouchard()
{
    for (const char* name : OperatorNames)
        Announce(name, eKEPechCreation, *this, nullptr);
}

KEPPolyQuarrowMouchard::~KEPPolyQuarrowMouchard()
{
    // Children are released from the last to the first, before the extensions are detached.
    while (!_children.empty())
        _children.pop_back();
    for (std::size_t kind = 0; kind < _extensions.size(); ++kind) {
        // The local reference keeps the extension alive through both calls, and drops it at the
        // end of the pass. Kinds without an extension announce no destruction.
        if (const KEPRef<KEPechExt> extension = std::move(_extensions[kind])) {
            Announce(OperatorNames[kind], eKEPechDestruction, *this, extension.Get());
            KEPechExt::OverloadInvokeChangeComponentState(extension.Get(), KEPechExt::ActiveState,
                                                          KEPechExt::DetachedState, nullptr);
        }
    }
}

void KEPPolyQuarrowMouchard::AddMouchard(KEPIPolyQuarrowMouchard* child)
{
    if (child)
        _children.push_back(KEPShare(child));
}

void KEPBVHTreeSetQuarrowMouchard(KEPBVHTreeSet* set)
{
    Enrol(set);
}

void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyBodyBVHTreeSet* set)
{
    // Named outright, because no overload of Register takes exactly this type of set, which the
    // default argument would need.
    Enrol(set, &Registry::RegisterPoly);
}

void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyBodyRayCastingOper* casting)
{
    Enrol(casting);
}

void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyInterferenceOper* interference)
{
    Enrol(interference);
}

void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyPPPathSmoothing* smoothing)
{
    Enrol(smoothing);
}

void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyPathPlanningSolver* solver)
{
    Enrol(solver);
}

void ReleaseKEPBVHTreeSetQuarrowMouchard(KEPBVHTreeSet* set)
{
    Withdraw(set);
}

void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyBodyBVHTreeSet* set)
{
    Withdraw(set, &Registry::UnregisterPoly);
}

void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyBodyRayCastingOper* casting)
{
    Withdraw(casting);
}

void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyInterferenceOper* interference)
{
    Withdraw(interference);
}

void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyPPPathSmoothing* smoothing)
{
    Withdraw(smoothing);
}

void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyPathPlanningSolver* solver)
{
    Withdraw(solver);
}

void RegisterKEPBVHTreeSetQuarrowMouchard(KEPBVHTreeSet* set)
{
    KEPBVHTreeSetQuarrowMouchard(set);
}

void UnregisterKEPBVHTreeSetQuarrowMouchard(KEPBVHTreeSet* set)
{
    ReleaseKEPBVHTreeSetQuarrowMouchard(set);
}

#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/base/KEPMutex.h"
#include "gorvik/platform/io/KEPRecordFacility.h"

#include <array>
#include <vector>

class KEPBVHTreeSet;
class KEPPolyBodyBVHTreeSet;
class KEPPolyBodyRayCastingOper;
class KEPPolyInterferenceOper;
class KEPPolyPPPathSmoothing;
class KEPPolyPathPlanningSolver;
class KEPPolyVisuBVHTreeSet;
class KEPPolyVisuInterferenceOper;

/// Is told which tree sets and which geometric operators exist.
class KEP_EXPORT KEPIPolyQuarrowMouchard : public KEPRefCounted {
public:
    virtual void Register(KEPPolyPathPlanningSolver* solver) = 0;
    virtual void Register(KEPPolyPPPathSmoothing* smoothing) = 0;
    virtual void Register(KEPPolyBodyRayCastingOper* casting) = 0;
    virtual void Register(KEPPolyInterferenceOper* interference) = 0;
    virtual void Register(KEPBVHTreeSet* set) = 0;
    virtual void Unregister(KEPPolyPathPlanningSolver* solver) = 0;
    virtual void Unregister(KEPPolyPPPathSmoothing* smoothing) = 0;
    virtual void Unregister(KEPPolyBodyRayCastingOper* casting) = 0;
    virtual void Unregister(KEPPolyInterferenceOper* interference) = 0;
    virtual void Unregister(KEPBVHTreeSet* set) = 0;
    virtual void RegisterPoly(KEPPolyBodyBVHTreeSet* set) = 0;
    virtual void UnregisterPoly(KEPPolyBodyBVHTreeSet* set) = 0;
    virtual void RegisterVisu(KEPPolyVisuInterferenceOper* interference) = 0;
    virtual void RegisterVisu(KEPPolyVisuBVHTreeSet* set) = 0;
    virtual void UnregisterVisu(KEPPolyVisuInterferenceOper* interference) = 0;
    virtual void UnregisterVisu(KEPPolyVisuBVHTreeSet* set) = 0;
};

/// The registry through which the record facility learns of tree sets and operators. It keeps only their addresses,
/// after it has passed each call on to its children. Its operations take no lock.
class KEP_EXPORT KEPPolyQuarrowMouchard : public KEPIPolyQuarrowMouchard {
public:
    /// Announces itself for each kind of operator that is monitored.
    KEPPolyQuarrowMouchard();
    /// A copy takes references of its own on the children and the extensions.
    KEPPolyQuarrowMouchard(const KEPPolyQuarrowMouchard&) = default;
    KEPPolyQuarrowMouchard& operator=(const KEPPolyQuarrowMouchard&) = default;
    ~KEPPolyQuarrowMouchard() override;

    void Register(KEPPolyPathPlanningSolver* solver) override { Enter(_operators, &Child::Register, solver); }
    void Register(KEPPolyPPPathSmoothing* smoothing) override { Enter(_operators, &Child::Register, smoothing); }
    void Register(KEPPolyBodyRayCastingOper* casting) override { Enter(_operators, &Child::Register, casting); }
    void Register(KEPPolyInterferenceOper* oper) override { Enter(_operators, &Child::Register, oper); }
    void Register(KEPBVHTreeSet* set) override { Enter(_sets, &Child::Register, set); }
    void Unregister(KEPPolyPathPlanningSolver* solver) override { Leave(_operators, &Child::Unregister, solver); }
    void Unregister(KEPPolyPPPathSmoothing* smoothing) override { Leave(_operators, &Child::Unregister, smoothing); }
    void Unregister(KEPPolyBodyRayCastingOper* casting) override { Leave(_operators, &Child::Unregister, casting); }
    void Unregister(KEPPolyInterferenceOper* oper) override { Leave(_operators, &Child::Unregister, oper); }
    void Unregister(KEPBVHTreeSet* set) override { Leave(_sets, &Child::Unregister, set); }
    void RegisterPoly(KEPPolyBodyBVHTreeSet* set) override { Enter(_sets, &Child::RegisterPoly, set); }
    void UnregisterPoly(KEPPolyBodyBVHTreeSet* set) override { Leave(_sets, &Child::UnregisterPoly, set); }
    void RegisterVisu(KEPPolyVisuInterferenceOper* oper) override { Enter(_operators, &Child::RegisterVisu, oper); }
    void RegisterVisu(KEPPolyVisuBVHTreeSet* set) override { Enter(_sets, &Child::RegisterVisu, set); }
    void UnregisterVisu(KEPPolyVisuInterferenceOper* oper) override { Leave(_operators, &Child::UnregisterVisu, oper); }
    void UnregisterVisu(KEPPolyVisuBVHTreeSet* set) override { Leave(_sets, &Child::UnregisterVisu, set); }

    bool IsEmpty() const { return _sets.IsEmpty() && _operators.IsEmpty(); }
    /// Takes a reference on the child; null is ignored.
    void AddMouchard(KEPIPolyQuarrowMouchard* child);

    // Each takes a reference on the extension, which may be null, and releases the former one.
    void SetInterferenceQuarrowExtension(KEPechExt* extension) { _extensions[eInterference] = KEPShare(extension); }
    void SetRayCastingQuarrowExtension(KEPechExt* extension) { _extensions[eRayCasting] = KEPShare(extension); }
    void SetPathSmoothingQuarrowExtension(KEPechExt* extension) { _extensions[ePathSmoothing] = KEPShare(extension); }
    void SetPathPlanningQuarrowExtension(KEPechExt* extension) { _extensions[ePathPlanning] = KEPShare(extension); }

    /// The registry of the process: null while nothing is registered through the functions below.
    static KEPPolyQuarrowMouchard* s_Singleton;
    /// Held while the registry of the process is made, changed or destroyed.
    static KEPMutex s_Mutex;

private:
    enum OperatorKind { eInterference, eRayCasting, ePathSmoothing, ePathPlanning, eNbOperatorKinds };

    using Child = KEPIPolyQuarrowMouchard;
    using Table = KEPHashSet<const void*>;
    template <class Object>
    using Call = std::type_identity_t<void (Child::*)(Object*)>;

    template <class Object>
    void Forward(Call<Object> call, Object* object)
    {
        // NOLINTNEXTLINE(modernize-loop-convert): by position, as a child may add another.
        for (std::size_t child = 0; child < _children.size(); ++child)
            (_children[child].Get()->*call)(object);
    }

    template <class Object>
    void Enter(Table& table, Call<Object> call, Object* object)
    {
        Forward(call, object);
        table.Insert(object);
    }

    template <class Object>
    void Leave(Table& table, Call<Object> call, Object* object)
    {
        Forward(call, object);
        table.Remove(object);
    }

    Table _sets;
    Table _operators;
    std::vector<KEPRef<Child>> _children;
    std::array<KEPRef<KEPechExt>, eNbOperatorKinds> _extensions;
};

// Any thread may enter an object in the registry of the process, and withdraw it.

KEP_EXPORT void KEPBVHTreeSetQuarrowMouchard(KEPBVHTreeSet* set);
KEP_EXPORT void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyBodyBVHTreeSet* set);
KEP_EXPORT void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyBodyRayCastingOper* casting);
KEP_EXPORT void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyInterferenceOper* interference);
KEP_EXPORT void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyPPPathSmoothing* smoothing);
KEP_EXPORT void KEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyPathPlanningSolver* solver);

KEP_EXPORT void ReleaseKEPBVHTreeSetQuarrowMouchard(KEPBVHTreeSet* set);
KEP_EXPORT void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyBodyBVHTreeSet* set);
KEP_EXPORT void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyBodyRayCastingOper* casting);
KEP_EXPORT void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyInterferenceOper* interference);
KEP_EXPORT void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyPPPathSmoothing* smoothing);
KEP_EXPORT void ReleaseKEPPolyBodyBVHTreeSetQuarrowMouchard(KEPPolyPathPlanningSolver* solver);

extern "C" KEP_EXPORT void RegisterKEPBVHTreeSetQuarrowMouchard(KEPBVHTreeSet* set);
extern "C" KEP_EXPORT void UnregisterKEPBVHTreeSetQuarrowMouchard(KEPBVHTreeSet* set);

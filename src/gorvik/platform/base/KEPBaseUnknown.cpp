/*
 * Keeps one shared list of creation functions and answers interface queries on components. Each
 * KEPFillDictionary adds an entry when built and takes it out when destroyed; KEPCreateComponent
 * searches the list by class name and interface, calls the function it finds and queries the
 * result. One mutex guards the list. A component is handed out with a new reference, which the
 * caller must release.
 */
#include "gorvik/platform/base/KEPBaseUnknown.h"

#include "gorvik/platform/base/KEPRef.h"

#include <mutex>
#include <vector>

namespace {

struct Dictionary {
    struct Entry {
        const KEPFillDictionary* owner;
        const KEPMetaClass* implementation;
        const KEPMetaClass* interface;
        KEPCreationFunction create;
    };

    static Dictionary& Get()
    {
        // Built on first use, so a static KEPFillDictionary in another source file can register
        // whatever the initialisation order, and the list outlives it at exit.
        static Dictionary dictionary;
        return dictionary;
    }

    KEPCreationFunction Find(std::string_view className, const _GUID& interfaceId)
    {
        const std::lock_guard lock(mutex);
        for (const Entry& entry : entries) {
            // When several entries fit, the one registered first wins.
            if (entry.implementation->name == className && entry.interface->IsAKindOf(interfaceId))
                return entry.create;
        }
        return nullptr;
    }

    std::mutex mutex;
    std::vector<Entry> entries;
};

} // namespace

const KEPMetaClass* KEPBaseUnknown::MetaObject()
{
    static const KEPMetaClass metaClass = {"KEPBaseUnknown", IID_KEPBaseUnknown, KEPMetaClass::eInterface,
                                           nullptr,          "KEPnull",          "Gorvik"};
    return &metaClass;
}

KEPStatus KEPBaseUnknown::QueryInterface(const _GUID& interfaceId, void** object)
{
    if (!object)
        return E_FAIL;
    *object = GetMetaObject()->IsAKindOf(interfaceId) ? KEPShare(this).Detach() : nullptr;
    return *object ? S_OK : E_FAIL;
}

KEPBaseUnknown* KEPBaseUnknown::QueryInterface(const char* interfaceName)
{
    return IsAKindOf(interfaceName) ? KEPShare(this).Detach() : nullptr;
}

KEPBaseUnknown* ToCreateBOA(KEPBaseUnknown* object, KEPBaseUnknown* implementation, const KEPMetaClass& metaClass,
                            const _GUID& interfaceId, KEPBaseUnknown* (*make)())
{
    KEPBaseUnknown* given = object ? object : implementation;
    auto component = given ? KEPShare(given) : KEPAdopt(make());
    const KEPMetaClass* found = component ? component->GetMetaObject() : nullptr;
    // A given object must pass both tests too. On failure the reference taken above goes with
    // component, which destroys an object just made.
    return found && found->IsAKindOf(metaClass.classId) && found->IsAKindOf(interfaceId) ? component.Detach() : nullptr;
}

KEPFillDictionary::KEPFillDictionary(const KEPMetaClass& implementation, const KEPMetaClass& interface,
                                     KEPCreationFunction create)
{
    Dictionary& dictionary = Dictionary::Get();
    const std::lock_guard lock(dictionary.mutex);
    dictionary.entries.push_back({this, &implementation, &interface, create});
}

KEPFillDictionary::~KEPFillDictionary()
{
    Dictionary& dictionary = Dictionary::Get();
    const std::lock_guard lock(dictionary.mutex);
    std::erase_if(dictionary.entries, [&](const Dictionary::Entry& entry) { return entry.owner == this; });
}

KEPStatus KEPCreateComponent(std::string_view className, const _GUID& interfaceId, void** object)
{
    if (!object)
        return E_FAIL;
    *object = nullptr;
    const KEPCreationFunction create = Dictionary::Get().Find(className, interfaceId);
    // Find has let go of the mutex by now, so a constructor run by create may itself create
    // components without deadlock.
    const auto component = KEPAdopt(create ? create(nullptr, nullptr) : nullptr);
    // The caller's reference is added before component drops its own.
    return component ? component->QueryInterface(interfaceId, object) : E_FAIL;
}

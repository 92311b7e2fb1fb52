/*
 * Keeps one meta-class for each name in a static map and answers questions of kind by walking the
 * base links up to null. Map nodes do not move, so a pointer handed out stays good while more
 * names are added.
 */
#include "gorvik/platform/base/KEPMetaClass.h"

#include <map>
#include <mutex>

namespace {

/// The FNV-1a hash of the name, in a range of ids that is kept for implementations.
_GUID ClassIdOf(std::string_view name)
{
    constexpr std::uint64_t Prime = 0x100000001B3;
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const unsigned char letter : name)
        hash = (hash ^ letter) * Prime;

    _GUID id = {0x7B20C4E0, 0x19AF, 0x8D35, {}};
    // Takes the hash from its lowest byte upward, so the id is the same whatever the machine's
    // byte order.
    for (std::uint8_t& byte : id.Data4) {
        byte = static_cast<std::uint8_t>(hash);
        hash >>= 8;
    }
    return id;
}

} // namespace

bool KEPMetaClass::IsAKindOf(std::string_view className) const
{
    return name == className || (base && base->IsAKindOf(className));
}

bool KEPMetaClass::IsAKindOf(const _GUID& id) const
{
    return classId == id || (base && base->IsAKindOf(id));
}

const KEPMetaClass* fct_RetrieveMetaObject(const char* name, KEPMetaClass::TypeOfClass type, const KEPMetaClass* base,
                                           const char* extendedClass, const char* framework, std::size_t instanceSize)
{
    static std::mutex mutex;
    static std::map<std::string, KEPMetaClass> known;
    const std::lock_guard lock(mutex);
    // For a known name, try_emplace keeps the first entry and ignores the other arguments, even a
    // different base.
    return &known
                .try_emplace(name,
                             KEPMetaClass{name, ClassIdOf(name), type, base, extendedClass, framework, instanceSize})
                .first->second;
}

#pragma once

#include "gorvik/platform/base/KEPMetaClass.h"
#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/base/KEPStatus.h"

inline constexpr _GUID IID_KEPBaseUnknown = {
    0x7B20C401, 0x19AF, 0x4D35, {0xB4, 0x0E, 0x6A, 0x93, 0x27, 0xC1, 0x5F, 0x02}};

/// A component: a counted object that is made by its name and used through interfaces, without linking to its class.
/// It derives from its interfaces in a single line, which its meta-class repeats.
class KEP_EXPORT KEPBaseUnknown : public KEPRefCounted {
public:
    static const KEPMetaClass* MetaObject();
    virtual const KEPMetaClass* GetMetaObject() const { return MetaObject(); }
    const char* IsA() const { return GetMetaObject()->IsA(); }
    bool IsAKindOf(const char* className) const { return className && GetMetaObject()->IsAKindOf(className); }

    /// Hands out a reference through the interface; E_FAIL, with null, when the component does not have it.
    KEPStatus QueryInterface(const _GUID& interfaceId, void** object);
    /// The same by name: a new reference, or null.
    KEPBaseUnknown* QueryInterface(const char* interfaceName);

protected:
    KEPBaseUnknown() = default;
};

/// Answers a new reference on a component: on the one that is given, or on a new one when both arguments are null.
using KEPCreationFunction = KEPBaseUnknown* (*)(KEPBaseUnknown* object, KEPBaseUnknown* implementation);

/// The body of a creation function. Null when the component is not of that class or does not have the interface.
KEP_EXPORT KEPBaseUnknown* ToCreateBOA(KEPBaseUnknown* object, KEPBaseUnknown* implementation,
                                       const KEPMetaClass& metaClass, const _GUID& interfaceId,
                                       KEPBaseUnknown* (*make)());

/// An entry of the component dictionary, for as long as it lives: how to make a class for one of its interfaces.
class KEP_EXPORT KEPFillDictionary {
public:
    KEPFillDictionary(const KEPMetaClass& implementation, const KEPMetaClass& interface, KEPCreationFunction create);
    ~KEPFillDictionary();
    KEPFillDictionary(const KEPFillDictionary&) = delete;
    KEPFillDictionary& operator=(const KEPFillDictionary&) = delete;
};

/// Makes a component of the dictionary and hands it out through the interface; E_FAIL, with null, without such an
/// entry.
KEP_EXPORT KEPStatus KEPCreateComponent(std::string_view className, const _GUID& interfaceId, void** object);

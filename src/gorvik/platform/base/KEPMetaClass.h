#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPGuid.h"

#include <cstddef>
#include <string>
#include <string_view>

/// What the component system knows of a class or an interface. Meta-classes live until the library is unloaded.
struct KEP_EXPORT KEPMetaClass {
    enum TypeOfClass : int { eInterface = 0, eImplementation = 1 };

    const char* IsA() const { return name.c_str(); }
    /// Whether this class, or one that it derives from, has that name or that id.
    bool IsAKindOf(std::string_view className) const;
    bool IsAKindOf(const _GUID& id) const;

    std::string name;
    _GUID classId{};
    TypeOfClass type = eInterface;
    const KEPMetaClass* base = nullptr;
    std::string extendedClass; ///< "KEPnull" for a class that extends no other component.
    std::string framework;
    std::size_t instanceSize = 0;
};

/// The one meta-class of that name, made from the other arguments on the first call. Its id follows from its name.
KEP_EXPORT const KEPMetaClass* fct_RetrieveMetaObject(const char* name, KEPMetaClass::TypeOfClass type,
                                                      const KEPMetaClass* base, const char* extendedClass,
                                                      const char* framework, std::size_t instanceSize);

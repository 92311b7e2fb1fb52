/*
 * Reads environment variables and finds exported functions by name, in this library or in one
 * loaded on demand.
 */
#include "gorvik/platform/base/KEPEnvironment.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <dlfcn.h>

namespace {

/// Finds this library under whatever name it was loaded, without keeping it from being unloaded.
void* FindOwnFunction(const char* function)
{
    Dl_info self;
    if (!dladdr(reinterpret_cast<void*>(&FindOwnFunction), &self))
        return nullptr;
    // RTLD_NOLOAD gives a handle only to a library already in memory, so no second copy is loaded.
    void* handle = dlopen(self.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* address = dlsym(handle, function);
    dlclose(handle);
    return address;
}

} // namespace

const char* KEPGetEnv(const char* name)
{
    return name ? std::getenv(name) : nullptr;
}

void* KEPZOLDynamicFunction(const char* library, const char* function)
{
    if (!library || !function)
        return nullptr;
    if (std::string_view(library) == "KEPGorvik")
        return FindOwnFunction(function);
    // The handle is left open on purpose: closing it could unload the library and leave the
    // returned address dangling.
    void* handle = dlopen(("lib" + std::string(library) + ".so").c_str(), RTLD_LAZY);
    return handle ? dlsym(handle, function) : nullptr;
}

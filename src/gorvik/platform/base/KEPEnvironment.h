#pragma once

#include "gorvik/platform/base/KEPExport.h"

/// The present value of an environment variable, null when it is not set.
KEP_EXPORT const char* KEPGetEnv(const char* name);

/// The address of a function that a library exports under a plain name, null when either is absent.
/// "KEPGorvik" is this library; another name is loaded as "lib<name>.so" and stays loaded.
KEP_EXPORT void* KEPZOLDynamicFunction(const char* library, const char* function);

/// KEPZOLDynamicFunction, typed: `KEPFindFunction<int(const char*)>("Dremik", "BatchLogging")`.
template <class Signature>
Signature* KEPFindFunction(const char* library, const char* function)
{
    return reinterpret_cast<Signature*>(KEPZOLDynamicFunction(library, function));
}

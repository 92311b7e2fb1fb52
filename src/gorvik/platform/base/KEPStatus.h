#pragma once

#include <cstdint>

/// The outcome of an operation. Every negative status is a failure.
using KEPStatus = std::int32_t;

inline constexpr KEPStatus S_OK = 0;
/// A success with nothing done, or a negative answer.
inline constexpr KEPStatus S_FALSE = 1;
inline constexpr KEPStatus E_NOTIMPL = static_cast<KEPStatus>(0x80004001);
inline constexpr KEPStatus E_FAIL = static_cast<KEPStatus>(0x80004005);
inline constexpr KEPStatus E_OUTOFMEMORY = static_cast<KEPStatus>(0x8007000E);
inline constexpr KEPStatus E_INVALIDARG = static_cast<KEPStatus>(0x80070057);

constexpr bool KEPFailed(KEPStatus status)
{
    return status < 0;
}

constexpr bool KEPSucceeded(KEPStatus status)
{
    return status >= 0;
}

/// The status of two steps in a row: the first failure, else S_FALSE when either gave it, else S_OK.
constexpr KEPStatus KEPCombine(KEPStatus earlier, KEPStatus later)
{
    if (KEPFailed(earlier))
        return earlier;
    return later == S_OK ? earlier : later;
}

/// Returns the status of the expression from the calling function when it is a failure.
#define KEP_TRY(...)                                                                                                   \
    do {                                                                                                               \
        if (const KEPStatus kepTriedStatus = (__VA_ARGS__); KEPFailed(kepTriedStatus)) [[unlikely]]                    \
            return kepTriedStatus;                                                                                     \
    } while (false)

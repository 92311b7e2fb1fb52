#pragma once

#include "gorvik/platform/base/KEPStatus.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

// The guards of the doors that must let no exception out, such as the readers: what they hold is released as the
// exception unwinds, and the door answers a failure instead.

/// Runs the operation and answers its status; E_OUTOFMEMORY when memory runs out in it (or a size passes what a
/// container can hold), E_FAIL for any other standard exception.
template <class Operation>
KEPStatus KEPGuardStatus(Operation&& operation) noexcept
{
    try {
        return std::forward<Operation>(operation)();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::length_error&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return E_FAIL;
    }
}

/// Runs the operation, which hands out a new object or null, and answers null when a standard exception leaves it.
template <class Operation>
auto KEPGuardObject(Operation&& operation) noexcept -> decltype(std::forward<Operation>(operation)())
{
    try {
        return std::forward<Operation>(operation)();
    } catch (const std::exception&) {
        return nullptr;
    }
}

#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <mutex>

/// A recursive mutex. It needs no code to be made, so a static one is usable at any moment of loading.
class KEP_EXPORT KEPMutex {
public:
    constexpr KEPMutex() = default;

    void Lock() { _mutex.lock(); }
    void Unlock() { _mutex.unlock(); }
    /// Lock and Unlock under their other names.
    void LockF() { Lock(); }
    void UnlockF() { Unlock(); }

private:
    std::recursive_mutex _mutex;
};

/// Holds a mutex for a scope.
class KEPLock {
public:
    explicit KEPLock(KEPMutex& mutex) : _mutex(mutex) { _mutex.Lock(); }
    ~KEPLock() { _mutex.Unlock(); }
    KEPLock(const KEPLock&) = delete;
    KEPLock& operator=(const KEPLock&) = delete;

private:
    KEPMutex& _mutex;
};

/*
 * Records the held keys in a list; _mutex guards that list only and is not kept while a caller
 * holds a key.
 */
#include "gorvik/platform/base/KEPPolySetOfMutex.h"

#include "gorvik/platform/base/KEPAssert.h"

void KEPPolySetOfMutex::Lock(const void* key)
{
    std::unique_lock lock(_mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (HeldKey* held = Find(key); held && held->owner == self) {
        ++held->depth;
        return;
    }
    _released.wait(lock, [&] { return Find(key) == nullptr; });
    _held.push_back({key, self, 1});
}

void KEPPolySetOfMutex::Unlock(const void* key)
{
    const std::lock_guard lock(_mutex);
    HeldKey* held = Find(key);
    if (!KEP_ASSERT(held) || --held->depth > 0)
        return;
    *held = _held.back();
    _held.pop_back();
    // All waiters share one condition, so waking a single thread could pick one that waits for
    // another key.
    _released.notify_all();
}

KEPPolySetOfMutex::HeldKey* KEPPolySetOfMutex::Find(const void* key)
{
    for (HeldKey& held : _held) {
        if (held.key == key)
            return &held;
    }
    return nullptr;
}

#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

/// A recursive lock for each address. Different keys never wait for each other.
class KEP_EXPORT KEPPolySetOfMutex {
public:
    void Lock(const void* key);
    void Unlock(const void* key);

private:
    struct HeldKey {
        const void* key = nullptr;
        std::thread::id owner;
        int depth = 0;
    };

    HeldKey* Find(const void* key);

    std::mutex _mutex;
    std::condition_variable _released;
    std::vector<HeldKey> _held; ///< A few for each thread at most.
};

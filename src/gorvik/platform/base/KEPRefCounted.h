#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <atomic>

/// An object that lives as long as somebody holds a reference on it. It starts with one, its maker's.
/// An object held by value never has that first reference released, so others may still count theirs.
class KEP_EXPORT KEPRefCounted {
public:
    /// Both answer the new count. The last Release destroys the object.
    int AddRef() const { return _count.fetch_add(1, std::memory_order_relaxed) + 1; }
    int Release() const;

    int GetRefCount() const { return _count.load(std::memory_order_relaxed); }

protected:
    KEPRefCounted() = default;
    /// A copy has holders of its own: the count is neither copied nor assigned.
    KEPRefCounted(const KEPRefCounted&) {}
    KEPRefCounted& operator=(const KEPRefCounted&) { return *this; }
    virtual ~KEPRefCounted();

private:
    mutable std::atomic<int> _count = 1;
};

/// The base of the polyhedral objects and of the layers, iterators and observers around them.
class KEP_EXPORT KEPPolyRefCounted : public KEPRefCounted {
protected:
    KEPPolyRefCounted() = default;
};

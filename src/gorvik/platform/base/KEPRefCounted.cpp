/*
 * Drops a reference; acquire-release order lets the last Release see other holders' writes before
 * it deletes.
 */
#include "gorvik/platform/base/KEPRefCounted.h"

KEPRefCounted::~KEPRefCounted() = default;

int KEPRefCounted::Release() const
{
    const int remaining = _count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (remaining == 0)
        delete this;
    return remaining;
}

/*
 * Takes points from a free list before it grows the paged records. Iteration tells records apart
 * by weights alone: one whose three weights are all zero is passed over, whether or not it was
 * deleted.
 */
#include "gorvik/geometry/layers/data/KEPPolyCellPointPool.h"

void KEPPolyCellPointPool::Iterator::MoveTo(int slot)
{
    _slot = slot;
    while (!End() && !IsDefined(**this))
        ++_slot;
}

KEPPolyCellPoint* KEPPolyCellPointPool::New()
{
    if (_free.empty()) {
        const int id = _records.PushBack();
        return id != 0 ? &_records[id - 1] : nullptr;
    }
    KEPPolyCellPoint* point = _free.back();
    _free.pop_back();
    return point;
}

void KEPPolyCellPointPool::Delete(KEPPolyCellPoint* point)
{
    if (!point)
        return;
    point->Clear();
    _free.push_back(point);
}

bool KEPPolyCellPointPool::IsDefined(const KEPPolyCellPoint* point)
{
    return point && point->weights != std::array<double, 3>{};
}

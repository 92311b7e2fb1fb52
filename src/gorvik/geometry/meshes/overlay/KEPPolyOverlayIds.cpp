/*
 * Maps ids to slots and back, so that other arrays can be indexed by slot. Parent slots are fixed
 * at construction; afterwards Add and Remove only mark slots as live or not, and append new ones.
 */
#include "gorvik/geometry/meshes/overlay/KEPPolyOverlayIds.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int LowestId = std::numeric_limits<int>::min();

} // namespace

KEPPolyOverlayIds::KEPPolyOverlayIds(std::vector<int> parentIds)
{
    if (parentIds.empty())
        return;
    const auto [smallest, largest] = std::ranges::minmax(parentIds);
    _smallestParentId = smallest;
    // The base is at most -1, so 0 is never a new id: parent ids from 1 give base -1, and ids from
    // -5 give -6.
    _base = std::clamp(smallest, LowestId + 1, 0) - 1;

    // Counts repeats as well: {1, 1, 2, 4} spans 4 and has 4 entries, so slots follow the ids, and
    // 3 gets a slot that is not live. {1, 100} spans 100, so it is sorted into two slots. The
    // 64-bit type keeps the subtraction from overflowing.
    if (const std::int64_t range = std::int64_t(largest) - smallest + 1; range <= std::ssize(parentIds)) {
        _isLive.resize(range);
        for (const int id : parentIds)
            _isLive[id - smallest] = 1;
    } else {
        std::ranges::sort(parentIds);
        _sparseParentIds.assign(parentIds.begin(), std::unique(parentIds.begin(), parentIds.end()));
        _isLive.assign(_sparseParentIds.size(), 1);
    }
    _nbParentSlots = GetNbSlots();
    _count = static_cast<int>(std::ranges::count(_isLive, 1));
}

int KEPPolyOverlayIds::SlotOf(int id) const
{
    if (id <= _base)
        return _base - id < GetNbNewSlots() ? _nbParentSlots + (_base - id) : NoSlot;
    if (_sparseParentIds.empty()) {
        const std::int64_t slot = std::int64_t(id) - _smallestParentId;
        return slot >= 0 && slot < _nbParentSlots ? static_cast<int>(slot) : NoSlot;
    }
    const auto found = std::ranges::lower_bound(_sparseParentIds, id);
    return found != _sparseParentIds.end() && *found == id ? static_cast<int>(found - _sparseParentIds.begin())
                                                           : NoSlot;
}

int KEPPolyOverlayIds::IdAt(int slot) const
{
    if (slot >= _nbParentSlots)
        return _base - (slot - _nbParentSlots);
    return _sparseParentIds.empty() ? _smallestParentId + slot : _sparseParentIds[slot];
}

int KEPPolyOverlayIds::SkipRemoved(int slot) const
{
    while (slot < GetNbSlots() && !_isLive[slot])
        ++slot;
    return slot;
}

int KEPPolyOverlayIds::Add()
{
    int slot = GetNbSlots();
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else if (GetNbNewSlots() < _base - LowestId && slot < std::numeric_limits<int>::max()) {
        _isLive.emplace_back();
    } else {
        return 0;
    }
    _isLive[slot] = 1;
    ++_count;
    return IdAt(slot);
}

bool KEPPolyOverlayIds::Remove(int id)
{
    const int slot = LiveSlotOf(id);
    if (slot == NoSlot)
        return false;
    // Only new ids are reused; a removed id of the parent never comes back.
    if (slot >= _nbParentSlots)
        _freeSlots.push_back(slot);
    _isLive[slot] = 0;
    --_count;
    return true;
}

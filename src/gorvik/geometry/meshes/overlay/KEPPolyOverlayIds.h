#pragma once

#include "gorvik/platform/base/KEPExport.h"

#include <cstdint>
#include <vector>

/// The vertex ids, or the triangle ids, of a mesh overlay. Those above the base are the parent's; new ones count down
/// from the base, and the last one removed is the first to be handed out again.
///
/// Each id has a slot, which it keeps when it is removed: the parent's ids first, ascending, then the new ones.
class KEP_EXPORT KEPPolyOverlayIds {
public:
    static constexpr int NoSlot = -1;

    KEPPolyOverlayIds() = default;
    /// The parent's ids may come in any order, and more than once.
    explicit KEPPolyOverlayIds(std::vector<int> parentIds);

    int Base() const { return _base; }
    int Count() const { return _count; }
    int GetNbSlots() const { return static_cast<int>(_isLive.size()); }
    int GetNbParentSlots() const { return _nbParentSlots; }
    int GetNbNewSlots() const { return GetNbSlots() - _nbParentSlots; }

    /// The slot of an id, live or not, or NoSlot.
    int SlotOf(int id) const;
    int LiveSlotOf(int id) const
    {
        const int slot = SlotOf(id);
        return slot != NoSlot && _isLive[slot] ? slot : NoSlot;
    }
    bool Contains(int id) const { return LiveSlotOf(id) != NoSlot; }
    int IdAt(int slot) const;
    /// The first live slot from this one on, or the number of slots.
    int SkipRemoved(int slot) const;

    /// A new id; 0 when none is left.
    int Add();
    /// False for an id that is not live.
    bool Remove(int id);

private:
    int _base = -1;
    int _count = 0;
    int _nbParentSlots = 0;
    int _smallestParentId = 0;
    std::vector<int> _sparseParentIds; ///< By slot; empty when slots simply count from the smallest id.
    std::vector<std::uint8_t> _isLive;
    std::vector<int> _freeSlots;
};

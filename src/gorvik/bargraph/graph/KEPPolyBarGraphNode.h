#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"

#include <vector>

/// The bars at one node, in fans: two bars that follow each other in a fan are two sides of a triangle.
///
/// The items are the fans one after another, each a run of bar ids and then a marker. Only a closed fan that is alone
/// in the record may lack its marker. A position is an index into the items.
class KEP_EXPORT KEPPolyBarGraphNode {
public:
    static constexpr unsigned int OpenMarker = 0;
    static constexpr unsigned int ClosedMarker = 0xFFFFFFFF;
    static constexpr unsigned int NoPosition = 0xFFFFFFFF;

    static bool IsMarker(unsigned int item) { return item == OpenMarker || item == ClosedMarker; }

    unsigned int GetSize() const { return static_cast<unsigned int>(_items.size()); }
    const std::vector<unsigned int>& GetItems() const { return _items; }
    void SetItems(std::vector<unsigned int> items) { _items = std::move(items); }
    /// 0 when the position holds a marker or lies past the end.
    unsigned int GetBar(unsigned int position) const
    {
        return position < GetSize() && !IsMarker(_items[position]) ? _items[position] : 0;
    }
    unsigned int GetNbBars(unsigned int& nbFans) const;

    // Positions. Each of these takes NoPosition and gives it when there is no answer.

    unsigned int Find(unsigned int bar) const;
    unsigned int NextInFan(unsigned int position) const;
    unsigned int PreviousInFan(unsigned int position) const;

    /// The first position of the fan, and the one after its last bar.
    unsigned int FanStart(unsigned int position) const;
    unsigned int FanEnd(unsigned int position) const;
    /// Whether the fan that ends at this position is closed.
    bool ClosesFan(unsigned int end) const { return end >= GetSize() || _items[end] == ClosedMarker; }

    // Edits. E_FAIL, with nothing changed, when a bar that they name is not in the record.

    void AppendOpenFan(unsigned int bar);
    KEPStatus InsertAfter(unsigned int reference, unsigned int bar);
    KEPStatus InsertBefore(unsigned int bar, unsigned int reference);
    /// The fan stays open or closed, or goes with its last bar.
    KEPStatus Remove(unsigned int bar);
    /// Joins the end of an open fan to the start of one, which closes it when they are the same. S_FALSE when next
    /// already follows the bar.
    KEPStatus Link(unsigned int bar, unsigned int next);
    /// Opens a closed fan, or cuts an open one in two. S_FALSE when the bar ends a fan and next starts one.
    KEPStatus Unlink(unsigned int bar, unsigned int next);
    void ReverseFan(unsigned int position);

private:
    auto At(unsigned int position) { return _items.begin() + position; }

    std::vector<unsigned int> _items;
};

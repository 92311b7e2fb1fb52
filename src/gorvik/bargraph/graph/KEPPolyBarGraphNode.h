#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

/// The bars at one node, in fans: two bars that follow each other in a fan are two sides of a triangle.
///
/// The items are the fans one after another, each a run of bar ids and then a marker. Only a closed fan that is alone
/// in the record may lack its marker. A position is an index into the items.
///
/// A record is used by one thread at a time, queries included: they remember where they looked.
class KEP_EXPORT KEPPolyBarGraphNode {
public:
    static constexpr unsigned int OpenMarker = 0;
    static constexpr unsigned int ClosedMarker = 0xFFFFFFFF;
    static constexpr unsigned int NoPosition = 0xFFFFFFFF;

    static bool IsMarker(unsigned int item) { return item == OpenMarker || item == ClosedMarker; }

    KEPPolyBarGraphNode() = default;
    /// A copy looks afresh.
    KEPPolyBarGraphNode(const KEPPolyBarGraphNode& other);
    KEPPolyBarGraphNode(KEPPolyBarGraphNode&&) noexcept = default;
    KEPPolyBarGraphNode& operator=(const KEPPolyBarGraphNode& other);
    KEPPolyBarGraphNode& operator=(KEPPolyBarGraphNode&&) noexcept = default;
    ~KEPPolyBarGraphNode() = default;

    unsigned int GetSize() const { return static_cast<unsigned int>(_items.size()) - GapSize(); }
    /// Valid until the record is edited.
    const std::vector<unsigned int>& GetItems() const
    {
        CloseGap();
        return _items;
    }
    void SetItems(std::vector<unsigned int> items)
    {
        _items = std::move(items);
        _crowd = nullptr;
        NoteLength();
    }
    /// 0 when the position holds a marker or lies past the end.
    unsigned int GetBar(unsigned int position) const
    {
        if (!_crowd)
            return position < _items.size() && !IsMarker(_items[position]) ? _items[position] : 0;
        const unsigned int item = position < GetSize() ? ItemAt(position) : OpenMarker;
        return IsMarker(item) ? 0 : item;
    }
    unsigned int GetNbBars(unsigned int& nbFans) const;
    /// Calls visit(position, bar) with each bar in order.
    template <class Visit>
    void ForEachBar(Visit visit) const
    {
        const unsigned int size = GetSize();
        const unsigned int gapStart = _crowd ? std::min(_crowd->gapStart, size) : size;
        for (unsigned int position = 0; position < gapStart; ++position) {
            if (!IsMarker(_items[position]))
                visit(position, _items[position]);
        }
        for (unsigned int position = gapStart; position < size; ++position) {
            if (const unsigned int item = _items[position + _crowd->gapSize]; !IsMarker(item))
                visit(position, item);
        }
    }

    // Positions. Each of these takes NoPosition and gives it when there is no answer.

    unsigned int Find(unsigned int bar) const
    {
        if (_crowd)
            return FindNearLastFound(bar);
        const auto found = std::ranges::find(_items, bar);
        return IsMarker(bar) || found == _items.end() ? NoPosition : static_cast<unsigned int>(found - _items.begin());
    }
    unsigned int NextInFan(unsigned int position) const;
    unsigned int PreviousInFan(unsigned int position) const;

    /// The first position of the fan, and the one after its last bar.
    unsigned int FanStart(unsigned int position) const;
    unsigned int FanEnd(unsigned int position) const;
    /// Whether the fan that ends at this position is closed.
    bool ClosesFan(unsigned int end) const { return end >= GetSize() || ItemAt(end) == ClosedMarker; }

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
    /// What a long record keeps beside its items, for the runs of edits and look-ups at one place that the triangles
    /// round a crowded node bring, linked one after another: a gap of unused slots amid the items where bars were last
    /// put in, so that the items after it do not move at each bar; where the last look-up found its bar, to start the
    /// next one there; and the fan last measured, kept in step with the edits that it survives.
    struct Crowd {
        unsigned int gapStart = 0;
        unsigned int gapSize = 0;
        /// Where the last look-up found its bar.
        unsigned int lastFound = 0;
        /// The first position of the fan and the one after its last bar; an empty range when none is known.
        unsigned int fanStart = 0;
        unsigned int fanEnd = 0;

        void ForgetFan() { fanStart = fanEnd = 0; }
        bool HoldsFanOf(unsigned int position) const { return fanStart <= position && position < fanEnd; }
    };

    unsigned int GapSize() const { return _crowd ? _crowd->gapSize : 0; }
    unsigned int ItemAt(unsigned int position) const
    {
        return _crowd && position >= _crowd->gapStart ? _items[position + _crowd->gapSize] : _items[position];
    }
    unsigned int FindNearLastFound(unsigned int bar) const;
    /// Gives the vector the items alone, in order; the edits that change more than one item work on it so.
    void CloseGap() const;
    /// Gives a record that has grown long what it keeps beside its items.
    void NoteLength();
    /// Puts the bar at the position, in the fan of the bar at the reference.
    void InsertAt(unsigned int position, unsigned int bar, unsigned int reference);
    void InsertAmidCrowd(unsigned int position, unsigned int bar, unsigned int reference);
    auto At(unsigned int position) { return _items.begin() + position; }
    /// The first position of the fan of a bar and the one after its last bar.
    std::pair<unsigned int, unsigned int> MeasureFan(unsigned int position) const;
    /// Keeps the measured fan in step with a bar put at the position, in the fan of the bar at the reference.
    void NoteInsertion(unsigned int reference, unsigned int position);
    void NoteRemoval(unsigned int position, unsigned int count);
    void ForgetFan()
    {
        if (_crowd)
            _crowd->ForgetFan();
    }

    mutable std::vector<unsigned int> _items;
    /// Null for a short record.
    std::unique_ptr<Crowd> _crowd;
};

#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"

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

    unsigned int GetSize() const { return static_cast<unsigned int>(_items.size()) - _gap.size; }
    /// Valid until the record is edited.
    const std::vector<unsigned int>& GetItems() const
    {
        CloseGap();
        return _items;
    }
    void SetItems(std::vector<unsigned int> items)
    {
        _items = std::move(items);
        _gap = {};
        _memory.Forget();
    }
    /// 0 when the position holds a marker or lies past the end.
    unsigned int GetBar(unsigned int position) const
    {
        return position < GetSize() && !IsMarker(ItemAt(position)) ? ItemAt(position) : 0;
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
    /// Unused slots amid the items of a long record, left where bars were last put in, so that the triangles round a
    /// crowded node, linked one after another, do not move all the items that follow at each bar. Positions skip them.
    struct Gap {
        Gap() = default;
        Gap(const Gap&) = default;
        Gap(Gap&& other) noexcept : start(other.start), size(std::exchange(other.size, 0)) {}
        Gap& operator=(const Gap&) = default;
        Gap& operator=(Gap&& other) noexcept
        {
            start = other.start;
            size = std::exchange(other.size, 0);
            return *this;
        }
        ~Gap() = default;

        unsigned int start = 0;
        unsigned int size = 0;
    };

    /// Where the last look-up found its bar, and the fan last measured. Edits and look-ups at a node come in runs at
    /// one place, so that a look-up starts from there, and a fan that an edit changed is not measured again. Neither a
    /// copy nor the record moved from keeps it.
    struct Memory {
        Memory() = default;
        Memory(const Memory&) {}
        Memory(Memory&& other) noexcept { other.Forget(); }
        Memory& operator=(const Memory&)
        {
            Forget();
            return *this;
        }
        Memory& operator=(Memory&& other) noexcept
        {
            Forget();
            other.Forget();
            return *this;
        }
        ~Memory() = default;

        void Forget()
        {
            position = 0;
            ForgetFan();
        }
        void ForgetFan() { fanStart = fanEnd = 0; }
        bool HoldsFanOf(unsigned int bar) const { return fanStart <= bar && bar < fanEnd; }

        unsigned int position = 0;
        /// The first position of the fan and the one after its last bar; an empty range when none is known.
        unsigned int fanStart = 0;
        unsigned int fanEnd = 0;
    };

    unsigned int ItemAt(unsigned int position) const
    {
        return _items[position < _gap.start ? position : position + _gap.size];
    }
    /// Gives the vector the items alone, in order; the edits that change more than one item work on it so.
    void CloseGap() const;
    void InsertAt(unsigned int position, unsigned int bar);
    auto At(unsigned int position) { return _items.begin() + position; }
    /// Measures the fan of the bar at the position.
    void MeasureFan(unsigned int position) const;
    /// Keeps the measured fan in step with a bar put at the position, in the fan of the bar at the reference.
    void NoteInsertion(unsigned int reference, unsigned int position);
    void NoteRemoval(unsigned int position, unsigned int count);

    mutable std::vector<unsigned int> _items;
    mutable Gap _gap;
    mutable Memory _memory;
};

/*
 * Declares three abstract cursors and the templates that implement them over a small sequence of
 * entries. A loop rewinds with Begin, tests End, reads the getters and steps with ++;
 * dereferencing gives the cursor itself, so the loop variable changes with each step. One shared
 * base template keeps the entries, their count and the current index, and the concrete classes add
 * the getter for their kind of item and the constructors that fill the entries. The entries hold
 * plain pointers, so bodies, cells, points and positions must stay alive while a cursor is in use.
 */
#pragma once

#include "gorvik/geometry/layers/data/KEPPolyCellPoint.h"
#include "gorvik/platform/base/KEPExport.h"

#include <algorithm>
#include <array>

// The iterators through which an event names operands, their cells and points on those. They own nothing and live only
// during the event. KEPEach makes a range of the iterator itself: `for (auto& operand : KEPEach(operands))`.

class KEP_EXPORT KEPPolyBodyOperandIterator {
public:
    virtual ~KEPPolyBodyOperandIterator() = default;
    virtual KEPPolyBodyOperandIterator& Begin() = 0;
    virtual bool End() const = 0;
    virtual KEPPolyBodyOperandIterator& operator++() = 0;
    virtual const KEPPolyBody* GetPolyBody() const = 0;
    /// Null for an operand that is not moved.
    virtual const KEPMathTransformation* GetPosition() const = 0;
    virtual int GetTag() const = 0;

    // Gives the iterator, not a copy of the entry. A reference kept from one turn of a loop
    // therefore shows the next entry after ++, so take the pointers and the tag out if they are to
    // last longer.
    const KEPPolyBodyOperandIterator& operator*() const { return *this; }
};

class KEP_EXPORT KEPPolyBodyOperandCellIterator {
public:
    virtual ~KEPPolyBodyOperandCellIterator() = default;
    virtual KEPPolyBodyOperandCellIterator& Begin() = 0;
    virtual bool End() const = 0;
    virtual KEPPolyBodyOperandCellIterator& operator++() = 0;
    virtual const KEPPolyBody* GetPolyBody() const = 0;
    virtual const KEPPolyCell* GetCell() const = 0;
    virtual int GetTag() const = 0;

    const KEPPolyBodyOperandCellIterator& operator*() const { return *this; }
};

class KEP_EXPORT KEPPolyCellPointIterator {
public:
    virtual ~KEPPolyCellPointIterator() = default;
    virtual KEPPolyCellPointIterator& Begin() = 0;
    virtual bool End() const = 0;
    virtual KEPPolyCellPointIterator& operator++() = 0;
    virtual int GetTag() const = 0;
    virtual const KEPPolyBody* GetPolyBody() const = 0;
    virtual const KEPPolyCellPoint* GetCellPoint() const = 0;

    const KEPPolyCellPointIterator& operator*() const { return *this; }
};

/// Something of an operand: its position, one of its cells or a point on it.
template <class Item>
struct KEPPolyOperandEntry {
    const KEPPolyBody* body = nullptr;
    const Item* item = nullptr;
    int tag = 0;
};

/// Implements one of the three iterators over a sequence of entries. At the end, its getters give null and 0.
template <class Interface, class Entries>
class KEPPolyOperandEntryIterator : public Interface {
public:
    KEPPolyOperandEntryIterator& Begin() override
    {
        _index = 0;
        return *this;
    }
    // >= rather than == because ++ has no stop: _index may run past _count, and the iterator has
    // to stay at its end.
    bool End() const override { return _index >= _count; }
    KEPPolyOperandEntryIterator& operator++() override
    {
        ++_index;
        return *this;
    }
    const KEPPolyBody* GetPolyBody() const override { return Current().body; }
    int GetTag() const override { return Current().tag; }

protected:
    using Entry = typename Entries::value_type;

    KEPPolyOperandEntryIterator(Entries entries, unsigned int count) : _entries(entries), _count(count) {}
    // Past the end this builds an empty entry instead of reading _entries. Its tag 0 looks like
    // that of a first operand, so tell the end by End and not by the tag.
    Entry Current() const { return _index < _count ? _entries[_index] : Entry(); }

    // Held by value: a std::array brings its entries along, while a std::span copies only the view
    // and leaves the sequence to be kept alive by its owner.
    Entries _entries;
    unsigned int _count;
    unsigned int _index = 0;
};

/// One or two operands, tagged 0 and 1 unless told otherwise.
class KEP_EXPORT KEPPolyBodyOperandIteratorOne final
    : public KEPPolyOperandEntryIterator<KEPPolyBodyOperandIterator,
                                         std::array<KEPPolyOperandEntry<KEPMathTransformation>, 2>> {
public:
    KEPPolyBodyOperandIteratorOne(const KEPPolyBody& body, const KEPMathTransformation* position, int tag = 0)
        : KEPPolyOperandEntryIterator({Entry{&body, position, tag}}, 1)
    {}
    KEPPolyBodyOperandIteratorOne(const KEPPolyBody& body0, const KEPMathTransformation* position0,
                                  const KEPPolyBody& body1, const KEPMathTransformation* position1)
        : KEPPolyBodyOperandIteratorOne(body0, position0, 0, body1, position1, 1)
    {}
    KEPPolyBodyOperandIteratorOne(const KEPPolyBody& body0, const KEPMathTransformation* position0, int tag0,
                                  const KEPPolyBody& body1, const KEPMathTransformation* position1, int tag1)
        : KEPPolyOperandEntryIterator({Entry{&body0, position0, tag0}, Entry{&body1, position1, tag1}}, 2)
    {}

    const KEPMathTransformation* GetPosition() const override { return Current().item; }
    unsigned int Index() const { return _index; }
};

/// At most two operand cells, tagged 0 and 1 unless told otherwise. A pair with a null body or cell is left out.
class KEP_EXPORT KEPPolyBodyOperandCellIteratorOne final
    : public KEPPolyOperandEntryIterator<KEPPolyBodyOperandCellIterator,
                                         std::array<KEPPolyOperandEntry<KEPPolyCell>, 2>> {
public:
    // The null second pair is filtered out by the constructor it delegates to, which leaves one
    // entry, or none if body or cell is null.
    KEPPolyBodyOperandCellIteratorOne(const KEPPolyBody* body, const KEPPolyCell* cell, int tag = 0)
        : KEPPolyBodyOperandCellIteratorOne(body, cell, tag, nullptr, nullptr, 1)
    {}
    KEPPolyBodyOperandCellIteratorOne(const KEPPolyBody* body0, const KEPPolyCell* cell0, const KEPPolyBody* body1,
                                      const KEPPolyCell* cell1)
        : KEPPolyBodyOperandCellIteratorOne(body0, cell0, 0, body1, cell1, 1)
    {}
    KEPPolyBodyOperandCellIteratorOne(const KEPPolyBody* body0, const KEPPolyCell* cell0, int tag0,
                                      const KEPPolyBody* body1, const KEPPolyCell* cell1, int tag1)
        : KEPPolyOperandEntryIterator({}, 0)
    {
        // Pairs that remain close up: with body0 null and the second pair complete, that pair
        // lands in _entries[0] and keeps tag 1. Index() then gives 0, so use the tag to tell the
        // operands apart.
        for (const Entry& entry : {Entry{body0, cell0, tag0}, Entry{body1, cell1, tag1}}) {
            if (entry.body && entry.item)
                _entries[_count++] = entry;
        }
    }

    const KEPPolyCell* GetCell() const override { return Current().item; }
    unsigned int Index() const { return _index; }
};

/// Exactly N cell points, null ones included.
template <unsigned int N>
class KEPPolyNCellPointIterator
    : public KEPPolyOperandEntryIterator<KEPPolyCellPointIterator,
                                         std::array<KEPPolyOperandEntry<KEPPolyCellPoint>, N>> {
public:
    KEPPolyNCellPointIterator(const KEPPolyCellPoint* const points[N], const KEPPolyBody* const bodies[N],
                              const int tags[N])
        : KEPPolyNCellPointIterator()
    {
        for (unsigned int i = 0; i < N; ++i)
            this->_entries[i] = {bodies[i], points[i], tags[i]};
    }

    const KEPPolyCellPoint* GetCellPoint() const override { return this->Current().item; }

protected:
    // Starts with N empty entries and the count already at N, so a derived class only has to fill
    // _entries. Because the count is fixed, a null point does not end the loop, and readers have
    // to test GetCellPoint.
    KEPPolyNCellPointIterator() : KEPPolyNCellPointIterator::KEPPolyOperandEntryIterator({}, N) {}
    unsigned int GetIndex() const { return this->_index; }
};

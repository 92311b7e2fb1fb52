#pragma once

#include "gorvik/body/cells/KEPPolyCell.h"
#include "gorvik/platform/base/KEPEach.h"

/// What all walks over darts share. A walk starts at its construction or at Begin, and KEPEach makes a range of dart
/// pointers of it. It holds no reference, and does not survive an edit of what it walks.
class KEPPolyDartWalk {
public:
    bool End() const { return !_dart; }
    /// Null at the end.
    KEPPolyDart* GetDart() const { return _dart; }
    KEPPolyDart* operator*() const { return _dart; }
    KEPPolyDart* operator->() const { return _dart; }

protected:
    KEPPolyDart* _dart = nullptr;
};

/// Walks an orbit one way from a dart, along two involutions in turn, until one is free or the start comes back.
/// It begins with the first unless that is free, so it sees all of an open orbit only from one of its ends.
template <int First, int Second>
class KEPPolyOrbitIterator : public KEPPolyDartWalk {
public:
    explicit KEPPolyOrbitIterator(const KEPPolyDart* start = nullptr) { Begin(start); }

    void Begin() { Begin(_start); }
    void Begin(const KEPPolyDart* start)
    {
        _dart = _start = const_cast<KEPPolyDart*>(start);
        _involution = start && start->IsFree(First) ? Second : First;
    }
    KEPPolyOrbitIterator& operator++()
    {
        if (_dart) {
            KEPPolyDart* mate = _dart->GetAlpha(_involution);
            _dart = mate == _dart || mate == _start ? nullptr : mate;
            _involution = First + Second - _involution;
        }
        return *this;
    }

private:
    KEPPolyDart* _start = nullptr;
    int _involution = First;
};

/// A loop of a face.
using KEPPolyOrbit01Iterator = KEPPolyOrbitIterator<0, 1>;
/// The sewn sides of an edge.
using KEPPolyOrbit02Iterator = KEPPolyOrbitIterator<0, 2>;
/// A fan of a vertex.
using KEPPolyOrbit12Iterator = KEPPolyOrbitIterator<1, 2>;

/// Walks the representatives of a cell's orbits, as they stand.
class KEPPolyCellOrbitIterator : public KEPPolyDartWalk {
public:
    KEPPolyCellOrbitIterator() = default;
    explicit KEPPolyCellOrbitIterator(const KEPPolyCell& cell) : _cell(&cell) { Begin(); }

    void Begin()
    {
        _link = _cell ? _cell->GetDartLink() : nullptr;
        _dart = _cell ? _cell->GetVeryFirstDart() : nullptr;
    }
    KEPPolyCellOrbitIterator& operator++()
    {
        _link = _link ? _link->next : nullptr;
        _dart = _link ? _link->dart : nullptr;
        return *this;
    }

private:
    const KEPPolyCell* _cell = nullptr;
    const KEPPolyDartLink* _link = nullptr;
};

/// The darts of another walk that a filter accepts. The filter is made anew at each Begin.
template <class Walk, class Filter>
class KEPPolyFilteredWalk : public KEPPolyDartWalk {
public:
    using Cell = typename Walk::Cell;

    KEPPolyFilteredWalk() = default;
    explicit KEPPolyFilteredWalk(const Cell& cell) : _walk(cell) { Settle(); }
    explicit KEPPolyFilteredWalk(const Cell* cell) { Begin(cell); }

    void Begin(const Cell& cell) { *this = KEPPolyFilteredWalk(cell); }
    void Begin(const Cell* cell) { *this = cell ? KEPPolyFilteredWalk(*cell) : KEPPolyFilteredWalk(); }
    void Begin()
    {
        if (!std::exchange(_hasMoved, false))
            return;
        _walk.Begin();
        _filter = {};
        Settle();
    }
    KEPPolyFilteredWalk& operator++()
    {
        _hasMoved = true;
        ++_walk;
        Settle();
        return *this;
    }

    /// What the current dart has; null at the end.
    KEPPolyEdge* GetEdge() const { return _dart ? _dart->GetEdge() : nullptr; }
    KEPPolyFace* GetFace() const { return _dart ? _dart->GetFace() : nullptr; }
    KEPIPolyPoint* GetPoint() const { return _dart ? _dart->GetPoint() : nullptr; }
    KEPIPolyCurve* GetCurve() const { return _dart ? _dart->GetCurve() : nullptr; }

private:
    void Settle()
    {
        while (!_walk.End() && !_filter.Accepts(_walk))
            ++_walk;
        _dart = *_walk;
    }

    Walk _walk;
    Filter _filter;
    bool _hasMoved = false;
};

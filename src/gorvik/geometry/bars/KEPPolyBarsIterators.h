#pragma once

#include "gorvik/geometry/bars/KEPPolyBars.h"

// These iterators start on their first bar, give 0 at their end, and hold no reference on the set.

/// Walks the bars in increasing id.
class KEP_EXPORT KEPPolyBarsBarIterator {
public:
    /// An iterator at its end, to be given a set by Begin.
    KEPPolyBarsBarIterator() = default;
    explicit KEPPolyBarsBarIterator(const KEPPolyBars& bars) { Begin(bars); }

    KEPPolyBarsBarIterator& Begin(const KEPPolyBars& bars);
    KEPPolyBarsBarIterator& Begin();
    KEPPolyBarsBarIterator& operator++();
    bool End() const { return _bar == 0; }
    int Get() const { return _bar; }
    int operator*() const { return Get(); }
    int operator->() const { return Get(); }

private:
    void MoveBeyond(int bar);

    const KEPPolyBars* _Bars = nullptr;
    int _bar = 0;
};

/// Walks the bars of a vertex.
class KEP_EXPORT KEPPolyBarsVertexBarIterator {
public:
    KEPPolyBarsVertexBarIterator(const KEPPolyBars& bars, int vertex) : _bars(&bars), _vertex(vertex) { Begin(); }

    KEPPolyBarsVertexBarIterator& Begin() { return MoveTo(0); }
    KEPPolyBarsVertexBarIterator& operator++() { return MoveTo(_rank + 1); }
    bool End() const { return _bar == 0; }
    int Get() const { return _bar; }
    int operator*() const { return Get(); }
    int operator->() const { return Get(); }

private:
    KEPPolyBarsVertexBarIterator& MoveTo(std::size_t rank);

    const KEPPolyBars* _bars;
    int _vertex;
    std::size_t _rank = 0;
    int _bar = 0;
};

/// Walks the bars that join two vertices, either way round.
class KEP_EXPORT KEPPolyBarsVertexVertexBarIterator {
public:
    KEPPolyBarsVertexVertexBarIterator(const KEPPolyBars& bars, int a, int b)
        : _bars(&bars), _ofFirst(bars, a), _second(b)
    {
        Begin();
    }

    KEPPolyBarsVertexVertexBarIterator& Begin();
    KEPPolyBarsVertexVertexBarIterator& operator++();
    bool End() const { return _ofFirst.End(); }
    int Get() const { return _ofFirst.Get(); }
    int operator*() const { return Get(); }
    int operator->() const { return Get(); }

private:
    KEPPolyBarsVertexVertexBarIterator& SkipOtherBars();

    const KEPPolyBars* _bars;
    KEPPolyBarsVertexBarIterator _ofFirst;
    int _second;
};

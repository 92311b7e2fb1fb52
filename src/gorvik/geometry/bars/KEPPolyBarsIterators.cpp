/*
 * Moves the bar iterators by asking the set again at each step, with bar 0 as the end mark. The
 * walk between two vertices filters the walk around the first.
 */
#include "gorvik/geometry/bars/KEPPolyBarsIterators.h"

KEPPolyBarsBarIterator& KEPPolyBarsBarIterator::Begin(const KEPPolyBars& bars)
{
    _Bars = &bars;
    return Begin();
}

KEPPolyBarsBarIterator& KEPPolyBarsBarIterator::Begin()
{
    if (KEP_ASSERT(_Bars))
        MoveBeyond(0);
    return *this;
}

KEPPolyBarsBarIterator& KEPPolyBarsBarIterator::operator++()
{
    if (KEP_ASSERT(_Bars) && !End())
        MoveBeyond(_bar);
    return *this;
}

void KEPPolyBarsBarIterator::MoveBeyond(int bar)
{
    _bar = 0;
    // With bar 2 removed, a step from 1 tests 2 and stops on 3.
    while (_bar == 0 && bar < _Bars->GetMaxBarIndex()) {
        if (_Bars->IsBarDefined(++bar))
            _bar = bar;
    }
}

KEPPolyBarsVertexBarIterator& KEPPolyBarsVertexBarIterator::MoveTo(std::size_t rank)
{
    const std::span bars = _bars->BarsOf(_vertex);
    _rank = rank;
    _bar = rank < bars.size() ? bars[rank] : 0;
    return *this;
}

KEPPolyBarsVertexVertexBarIterator& KEPPolyBarsVertexVertexBarIterator::Begin()
{
    _ofFirst.Begin();
    return SkipOtherBars();
}

KEPPolyBarsVertexVertexBarIterator& KEPPolyBarsVertexVertexBarIterator::operator++()
{
    ++_ofFirst;
    return SkipOtherBars();
}

KEPPolyBarsVertexVertexBarIterator& KEPPolyBarsVertexVertexBarIterator::SkipOtherBars()
{
    int first = 0;
    int second = 0;
    // At the end Get gives 0, which GetBar refuses, so the loop stops there as well.
    while (_bars->GetBar(Get(), first, second) == S_OK && first != _second && second != _second)
        ++_ofFirst;
    return *this;
}

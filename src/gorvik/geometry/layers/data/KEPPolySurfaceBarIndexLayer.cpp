/*
 * Keeps two views of one numbering: a hash map from the ordered vertex pair to its index, and an
 * array from index - 1 back to the pair. Removal drops the bar from the map and queues its index,
 * leaving the array as it was. A slot is therefore in use only while the map leads back to it.
 */
#include "gorvik/geometry/layers/data/KEPPolySurfaceBarIndexLayer.h"

#include "gorvik/geometry/containers/KEPPolyFlatStorage.h"

KEPPolySurfaceBarIndexLayer::KEPPolySurfaceBarIndexLayer(unsigned int expectedSize)
{
    if (KEPSucceeded(KEPPolyGrowTo(_bars, expectedSize)))
        _indices.Reserve(static_cast<int>(expectedSize));
}

KEPStatus KEPPolySurfaceBarIndexLayer::Add(int a, int b, unsigned int& index)
{
    index = 0;
    const Bar bar = MakeBar(a, b);
    if (_indices.Contains(bar))
        return S_FALSE;
    KEP_TRY(TakeIndex(index));
    _bars[index - 1] = bar;
    return _indices.Insert(bar, index);
}

KEPStatus KEPPolySurfaceBarIndexLayer::FindOrAddBar(int a, int b, unsigned int& index)
{
    index = GetIndex(a, b);
    return index != 0 ? S_OK : Add(a, b, index);
}

void KEPPolySurfaceBarIndexLayer::GetBar(unsigned int index, int& a, int& b) const
{
    if (const Bar* bar = FindBar(index)) {
        a = bar->first;
        b = bar->second;
    }
}

KEPStatus KEPPolySurfaceBarIndexLayer::Remove(unsigned int index)
{
    const Bar* bar = FindBar(index);
    if (!bar)
        return S_FALSE;
    _freeIndices.push_back(index);
    return _indices.Remove(*bar);
}

const KEPPolySurfaceBarIndexLayer::Bar* KEPPolySurfaceBarIndexLayer::FindBar(unsigned int index) const
{
    // A free slot keeps its last bar, which no longer maps back to it.
    const Bar* bar = KEPPolyFindRecord(_bars, index);
    return bar && _indices.GetOr(*bar) == index ? bar : nullptr;
}

KEPStatus KEPPolySurfaceBarIndexLayer::TakeIndex(unsigned int& index)
{
    if (!_freeIndices.empty()) {
        index = _freeIndices.back();
        _freeIndices.pop_back();
        return S_OK;
    }
    // With no free index, 1 to Size() are all in use. For 16 bars in 16 slots and an increment of
    // 16, the array grows to 32 and the new bar gets 17.
    if (Size() == std::ssize(_bars))
        KEP_TRY(KEPPolyGrowTo(_bars, std::ssize(_bars) + std::max(_increment, 1U)));
    index = Size() + 1;
    return S_OK;
}

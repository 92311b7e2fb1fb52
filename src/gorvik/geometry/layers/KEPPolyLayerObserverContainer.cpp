#include "gorvik/geometry/layers/KEPPolyLayerObserverContainer.h"

#include <algorithm>
#include <ranges>

KEPPolyLayerObserverContainer::~KEPPolyLayerObserverContainer()
{
    // Taken out first: an observer that dies may try to unregister.
    for (Pair& pair : std::exchange(_pairs, {})) {
        pair.layer.Reset();
        pair.observer.Reset();
    }
}

KEPStatus KEPPolyLayerObserverContainer::Add(KEPIPolyLayer* layer, KEPIPolySurfaceObserver* observer)
{
    if (!layer && !observer)
        return S_FALSE;
    _pairs.push_back({KEPShare(layer), KEPShare(observer), _nextRank++});
    return S_OK;
}

template <class Half>
KEPStatus KEPPolyLayerObserverContainer::RemovePair(KEPRef<Half> Pair::*half, const Half* object)
{
    if (!object)
        return S_OK;
    const auto found =
        std::find_if(_pairs.rbegin(), _pairs.rend(), [&](const Pair& pair) { return pair.*half == object; });
    if (found == _pairs.rend())
        return S_FALSE;
    Pair removed = std::move(*found);
    _pairs.erase(std::prev(found.base()));
    removed.layer.Reset();
    removed.observer.Reset();
    return S_OK;
}

KEPStatus KEPPolyLayerObserverContainer::Remove(KEPIPolyLayer* layer)
{
    return RemovePair(&Pair::layer, layer);
}

KEPStatus KEPPolyLayerObserverContainer::Remove(KEPIPolySurfaceObserver* observer)
{
    return RemovePair(&Pair::observer, observer);
}

KEPStatus KEPPolyLayerObserverContainer::RemoveOldest(KEPIPolySurfaceObserver* observer)
{
    if (!observer)
        return S_OK;
    const auto found = std::ranges::find_if(_pairs, [&](const Pair& pair) { return pair.observer == observer; });
    if (found == _pairs.end())
        return S_FALSE;
    Pair removed = std::move(*found);
    _pairs.erase(found);
    removed.layer.Reset();
    removed.observer.Reset();
    return S_OK;
}

KEPIPolyLayer* KEPPolyLayerObserverContainer::FindLayer(const _GUID& classID) const
{
    for (const auto& pair : std::ranges::reverse_view(_pairs)) {
        if (pair.layer && pair.layer->GetClassID() == classID)
            return pair.layer.Get();
    }
    return nullptr;
}

KEPIPolyFaceSurface* KEPPolyLayerObserverContainer::FindFaceSurface() const
{
    for (const Pair& pair : _pairs) {
        if (KEPIPolyFaceSurface* face = pair.observer ? pair.observer->CastAsPolyFaceSurface() : nullptr)
            return face;
    }
    return nullptr;
}

KEPIPolyLayerIterator* KEPPolyLayerObserverContainer::NewIterator(const KEPPolyLayerObserverContainer& container)
{
    return new KEPPolyLayerObserverContainerIterator(container);
}

KEPIPolyLayerIterator* KEPPolyLayerObserverContainer::NewIterator(const KEPPolyLayerObserverContainer& container,
                                                                  const _GUID& classID)
{
    return new KEPPolyLayerObserverContainerClassIterator(container, classID);
}

void KEPPolyLayerObserverContainer::AddLayersTo(KEPPolyLayerListIterator& iterator, const _GUID* classID) const
{
    for (const Pair& pair : _pairs)
        iterator.Add(pair.layer.Get(), classID);
}

/*
 * Layers are appended at the back of a vector and searched from the back, which is how the newest
 * match wins. Look-ups borrow a pointer through Find or operator[] and leave the answer to
 * KEPHandOut. Iterators fill themselves through AddLayersTo, which runs from the front.
 */
#include "gorvik/geometry/layers/KEPPolyLayerContainer.h"

#include <algorithm>

KEPPolyLayerContainer::~KEPPolyLayerContainer()
{
    // The list is emptied before the first release, so a layer that calls back while it dies finds
    // no entries.
    for (auto& layer : std::exchange(_layers, {}))
        layer.Reset();
}

KEPStatus KEPPolyLayerContainer::AddLayer(KEPIPolyLayer* layer)
{
    if (!layer)
        return S_FALSE;
    _layers.push_back(KEPShare(layer));
    return S_OK;
}

KEPStatus KEPPolyLayerContainer::RemoveLayer(KEPIPolyLayer* layer)
{
    if (!layer)
        return S_OK;
    const auto found = std::find(_layers.rbegin(), _layers.rend(), layer);
    if (found == _layers.rend())
        return S_FALSE;
    const auto keptUntilErased = std::move(*found);
    // base() points one past the entry found, hence prev: in A, B, A the search for A stops at
    // index 2 and base() is index 3. The reference moved out above is released on return, once the
    // entry is gone.
    _layers.erase(std::prev(found.base()));
    return S_OK;
}

KEPStatus KEPPolyLayerContainer::GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const
{
    return KEPHandOut(Find(classID), layer);
}

KEPStatus KEPPolyLayerContainer::GetLayer(unsigned int index, KEPIPolyLayer*& layer) const
{
    return KEPHandOut((*this)[index], layer);
}

KEPIPolyLayerIterator* KEPPolyLayerContainer::NewIterator(const KEPPolyLayerContainer& container)
{
    return new KEPPolyLayerContainerIterator(container);
}

KEPIPolyLayerIterator* KEPPolyLayerContainer::NewIterator(const KEPPolyLayerContainer& container, const _GUID& classID)
{
    return new KEPPolyLayerContainerClassIterator(container, classID);
}

void KEPPolyLayerContainer::AddLayersTo(KEPPolyLayerListIterator& iterator, const _GUID* classID) const
{
    for (const auto& layer : _layers)
        iterator.Add(layer.Get(), classID);
}

KEPIPolyLayer* KEPPolyLayerContainer::Find(const _GUID& classID) const
{
    const auto found = std::find_if(_layers.rbegin(), _layers.rend(),
                                    [&](const auto& layer) { return layer->GetClassID() == classID; });
    return found == _layers.rend() ? nullptr : found->Get();
}

#include "gorvik/geometry/layers/KEPPolyLayerObserverContainer.h"

#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"

#include <algorithm>
#include <ranges>

KEPPolyLayerObserverContainer::~KEPPolyLayerObserverContainer()
{
    // Taken out first: an observer that dies may try to unregister.
    _newestWithLayer.RemoveAll();
    _newestWithObserver.RemoveAll();
    _layers.clear();
    _faceRecords.clear();
    for (Pair& pair : std::exchange(_pairs, {})) {
        pair.layer.Reset();
        pair.observer.Reset();
    }
}

KEPStatus KEPPolyLayerObserverContainer::Add(KEPIPolyLayer* layer, KEPIPolySurfaceObserver* observer)
{
    if (!layer && !observer)
        return S_FALSE;
    Pair& pair = _pairs.emplace_back(KEPShare(layer), KEPShare(observer), _nextRank);
    try {
        List(pair);
    } catch (...) {
        Unlist(pair);
        _pairs.pop_back();
        throw;
    }
    ++_nextRank;
    if (layer)
        KEPPolySurfaceFlagLayer::NoteLayerMoved(*layer);
    return S_OK;
}

void KEPPolyLayerObserverContainer::List(Pair& pair)
{
    if (pair.layer) {
        _layers.push_back({pair.rank, pair.layer.Get()});
        pair.olderWithLayer = std::exchange(_newestWithLayer.FindOrInsert(pair.layer.Get(), NoRank).first, pair.rank);
    }
    if (pair.observer) {
        if (KEPIPolyFaceSurface* record = pair.observer->CastAsPolyFaceSurface())
            _faceRecords.emplace_hint(_faceRecords.end(), pair.rank, record);
        pair.olderWithObserver =
            std::exchange(_newestWithObserver.FindOrInsert(pair.observer.Get(), NoRank).first, pair.rank);
    }
}

KEPStatus KEPPolyLayerObserverContainer::Remove(KEPIPolyLayer* layer)
{
    return RemovePair(_newestWithLayer, layer);
}

KEPStatus KEPPolyLayerObserverContainer::Remove(KEPIPolySurfaceObserver* observer)
{
    return RemovePair(_newestWithObserver, observer);
}

KEPStatus KEPPolyLayerObserverContainer::RemovePair(Newest& newest, const void* object)
{
    if (!object)
        return S_OK;
    const Rank* found = newest.Find(object);
    if (!found)
        return S_FALSE;
    Pair& pair = PairOf(*found);
    Unlist(pair);
    KEPRef<KEPIPolyLayer> layer = std::move(pair.layer);
    KEPRef<KEPIPolySurfaceObserver> observer = std::move(pair.observer);
    ++_nbHoles;
    DropHoles();
    if (layer)
        KEPPolySurfaceFlagLayer::NoteLayerMoved(*layer);
    // Released once the container is whole again, since either may unregister others as it goes.
    layer.Reset();
    observer.Reset();
    return S_OK;
}

void KEPPolyLayerObserverContainer::Unlist(const Pair& pair)
{
    // Also undoes a List that stopped half-way.
    if (pair.layer) {
        Unchain(_newestWithLayer, pair.layer.Get(), &Pair::olderWithLayer, pair);
        if (const auto held = std::ranges::lower_bound(_layers, pair.rank, {}, &HeldLayer::rank);
            held != _layers.end() && held->rank == pair.rank)
            _layers.erase(held);
    }
    if (pair.observer) {
        Unchain(_newestWithObserver, pair.observer.Get(), &Pair::olderWithObserver, pair);
        _faceRecords.erase(pair.rank);
    }
}

void KEPPolyLayerObserverContainer::Unchain(Newest& newest, const void* object, Rank Pair::*older, const Pair& pair)
{
    Rank* head = newest.Find(object);
    if (!head)
        return;
    if (*head == pair.rank) {
        if (pair.*older == NoRank)
            newest.Remove(object);
        else
            *head = pair.*older;
        return;
    }
    // The same object in several pairs is rare, and then in few.
    for (Pair* later = &PairOf(*head); later->*older != NoRank; later = &PairOf(later->*older)) {
        if (later->*older == pair.rank) {
            later->*older = pair.*older;
            return;
        }
    }
}

void KEPPolyLayerObserverContainer::DropHoles()
{
    // Each pair is moved at most once for each hole made before it, so removals cost a constant on average.
    if (_nbHoles <= 16 || _nbHoles <= _pairs.size() / 2)
        return;
    std::erase_if(_pairs, [](const Pair& pair) { return !pair.layer && !pair.observer; });
    _nbHoles = 0;
}

std::size_t KEPPolyLayerObserverContainer::CountOlderThan(Rank rank) const
{
    return static_cast<std::size_t>(std::ranges::lower_bound(_pairs, rank, {}, &Pair::rank) - _pairs.begin());
}

KEPIPolyLayer* KEPPolyLayerObserverContainer::FindLayer(const _GUID& classID) const
{
    for (const HeldLayer& held : std::ranges::reverse_view(_layers)) {
        if (held.layer->GetClassID() == classID)
            return held.layer;
    }
    return nullptr;
}

KEPIPolyFaceSurface* KEPPolyLayerObserverContainer::FindFaceSurface() const
{
    return _faceRecords.empty() ? nullptr : _faceRecords.begin()->second;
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
    for (const HeldLayer& held : _layers)
        iterator.Add(held.layer, classID);
}

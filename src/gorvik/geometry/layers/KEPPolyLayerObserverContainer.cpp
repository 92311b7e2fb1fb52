/*
 * Keeps pairs of a layer and an observer in the order of a rank that grows with each addition. Add
 * appends a pair, and List enters it in _layers and in the index, if there is one. A removal finds
 * its pair, takes it off both with Unlist, empties it in place and lets DropHoles compact the
 * vector now and then. Pairs are referred to by rank, since additions and compaction move them in
 * memory, and the binary searches need _pairs and _layers to stay in rank order.
 */
#include "gorvik/geometry/layers/KEPPolyLayerObserverContainer.h"

#include <algorithm>
#include <ranges>

KEPPolyLayerObserverContainer::~KEPPolyLayerObserverContainer()
{
    // Taken out first: an observer that dies may try to unregister.
    _index.reset();
    _layers.clear();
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
        // Unlist uses the two halves as keys, so it must run before pop_back lets them go. The
        // rank was not used up, and the next addition takes it again.
        Unlist(pair);
        _pairs.pop_back();
        throw;
    }
    ++_nextRank;
    return S_OK;
}

void KEPPolyLayerObserverContainer::List(Pair& pair)
{
    if (pair.layer)
        _layers.push_back({pair.rank, pair.layer.Get()});
    // With NbPairsToIndex at 8, the ninth live pair makes the index, which then stays even if the
    // pairs become few again. MakeIndex covers the new pair too, as it is already in _pairs.
    if (_index)
        AddToIndex(*_index, pair);
    else if (GetNbPairs() > NbPairsToIndex)
        MakeIndex();
}

void KEPPolyLayerObserverContainer::MakeIndex()
{
    // Built aside, so that an exception leaves _index null and searches stay linear.
    auto index = std::make_unique<Index>();
    for (Pair& pair : _pairs) {
        if (pair.layer || pair.observer)
            AddToIndex(*index, pair);
    }
    _index = std::move(index);
}

void KEPPolyLayerObserverContainer::AddToIndex(Index& index, Pair& pair)
{
    if (pair.layer) {
        // Puts the pair at the head of its layer's chain, so pairs must come oldest first. For a
        // layer in pairs 2 and 5, the head is 5, pair 5 points to 2, and pair 2 holds NoRank.
        Rank& newest = index.newestWithLayer.FindOrInsert(pair.layer.Get(), NoRank).first;
        pair.olderWithLayer = std::exchange(newest, pair.rank);
    }
    if (pair.observer) {
        // Ranks only grow, so the record belongs at the end of the map, and the first entry is the
        // oldest one.
        if (KEPIPolyFaceSurface* record = pair.observer->CastAsPolyFaceSurface())
            index.faceRecords.emplace_hint(index.faceRecords.end(), pair.rank, record);
        Rank& newest = index.newestWithObserver.FindOrInsert(pair.observer.Get(), NoRank).first;
        pair.olderWithObserver = std::exchange(newest, pair.rank);
    }
}

KEPStatus KEPPolyLayerObserverContainer::Remove(KEPIPolyLayer* layer)
{
    return layer ? RemovePair(FindNewest(&Pair::layer, layer)) : S_OK;
}

KEPStatus KEPPolyLayerObserverContainer::Remove(KEPIPolySurfaceObserver* observer)
{
    return observer ? RemovePair(FindNewest(&Pair::observer, observer)) : S_OK;
}

KEPStatus KEPPolyLayerObserverContainer::RemoveOldest(KEPIPolySurfaceObserver* observer)
{
    return observer ? RemovePair(FindOldest(observer)) : S_OK;
}

KEPStatus KEPPolyLayerObserverContainer::RemovePair(Pair* pair)
{
    if (!pair)
        return S_FALSE;
    // Unlist comes first because it needs both halves. They are then moved out to leave a hole,
    // which keeps its rank so that the order holds. DropHoles may move the pairs, so the pointer
    // must not be used after it.
    Unlist(*pair);
    KEPRef<KEPIPolyLayer> layer = std::move(pair->layer);
    KEPRef<KEPIPolySurfaceObserver> observer = std::move(pair->observer);
    ++_nbHoles;
    DropHoles();
    // Released once the container is whole again, since either may unregister others as it goes.
    layer.Reset();
    observer.Reset();
    return S_OK;
}

template <class Half>
KEPPolyLayerObserverContainer::Pair* KEPPolyLayerObserverContainer::FindNewest(KEPRef<Half> Pair::*half,
                                                                               const Half* object)
{
    if (_index) {
        const Newest& newest =
            std::is_same_v<Half, KEPIPolyLayer> ? _index->newestWithLayer : _index->newestWithObserver;
        const Rank* found = newest.Find(object);
        return found ? &PairOf(*found) : nullptr;
    }
    // Holes cannot match, since the callers turn null away beforehand.
    const auto found =
        std::ranges::find_if(std::ranges::reverse_view(_pairs), [&](const Pair& pair) { return pair.*half == object; });
    return found != _pairs.rend() ? &*found : nullptr;
}

KEPPolyLayerObserverContainer::Pair* KEPPolyLayerObserverContainer::FindOldest(const KEPIPolySurfaceObserver* observer)
{
    if (_index) {
        const Rank* newest = _index->newestWithObserver.Find(observer);
        Pair* oldest = newest ? &PairOf(*newest) : nullptr;
        while (oldest && oldest->olderWithObserver != NoRank)
            oldest = &PairOf(oldest->olderWithObserver);
        return oldest;
    }
    const auto found = std::ranges::find_if(_pairs, [&](const Pair& pair) { return pair.observer == observer; });
    return found != _pairs.end() ? &*found : nullptr;
}

void KEPPolyLayerObserverContainer::Unlist(const Pair& pair)
{
    // Also undoes a List that stopped half-way.
    if (pair.layer) {
        // Searched by rank and not by pointer, since one layer may have several entries here.
        if (const auto held = std::ranges::lower_bound(_layers, pair.rank, {}, &HeldLayer::rank);
            held != _layers.end() && held->rank == pair.rank)
            _layers.erase(held);
    }
    if (!_index)
        return;
    if (pair.layer)
        Unchain(_index->newestWithLayer, pair.layer.Get(), &Pair::olderWithLayer, pair);
    if (pair.observer) {
        Unchain(_index->newestWithObserver, pair.observer.Get(), &Pair::olderWithObserver, pair);
        _index->faceRecords.erase(pair.rank);
    }
}

void KEPPolyLayerObserverContainer::Unchain(Newest& newest, const void* object, Rank Pair::*older, const Pair& pair)
{
    Rank* head = newest.Find(object);
    if (!head)
        return;
    // With a chain of 5 then 2, removing 5 makes 2 the head, and removing 2 leaves 5 with NoRank.
    // The key goes with its last pair.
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

// The size counts the holes too. With 40 entries, 20 holes are left alone and the 21st brings the
// vector down to 19. With 20 entries, the limit of 16 decides, and the 17th hole does it.
void KEPPolyLayerObserverContainer::DropHoles()
{
    // Each pair is moved at most once for each hole made before it, so removals cost a constant on average.
    if (_nbHoles <= 16 || _nbHoles <= _pairs.size() / 2)
        return;
    std::erase_if(_pairs, [](const Pair& pair) { return !pair.layer && !pair.observer; });
    _nbHoles = 0;
}

// The count is also the index of the pair with that rank, if it is held: among ranks 0, 1, 4 and
// 7, rank 4 gives 2. PairOf relies on this.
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
    // The lowest rank comes first in the map, so this gives the same record as the walk below.
    if (_index)
        return _index->faceRecords.empty() ? nullptr : _index->faceRecords.begin()->second;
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
    // Going through _layers passes over holes and pairs that have only an observer.
    for (const HeldLayer& held : _layers)
        iterator.Add(held.layer, classID);
}

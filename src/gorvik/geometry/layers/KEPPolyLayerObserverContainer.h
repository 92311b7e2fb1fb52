#pragma once

#include "gorvik/geometry/layers/KEPPolyLayerIterators.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

/// The layers and observers of a surface, as pairs of which one half may be null, with a reference on each half.
/// Look-ups and removals take the newest pair that matches.
class KEP_EXPORT KEPPolyLayerObserverContainer {
public:
    KEPPolyLayerObserverContainer() = default;
    ~KEPPolyLayerObserverContainer();
    KEPPolyLayerObserverContainer(const KEPPolyLayerObserverContainer&) = delete;
    KEPPolyLayerObserverContainer& operator=(const KEPPolyLayerObserverContainer&) = delete;

    /// S_FALSE when both are null.
    KEPStatus Add(KEPIPolyLayer* layer, KEPIPolySurfaceObserver* observer);
    /// Both remove one whole pair and release its layer first. S_FALSE when no pair matches, but S_OK for null.
    KEPStatus Remove(KEPIPolyLayer* layer);
    KEPStatus Remove(KEPIPolySurfaceObserver* observer);
    /// The same, but removes the oldest pair of the observer, as a plain list of observers does.
    KEPStatus RemoveOldest(KEPIPolySurfaceObserver* observer);

    /// Hands out a reference, or null with S_FALSE.
    KEPStatus GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const
    {
        return KEPHandOut(FindLayer(classID), layer);
    }
    bool HasLayer(const _GUID& classID) const { return FindLayer(classID) != nullptr; }
    /// Lends the layer; null when there is none.
    KEPIPolyLayer* FindLayer(const _GUID& classID) const;
    /// Lends the oldest observer that is the record of a body face; null when there is none.
    KEPIPolyFaceSurface* FindFaceSurface() const;

    /// The pairs, from index 0. The halves are lent and may be null.
    std::size_t GetNbPairs() const { return _pairs.size(); }
    KEPIPolyLayer* LayerAt(std::size_t index) const { return _pairs[index].layer.Get(); }
    KEPIPolySurfaceObserver* ObserverAt(std::size_t index) const { return _pairs[index].observer.Get(); }

    /// Iterators for the caller to release, over the layers held now, oldest first.
    static KEPIPolyLayerIterator* NewIterator(const KEPPolyLayerObserverContainer& container);
    static KEPIPolyLayerIterator* NewIterator(const KEPPolyLayerObserverContainer& container, const _GUID& classID);
    /// Appends the layers, or those of one class, to what the iterator walks.
    void AddLayersTo(KEPPolyLayerListIterator& iterator, const _GUID* classID = nullptr) const;

    // Sending an event, such as `React(&KEPIPolySurfaceObserver::ReactToAddVertex, vertex)`. An event of
    // KEPIPolyMeshObserver reaches mesh observers only. Observers may come and go meanwhile: those that came hear
    // nothing of it, and those that went hear no more.

    /// Sends the event from the newest observer to the oldest.
    template <class Observer, class... Parameters, class... Arguments>
    void Prepare(KEPStatus (Observer::*event)(Parameters...), const Arguments&... arguments) const
    {
        for (std::size_t count = _pairs.size(); count > 0;) {
            const Rank rank = _pairs[count - 1].rank;
            Send(_pairs[count - 1], event, arguments...);
            count = CountOlderThan(rank, count - 1);
        }
    }

    /// Sends the event from the oldest observer to the newest.
    template <class Observer, class... Parameters, class... Arguments>
    void React(KEPStatus (Observer::*event)(Parameters...), const Arguments&... arguments) const
    {
        const Rank firstLate = _nextRank;
        for (std::size_t index = 0; index < _pairs.size() && _pairs[index].rank < firstLate;) {
            const Rank rank = _pairs[index].rank;
            Send(_pairs[index], event, arguments...);
            index = CountOlderThan(rank + 1, index + 1);
        }
    }

private:
    /// Grows with every addition, so that a walk finds its place again after a removal.
    using Rank = std::uint64_t;

    struct Pair {
        KEPRef<KEPIPolyLayer> layer;
        KEPRef<KEPIPolySurfaceObserver> observer;
        Rank rank = 0;
    };

    /// Takes the observer's reference before the call, which may remove the pair.
    template <class Observer, class... Parameters, class... Arguments>
    static void Send(const Pair& pair, KEPStatus (Observer::*event)(Parameters...), const Arguments&... arguments)
    {
        const KEPRef<KEPIPolySurfaceObserver> observer = pair.observer;
        if (!observer)
            return;
        if constexpr (std::is_same_v<Observer, KEPIPolySurfaceObserver>)
            (*observer.*event)(arguments...);
        else if (KEPIPolyMeshObserver* meshObserver = observer->CastAsPolyMeshObserver())
            (meshObserver->*event)(arguments...);
    }

    std::size_t CountOlderThan(Rank rank, std::size_t atMost) const
    {
        std::size_t count = atMost < _pairs.size() ? atMost : _pairs.size();
        while (count > 0 && _pairs[count - 1].rank >= rank)
            --count;
        return count;
    }

    template <class Half>
    KEPStatus RemovePair(KEPRef<Half> Pair::*half, const Half* object);

    std::vector<Pair> _pairs;
    Rank _nextRank = 0;
};

using KEPPolyLayerObserverContainerIterator = KEPPolyAllLayersIterator<KEPPolyLayerObserverContainer>;
using KEPPolyLayerObserverContainerClassIterator = KEPPolyClassLayersIterator<KEPPolyLayerObserverContainer>;

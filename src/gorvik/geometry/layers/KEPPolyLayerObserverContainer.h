#pragma once

#include "gorvik/geometry/layers/KEPPolyLayerIterators.h"
#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

#include <map>
#include <memory>
#include <ranges>

/// The layers and observers of a surface, as pairs of which one half may be null, with a reference on each half.
/// Look-ups and removals take the newest pair that matches. Once the pairs are many, as on a mesh that holds many
/// faces or lines, adding and removing one costs the same however many there are, and so does finding a layer or the
/// record of a body face.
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

    std::size_t GetNbPairs() const { return _pairs.size() - _nbHoles; }

    /// The layers held, lent, oldest first and as often as each is held: a range that lasts until the next change.
    auto Layers() const { return _layers | std::views::transform(&HeldLayer::layer); }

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
        // Most surfaces have no observer, and their edits should pay nothing for it.
        if (!_pairs.empty())
            SendFromNewest(event, arguments...);
    }

    /// Sends the event from the oldest observer to the newest.
    template <class Observer, class... Parameters, class... Arguments>
    void React(KEPStatus (Observer::*event)(Parameters...), const Arguments&... arguments) const
    {
        if (!_pairs.empty())
            SendFromOldest(event, arguments...);
    }

private:
    /// Grows with every addition, so that a walk finds its place again after the pairs have moved.
    using Rank = std::uint64_t;
    static constexpr Rank NoRank = ~Rank(0);

    /// A removed pair stays where it was, with both halves null, until the holes are too many.
    struct Pair {
        KEPRef<KEPIPolyLayer> layer;
        KEPRef<KEPIPolySurfaceObserver> observer;
        Rank rank = 0;
        /// With an index, the next older pairs with the same layer and with the same observer; NoRank when none.
        Rank olderWithLayer = NoRank;
        Rank olderWithObserver = NoRank;
    };

    struct HeldLayer {
        Rank rank;
        KEPIPolyLayer* layer;
    };

    /// The newest pair that holds each layer, or each observer.
    using Newest = KEPHashMap<const void*, Rank>;

    /// Made once the pairs are more than a few, so that the many surfaces with few of them keep small.
    struct Index {
        Newest newestWithLayer;
        Newest newestWithObserver;
        std::map<Rank, KEPIPolyFaceSurface*> faceRecords;
    };
    static constexpr std::size_t NbPairsToIndex = 8;

    template <class Observer, class... Parameters, class... Arguments>
    [[gnu::noinline]] void SendFromNewest(KEPStatus (Observer::*event)(Parameters...),
                                          const Arguments&... arguments) const
    {
        for (std::size_t count = _pairs.size(); count > 0;) {
            const Rank rank = _pairs[count - 1].rank;
            Send(_pairs[count - 1], event, arguments...);
            count = CountOlderThan(rank, count - 1);
        }
    }

    template <class Observer, class... Parameters, class... Arguments>
    [[gnu::noinline]] void SendFromOldest(KEPStatus (Observer::*event)(Parameters...),
                                          const Arguments&... arguments) const
    {
        const Rank firstLate = _nextRank;
        for (std::size_t index = 0; index < _pairs.size() && _pairs[index].rank < firstLate;) {
            const Rank rank = _pairs[index].rank;
            Send(_pairs[index], event, arguments...);
            index = CountOlderThan(rank + 1, index + 1);
        }
    }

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

    /// The number of pairs older than a rank, which is the guess unless the pairs have moved since.
    std::size_t CountOlderThan(Rank rank, std::size_t guess) const
    {
        const bool isRight = guess <= _pairs.size() && (guess == _pairs.size() || _pairs[guess].rank >= rank) &&
                             (guess == 0 || _pairs[guess - 1].rank < rank);
        return isRight ? guess : CountOlderThan(rank);
    }
    std::size_t CountOlderThan(Rank rank) const;
    /// The pair must be held.
    Pair& PairOf(Rank rank) { return _pairs[CountOlderThan(rank)]; }

    /// S_FALSE for null.
    KEPStatus RemovePair(Pair* pair);
    template <class Half>
    Pair* FindNewest(KEPRef<Half> Pair::*half, const Half* object);
    Pair* FindOldest(const KEPIPolySurfaceObserver* observer);
    void List(Pair& pair);
    void MakeIndex();
    void AddToIndex(Index& index, Pair& pair);
    void Unlist(const Pair& pair);
    void Unchain(Newest& newest, const void* object, Rank Pair::*older, const Pair& pair);
    void DropHoles();

    std::vector<Pair> _pairs;
    std::size_t _nbHoles = 0;
    Rank _nextRank = 0;
    /// The pairs that have a layer, oldest first.
    std::vector<HeldLayer> _layers;
    std::unique_ptr<Index> _index;
};

using KEPPolyLayerObserverContainerIterator = KEPPolyAllLayersIterator<KEPPolyLayerObserverContainer>;
using KEPPolyLayerObserverContainerClassIterator = KEPPolyClassLayersIterator<KEPPolyLayerObserverContainer>;

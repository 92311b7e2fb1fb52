/*
 * Keeps a set of bars, each joining two vertices, with a record per bar and a list of bar ids per
 * vertex that must always agree. Ids count from 1, with 0 for none, and those of removed bars are
 * used again. Observers hear of additions, removals and merges. A graph made on a mesh also
 * watches that mesh, so that removing or merging mesh vertices updates the bars; a merge started
 * here mutes that link while it is passed on to the mesh.
 */
#include "gorvik/geometry/bars/KEPPolyBars.h"

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include <algorithm>
#include <vector>

// A flag and not a count: one Resume ends any number of calls.
KEPStatus KEPPolyBarsMeshObserver::Suspend()
{
    _isSuspended = true;
    return S_OK;
}

KEPStatus KEPPolyBarsMeshObserver::Resume()
{
    _isSuspended = false;
    return S_OK;
}

KEPStatus KEPPolyBarsMeshObserver::PrepareToRemoveVertex(int vertex)
{
    if (_isSuspended)
        return S_OK;
    // Works on a copy, since each removal shortens the list being read. Going from newest to
    // oldest lets Detach, which searches from the end, find each bar at once.
    const std::span current = _bars.BarsOf(vertex);
    for (const int bar : std::vector(current.rbegin(), current.rend()))
        _bars.RemoveBar(bar);
    return S_OK;
}

KEPStatus KEPPolyBarsMeshObserver::PrepareToMergeVertices(int kept, int removed)
{
    if (!_isSuspended)
        _bars.FinalMergeVertices(kept, removed);
    return S_OK;
}

KEPPolyBars::KEPPolyBars() = default;

KEPPolyBars::KEPPolyBars(KEPIPolyMesh& mesh)
    : _mesh(KEPShare(&mesh)), _meshObserver(KEPMake<KEPPolyBarsMeshObserver>(*this))
{
    mesh.RegisterObserver(*_meshObserver);
}

KEPPolyBars::~KEPPolyBars()
{
    if (_mesh)
        _mesh->UnregisterObserver(*_meshObserver);
    // Each call unlinks the head of the list, so the loop ends when no observer is left.
    while (_newestObserver)
        UnregisterObserver(*_newestObserver);
}

// Calls the observers from the newest to the oldest. The references held in the list keep an
// observer alive even if it unregisters during the calls, and the test on its graph then skips it.
template <class Event, class... Arguments>
void KEPPolyBars::Tell(Event event, Arguments... arguments) const
{
    if (!_newestObserver)
        return;
    // Taken before the first call: one that leaves meanwhile takes its links along, and one that comes hears nothing.
    std::vector<KEPRef<KEPPolyBarsObserver>> told;
    for (KEPPolyBarsObserver* observer = _newestObserver.Get(); observer; observer = observer->_next.Get())
        told.push_back(KEPShare(observer));
    for (const KEPRef<KEPPolyBarsObserver>& observer : told) {
        if (observer->_bars == this)
            (*observer.*event)(arguments...);
    }
}

// Does not look for an existing bar, so two vertices can be joined more than once; Insert is the
// one that asks first.
KEPStatus KEPPolyBars::AddBar(int first, int second, int& bar)
{
    bar = 0;
    if (first == second || first == 0 || second == 0)
        return S_FALSE;
    // The first field of a removed record holds the id removed before it. After removing 3 and
    // then 5, new bars get 5, then 3, and only then a new record.
    const int id =
        _lastRemoved != 0 ? std::exchange(_lastRemoved, _records[_lastRemoved - 1].first) : _records.PushBack();
    if (id == 0)
        return S_FALSE;
    _records[id - 1] = {first, second};
    ++_nbBars;
    _barsOfVertex[first].push_back(id);
    _barsOfVertex[second].push_back(id);
    bar = id;
    // Told last, so observers find the bar complete in the records and in both lists.
    Tell(&KEPPolyBarsObserver::ReactToAddBar, first, second, id);
    return S_OK;
}

bool KEPPolyBars::Insert(int first, int second)
{
    int bar = 0;
    return !Locate(first, second) && AddBar(first, second, bar) == S_OK;
}

bool KEPPolyBars::Remove(int first, int second)
{
    return RemoveBar(FindBar(first, second)) == S_OK;
}

KEPStatus KEPPolyBars::RemoveBar(int bar)
{
    if (!IsBarDefined(bar))
        return E_FAIL;
    Tell(&KEPPolyBarsObserver::PrepareToRemoveBar, bar);
    // Tested again because an observer may have removed the bar while being told.
    if (IsBarDefined(bar))
        FinalRemoveBar(bar);
    return S_OK;
}

// Tells nobody, which is why a merge can drop bars without announcing each one.
void KEPPolyBars::FinalRemoveBar(int bar)
{
    Record& record = _records[bar - 1];
    Detach(record.first, bar);
    Detach(record.second, bar);
    // Must follow both Detach calls, as it overwrites the two ends they read. The record becomes a
    // link in the chain of free ids.
    record = {std::exchange(_lastRemoved, bar), 0};
    --_nbBars;
}

void KEPPolyBars::Detach(int vertex, int bar)
{
    std::vector<int>& bars = *_barsOfVertex.Find(vertex);
    // The base of a reverse iterator lies one past the element it stands for, hence the step back.
    // The bar must be in the list.
    bars.erase(std::find(bars.rbegin(), bars.rend(), bar).base() - 1);
    // Vertices without bars have no entry, which GetMaxVertexIndex relies on.
    if (bars.empty())
        _barsOfVertex.Remove(vertex);
}

KEPStatus KEPPolyBars::FlipBar(int bar)
{
    if (!IsBarDefined(bar))
        return E_FAIL;
    // The lists per vertex stay valid, since the bar still has the same two ends.
    std::swap(_records[bar - 1].first, _records[bar - 1].second);
    return S_OK;
}

KEPStatus KEPPolyBars::MergeVertices(int kept, int removed)
{
    KEPStatus status = FinalMergeVertices(kept, removed);
    if (status == S_OK && _mesh && _mesh->IsBarValid(kept, removed)) {
        // Without this the mesh would report the merge back, and observers would be told of it
        // twice.
        _meshObserver->Suspend();
        status = _mesh->MergeVertices(kept, removed);
        _meshObserver->Resume();
    }
    return status;
}

KEPStatus KEPPolyBars::FinalMergeVertices(int kept, int removed)
{
    if (kept == removed)
        return S_FALSE;
    if (kept == 0)
        return E_FAIL;
    Tell(&KEPPolyBarsObserver::PrepareToMergeVertices, kept, removed);

    // Read after the observers were told, as they may have changed the bars. The loop needs a copy
    // because it edits these lists.
    const std::span current = BarsOf(removed);
    for (const int bar : std::vector(current.begin(), current.end())) {
        // Merging 5 into 2 turns bar (5, 7) into (2, 7) under the same id, while bar (2, 5) would
        // join 2 to itself and is dropped. If (2, 7) existed already, there are now two such bars.
        if (Touches(bar, kept)) {
            FinalRemoveBar(bar);
        } else {
            Record& record = _records[bar - 1];
            (record.first == removed ? record.first : record.second) = kept;
            _barsOfVertex[kept].push_back(bar);
        }
    }
    // The list still names the bars that were moved to the kept vertex.
    _barsOfVertex.Remove(removed);
    return S_OK;
}

KEPStatus KEPPolyBars::GetBar(int bar, int& first, int& second) const
{
    if (!IsBarDefined(bar))
        return E_FAIL;
    first = _records[bar - 1].first;
    second = _records[bar - 1].second;
    return S_OK;
}

bool KEPPolyBars::Touches(int bar, int vertex) const
{
    return _records[bar - 1].first == vertex || _records[bar - 1].second == vertex;
}

// Among several bars between the same vertices, gives the first in the list of a, so the order of
// the arguments can matter.
int KEPPolyBars::FindBar(int a, int b) const
{
    const std::span ofA = BarsOf(a), ofB = BarsOf(b);
    const auto touchesA = [&](int bar) { return Touches(bar, a); };
    const auto touchesB = [&](int bar) { return Touches(bar, b); };
    // The long list of a crowded vertex is read only when its order has to choose between several bars.
    if (ofA.size() > ofB.size() && std::ranges::count_if(ofB, touchesA) <= 1) {
        const auto found = std::ranges::find_if(ofB, touchesA);
        return found != ofB.end() ? *found : 0;
    }
    const auto found = std::ranges::find_if(ofA, touchesB);
    // When a equals b, every bar in the list touches b, so the match has to be refused here.
    return a != b && found != ofA.end() ? *found : 0;
}

// A view into the stored list, which any change to the bars can invalidate; callers that edit
// while reading copy it first.
std::span<const int> KEPPolyBars::BarsOf(int vertex) const
{
    const std::vector<int>* bars = _barsOfVertex.Find(vertex);
    return bars ? std::span(*bars) : std::span<const int>();
}

// Reads every entry; gives 0 without bars.
int KEPPolyBars::GetMaxVertexIndex() const
{
    int largest = 0;
    for (const auto& entry : _barsOfVertex)
        largest = std::max(largest, entry.key);
    return largest;
}

// An observer serves one graph at a time, as its links are stored in itself. The list owns its
// members through the next links; the previous links are plain pointers.
KEPStatus KEPPolyBars::RegisterObserver(KEPPolyBarsObserver& observer)
{
    if (observer._bars)
        return E_FAIL;
    observer._bars = this;
    observer._next = std::exchange(_newestObserver, KEPShare(&observer));
    if (observer._next)
        observer._next->_previous = &observer;
    return S_OK;
}

KEPStatus KEPPolyBars::UnregisterObserver(KEPPolyBarsObserver& observer)
{
    if (observer._bars != this)
        return E_FAIL;
    observer._bars = nullptr;
    KEPPolyBarsObserver* previous = std::exchange(observer._previous, nullptr);
    if (observer._next)
        observer._next->_previous = previous;
    (previous ? previous->_next : _newestObserver) = std::move(observer._next);
    return S_OK;
}

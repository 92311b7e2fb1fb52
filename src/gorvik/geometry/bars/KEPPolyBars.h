#pragma once

#include "gorvik/geometry/containers/KEPPolyPagedArray.h"
#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

#include <span>

class KEPPolyBars;

/// Hears of the edits of one bar set. The answers are not used.
class KEP_EXPORT KEPPolyBarsObserver : public KEPPolyRefCounted {
public:
    KEPPolyBarsObserver(const KEPPolyBarsObserver&) = delete;
    KEPPolyBarsObserver& operator=(const KEPPolyBarsObserver&) = delete;

    virtual KEPStatus ReactToAddBar(int /*first*/, int /*second*/, int /*bar*/) { return S_OK; }
    virtual KEPStatus PrepareToRemoveBar(int /*bar*/) { return S_OK; }
    /// The bars that join the two vertices go without an event of their own.
    virtual KEPStatus PrepareToMergeVertices(int /*kept*/, int /*removed*/) { return S_OK; }

protected:
    KEPPolyBarsObserver() = default;

    KEPPolyBarsObserver* Next() const { return _next.Get(); }
    KEPPolyBarsObserver* Prev() const { return _previous; }

private:
    friend class KEPPolyBars;

    const KEPPolyBars* _bars = nullptr;
    KEPPolyBarsObserver* _previous = nullptr;
    KEPRef<KEPPolyBarsObserver> _next;
};

/// Makes a bar set follow the removals and merges of the vertices of a mesh. It holds no reference on the set.
class KEP_EXPORT KEPPolyBarsMeshObserver : public KEPIPolyMeshObserver {
public:
    explicit KEPPolyBarsMeshObserver(KEPPolyBars& bars) : _bars(bars) {}
    KEPPolyBarsMeshObserver(const KEPPolyBarsMeshObserver&) = delete;

    KEPStatus Suspend();
    KEPStatus Resume();
    KEPStatus PrepareToRemoveVertex(int vertex) override;
    KEPStatus PrepareToMergeVertices(int kept, int removed) override;

private:
    KEPPolyBars& _bars;
    bool _isSuspended = false;
};

/// Numbered bars, each a pair of vertices. Ids count from 1, and those removed are handed out again, the last first.
/// An id that is not defined gives E_FAIL.
class KEP_EXPORT KEPPolyBars : public KEPPolyRefCounted {
public:
    KEPPolyBars();
    /// A set that holds the mesh and follows it: a vertex that the mesh removes or merges takes its bars along.
    explicit KEPPolyBars(KEPIPolyMesh& mesh);
    ~KEPPolyBars() override;
    KEPPolyBars(const KEPPolyBars&) = delete;
    KEPPolyBars& operator=(const KEPPolyBars&) = delete;

    /// Adds a bar even when one already joins the vertices. S_FALSE when they are equal or one is 0.
    KEPStatus AddBar(int first, int second, int& bar);
    /// Adds a bar unless one joins the vertices, either way round, and tells whether it did.
    bool Insert(int first, int second);
    /// Removes the bar that FindBar gives, and tells whether there was one.
    bool Remove(int first, int second);
    KEPStatus RemoveBar(int bar);
    /// Swaps the two vertices.
    KEPStatus FlipBar(int bar);
    /// Removes the bars between the two and gives the other bars of the removed vertex to the kept one. When the mesh
    /// has that bar it merges too, and its status is the answer. S_FALSE when the vertices are equal.
    KEPStatus MergeVertices(int kept, int removed);

    KEPStatus GetBar(int bar, int& first, int& second) const;
    /// The first bar of a that joins it to b, either way round; 0 when there is none.
    int FindBar(int a, int b) const;
    bool Locate(int a, int b) const { return FindBar(a, b) != 0; }
    bool IsBarDefined(int bar) const { return _records.HasId(bar) && _records[bar - 1].second != 0; }
    /// The bars of the vertex, in the order in which it got them. An edit invalidates the view.
    std::span<const int> BarsOf(int vertex) const;

    int GetNbBars() const { return _nbBars; }
    int GetNbBars(int vertex) const { return static_cast<int>(BarsOf(vertex).size()); }
    int GetMinBarIndex() const { return 1; }
    /// The largest id ever handed out.
    int GetMaxBarIndex() const { return _records.Size(); }
    /// Only the vertices that have bars count.
    int GetNbVertices() const { return _barsOfVertex.Size(); }
    int GetMinVertexIndex() const { return 1; }
    int GetMaxVertexIndex() const;

    /// The newest observer hears first. E_FAIL for one that this or another set already has.
    KEPStatus RegisterObserver(KEPPolyBarsObserver& observer);
    KEPStatus UnregisterObserver(KEPPolyBarsObserver& observer);

private:
    friend class KEPPolyBarsMeshObserver;

    /// An undefined bar has no second vertex, and its first is the bar that was removed before it.
    struct Record {
        int first = 0;
        int second = 0;
    };

    void FinalRemoveBar(int bar);
    KEPStatus FinalMergeVertices(int kept, int removed);
    void Detach(int vertex, int bar);
    bool Touches(int bar, int vertex) const;
    template <class Event, class... Arguments>
    void Tell(Event event, Arguments... arguments) const;

    KEPHashMap<int, std::vector<int>> _barsOfVertex;
    KEPPolyPagedArray<Record> _records;
    int _nbBars = 0;
    int _lastRemoved = 0;
    KEPRef<KEPPolyBarsObserver> _newestObserver;
    KEPRef<KEPIPolyMesh> _mesh;
    KEPRef<KEPPolyBarsMeshObserver> _meshObserver;
};

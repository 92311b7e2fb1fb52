/*
 * Keeps a graph's observers in a doubly linked list threaded through the observers themselves,
 * with both ends held by the graph. An observer leaves the list when it is destroyed.
 */
#include "gorvik/bargraph/graph/KEPPolyBarGraph.h"

KEPPolyBarGraphObserver::~KEPPolyBarGraphObserver()
{
    if (_graph)
        _graph->UnregisterObserver(*this);
}

KEPStatus KEPPolyBarGraph::RegisterObserver(KEPPolyBarGraphObserver& observer)
{
    // An observer is in one list at most, so one registered with another graph is also turned
    // away.
    if (observer._graph)
        return S_FALSE;
    observer._graph = this;
    observer._previous = _lastObserver;
    (_lastObserver ? _lastObserver->_next : _firstObserver) = &observer;
    _lastObserver = &observer;
    return S_OK;
}

KEPStatus KEPPolyBarGraph::UnregisterObserver(KEPPolyBarGraphObserver& observer)
{
    if (observer._graph != this)
        return S_FALSE;
    (observer._previous ? observer._previous->_next : _firstObserver) = observer._next;
    (observer._next ? observer._next->_previous : _lastObserver) = observer._previous;
    observer._graph = nullptr;
    observer._previous = observer._next = nullptr;
    return S_OK;
}

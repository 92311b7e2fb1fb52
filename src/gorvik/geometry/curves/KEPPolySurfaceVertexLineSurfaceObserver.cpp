/*
 * Translates a change reported in surface vertices into the line's own vertices, then has the line
 * edit itself or tells the curve observers of the move.
 */
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLineSurfaceObserver.h"

KEPStatus KEPPolySurfaceVertexLineSurfaceObserver::ReactToSplitBar(int start, int end, int newVertex)
{
    if (IsIdle())
        return S_OK;
    int first = 0, second = 0, added = 0;
    const KEPStatus found = _line->FindBar(start, end, first, second);
    return found == S_OK ? _line->SplitBarWithSurfaceVertex(first, second, newVertex, added) : found;
}

KEPStatus KEPPolySurfaceVertexLineSurfaceObserver::PrepareToMergeVertices(int kept, int removed)
{
    if (IsIdle())
        return S_OK;
    int keptOnLine = 0, removedOnLine = 0;
    if (_line->FindBar(kept, removed, keptOnLine, removedOnLine) != S_OK)
        return S_FALSE;
    // The surface is in the middle of this merge and must not be asked for it again.
    return _line->MergeVerticesSVL(keptOnLine, removedOnLine);
}

KEPStatus KEPPolySurfaceVertexLineSurfaceObserver::ReactToSetVertexPosition(int vertex, const KEPMathPoint& position)
{
    if (IsIdle() || _observers.IsEmpty())
        return S_OK;
    // Counting the vertices down bounds the walk whatever follows the last one, so a closed line
    // cannot make it circle. When the line passes the surface vertex more than once, the first one
    // found is reported.
    int onLine = _line->GetStartVertex();
    for (int left = _line->GetNbVertices(); left > 0; --left, onLine = _line->GetNextVertex(onLine)) {
        if (_line->GetSurfaceVertex(onLine) == vertex) {
            _observers.Tell(&KEPIPolyCurveObserver::ReactToCurveVertexMoved, *_line, onLine, position);
            break;
        }
    }
    return S_OK;
}

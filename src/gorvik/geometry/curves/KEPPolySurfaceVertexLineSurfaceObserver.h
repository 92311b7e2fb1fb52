#pragma once

#include "gorvik/geometry/curves/parts/KEPPolyNativeCurve.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceObserver.h"

/// Replays the splits and merges of a surface on any line through its vertices, and tells curve observers of its own
/// when one of them moves. It does nothing while it is suspended or has no line.
class KEP_EXPORT KEPPolySurfaceVertexLineSurfaceObserver : public KEPIPolySurfaceObserver {
public:
    /// The line is borrowed.
    explicit KEPPolySurfaceVertexLineSurfaceObserver(KEPIPolySurfaceVertexLine* line = nullptr) : _line(line) {}

    /// Both answer S_FALSE when the bar is not one of the line.
    KEPStatus ReactToSplitBar(int start, int end, int newVertex) override;
    KEPStatus PrepareToMergeVertices(int kept, int removed) override;
    KEPStatus ReactToSetVertexPosition(int vertex, const KEPMathPoint& position) override;

    void SetLine(KEPIPolySurfaceVertexLine* line) { _line = line; }
    KEPPolyCurveObserverList& GetSVLObservers() { return _observers; }
    void Suspend() { _isSuspended = true; }
    void Resume() { _isSuspended = false; }

private:
    bool IsIdle() const { return _isSuspended || !_line; }

    KEPIPolySurfaceVertexLine* _line;
    KEPPolyCurveObserverList _observers;
    bool _isSuspended = false;
};

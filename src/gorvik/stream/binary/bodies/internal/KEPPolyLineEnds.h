#pragma once

#include "gorvik/platform/interfaces/KEPIPolyCurve.h"

#include <cstddef>
#include <span>
#include <vector>

/// The surface vertices on which a line starts and ends.
struct KEPPolyLineEnds {
    const KEPIPolySurfaceVertexLine* line;
    int start;
    int end;
};

/// The ends of a curve that is the line: where the reader finds a side's vertices on its face.
inline KEPPolyLineEnds KEPPolyEndsOf(const KEPIPolySurfaceVertexLine& line, const KEPIPolyCurve& curve)
{
    return {&line, line.GetSurfaceVertex(curve.GetStartVertex()), line.GetSurfaceVertex(curve.GetEndVertex())};
}

/// The ends of the lines that a body's streamer writes, noted in the order written, as each line is written and at
/// hand. The topology's judgement needs them again for each side, in the same order, when the lines are long out of
/// reach.
class KEPPolyNotedLineEnds {
public:
    explicit KEPPolyNotedLineEnds(std::size_t nbCurves) { _ends.reserve(nbCurves); }

    /// Notes the ends of the curve when it is a line itself; those of a curve that hands out another object as its
    /// line are read again.
    void Note(const KEPIPolyCurve& curve)
    {
        if (const KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine(); line == &curve)
            _ends.push_back(KEPPolyEndsOf(*line, curve));
    }

    std::span<const KEPPolyLineEnds> Ends() const { return _ends; }

private:
    std::vector<KEPPolyLineEnds> _ends;
};

/*
 * Lists the vertices of curves for comparison in tests, and supplies a recording observer and a
 * minimal support. The observer's callbacks all go through Note, which turns an event into one
 * line of text. Take empties that list, so a test can check one edit at a time.
 */
#pragma once

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <functional>
#include <string>
#include <vector>

/// The vertices of a curve, in the order of its iterator.
inline std::vector<int> VerticesAlong(const KEPIPolyCurve& curve)
{
    std::vector<int> vertices;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(curve)))
        vertices.push_back(vertex);
    return vertices;
}

inline std::vector<int> SurfaceVerticesAlong(const KEPIPolySurfaceVertexLine& line)
{
    std::vector<int> vertices = VerticesAlong(line);
    // Replaced in place, so order, count and repeats stay: line vertices 1, 2 that lie on surface
    // vertices 5, 9 give {5, 9}.
    for (int& vertex : vertices)
        vertex = line.GetSurfaceVertex(vertex);
    return vertices;
}

/// Notes what a curve tells it: "moved 2", "split 1 2 4", "merge 1 2".
class CurveEventRecorder final : public KEPIPolyCurveObserver {
public:
    KEPStatus ReactToCurveVertexMoved(const KEPIPolyCurve&, int vertex, const KEPMathPoint&) override
    {
        return Note("moved", {vertex});
    }
    KEPStatus ReactToSplitBar(KEPIPolyCurve&, int first, int second, int newVertex) override
    {
        return Note("split", {first, second, newVertex});
    }
    KEPStatus PrepareToMergeVertices(KEPIPolyCurve&, int kept, int removed) override
    {
        return Note("merge", {kept, removed});
    }

    /// The events since the last call.
    std::vector<std::string> Take() { return std::exchange(_events, {}); }

    /// Runs inside each event.
    std::function<void()> reaction;

private:
    // Answers S_OK whatever the event, so the recorder never refuses an edit.
    KEPStatus Note(std::string event, std::initializer_list<int> vertices)
    {
        for (const int vertex : vertices)
            event.append(" ").append(std::to_string(vertex));
        // Stored before the reaction runs, so a reaction that calls Take gets the current event
        // too.
        _events.push_back(std::move(event));
        if (reaction)
            reaction();
        return S_OK;
    }

    std::vector<std::string> _events;
};

/// A support that has nothing but an id.
class NumberedSupport final : public KEPIPolySupport {
public:
    explicit NumberedSupport(unsigned int id) : _id(id) {}

    // Fixed, whatever the id.
    Type GetType() const override { return eMathCurve; }
    KEPStatus GetID(unsigned int& id) const override
    {
        id = _id;
        return S_OK;
    }

private:
    unsigned int _id;
};

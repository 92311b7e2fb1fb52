#pragma once

#include "gorvik/body/cells/KEPPolyVertex.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/platform/base/KEPHashTable.h"

/// Walks every dart of every fan of a vertex.
class KEPPolyVertexDartIterator : public KEPPolyDartWalk {
public:
    using Cell = KEPPolyVertex;

    KEPPolyVertexDartIterator() = default;
    explicit KEPPolyVertexDartIterator(const KEPPolyVertex& vertex) : _fans(vertex) { StartFan(); }

    void Begin(const KEPPolyVertex& vertex) { *this = KEPPolyVertexDartIterator(vertex); }
    void Begin()
    {
        _fans.Begin();
        StartFan();
    }
    KEPPolyVertexDartIterator& operator++()
    {
        _dart = *++_fan;
        if (!_dart) {
            ++_fans;
            StartFan();
        }
        return *this;
    }
    bool StartsFan() const { return _dart == *_fans; }

private:
    void StartFan()
    {
        _dart = *_fans;
        _fan.Begin(_dart);
    }

    KEPPolyCellOrbitIterator _fans;
    KEPPolyOrbit12Iterator _fan;
};

/// Whether a walk of a fan, from its first dart, meets a new run of darts on one point at the dart: at the first dart,
/// and wherever the point is another than the previous dart's.
inline bool KEPPolyStartsRunOfPoint(const KEPPolyDart& dart, bool startsFan, const KEPIPolyPoint* previous)
{
    return startsFan || dart.GetPoint() != previous;
}

namespace KEPPolyVertexFilters {

struct NewPoint {
    bool Accepts(const KEPPolyVertexDartIterator& walk)
    {
        const bool startsRun = KEPPolyStartsRunOfPoint(**walk, walk.StartsFan(), last);
        last = walk->GetPoint();
        return startsRun;
    }
    const KEPIPolyPoint* last = nullptr;
};

struct NewEdge {
    bool Accepts(const KEPPolyVertexDartIterator& walk)
    {
        const KEPPolyEdge* edge = walk->GetEdge();
        // A closed fan ends on the edge that it began with.
        if (walk.StartsFan())
            firstOfFan = edge;
        else if (edge == firstOfFan)
            return false;
        if (!edge || edge == last || edge == first)
            return false;
        first = first ? first : edge;
        last = edge;
        return true;
    }
    const KEPPolyEdge* first = nullptr;
    const KEPPolyEdge* firstOfFan = nullptr;
    const KEPPolyEdge* last = nullptr;
};

struct NewFace {
    bool Accepts(const KEPPolyVertexDartIterator& walk)
    {
        return walk->GetFace() && met.Insert(walk->GetFace()) == S_OK;
    }
    KEPSetOfPtr met;
};

} // namespace KEPPolyVertexFilters

/// One dart for each run of darts on one point, in each fan.
using KEPPolyVertexPointIterator = KEPPolyFilteredWalk<KEPPolyVertexDartIterator, KEPPolyVertexFilters::NewPoint>;
/// One dart for each edge at the vertex. An edge of several orbits may come once for each.
using KEPPolyVertexEdgeIterator = KEPPolyFilteredWalk<KEPPolyVertexDartIterator, KEPPolyVertexFilters::NewEdge>;
/// The first dart of each face around the vertex.
using KEPPolyVertexFaceIterator = KEPPolyFilteredWalk<KEPPolyVertexDartIterator, KEPPolyVertexFilters::NewFace>;

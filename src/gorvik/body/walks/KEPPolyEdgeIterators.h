#pragma once

#include "gorvik/body/cells/KEPPolyEdge.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"

/// Walks the sides of an edge, through their darts at its start vertex.
class KEPPolyEdgeDartIterator : public KEPPolyDartWalk {
public:
    using Cell = KEPPolyEdge;

    KEPPolyEdgeDartIterator() = default;
    explicit KEPPolyEdgeDartIterator(const KEPPolyEdge& edge) : _orbits(edge) { _dart = *_orbits; }

    void Begin(const KEPPolyEdge& edge) { *this = KEPPolyEdgeDartIterator(edge); }
    void Begin()
    {
        _orbits.Begin();
        _dart = *_orbits;
    }
    KEPPolyEdgeDartIterator& operator++()
    {
        _dart = _dart && _dart == *_orbits && !_dart->IsFree2() ? _dart->GetAlpha2() : *++_orbits;
        return *this;
    }

private:
    KEPPolyCellOrbitIterator _orbits;
};

namespace KEPPolyEdgeFilters {

struct OnFace {
    static bool Accepts(const KEPPolyEdgeDartIterator& walk) { return walk->GetFace() != nullptr; }
};

} // namespace KEPPolyEdgeFilters

/// The sides that lie on a face.
using KEPPolyEdgeFaceIterator = KEPPolyFilteredWalk<KEPPolyEdgeDartIterator, KEPPolyEdgeFilters::OnFace>;

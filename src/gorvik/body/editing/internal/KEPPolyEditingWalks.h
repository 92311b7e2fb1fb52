#pragma once

#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <vector>

// Walks taken down in lists, which survive the edits that a walk would not.

template <class Value, class Walk>
std::vector<Value> KEPPolyListOf(Walk&& walk)
{
    std::vector<Value> values;
    for (const Value value : KEPEach(walk))
        values.push_back(value);
    return values;
}

/// The dart of each side at the edge's start.
inline std::vector<KEPPolyDart*> KEPPolySidesOf(const KEPPolyEdge& edge)
{
    return KEPPolyListOf<KEPPolyDart*>(KEPPolyEdgeDartIterator(edge));
}

inline std::vector<KEPPolyDart*> KEPPolyDartsOf(const KEPPolyVertex& vertex)
{
    return KEPPolyListOf<KEPPolyDart*>(KEPPolyVertexDartIterator(vertex));
}

inline std::vector<int> KEPPolyVertexIdsOf(const KEPIPolyCurve& curve)
{
    return KEPPolyListOf<int>(KEPPolyVerticesOf(curve));
}

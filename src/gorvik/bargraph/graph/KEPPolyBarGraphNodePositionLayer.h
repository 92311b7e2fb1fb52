#pragma once

#include "gorvik/geometry/containers/KEPPolyPagedArray.h"

#include <array>

/// A position for each node of a bar graph.
class KEPPolyBarGraphNodePositionLayer {
public:
    /// Makes room for every node up to this one, at the origin.
    KEPStatus AddNode(unsigned int node)
    {
        if (!std::in_range<int>(node))
            return E_OUTOFMEMORY;
        if (static_cast<int>(node) > _positions.Size())
            _positions.Resize(static_cast<int>(node));
        return S_OK;
    }

    /// The node's x, y and z, which stay where they are for as long as the layer lives; null when it has no room yet.
    double* Get(unsigned int node) { return const_cast<double*>(std::as_const(*this).Get(node)); }
    const double* Get(unsigned int node) const
    {
        const int id = static_cast<int>(node);
        return _positions.HasId(id) ? _positions[id - 1].data() : nullptr;
    }

private:
    KEPPolyPagedArray<std::array<double, 3>> _positions;
};

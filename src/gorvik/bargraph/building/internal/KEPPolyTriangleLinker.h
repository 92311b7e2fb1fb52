#pragma once

#include "gorvik/bargraph/bodies/KEPPolyBodyBarGraph.h"

struct KEPPolyGraphTriangle {
    unsigned int face;
    /// Three different nodes. Side i runs from node i to the next.
    std::array<unsigned int, 3> nodes;
    /// The edge cell that each side lies on, or 0.
    std::array<unsigned int, 3> edges;
};

/// Enters a triangle in the fans of its nodes, along the bars that have room for it and along new ones.
KEPStatus KEPPolyLinkTriangle(KEPPolyBodyBarGraph& graph, const KEPPolyGraphTriangle& triangle);

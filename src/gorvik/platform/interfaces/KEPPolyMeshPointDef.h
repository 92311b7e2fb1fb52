#pragma once

#include "gorvik/platform/interfaces/KEPIPolyPositionLayers.h"

/// A place on a mesh: one vertex, or two or three with barycentric weights. Unused vertices are 0.
struct KEPPolyMeshPointDef {
    /// The triangle that holds the place, 0 when it is not known.
    int triangle = 0;
    int vertices[3] = {};
    double weights[3] = {};

    constexpr KEPPolyMeshPointDef() = default;
    constexpr explicit KEPPolyMeshPointDef(int vertex) : vertices{vertex, 0, 0}, weights{1, 0, 0} {}
    constexpr KEPPolyMeshPointDef(int a, double weightA, int b, double weightB, int c = 0, double weightC = 0)
        : vertices{a, b, c}, weights{weightA, weightB, weightC}
    {}

    /// How many of the vertices count: up to the last one that is set.
    constexpr int GetNbVertices() const { return vertices[2] ? 3 : (vertices[1] ? 2 : (vertices[0] ? 1 : 0)); }

    bool operator==(const KEPPolyMeshPointDef&) const = default;
};

/// The weighted sum of the vertices' positions; a lone vertex needs no weight. E_FAIL for an empty definition.
KEP_EXPORT KEPStatus KEPPolyComputePosition(const KEPIPolyVertexPositionConstLayer& positions,
                                            const KEPPolyMeshPointDef& definition, KEPMathPoint& position);

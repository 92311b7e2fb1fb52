#pragma once

#include "gorvik/geometry/layers/KEPPolyLayerContainer.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactVertexPositionLayer.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"

#include <array>

/// What a compact mesh holds, and what its builder hands over to a read-only one. Record n - 1 belongs to id n.
struct KEPPolyCompactStorage {
    enum Normals { eNoNormals, eNormalPerVertex, eUniqueNormal };

    int NbVertices() const { return positions ? positions->GetCount() : 0; }
    int VertexCapacity() const { return positions ? positions->GetCapacity() : 0; }
    bool HasVertex(int vertex) const { return vertex >= 1 && vertex <= NbVertices(); }
    /// The bytes of the vertex arrays at their capacity.
    std::size_t SizeOfVertices() const;

    std::vector<std::array<int, 3>> triangles;
    KEPRef<KEPPolyCompactVertexPositionLayer> positions;
    Normals normalKind = eNoNormals;
    std::vector<KEPMathPointf> normals;
    bool hasUVs = false;
    std::vector<KEPMathVector2D> uvs;
    KEPRef<KEPPolyLayerContainer> layers; ///< Null until a layer is added.
    KEPRef<KEPIPolySurfaceSupport> support;
};

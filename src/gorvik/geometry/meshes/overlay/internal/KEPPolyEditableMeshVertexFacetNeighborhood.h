#pragma once

#include "gorvik/geometry/meshes/records/KEPPolyVertexRecord.h"
#include "gorvik/geometry/meshes/topology/KEPPolyMeshVertexFacetNeighborhood.h"

/// The triangles around each vertex of an overlay, which keeps them up to date. A vertex that the overlay does not
/// hold gives E_FAIL, as does everything once the overlay has gone.
class KEPPolyEditableMeshVertexFacetNeighborhood final : public KEPPolyMeshNeighborhoodBase {
public:
    explicit KEPPolyEditableMeshVertexFacetNeighborhood(const KEPPolyEditableMesh& overlay);

    std::span<const int> FacetsOf(int vertex) const override;
    KEPStatus GetFacetNeighborsOfVertex(int vertex, KEPRawCollint& facets) const override;
    KEPStatus GetFacetNeighborsOfFacet(int facet, KEPRawCollint& facets) const override;
    KEPStatus GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const override;

    /// Both read the triangle from the overlay, which must have it.
    void AddTriangle(int triangle);
    void RemoveTriangle(int triangle);
    void Orphan() { _overlay = nullptr; }

private:
    bool Holds(int vertex) const;
    template <class Visit>
    void ForEachFan(int triangle, Visit visit);

    const KEPPolyEditableMesh* _overlay;
    /// By vertex slot. Those of removed vertices are kept up too, since a new vertex may take over the id.
    std::vector<KEPPolyVertexRecord> _fans;
};

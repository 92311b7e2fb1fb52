#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include <span>

/// A neighbourhood that derives every answer from the facets of each vertex and the triangles of its mesh.
class KEP_EXPORT KEPPolyMeshNeighborhoodBase : public KEPIPolySurfaceVertexFacetNeighborhood {
public:
    /// E_FAIL, with an empty list, for a vertex that is in no facet.
    KEPStatus GetFacetNeighborsOfVertex(int vertex, KEPRawCollint& facets) const override;
    /// Three zeros for a facet that the mesh does not define.
    KEPStatus GetFacetNeighborsOfFacet(int facet, KEPRawCollint& facets) const override;
    KEPStatus GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const override;
    bool IsBar(int a, int b) const override { return CountFacetsOfBar(a, b) > 0; }
    bool IsVertexManifold(int vertex) const override;
    bool IsBarManifold(int a, int b) const override;
    bool IsBoundaryVertex(int vertex) const override;
    bool IsBoundaryBar(int a, int b) const override { return CountFacetsOfBar(a, b) % 2 == 1; }

    /// The facets of the vertex, without a copy.
    virtual std::span<const int> FacetsOf(int vertex) const = 0;

protected:
    explicit KEPPolyMeshNeighborhoodBase(const KEPIPolyMesh& mesh) : _mesh(&mesh) {}

private:
    /// Calls visit with each facet of the bar but the one skipped, in the order of a fan, for as long as it answers
    /// true.
    template <class Visit>
    void ForEachFacetOfBar(int a, int b, int skipped, Visit visit) const;
    int CountFacetsOfBar(int a, int b) const;

    const KEPIPolyMesh* _mesh;
};

/// The facets around each vertex of any mesh, as it was when this was made, in the order of its facet iterator.
/// It holds no reference on the mesh.
class KEP_EXPORT KEPPolyMeshVertexFacetNeighborhood : public KEPPolyMeshNeighborhoodBase {
public:
    explicit KEPPolyMeshVertexFacetNeighborhood(const KEPIPolyMesh& mesh);

    std::span<const int> FacetsOf(int vertex) const override;
    /// The bytes that the object and its tables take.
    unsigned int SizeOf() const;

private:
    void Initialize(const KEPIPolyMesh& mesh);
    std::size_t NumberRuns(std::vector<int>& corners);

    // Each vertex has a run of facets. Its number is the vertex's distance from the smallest, unless the ids are so
    // sparse that a map is smaller.
    int _smallestVertex = 0;
    KEPMapOfIntToInt _runOfVertex;
    std::vector<unsigned int> _runStarts; ///< With the end of the last run.
    std::vector<int> _facets;
};

#pragma once

#include "gorvik/geometry/meshes/records/KEPPolyBarRings.h"
#include "gorvik/geometry/meshes/records/KEPPolyFacetRecord.h"
#include "gorvik/geometry/meshes/records/KEPPolyRecordTable.h"
#include "gorvik/geometry/meshes/records/KEPPolyVertexRecord.h"

/// The vertices, triangles and quads of a mesh, with the vertices' lists and the bars' rings kept in step.
/// A quad's facet id is its record's, a triangle's is the complement of its record's. Only IsFacetDefined checks one.
class KEP_EXPORT KEPPolyTriQuadTopology : public KEPPolyBarRings<KEPPolyTriQuadTopology> {
public:
    const KEPPolyRecordTable<KEPPolyVertexRecord>& Vertices() const { return _vertices; }
    const KEPPolyRecordTable<KEPPolyFacetRecord<3>>& Triangles() const { return _triangles; }
    const KEPPolyRecordTable<KEPPolyFacetRecord<4>>& Quads() const { return _quads; }

    bool IsFacetDefined(int facet) const { return facet < 0 ? _triangles.IsDefined(~facet) : _quads.IsDefined(facet); }
    std::span<const int> FacetsOf(int vertex) const { return _vertices[vertex].Facets(); }
    std::span<const int> CornersOf(int facet) const;
    const int* FindLink(int facet, int a, int b) const
    {
        return facet < 0 ? _triangles[~facet].FindLink(a, b) : _quads[facet].FindLink(a, b);
    }

    /// These answer the new id; 0 when no id is left, or when the corners are not defined and different.
    int AddVertex() { return _vertices.Add({}); }
    int AddFacet(const std::array<int, 3>& corners);
    int AddFacet(const std::array<int, 4>& corners);

    void RemoveFacet(int facet);
    /// Also removes the facets of the vertex, from the end of its list.
    void RemoveVertex(int vertex);

private:
    template <int Size>
    int Add(KEPPolyRecordTable<KEPPolyFacetRecord<Size>>& table, std::span<const int> corners);

    KEPPolyRecordTable<KEPPolyVertexRecord> _vertices;
    KEPPolyRecordTable<KEPPolyFacetRecord<3>> _triangles;
    KEPPolyRecordTable<KEPPolyFacetRecord<4>> _quads;
};

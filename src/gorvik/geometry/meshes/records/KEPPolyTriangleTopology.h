#pragma once

#include "gorvik/geometry/meshes/records/KEPPolyBarRings.h"
#include "gorvik/geometry/meshes/records/KEPPolyFacetRecord.h"
#include "gorvik/geometry/meshes/records/KEPPolyRecordTable.h"
#include "gorvik/geometry/meshes/records/KEPPolyVertexRecord.h"

/// The vertices and triangles of an editable mesh, without positions, layers or observers.
/// Every edit keeps the vertices' lists and the bars' rings in step with the triangles. None checks its ids.
class KEP_EXPORT KEPPolyTriangleTopology : public KEPPolyBarRings<KEPPolyTriangleTopology> {
public:
    using Triangle = KEPPolyFacetRecord<3>;
    using Corners = std::array<int, 3>;

    const KEPPolyRecordTable<KEPPolyVertexRecord>& Vertices() const { return _vertices; }
    const KEPPolyRecordTable<Triangle>& Triangles() const { return _triangles; }
    std::span<const int> FacetsOf(int vertex) const { return _vertices[vertex].Facets(); }
    const int* FindLink(int triangle, int a, int b) const { return _triangles[triangle].FindLink(a, b); }

    bool AreVertices(int a, int b) const { return _vertices.IsDefined(a) && _vertices.IsDefined(b); }
    /// Whether the three vertices are defined and different.
    bool CanMakeTriangle(const Corners& corners) const;
    /// The entry of the bar's ring, for any two ids.
    Entry FindBar(int a, int b) const { return AreVertices(a, b) ? EnterRing(a, b) : Entry(); }
    /// Whether the bar of that entry has exactly two triangles.
    bool IsPair(const Entry& entry, int a, int b) const
    {
        return entry.next != 0 && NextInRing(entry.next, a, b) == entry.facet;
    }

    /// Both answer the new id, or 0 when no id is left.
    int AddVertex() { return _vertices.Add({}); }
    int AddTriangle(const Corners& corners, int face);
    /// Also removes the triangles of the vertex, from the end of its list.
    void RemoveVertex(int vertex);
    void RemoveTriangle(int triangle);
    void UpdateTriangle(int triangle, const Corners& corners);
    void InvertTriangle(int triangle);
    /// Takes any two ids, and gives the ends of the new bar. False, with nothing changed, when the bar cannot be
    /// flipped.
    bool FlipBar(int a, int b, int& newA, int& newB);
    /// The maps give the new id for each old one, 0 for those that were free.
    void Compact(std::vector<int>& vertexMap, std::vector<int>& triangleMap);

private:
    void Attach(int triangle);
    void Detach(int triangle);

    KEPPolyRecordTable<KEPPolyVertexRecord> _vertices;
    KEPPolyRecordTable<Triangle> _triangles;
};

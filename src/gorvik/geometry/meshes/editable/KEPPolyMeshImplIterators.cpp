/*
 * Makes the iterators and the neighbourhood view that callers use to walk the mesh. The objects
 * hold references to the mesh or its tables and copy no ids or corners, so the mesh must outlive
 * them. Both kinds of walk step through a table with NextDefined, starting from 0 and taking 0 as
 * the sign that nothing is left.
 */
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

namespace {

/// Walks the ids that are defined, up to the highest that existed when it was made.
template <class Interface, class Table>
class IdIterator final : public Interface {
public:
    // The bound is fixed here, so vertices or triangles appended during a walk do not prolong it,
    // even after another Begin. The walk is placed on its first id at once.
    explicit IdIterator(const Table& table) : _table(table), _bound(table.MaxId()) { Begin(); }

    // With ids 2 and 5 defined and a bound of 5, the walk gives 2, then 5, then 0.
    void Begin() override { _id = _table.NextDefined(0, _bound); }
    bool End() const override { return _id == 0; }
    int Get() const override { return _id; }
    // Without the test, stepping past the end would search from 0 again and restart the walk.
    void operator++() override { _id = End() ? 0 : _table.NextDefined(_id, _bound); }

private:
    const Table& _table;
    int _bound;
    int _id = 0;
};

// The object is created with new and no pointer to it is kept here, so it belongs to the caller.
template <class Interface, class Table>
KEPStatus MakeIdIterator(const Table& table, Interface*& iterator)
{
    iterator = new IdIterator<Interface, Table>(table);
    return S_OK;
}

/// Unlike the walks of ids, takes its bound anew at each Begin.
class TriangleVertexIterator final : public KEPIPolyMeshTriangleVertexIterator {
public:
    TriangleVertexIterator(const KEPPolyMeshImpl& mesh, const KEPPolyTriangleTopology& topology)
        : _mesh(mesh), _topology(topology)
    {
        Begin();
    }

    void Begin() override
    {
        // A restarted walk therefore also reaches triangles appended since the last one.
        _bound = _mesh.GetMaxTriangleIndex();
        _triangle = _topology.Triangles().NextDefined(0, _bound);
    }
    bool End() const override { return _triangle == 0; }
    void operator++() override { _triangle = End() ? 0 : _topology.Triangles().NextDefined(_triangle, _bound); }
    // Corners are read from the mesh at the time of the call, so changes made during the walk show
    // up.
    KEPStatus Get(int vertices[3]) const override { return _mesh.GetTriangle(_triangle, vertices); }

private:
    const KEPPolyMeshImpl& _mesh;
    const KEPPolyTriangleTopology& _topology;
    int _bound = 0;
    int _triangle = 0;
};

/// The mesh keeps its own neighbourhoods, so this one is always up to date.
class Neighborhood final : public KEPIPolySurfaceVertexFacetNeighborhood {
public:
    explicit Neighborhood(const KEPPolyMeshImpl& mesh) : _mesh(mesh) {}

    KEPStatus GetFacetNeighborsOfVertex(int vertex, KEPRawCollint& facets) const override
    {
        return _mesh.GetTriangleNeighborsOfVertex(vertex, facets);
    }

    KEPStatus GetFacetNeighborsOfFacet(int facet, KEPRawCollint& facets) const override
    {
        facets.RemoveAll();
        // The mesh writes its answer through a plain pointer, so the three places must exist
        // beforehand. The collection counts from 1, which makes &facets[1] the address of the
        // first.
        facets.Resize(3);
        return _mesh.GetTriangleNeighborsOfTriangle(facet, &facets[1]);
    }

    KEPStatus GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const override
    {
        return _mesh.GetVertexNeighborsOfVertex(vertex, vertices);
    }
    bool IsBar(int a, int b) const override { return _mesh.IsBarValid(a, b); }
    bool IsVertexManifold(int vertex) const override { return _mesh.IsVertexManifold(vertex); }
    bool IsBarManifold(int a, int b) const override { return _mesh.IsBarManifold(a, b); }
    // A boundary is what the mesh calls a hole, for vertices and bars alike.
    bool IsBoundaryVertex(int vertex) const override { return _mesh.IsHoleVertex(vertex); }
    bool IsBoundaryBar(int a, int b) const override { return _mesh.IsHoleBar(a, b); }

private:
    const KEPPolyMeshImpl& _mesh;
};

} // namespace

KEPStatus KEPPolyMeshImpl::GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const
{
    return MakeIdIterator(_topology.Vertices(), iterator);
}

KEPStatus KEPPolyMeshImpl::GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const
{
    // The type of the iterator argument picks the overload: this one yields triangle ids, the
    // other yields corners.
    return MakeIdIterator(_topology.Triangles(), iterator);
}

KEPStatus KEPPolyMeshImpl::GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const
{
    iterator = new TriangleVertexIterator(*this, _topology);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const
{
    // A new view is made on each call; it has no state of its own beyond the reference to the
    // mesh.
    neighborhood = new Neighborhood(*this);
    return S_OK;
}

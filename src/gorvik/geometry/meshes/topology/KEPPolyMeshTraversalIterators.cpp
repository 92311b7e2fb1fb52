/*
 * Walks a mesh in three ways: the triangles around a bar, the vertices on borders, and the faces
 * with their triangles. The first collects its triangles up front, and the second filters another
 * iterator as it moves. Faces are found by a depth-first walk held in one reference-counted
 * object, which the face iterator starts on a seed triangle and the triangle iterators advance.
 * The face iterator moves on only after that walk has run out.
 */
#include "gorvik/geometry/meshes/topology/KEPPolyMeshTraversalIterators.h"

#include "gorvik/geometry/bars/KEPPolySupportLayers.h"
#include "gorvik/geometry/meshes/topology/KEPPolyCorners.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

KEPPolyMeshVertexVertexTriangleIterator& KEPPolyMeshVertexVertexTriangleIterator::Begin(int a, int b)
{
    _triangles.RemoveAll();
    // The neighbourhood knows the facets of a vertex, not of a bar, so its list for a still has to
    // be cut down to the triangles that hold b. The mesh is asked for the bar directly.
    const KEPStatus status = _neighborhood ? _neighborhood->GetFacetNeighborsOfVertex(a, _triangles)
                                           : _mesh->GetTriangleNeighborsOfBar(a, b, _triangles);
    if (KEPFailed(status))
        _triangles.RemoveAll();
    else if (_neighborhood)
        KeepTrianglesOf(b);
    return Begin();
}

KEPPolyMeshVertexVertexTriangleIterator& KEPPolyMeshVertexVertexTriangleIterator::Begin()
{
    _position = 1;
    return *this;
}

KEPPolyMeshVertexVertexTriangleIterator& KEPPolyMeshVertexVertexTriangleIterator::operator++()
{
    ++_position;
    return *this;
}

void KEPPolyMeshVertexVertexTriangleIterator::KeepTrianglesOf(int vertex)
{
    int count = _triangles.Size();
    // A rejected triangle is overwritten by the last one, and the position stays put so that the
    // newcomer is tested too. If 5 fails in 5 8 9, the list becomes 9 8, so the order is not kept.
    for (int position = 1; position <= count;) {
        KEPPolyCorners corners;
        if (KEPSucceeded(_mesh->GetTriangle(_triangles[position], corners.data())) && corners.Holds(vertex))
            ++position;
        else
            _triangles[position] = _triangles[count--];
    }
    _triangles.Resize(count);
}

KEPPolyMeshHoleVertexIterator::KEPPolyMeshHoleVertexIterator(const KEPIPolyMesh& mesh)
    : _vertices(KEPPolyVerticesOf(mesh))
{
    mesh.GetVertexFacetNeighborhood(_neighborhood.Out());
}

// The iterator is shared, not copied, so moving it elsewhere moves this walk too. Begin has to be
// called before reading, since construction does not skip inner vertices.
KEPPolyMeshHoleVertexIterator::KEPPolyMeshHoleVertexIterator(const KEPIPolyMesh& mesh,
                                                             KEPIPolySurfaceVertexIterator& vertices)
    : _vertices(KEPShare(&vertices))
{
    mesh.GetVertexFacetNeighborhood(_neighborhood.Out());
}

void KEPPolyMeshHoleVertexIterator::Begin()
{
    if (_vertices && _neighborhood)
        _vertices->Begin();
    // Without vertices or a neighbourhood End is already true, so this does not touch the null
    // pointer.
    SkipInnerVertices();
}

void KEPPolyMeshHoleVertexIterator::operator++()
{
    if (!End())
        ++*_vertices;
    SkipInnerVertices();
}

void KEPPolyMeshHoleVertexIterator::SkipInnerVertices()
{
    while (!End() && !_neighborhood->IsBoundaryVertex(_vertices->Get()))
        ++*_vertices;
}

/// The depth-first walk of the current face. It remembers the triangles of the earlier ones.
class KEPPolyManifoldFaceData final : public KEPPolyRefCounted {
public:
    KEPPolyManifoldFaceData(const KEPIPolyMesh& mesh, const KEPPolySurfaceFacetSupportLayer* supports)
        : _mesh(mesh), _supports(supports), _visited(mesh.GetNbTriangles())
    {}

    /// False when the triangle belongs to an earlier face.
    bool StartFace(int seed)
    {
        // The visited set outlives each face, which is how a seed already reached from an earlier
        // one is refused.
        if (_visited.Insert(seed) != S_OK)
            return false;
        _current = seed;
        _support = SupportOf(seed);
        return true;
    }

    bool End() const { return _current == 0; }
    int Get() const { return _current; }

    void operator++()
    {
        if (End())
            return;
        PushNeighbors();
        // Zero stands for no triangle, so an empty stack ends the face.
        _current = _pending.empty() ? 0 : _pending.back();
        if (!_pending.empty())
            _pending.pop_back();
    }

private:
    int SupportOf(int triangle) const
    {
        int support = 0;
        return _supports && _supports->Get(triangle, support) == S_OK ? support : 0;
    }

    bool Joins(int a, int b) const
    {
        int first = 0;
        int second = 0;
        return _mesh.GetTriangleNeighborsOfBar(a, b, first, second) == S_OK && first != 0 && second != 0;
    }

    void PushNeighbors()
    {
        int corners[3];
        int n[3];
        if (KEPFailed(_mesh.GetTriangle(_current, corners, n)))
            return;
        // Pushed from the last bar to the first, so that the neighbour across bar 0 is popped
        // first. The insertion comes last in the test: a triangle refused for its support stays
        // unvisited and can seed a later face, while an accepted one is marked at once and cannot
        // be pushed twice.
        for (int i = 2; i >= 0; --i) {
            if (Joins(corners[i], corners[(i + 1) % 3]) && KEP_ASSERT(n[i]) && SupportOf(n[i]) == _support &&
                _visited.Insert(n[i]) == S_OK)
                _pending.push_back(n[i]);
        }
    }

    const KEPIPolyMesh& _mesh;
    const KEPPolySurfaceFacetSupportLayer* _supports;
    KEPSetOfInt _visited;
    std::vector<int> _pending;
    int _current = 0;
    int _support = 0;
};

KEPPolyManifoldFaceTriangleIterator::KEPPolyManifoldFaceTriangleIterator(KEPPolyManifoldFaceData& walk)
    : _walk(KEPShare(&walk))
{}

KEPPolyManifoldFaceTriangleIterator::~KEPPolyManifoldFaceTriangleIterator() = default;

bool KEPPolyManifoldFaceTriangleIterator::End() const
{
    return _walk->End();
}

int KEPPolyManifoldFaceTriangleIterator::Get() const
{
    return _walk->Get();
}

void KEPPolyManifoldFaceTriangleIterator::operator++()
{
    ++*_walk;
}

KEPPolyMeshManifoldFaceIterator::KEPPolyMeshManifoldFaceIterator(const KEPIPolyMesh& mesh,
                                                                 const KEPPolySurfaceFacetSupportLayer* supports)
    : _seeds(KEPPolyTrianglesOf(mesh))
{
    if (!_seeds)
        return;
    _seeds->Begin();
    _Data = KEPMake<KEPPolyManifoldFaceData>(mesh, supports);
    // A new walk has no current triangle and so counts as ended, which lets this step start the
    // first face. On a mesh without triangles it drops the walk, and End is true.
    ++*this;
}

KEPPolyMeshManifoldFaceIterator::~KEPPolyMeshManifoldFaceIterator() = default;

KEPIPolyMeshTriangleIterator* KEPPolyMeshManifoldFaceIterator::Get() const
{
    return KEP_ASSERT(_Data) ? new KEPPolyManifoldFaceTriangleIterator(*_Data) : nullptr;
}

KEPPolyMeshManifoldFaceIterator& KEPPolyMeshManifoldFaceIterator::operator++()
{
    if (End() || !_Data->End())
        return *this;
    // The seed iterator stays on the triangle that started the face. The next call finds it
    // visited and passes over it.
    while (!_seeds->End() && !_Data->StartFace(_seeds->Get()))
        ++*_seeds;
    if (_seeds->End())
        _Data.Reset();
    return *this;
}

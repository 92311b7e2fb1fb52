/*
 * Presents a chosen set of a parent mesh's triangles as a mesh of its own, under the parent's
 * numbers. Only the triangle ids are stored; corners, positions and layers are read from the
 * parent, and answers about neighbouring triangles are cut down to the set. The vertex set and the
 * neighbourhood are derived on demand and kept until an edit drops them. Const calls may build the
 * vertex set from several threads, guarded by a flag and a mutex, but edits take no lock and must
 * be kept apart from reads.
 */
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"

#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

#include <algorithm>
#include <array>

namespace {

/// Up to this many triangles, the vertices are counted on the stack rather than gathered into the vertex set, which
/// costs a few allocations: a face on a sub-mesh of its own often has only a triangle or two.
constexpr int MaxTrianglesCountedInPlace = 16;

/// The walk over a set of ids, for any of the iterator interfaces.
template <class Interface>
class SetWalk : public Interface {
public:
    // The walk refers to the set and does not copy it, so the set must outlive it and stay
    // unchanged meanwhile. It stands at the first id even before Begin.
    explicit SetWalk(const KEPSetOfInt& ids) : _ids(ids), _position(ids.begin()) {}

    void Begin() final { _position = _ids.begin(); }
    bool End() const final { return _position == _ids.end(); }
    void operator++() final
    {
        // Stepping past the end of a set iterator is undefined, so a step at the end does nothing.
        if (!End())
            ++_position;
    }

protected:
    int Current() const { return End() ? 0 : *_position; }

private:
    const KEPSetOfInt& _ids;
    KEPSetOfInt::const_iterator _position;
};

template <class Interface>
class SetIterator final : public SetWalk<Interface> {
public:
    using SetWalk<Interface>::SetWalk;

    int Get() const override { return this->Current(); }
};

using KEPPolySubMeshVertexIterator = SetIterator<KEPIPolySurfaceVertexIterator>;
using KEPPolySubMeshTriangleIterator = SetIterator<KEPIPolyMeshTriangleIterator>;

class KEPPolySubMeshTriangleVertexIterator final : public SetWalk<KEPIPolyMeshTriangleVertexIterator> {
public:
    KEPPolySubMeshTriangleVertexIterator(const KEPSetOfInt& triangles, const KEPIPolyMesh& parent)
        : SetWalk(triangles), _parent(parent)
    {}

    KEPStatus Get(int vertices[3]) const override
    {
        // At the end Current gives 0, and the parent is then asked for triangle 0. Whenever the
        // parent fails, the corners are zeroed so that the caller is not left with those of an
        // earlier triangle.
        const KEPStatus status = _parent.GetTriangle(Current(), vertices);
        if (KEPFailed(status))
            std::fill_n(vertices, 3, 0);
        return status;
    }

private:
    const KEPIPolyMesh& _parent;
};

} // namespace

KEPPolySubMesh* KEPPolySubMesh::Cast(KEPIPolySurface* surface)
{
    return const_cast<KEPPolySubMesh*>(Cast(static_cast<const KEPIPolySurface*>(surface)));
}

const KEPPolySubMesh* KEPPolySubMesh::Cast(const KEPIPolySurface* surface)
{
    // The cast below relies on this test alone. The null check must precede the visitor, which is
    // given a reference.
    const bool isSubMesh = surface && KEPPolyMeshTypeVisitor::Type(*surface) == KEPPolyMeshTypeVisitor::eSubMesh;
    return isSubMesh ? static_cast<const KEPPolySubMesh*>(surface) : nullptr;
}

KEPMutex& KEPPolySubMesh::GetMutex()
{
    // One mutex serves all sub-meshes, so none has to carry its own for the neighbourhood. As a
    // local static it is made on first use, which the language guards against concurrent calls.
    static KEPMutex mutex;
    return mutex;
}

KEPStatus KEPPolySubMesh::AddParentTriangle(int triangle)
{
    // The parent is not asked whether it has the triangle. One that it does not give stays in the
    // set but adds no vertices.
    _triangles.Insert(triangle);
    DropCaches();
    return S_OK;
}

KEPStatus KEPPolySubMesh::RemoveParentTriangle(int triangle)
{
    int corners[3];
    // The corners are not used: the read only checks that the parent still gives the triangle. If
    // it does not, the set and the caches stay as they were, so take a triangle out here before it
    // leaves the parent.
    KEP_TRY(Parent().GetTriangle(triangle, corners));
    DropCaches();
    return _triangles.Remove(triangle);
}

KEPStatus KEPPolySubMesh::Empty()
{
    _triangles.RemoveAll();
    DropCaches();
    return S_OK;
}

void KEPPolySubMesh::DropCaches()
{
    // Only the flag changes; the old vertices remain until the next rebuild clears them. Relaxed
    // order is enough because edits may not overlap with reads.
    _isVertexSetValid.store(false, std::memory_order_relaxed);
    _neighborhood.Drop();
}

const KEPSetOfInt& KEPPolySubMesh::Vertices() const
{
    // This acquire pairs with the release at the end of the rebuild: a thread that sees true also
    // sees the finished set, and takes no lock.
    if (!_isVertexSetValid.load(std::memory_order_acquire))
        EnsureVertexSetValid();
    return _vertices;
}

void KEPPolySubMesh::EnsureVertexSetValid() const
{
    const KEPLock lock(_vertexSetMutex);
    // Another thread may have built the set while this one waited for the lock. The mutex already
    // orders the two, so a relaxed load will do.
    if (_isVertexSetValid.load(std::memory_order_relaxed))
        return;
    _vertices.RemoveAll();
    // A patch has a vertex for every two triangles, and more along its border.
    _vertices.Reserve(_triangles.Size() / 4 * 3);
    // Triangles that follow each other mostly share corners: those of the last one are in the set already.
    std::array<int, 3> last = {0, 0, 0};
    // After (3, 5, 7), the triangle (5, 7, 9) inserts only 9. A corner seen longer ago is inserted
    // again, which a set ignores. Triangles that the parent does not give are skipped.
    for (const int triangle : _triangles) {
        if (std::array<int, 3> corners{}; KEPSucceeded(Parent().GetTriangle(triangle, corners.data()))) {
            for (const int vertex : corners) {
                if (std::ranges::find(last, vertex) == last.end())
                    _vertices.Insert(vertex);
            }
            last = corners;
        }
    }
    // This must stay the last step, since readers that see true use the set without the lock.
    _isVertexSetValid.store(true, std::memory_order_release);
}

int KEPPolySubMesh::GetNbVertices() const
{
    // A set that is already built is preferred at any size. Counting in place leaves the flag
    // alone, so a small sub-mesh counts again on each call until something else needs its
    // vertices.
    if (!_isVertexSetValid.load(std::memory_order_acquire) && _triangles.Size() <= MaxTrianglesCountedInPlace)
        return CountVerticesInPlace();
    return Vertices().Size();
}

/// The size that the vertex set would have: the distinct corners of the triangles that the parent gives.
int KEPPolySubMesh::CountVerticesInPlace() const
{
    std::array<int, 3 * MaxTrianglesCountedInPlace> corners; // only those before the end are read
    auto end = corners.begin();
    // The caller must have checked the number of triangles, as the array holds 16 * 3 = 48
    // corners. The end moves only after a successful read, so whatever a failed one wrote is
    // overwritten or ignored.
    for (const int triangle : _triangles) {
        if (KEPSucceeded(Parent().GetTriangle(triangle, std::to_address(end))))
            end += 3;
    }
    // The unique step drops only equal neighbours, hence the sort: (3, 5, 7) and (5, 7, 9) become
    // 3, 5, 5, 7, 7, 9 and count as 4.
    std::sort(corners.begin(), end);
    return static_cast<int>(std::unique(corners.begin(), end) - corners.begin());
}

KEPStatus KEPPolySubMesh::GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const
{
    // The iterator walks the cached set itself. An edit followed by a rebuild would clear the set
    // under it, so finish the walk first.
    return KEPHandOut(KEPMake<KEPPolySubMeshVertexIterator>(Vertices()), iterator);
}

KEPStatus KEPPolySubMesh::GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const
{
    return KEPHandOut(KEPMake<KEPPolySubMeshTriangleVertexIterator>(_triangles, Parent()), iterator);
}

KEPStatus KEPPolySubMesh::GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const
{
    // This walks the live triangle set: collect the ids before adding or removing triangles.
    return KEPHandOut(KEPMake<KEPPolySubMeshTriangleIterator>(_triangles), iterator);
}

KEPStatus KEPPolySubMesh::GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const
{
    return _neighborhood.Get(*this, GetMutex(), neighborhood);
}

KEPStatus KEPPolySubMesh::GetBoundingBox(KEPMathBox& box) const
{
    // Without vertices the box stays empty and the call succeeds. If a position cannot be read,
    // the call stops with that status, and the box covers only the vertices before it.
    box.SetEmpty();
    for (const int vertex : Vertices()) {
        KEPMathPoint position;
        KEP_TRY(GetVertexPosition(vertex, position));
        box.AddInside(position);
    }
    return S_OK;
}

bool KEPPolySubMesh::IsVertexDefined(int vertex) const
{
    return IsParentVertexIn(vertex) && Parent().IsVertexDefined(vertex);
}

bool KEPPolySubMesh::IsVertexReferenced(int vertex) const
{
    return IsParentVertexIn(vertex) && Parent().IsVertexReferenced(vertex);
}

bool KEPPolySubMesh::IsBarValid(int a, int b) const
{
    // The test is on the two ends and on the parent's bar, not on the triangles of this set.
    return IsParentVertexIn(a) && IsParentVertexIn(b) && Parent().IsBarValid(a, b);
}

bool KEPPolySubMesh::IsTriangleDefined(int triangle) const
{
    return IsParentTriangleIn(triangle) && Parent().IsTriangleDefined(triangle);
}

KEPStatus KEPPolySubMesh::GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const
{
    // A vertex outside the sub-mesh is no error: the list is left alone. For one inside, the
    // parent's answer is passed on unfiltered, unlike the triangle lists below.
    return IsParentVertexIn(vertex) ? Parent().GetVertexNeighborsOfVertex(vertex, vertices) : S_OK;
}

KEPStatus KEPPolySubMesh::KeepThoseIn(KEPStatus status, KEPRawCollint& triangles) const
{
    KEP_TRY(status);
    // The ids that stay keep their order and the others end up in the tail, which Resize cuts off.
    // If 9 is outside, 4, 9, 12 becomes 4, 12: one in the tail, new size 3 - 1 = 2. The whole list
    // is filtered, including entries from before the call.
    const auto others = std::ranges::remove_if(triangles, [&](int triangle) { return !IsParentTriangleIn(triangle); });
    triangles.Resize(triangles.Size() - static_cast<int>(others.size()));
    return status;
}

KEPStatus KEPPolySubMesh::GetTriangleNeighborsOfVertex(int vertex, KEPRawCollint& triangles) const
{
    return KeepThoseIn(Parent().GetTriangleNeighborsOfVertex(vertex, triangles), triangles);
}

KEPStatus KEPPolySubMesh::GetTriangleNeighborsOfBar(int a, int b, KEPRawCollint& triangles) const
{
    return KeepThoseIn(Parent().GetTriangleNeighborsOfBar(a, b, triangles), triangles);
}

KEPStatus KEPPolySubMesh::GetTriangleNeighborsOfBar(int a, int b, int& first, int& second) const
{
    // Set beforehand, so that both hold a defined value for the filter below, which runs even when
    // the parent fails.
    first = second = 0;
    const KEPStatus status = Parent().GetTriangleNeighborsOfBar(a, b, first, second);
    first = KeepIfIn(first);
    second = KeepIfIn(second);
    return status;
}

KEPStatus KEPPolySubMesh::GetTriangleNeighborsOfTriangle(int triangle, int neighbors[3]) const
{
    const KEPStatus status = Parent().GetTriangleNeighborsOfTriangle(triangle, neighbors);
    KEP_TRY(status);
    // Each neighbour is filtered in its own slot, so the others keep the places that the parent
    // gave them.
    for (int bar = 0; bar < 3; ++bar)
        neighbors[bar] = KeepIfIn(neighbors[bar]);
    return status;
}

KEPStatus KEPPolySubMesh::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer)
{
    // The parent's own layer is handed out, as with the other layers below: it is not limited to
    // this sub-mesh, and what is written through it goes to the parent.
    return GetParentMesh().GetVertexPositionLayer(layer);
}

KEPStatus KEPPolySubMesh::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer)
{
    return GetParentMesh().GetVertexNormalLayer(layer);
}

KEPStatus KEPPolySubMesh::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const
{
    return Parent().GetVertexNormalLayer(layer);
}

KEPStatus KEPPolySubMesh::GetVertexUVLayer(KEPIPolySurfaceVertexUVLayer*& layer)
{
    return GetParentMesh().GetVertexUVLayer(layer);
}

KEPStatus KEPPolySubMesh::GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordLayer*& layer)
{
    return GetParentMesh().GetVertexTextureCoordLayer(layer);
}

KEPStatus KEPPolySubMesh::GetOrientedBarTangentLayer(KEPIPolySurfaceOrientedBarTangentLayer*& layer)
{
    return GetParentMesh().GetOrientedBarTangentLayer(layer);
}

KEPStatus KEPPolySubMesh::Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const
{
    return KEPPolyAcceptMesh(surface, visitor, *this);
}

const KEPIPolySurfaceConstTools* KEPPolySubMesh::GetConstTools() const
{
    return KEPPolyDelegatingSurfaceConstTools::GetInstance();
}

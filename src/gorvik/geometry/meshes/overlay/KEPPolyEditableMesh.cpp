/*
 * Presents a parent mesh together with the overlay's own changes: an id above the base of its id
 * table is answered by the parent, one at or below it by the overlay's own records. Populate fills
 * the vertex and triangle tables during construction, and the iterators walk those tables in
 * place. Positions, normals and the vertex-facet neighbourhood are made at the first request,
 * through MakeOnDemand, so that several const readers may ask at once. The overlay owns them from
 * then on, and its destructor cuts them off, because clients may hold them for longer than the
 * overlay lives.
 */
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"

#include "gorvik/geometry/meshes/overlay/internal/KEPPolyEditableMeshLayers.h"
#include "gorvik/geometry/meshes/overlay/internal/KEPPolyEditableMeshVertexFacetNeighborhood.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceTools.h"
#include "gorvik/geometry/tools/surface/KEPPolyDelegatingSurfaceConstTools.h"
#include "gorvik/geometry/tools/surface/KEPPolySurfaceVolumes.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

#include <algorithm>

namespace {

// Walks the live slots of an id table without copying it. The table never drops a slot, so the
// current id may be removed during a walk, and the next step goes on from the slot after it. An id
// added meanwhile is visited if its slot lies ahead, and missed if it reuses one already passed.
template <class Interface>
class KEPPolyTableEntryIterator : public Interface {
public:
    explicit KEPPolyTableEntryIterator(const KEPPolyOverlayIds& ids) : _ids(ids), _slot(ids.SkipRemoved(0)) {}

    void Begin() final { _slot = _ids.SkipRemoved(0); }
    bool End() const final { return _slot >= _ids.GetNbSlots(); }
    void operator++() final { _slot = _ids.SkipRemoved(_slot + 1); }

protected:
    // At the end, IdAt would still compute a number, namely the id that the next new slot would
    // get, so 0 is given instead.
    int Current() const { return End() ? 0 : _ids.IdAt(_slot); }

private:
    const KEPPolyOverlayIds& _ids;
    int _slot;
};

template <class Interface>
class IdIterator final : public KEPPolyTableEntryIterator<Interface> {
public:
    using KEPPolyTableEntryIterator<Interface>::KEPPolyTableEntryIterator;
    int Get() const override { return this->Current(); }
};

// Reads corners through the overlay's GetTriangle and not from the parent, so that they come out
// in the overlay's current orientation.
class CornerIterator final : public KEPPolyTableEntryIterator<KEPIPolyMeshTriangleVertexIterator> {
public:
    CornerIterator(const KEPPolyOverlayIds& triangles, const KEPPolyEditableMesh& mesh)
        : KEPPolyTableEntryIterator(triangles), _mesh(mesh)
    {}
    KEPStatus Get(int vertices[3]) const override { return End() ? E_FAIL : _mesh.GetTriangle(Current(), vertices); }

private:
    const KEPPolyEditableMesh& _mesh;
};

} // namespace

// Held while MakeOnDemand asks the parent for a layer. When the parent is an overlay too, the same
// thread may come to this mutex a second time, so it has to be one that its holder can lock again.
KEPMutex KEPPolyEditableMesh::_Mutex;

KEPPolyEditableMesh* KEPPolyEditableMesh::New(const KEPIPolyMesh& parent, std::span<const int> alsoShown)
{
    return new KEPPolyEditableMesh(parent, alsoShown);
}

KEPPolyEditableMesh::KEPPolyEditableMesh(const KEPIPolyMesh& parent, std::span<const int> alsoShown)
    : _parent(KEPShare(&parent))
{
    Populate(alsoShown);
}

// Whoever still holds a layer or the neighbourhood keeps it alive past this point, while its way
// back to the overlay is about to dangle. Only what was really made needs to be orphaned.
KEPPolyEditableMesh::~KEPPolyEditableMesh()
{
    if (_positions.owner)
        _positions.owner->Orphan();
    if (_normals.owner)
        _normals.owner->Orphan();
    if (_neighborhood.owner)
        _neighborhood.owner->Orphan();
}

// Collects the ids to show and hands them to the tables unsorted and with repeats: triangles (1,
// 2, 3) and (1, 3, 4) give six vertex entries, from which the table makes four ids.
void KEPPolyEditableMesh::Populate(std::span<const int> alsoShown)
{
    std::vector<int> triangles;
    std::vector<int> vertices;
    triangles.reserve(std::max(_parent->GetNbTriangles(), 0));
    vertices.reserve(3 * triangles.capacity() + alsoShown.size());
    for (const int vertex : alsoShown) {
        if (_parent->IsVertexDefined(vertex))
            vertices.push_back(vertex);
    }
    for (const int triangle : KEPEach(KEPPolyTrianglesOf(*_parent))) {
        // A triangle whose corners the parent cannot give is left out altogether, so every parent
        // triangle in the table had readable corners when the overlay was made.
        if (int corners[3]; KEPSucceeded(_parent->GetTriangle(triangle, corners))) {
            triangles.push_back(triangle);
            vertices.insert(vertices.end(), corners, corners + 3);
        }
    }
    _triangles = KEPPolyOverlayIds(std::move(triangles));
    _vertices = KEPPolyOverlayIds(std::move(vertices));
}

KEPPolyEditableMesh* KEPPolyEditableMesh::Cast(KEPIPolySurface* surface)
{
    return const_cast<KEPPolyEditableMesh*>(Cast(static_cast<const KEPIPolySurface*>(surface)));
}

// The type visitor's answer has to come first: it is what makes the static_cast valid.
const KEPPolyEditableMesh* KEPPolyEditableMesh::Cast(const KEPIPolySurface* surface)
{
    const bool isOverlay = surface && KEPPolyMeshTypeVisitor::Type(*surface) == KEPPolyMeshTypeVisitor::eEditableMesh;
    return isOverlay ? static_cast<const KEPPolyEditableMesh*>(surface) : nullptr;
}

// New triangles are numbered down from the base, which gives the index of their record: with base
// -1, triangle -3 has record 2. A removed new triangle keeps its record, and so its answer, until
// its id is handed out again.
int KEPPolyEditableMesh::GetParentTriangle(int triangle) const
{
    if (IsParentTriangle(triangle))
        return triangle;
    return HasRecord(triangle) ? _newTriangles[_triangles.Base() - triangle].parentTriangle : 0;
}

KEPStatus KEPPolyEditableMesh::SetParentTriangle(int triangle, int parentTriangle)
{
    // Ids of the parent, and ids that were never handed out, have no record, and the call then
    // changes nothing.
    if (HasRecord(triangle))
        _newTriangles[_triangles.Base() - triangle].parentTriangle = parentTriangle;
    return S_FALSE;
}

KEPStatus KEPPolyEditableMesh::GetTriangle(int triangle, int vertices[3]) const
{
    KEPStatus status = S_OK;
    // The id alone decides here, not whether the triangle is live, whereas a new triangle must be
    // live: its record may be overwritten as soon as its id is free.
    if (IsParentTriangle(triangle))
        KEP_TRY(status = _parent->GetTriangle(triangle, vertices));
    else if (_triangles.Contains(triangle))
        std::ranges::copy(_newTriangles[_triangles.Base() - triangle].corners, vertices);
    else
        return E_FAIL;
    // The parent's corners and the stored ones share one orientation, so a single swap serves
    // both: (4, 7, 9) reads as (4, 9, 7) in a flipped overlay.
    if (_isFlipped)
        std::swap(vertices[1], vertices[2]);
    return status;
}

KEPStatus KEPPolyEditableMesh::GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const
{
    iterator = new IdIterator<KEPIPolySurfaceVertexIterator>(_vertices);
    return S_OK;
}

KEPStatus KEPPolyEditableMesh::GetTriangleIterator(KEPIPolyMeshTriangleVertexIterator*& iterator) const
{
    iterator = new CornerIterator(_triangles, *this);
    return S_OK;
}

KEPStatus KEPPolyEditableMesh::GetTriangleIterator(KEPIPolyMeshTriangleIterator*& iterator) const
{
    iterator = new IdIterator<KEPIPolyMeshTriangleIterator>(_triangles);
    return S_OK;
}

KEPStatus KEPPolyEditableMesh::GetBoundingBox(KEPMathBox& box) const
{
    return KEPPolyDefaultComputeBoundingBox(*this, box, nullptr);
}

// Double-checked creation: the lock is taken only while the pointer is still null. The release
// store pairs with the acquire load, so a thread that sees the pointer also sees the finished
// object. When make gives null, nothing is recorded, and the next call takes the lock and tries
// again.
template <class T, class Make>
T* KEPPolyEditableMesh::MakeOnDemand(OnDemand<T>& slot, Make make) const
{
    if (T* made = slot.pointer.load(std::memory_order_acquire))
        return made;
    const KEPLock lock(_Mutex);
    // Looks at the owner again under the lock, as another thread may have filled the slot while
    // this one waited.
    if (!slot.owner) {
        // The object needs a non-const overlay even when a const reader is the first to ask, since
        // a write through a layer marks the overlay as edited.
        slot.owner = make(const_cast<KEPPolyEditableMesh&>(*this));
        slot.pointer.store(slot.owner.Get(), std::memory_order_release);
    }
    return slot.owner.Get();
}

// The pointer is borrowed from the slot's owner, and is null when the parent has no positions.
// Vertices added before the layer existed cannot occur, as AddVertex makes it first.
KEPPolyEditableMeshVertexPositionLayer* KEPPolyEditableMesh::MakeVertexPositionLayer() const
{
    return MakeOnDemand(_positions, [&](KEPPolyEditableMesh& overlay) {
        const auto inherited = KEPPolyPositionsOf(*_parent);
        return inherited ? KEPMake<KEPPolyEditableMeshVertexPositionLayer>(overlay, *inherited) : nullptr;
    });
}

// Null when the parent has no normals. New vertices may already exist by now; the layer sizes its
// storage for them when it is made.
KEPPolyEditableMeshVertexNormalLayer* KEPPolyEditableMesh::MakeVertexNormalLayer() const
{
    return MakeOnDemand(_normals, [&](KEPPolyEditableMesh& overlay) {
        KEPRef<KEPIPolySurfaceVertexNormalConstLayer> inherited;
        _parent->GetVertexNormalLayer(inherited.Out());
        return inherited ? KEPMake<KEPPolyEditableMeshVertexNormalLayer>(overlay, *inherited) : nullptr;
    });
}

KEPPolyEditableMeshVertexFacetNeighborhood* KEPPolyEditableMesh::MakeVertexFacetNeighborhood() const
{
    return MakeOnDemand(_neighborhood, [](KEPPolyEditableMesh& overlay) {
        return KEPMake<KEPPolyEditableMeshVertexFacetNeighborhood>(overlay);
    });
}

KEPStatus KEPPolyEditableMesh::GetVertexFacetNeighborhood(KEPIPolySurfaceVertexFacetNeighborhood*& neighborhood) const
{
    return KEPHandOut(MakeVertexFacetNeighborhood(), neighborhood);
}

KEPStatus KEPPolyEditableMesh::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer)
{
    // Any outcome but S_OK becomes E_FAIL here, whereas the normal layer getters pass the status
    // of KEPHandOut on unchanged.
    return KEPHandOut(MakeVertexPositionLayer(), layer) == S_OK ? S_OK : E_FAIL;
}

KEPStatus KEPPolyEditableMesh::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionConstLayer*& layer) const
{
    return KEPHandOut(MakeVertexPositionLayer(), layer) == S_OK ? S_OK : E_FAIL;
}

KEPStatus KEPPolyEditableMesh::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer)
{
    return KEPHandOut(MakeVertexNormalLayer(), layer);
}

KEPStatus KEPPolyEditableMesh::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const
{
    return KEPHandOut(MakeVertexNormalLayer(), layer);
}

KEPStatus KEPPolyEditableMesh::GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const
{
    // Added layers are searched first, so one of them takes precedence over whatever the base
    // class would find for the same class id.
    return _container.GetLayer(classID, layer) == S_OK ? S_OK : KEPIPolyMesh::GetLayer(classID, layer);
}

// Listing makes the position and normal layers if nobody asked for them before. Either pointer is
// null when the parent lacks that layer. A null classID comes from the GetLayerIterator that takes
// no class.
KEPStatus KEPPolyEditableMesh::ListLayers(const _GUID* classID, KEPIPolyLayerIterator*& iterator) const
{
    const auto layers = KEPMake<KEPPolyLayerListIterator>();
    layers->Add(MakeVertexPositionLayer(), classID);
    layers->Add(MakeVertexNormalLayer(), classID);
    _container.AddLayersTo(*layers, classID);
    return KEPHandOut(layers, iterator);
}

KEPStatus KEPPolyEditableMesh::GetSupport(KEPIPolySurfaceSupport*& support) const
{
    return KEPHandOut(_support, support);
}

// Replaces the overlay's own support only. It does not count as an edit, so IsEdited keeps its
// value.
KEPStatus KEPPolyEditableMesh::SetSupport(KEPIPolySurfaceSupport* support)
{
    _support = KEPShare(support);
    return S_OK;
}

KEPStatus KEPPolyEditableMesh::UnregisterObserver(KEPIPolySurfaceObserver& observer)
{
    _container.RemoveOldest(&observer);
    return S_OK;
}

KEPStatus KEPPolyEditableMesh::Accept(KEPIPolySurface& surface, KEPPolySurfaceVisitor& visitor)
{
    return KEPPolyAcceptMesh(surface, visitor, *this);
}

KEPStatus KEPPolyEditableMesh::Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const
{
    return KEPPolyAcceptMesh(surface, visitor, *this);
}

const KEPIPolySurfaceConstTools* KEPPolyEditableMesh::GetConstTools() const
{
    return KEPPolyDelegatingSurfaceConstTools::GetInstance();
}

const KEPIPolySurfaceTools* KEPPolyEditableMesh::GetTools()
{
    return KEPPolyDefaultSurfaceTools::GetInstance();
}

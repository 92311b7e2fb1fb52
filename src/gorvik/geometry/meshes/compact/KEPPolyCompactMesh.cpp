/*
 * Builds and grows the writable compact mesh, whose positions, optional normals and UVs, and
 * triangles lie in flat arrays in _storage. New sets the arrays up through Allocate and, for a
 * copy, feeds the source through AddVertex and then AddTriangle, since a triangle is accepted only
 * when its vertices exist. The capacity of the position layer decides when the vertex arrays grow,
 * and _triangleCapacity does the same for triangles. Edits forget the cached box, and changes to
 * triangles also drop the cached neighborhood, before observers are told, so an observer that
 * queries the mesh gets current answers.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"

#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactViews.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceTools.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

namespace {

constexpr int DefaultVertexCapacity = 32;

} // namespace

KEPPolyCompactMesh::~KEPPolyCompactMesh()
{
    // GetVertexPositionLayer hands out this very layer, so a caller may still hold it when the
    // mesh goes. Without an owner, a later Set on it no longer reports to a destroyed mesh.
    if (_storage.positions)
        _storage.positions->_owner = nullptr;
}

KEPPolyCompactMesh* KEPPolyCompactMesh::New(PrecisionVertexPosition precision, int nbVertices, int nbTriangles,
                                            bool withNormals, bool withUVs)
{
    // Creating the derived class here is what makes the static_casts in KEPPolyPreAllocatedMesh
    // valid. The reference frees the mesh when Allocate fails; on success Detach passes ownership
    // to the caller.
    KEPRef<KEPPolyCompactMesh> mesh = KEPAdopt(new KEPPolyPreAllocatedMesh);
    return KEPSucceeded(mesh->Allocate(precision, nbVertices, nbTriangles, withNormals, withUVs)) ? mesh.Detach()
                                                                                                  : nullptr;
}

KEPPolyCompactMesh* KEPPolyCompactMesh::New(int nbVertices, int nbTriangles, bool withNormals, bool withUVs,
                                            PrecisionVertexPosition precision)
{
    return New(precision, nbVertices, nbTriangles, withNormals, withUVs);
}

KEPStatus KEPPolyCompactMesh::Allocate(PrecisionVertexPosition precision, int nbVertices, int nbTriangles,
                                       bool withNormals, bool withUVs)
{
    if (precision == eFloatPrecision)
        _storage.positions = KEPMake<KEPPolyCompactFloatVertexPositionLayer>();
    else
        _storage.positions = KEPMake<KEPPolyCompactDoubleVertexPositionLayer>();
    _storage.positions->_owner = this;
    // The kinds must be set before ReallocateVertices runs, because it makes room for normals and
    // UVs only when they say so.
    _storage.normalKind = withNormals ? KEPPolyCompactStorage::eNormalPerVertex : KEPPolyCompactStorage::eNoNormals;
    _storage.hasUVs = withUVs;

    KEP_TRY(ReallocateVertices(nbVertices != 0 ? nbVertices : DefaultVertexCapacity));
    // Comes after the vertices, as the default derives from their capacity: with both counts 0
    // there is room for 32 vertices and 2 * 32 = 64 triangles.
    return ReallocateTriangles(nbTriangles != 0 ? nbTriangles : 2 * GetNbAllocatedVertices());
}

KEPPolyCompactMesh* KEPPolyCompactMesh::New(const KEPIPolyMesh& source)
{
    const auto precision = Poly::HasFloatVertexPositionLayer(source) ? eFloatPrecision : eDoublePrecision;
    auto mesh = KEPAdopt(New(precision, source.GetNbVertices(), source.GetNbTriangles(), false, false));
    // From the source's vertex numbers to those of the copy, which follow the iteration order and
    // so may differ.
    KEPMapOfIntToInt newIds(source.GetNbVertices());
    KEPMathBox box;
    if (!mesh || KEPFailed(mesh->CopyVertices(source, newIds, box)) || KEPFailed(mesh->CopyTriangles(source, newIds)))
        return nullptr;
    // Must follow both copies, since AddVertex and AddTriangle forget the box. CopyVertices has
    // gathered it on the way, which spares the first GetBoundingBox a computation.
    mesh->CacheBox(box);
    return mesh.Detach();
}

KEPStatus KEPPolyCompactMesh::CopyVertices(const KEPIPolyMesh& source, KEPMapOfIntToInt& newIds, KEPMathBox& box)
{
    const auto positions = KEPPolyPositionsOf(source);
    const auto vertices = KEPPolyVerticesOf(source);
    if (!positions || !vertices)
        return E_FAIL;
    for (const int vertex : KEPEach(vertices)) {
        KEPMathPoint position;
        KEP_TRY(positions->Get(vertex, position));
        KEP_TRY(AddVertex(position, newIds[vertex]));
        box.AddInside(position);
    }
    return S_OK;
}

KEPStatus KEPPolyCompactMesh::CopyTriangles(const KEPIPolyMesh& source, const KEPMapOfIntToInt& newIds)
{
    const auto triangles = KEPPolyTriangleVerticesOf(source);
    if (!triangles)
        return E_FAIL;
    for (const auto [a, b, c] : KEPEach(triangles)) {
        const int corners[] = {newIds.GetOr(a), newIds.GetOr(b), newIds.GetOr(c)};
        // A corner that was not copied makes the whole copy fail. AddTriangle alone would answer
        // S_FALSE, as it does for a repeated vertex, and the triangle would be left out unnoticed.
        if (!AreVerticesDefined(corners))
            return E_FAIL;
        int triangle = 0;
        KEP_TRY(AddTriangle(corners, triangle));
    }
    return S_OK;
}

KEPPolyCompactMesh* KEPPolyCompactMesh::Cast(KEPIPolySurface* surface)
{
    return const_cast<KEPPolyCompactMesh*>(Cast(static_cast<const KEPIPolySurface*>(surface)));
}

const KEPPolyCompactMesh* KEPPolyCompactMesh::Cast(const KEPIPolySurface* surface)
{
    // The visitor tells the class without a dynamic_cast; null is tested first because the visitor
    // takes a reference.
    const bool isCompact = surface && KEPPolyMeshTypeVisitor::Type(*surface) == KEPPolyMeshTypeVisitor::eCompactMesh;
    return isCompact ? static_cast<const KEPPolyCompactMesh*>(surface) : nullptr;
}

KEPStatus KEPPolyCompactMesh::AppendVertex(const KEPMathPoint* position, int& vertex)
{
    if (!_storage.positions)
        return S_OK;
    // Growth comes before the append, so when it fails no vertex is added. A mesh full at 32
    // vertices asks for 64; passing the present triangle capacity makes Reserve leave the triangle
    // array alone.
    if (GetNbVertices() == GetNbAllocatedVertices())
        KEP_TRY(Reserve(2 * GetNbVertices(), _triangleCapacity));

    const int added = vertex = _storage.positions->Append();
    // Keeps one normal per vertex. A unique normal is shared, so its array stays at one entry.
    if (_storage.normalKind == KEPPolyCompactStorage::eNormalPerVertex)
        _storage.normals.emplace_back();
    if (_storage.hasUVs)
        _storage.uvs.emplace_back();
    // Set reports back through ReactToSetVertexPosition, so the normal and UV entries must already
    // exist when observers hear of the position.
    if (position)
        _storage.positions->Set(added, *position);
    // Needed here as well, because a vertex added without a position never goes through Set.
    ForgetBox();
    _observers.React(&KEPIPolySurfaceObserver::ReactToAddVertex, added);
    return S_OK;
}

KEPStatus KEPPolyCompactMesh::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    // The layer calls ReactToSetVertexPosition on its owner, which forgets the box and tells the
    // observers. Doing either here would repeat it.
    return _storage.positions ? _storage.positions->Set(vertex, position) : E_FAIL;
}

void KEPPolyCompactMesh::ReactToSetVertexPosition(int vertex, const KEPMathPoint& position)
{
    ForgetBox();
    _observers.React(&KEPIPolySurfaceObserver::ReactToSetVertexPosition, vertex, position);
}

bool KEPPolyCompactMesh::AreVerticesDefined(const int vertices[3]) const
{
    return IsVertexDefined(vertices[0]) && IsVertexDefined(vertices[1]) && IsVertexDefined(vertices[2]);
}

KEPStatus KEPPolyCompactMesh::AddTriangle(const int vertices[3], int& triangle)
{
    const int a = vertices[0];
    const int b = vertices[1];
    const int c = vertices[2];
    if (!AreVerticesDefined(vertices) || a == b || b == c || c == a)
        return KEPRefuseAddition(triangle, S_FALSE);
    // Leaves 0 with the caller when the reallocation below fails.
    triangle = 0;
    // Doubling relies on a capacity above 0. Allocate replaces a count of 0, and Reserve skips 0,
    // so neither sets it to 0.
    if (GetNbTriangles() == _triangleCapacity)
        KEP_TRY(ReallocateTriangles(2 * _triangleCapacity));

    _storage.triangles.push_back({a, b, c});
    _neighborhood.Drop();
    ForgetBox();
    // The count after the append is the number of the new triangle, so numbers start at 1.
    const int added = triangle = GetNbTriangles();
    _observers.React(&KEPIPolyMeshObserver::ReactToAddTriangle, a, b, c, added);
    return S_OK;
}

KEPStatus KEPPolyCompactMesh::UpdateTriangle(int triangle, const int vertices[3])
{
    if (!IsTriangleDefined(triangle) || !AreVerticesDefined(vertices))
        return E_FAIL;
    // Numbers start at 1 and records at 0: triangle 5 is record 4.
    _storage.triangles[triangle - 1] = {vertices[0], vertices[1], vertices[2]};
    _neighborhood.Drop();
    ForgetBox();
    return S_OK;
}

KEPStatus KEPPolyCompactMesh::Reserve(int nbVertices, int nbTriangles)
{
    _neighborhood.Drop();
    if (nbVertices < 0 || nbTriangles < 0)
        return E_OUTOFMEMORY;
    // With 10 vertices, a request for 8 or for 0 is refused, while 10 trims the capacity to the
    // count. Past this test, a 0 can only mean an empty array.
    if (nbVertices < GetNbVertices() || nbTriangles < GetNbTriangles())
        return S_FALSE;
    if (nbVertices != 0 && nbVertices != GetNbAllocatedVertices())
        KEP_TRY(ReallocateVertices(nbVertices));
    return nbTriangles != 0 && nbTriangles != _triangleCapacity ? ReallocateTriangles(nbTriangles) : S_OK;
}

// Brings the per-vertex arrays to one capacity. A unique normal is passed over, since its single
// entry does not depend on the number of vertices.
KEPStatus KEPPolyCompactMesh::ReallocateVertices(int capacity)
{
    if (!_storage.positions)
        return E_FAIL;
    // The positions come last: theirs is the capacity that the mesh goes by.
    if (_storage.normalKind == KEPPolyCompactStorage::eNormalPerVertex)
        KEP_TRY(KEPPolySetCapacity(_storage.normals, capacity));
    if (_storage.hasUVs)
        KEP_TRY(KEPPolySetCapacity(_storage.uvs, capacity));
    KEP_TRY(_storage.positions->ReallocatePositions(capacity));
    // Has to follow the positions, because it reads the new capacity from them.
    ReallocateVertexTextureCoords();
    return S_OK;
}

// Added float coordinate layers are sized to the capacity, not to the count, so appending needs no
// resize until the next reallocation. Layers of other classes are passed over.
void KEPPolyCompactMesh::ReallocateVertexTextureCoords()
{
    for (unsigned int index = 0; _storage.layers && index < _storage.layers->Size(); ++index) {
        KEPIPolyLayer* layer = (*_storage.layers)[index];
        if (auto* singles = KEPPolySurfaceVertexTexCoordFloat1DLayer::Cast(layer))
            singles->Resize(GetNbAllocatedVertices());
        else if (auto* pairs = KEPPolySurfaceVertexTexCoordFloat2DLayer::Cast(layer))
            pairs->Resize(GetNbAllocatedVertices());
    }
}

KEPStatus KEPPolyCompactMesh::ReallocateTriangles(int capacity)
{
    KEP_TRY(KEPPolySetCapacity(_storage.triangles, capacity));
    // Recorded only after success, so a failed growth leaves the old limit and the next
    // AddTriangle tries again.
    _triangleCapacity = capacity;
    return S_OK;
}

// Counts triangles by capacity, not by use: room for 64 takes 64 * 12 = 768 bytes with 4-byte
// ints, even when the mesh is empty.
unsigned int KEPPolyCompactMesh::SizeOf() const
{
    return static_cast<unsigned int>(sizeof(*this) + _storage.SizeOfVertices() + sizeof(int[3]) * _triangleCapacity);
}

KEPStatus KEPPolyCompactMesh::AddVertexNormalLayer(bool unique)
{
    if (HasVertexNormalLayer())
        return S_FALSE;
    KEP_TRY(KEPPolySetCapacity(_storage.normals, unique ? 1 : GetNbAllocatedVertices()));
    // Sized to the vertices present; AppendVertex adds one entry for each later vertex when the
    // normals are per vertex.
    _storage.normals.resize(unique ? 1 : GetNbVertices());
    // Set last, so that a failed allocation leaves a mesh that still reports no normals and can be
    // asked again.
    _storage.normalKind = unique ? KEPPolyCompactStorage::eUniqueNormal : KEPPolyCompactStorage::eNormalPerVertex;
    return S_OK;
}

KEPStatus KEPPolyCompactMesh::AddVertexTextureCoordLayer(int dimension, const KEPUnicodeString& name)
{
    // Starts at the vertex capacity, the size that ReallocateVertexTextureCoords maintains
    // afterwards.
    if (dimension == 1)
        return AddLayer(*KEPMake<KEPPolySurfaceVertexTexCoordFloat1DLayer>(GetNbAllocatedVertices(), name), nullptr);
    return AddLayer(*KEPMake<KEPPolySurfaceVertexTexCoordFloat2DLayer>(GetNbAllocatedVertices(), name), nullptr);
}

KEPStatus KEPPolyCompactMesh::GetVertexPositionLayer(KEPIPolySurfaceVertexPositionLayer*& layer)
{
    return KEPHandOut(_storage.positions, layer) == S_OK ? S_OK : E_OUTOFMEMORY;
}

KEPStatus KEPPolyCompactMesh::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalLayer*& layer)
{
    return KEPHandOut(HasVertexNormalLayer() ? KEPMake<KEPPolyCompactVertexNormalLayer>(_storage) : nullptr, layer);
}

KEPStatus KEPPolyCompactMesh::GetVertexNormalLayer(KEPIPolySurfaceVertexNormalConstLayer*& layer) const
{
    // Passing the mesh along with its storage is what lets this view keep the mesh alive.
    return KEPHandOut(HasVertexNormalLayer() ? KEPMake<KEPPolyCompactVertexNormalConstLayer>(*this, _storage) : nullptr,
                      layer);
}

KEPStatus KEPPolyCompactMesh::GetVertexUVLayer(KEPIPolySurfaceVertexUVLayer*& layer)
{
    return KEPHandOut(_storage.hasUVs ? KEPMake<KEPPolyCompactVertexUVLayer>(_storage) : nullptr, layer);
}

KEPStatus KEPPolyCompactMesh::GetVertexTextureCoordLayer(KEPIPolySurfaceVertexTextureCoordLayer*& layer)
{
    return KEPHandOut(MakeTextureCoordView(), layer);
}

KEPStatus KEPPolyCompactMesh::DummyGetVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) const
{
    // The mesh stores no cells itself: they come from a face surface found among the observers,
    // and without one nothing is handed out.
    KEPIPolyFaceSurface* record = _observers.FindFaceSurface();
    return record ? record->GetSurfaceVertexCellLayer(layer) : KEPHandOutNothing(layer);
}

KEPStatus KEPPolyCompactMesh::SetSupport(KEPIPolySurfaceSupport* support)
{
    _storage.support = KEPShare(support);
    return S_OK;
}

KEPStatus KEPPolyCompactMesh::UnregisterObserver(KEPIPolySurfaceObserver& observer)
{
    // Takes away one registration a call, so an observer registered twice needs two calls.
    _observers.RemoveOldest(&observer);
    return S_OK;
}

KEPStatus KEPPolyCompactMesh::Accept(KEPIPolySurface& surface, KEPPolySurfaceVisitor& visitor)
{
    return KEPPolyAcceptMesh(surface, visitor, *this);
}

KEPStatus KEPPolyCompactMesh::Accept(const KEPIPolySurface& surface, KEPPolySurfaceConstVisitor& visitor) const
{
    return KEPPolyAcceptMesh(surface, visitor, *this);
}

const KEPIPolySurfaceTools* KEPPolyCompactMesh::GetTools()
{
    return KEPPolyDefaultSurfaceTools::GetInstance();
}

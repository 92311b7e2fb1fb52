/*
 * Edits the mesh: vertices and triangles are added, removed, split, merged and renumbered. The
 * topology owns ids and corners, the optional layers hold data per vertex under the same ids, and
 * the container passes notices to observers. Removals and merges are announced before the topology
 * changes, while additions, flips and splits are announced afterwards. Appending a vertex widens
 * the cached box at once, but removing or moving one only marks it stale for the next query.
 */
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/editable/internal/KEPPolyMeshImplOptionalLayers.h"

#include <algorithm>
#include <memory>

// An observer may edit the mesh in its turn, so ids are checked again after they have been announced.

namespace {

using Corners = KEPPolyTriangleTopology::Corners;

// Works on a copy and keeps the order of the corners, so the triangle keeps its orientation: {4,
// 7, 9} with 7 replaced by 12 gives {4, 12, 9}.
Corners Replaced(Corners corners, int vertex, int replacement)
{
    std::replace(corners.begin(), corners.end(), vertex, replacement);
    return corners;
}

/// Visits once each layer of that class, however often the container holds it.
template <class Layer, class Visit>
void ForEachLayer(const KEPPolyLayerObserverContainer& container, Visit visit)
{
    const auto layers = container.Layers();
    for (auto held = layers.begin(); held != layers.end(); ++held) {
        // The search covers only the entries before this one and returns its end, held, when the
        // layer has not been met yet. For A, B, A the third search stops at the first A, so A is
        // not visited again.
        if (auto* layer = dynamic_cast<Layer*>(*held); layer && std::find(layers.begin(), held, *held) == held)
            visit(*layer);
    }
}

/// An array for the map, when the caller asks to have one made.
std::unique_ptr<int[]> MakeArrayIfAsked(const int* array, int maxId)
{
    // Maps are indexed by old id and ids start at 1, so a highest id of 5 needs six entries, with
    // entry 0 spare.
    return array ? nullptr : std::make_unique<int[]>(static_cast<std::size_t>(maxId) + 1);
}

void ExportMap(const std::vector<int>& newIds, std::unique_ptr<int[]> made, int*& array)
{
    // Ownership passes to the caller here, who must free the array with delete[]. Until this point
    // the unique_ptr frees it if anything throws.
    if (made)
        array = made.release();
    // A caller's own array must have room for the highest old id plus one, since the whole map is
    // copied, entry 0 included.
    if (array != KEPIPolyMesh::Unwanted<int>())
        std::ranges::copy(newIds, array);
}

// Old ids whose new id is 0 get no entry: {0, 1, 0, 2} becomes 1 to 1 and 3 to 2. The count only
// reserves space.
void ExportMap(const std::vector<int>& newIds, int count, KEPMapOfIntToInt& map)
{
    map.RemoveAll();
    map.Reserve(count);
    for (std::size_t id = 1; id < newIds.size(); ++id) {
        if (newIds[id] != 0)
            map.Insert(static_cast<int>(id), newIds[id]);
    }
}

} // namespace

KEPStatus KEPPolyMeshImpl::AddVertex(const KEPMathPoint& position, int& vertex)
{
    KEP_TRY(FinalAddVertex(position, vertex));
    // Sent last, so that an observer that reads the new vertex finds its position and layer
    // entries already in place.
    _container.React(&KEPIPolySurfaceObserver::ReactToAddVertex, vertex);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::FinalAddVertex(const KEPMathPoint& position, int& vertex)
{
    // Read before the topology adds the vertex, because a freed id may come back. With an old
    // maximum of 5, id 6 is new and needs appended entries, while id 3 already has entries to
    // overwrite.
    const int lastOldId = GetMaxVertexIndex();
    vertex = _topology.AddVertex();
    if (vertex == 0)
        return E_FAIL;
    if (vertex > lastOldId)
        AppendVertexData(position);
    else
        ReuseVertexData(vertex, position);
    return S_OK;
}

void KEPPolyMeshImpl::AppendVertexData(const KEPMathPoint& position)
{
    if (_positions) {
        _positions->AppendEntry(position);
        // Widening a stale box does no harm, as the next query rebuilds it from empty.
        _box.AddInside(position);
    }
    if (_normals)
        _normals->AppendEntry();
    if (_uvs)
        _uvs->AppendEntry();
}

void KEPPolyMeshImpl::ReuseVertexData(int vertex, const KEPMathPoint& position)
{
    // The entries still hold what the former vertex of this id left behind, so they are reset
    // instead of appended; appending would shift later ids away from their data.
    if (_normals)
        _normals->ResetEntry(vertex);
    if (_uvs)
        _uvs->ResetEntry(vertex);
    ForEachLayer<KEPPolyMeshImplTextureCoordLayer>(_container, [&](auto& layer) { layer.ResetEntry(vertex); });
    if (_positions)
        _positions->Set(vertex, position);
}

KEPStatus KEPPolyMeshImpl::AddTriangle(const int vertices[3], int& triangle, int face)
{
    const Corners corners = {vertices[0], vertices[1], vertices[2]};
    // The corners are tested before the topology is touched. A triangle id of 0 means refusal, and
    // then no observer is told.
    triangle = _topology.CanMakeTriangle(corners) ? _topology.AddTriangle(corners, face) : 0;
    if (triangle == 0)
        return E_FAIL;
    _container.React(&KEPIPolyMeshObserver::ReactToAddTriangle, corners[0], corners[1], corners[2], triangle);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::AddTriangle(const int vertices[3], int& triangle)
{
    // A refusal is S_FALSE here but E_FAIL from the overload that takes a face; the id is 0 in
    // both cases.
    return KEPSucceeded(AddTriangle(vertices, triangle, 0)) ? S_OK : S_FALSE;
}

KEPStatus KEPPolyMeshImpl::RemoveVertex(int vertex)
{
    if (!IsVertexDefined(vertex))
        return E_FAIL;
    _container.Prepare(&KEPIPolySurfaceObserver::PrepareToRemoveVertex, vertex);
    if (IsVertexDefined(vertex))
        _topology.RemoveVertex(vertex);
    // The vertex may have been holding a side of the box out, and a box cannot be shrunk without
    // looking at the remaining positions.
    _isBoxCurrent = false;
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::RemoveTriangle(int triangle, bool removeVertices)
{
    if (!IsTriangleDefined(triangle))
        return E_FAIL;
    _container.Prepare(&KEPIPolyMeshObserver::PrepareToRemoveTriangle, triangle);
    // An observer that has already removed the triangle has done the job, so this counts as
    // success.
    if (!IsTriangleDefined(triangle))
        return S_OK;
    // Copied before the removal, as the corners are still needed to look for vertices left over.
    const Corners corners = _topology.Triangles()[triangle].vertices;
    _topology.RemoveTriangle(triangle);
    for (const int vertex : corners) {
        // Tested after the triangle has gone, since until then the triangle itself would count as
        // a reference to its corners.
        if (removeVertices && !IsVertexReferenced(vertex))
            RemoveVertex(vertex);
    }
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::UpdateTriangle(int triangle, const int vertices[3])
{
    const Corners corners = {vertices[0], vertices[1], vertices[2]};
    if (!IsTriangleDefined(triangle) || !_topology.CanMakeTriangle(corners))
        return E_FAIL;
    // Sends no notice itself; splitting and merging call this method and then announce the change
    // in their own terms.
    _topology.UpdateTriangle(triangle, corners);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::InvertTriangle(int triangle)
{
    if (!IsTriangleDefined(triangle))
        return E_FAIL;
    _topology.InvertTriangle(triangle);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::FlipBar(int a, int b)
{
    int newA = 0;
    int newB = 0;
    if (!_topology.FlipBar(a, b, newA, newB))
        return S_FALSE;
    // Observers receive the ends of the bar that now exists, not those of the bar that was
    // flipped.
    _container.React(&KEPIPolyMeshObserver::ReactToFlipBar, newA, newB);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::SplitBar(int start, int end, int& newVertex)
{
    newVertex = 0;
    KEPRawCollint ring(2);
    KEP_TRY(GetTriangleNeighborsOfBar(start, end, ring));
    // Leaving before the vertex is added keeps a bar without triangles from producing a loose
    // vertex.
    if (ring.IsEmpty())
        return S_FALSE;
    KEP_TRY(AddVertex(newVertex));
    // The collection counts from 1. It was filled before the vertex was announced, so an observer
    // may have removed some of its triangles since.
    for (int position = ring.Size(); position >= 1; --position) {
        if (IsTriangleDefined(ring[position]))
            KEP_TRY(SplitTriangle(ring[position], start, end, newVertex));
    }
    _container.React(&KEPIPolySurfaceObserver::ReactToSplitBar, start, end, newVertex);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::SplitTriangle(int triangle, int start, int end, int newVertex)
{
    // Both halves are built from this copy, because the update overwrites the triangle. Splitting
    // {1, 2, 3} between 1 and 2 at vertex 9 turns it into {1, 9, 3} and adds {9, 2, 3}, both with
    // the old orientation.
    const Corners corners = _topology.Triangles()[triangle].vertices;
    KEP_TRY(UpdateTriangle(triangle, Replaced(corners, end, newVertex).data()));
    const int newTriangle = _topology.AddTriangle(Replaced(corners, start, newVertex), 0);
    if (newTriangle == 0)
        return E_FAIL;
    // The old triangle is named twice because it lives on under its id as one of the two halves.
    _container.React(&KEPIPolyMeshObserver::ReactToSplitTriangle, triangle, triangle, newTriangle);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::MergeVertices(int kept, int removed)
{
    if (!_topology.AreVertices(kept, removed))
        return E_FAIL;
    _container.Prepare(&KEPIPolySurfaceObserver::PrepareToMergeVertices, kept, removed);

    // Triangles on the bar between the two vertices would end up with the same corner twice, so
    // they go first. Their corners stay, even if nothing else uses them.
    KEPRawCollint ring(2);
    KEP_TRY(GetTriangleNeighborsOfBar(kept, removed, ring));
    for (int position = ring.Size(); position >= 1; --position)
        RemoveTriangle(ring[position], false);

    // The list is fetched anew on each pass, because moving a triangle to the kept vertex takes it
    // off the list and observers may change it too. With three triangles the index runs 2, 1, 0.
    // The count falls on each pass, so the loop ends even if an observer adds triangles, and the
    // minimum keeps the index inside a list that has shrunk.
    for (std::size_t left = SIZE_MAX; IsVertexDefined(removed);) {
        const std::span<const int> triangles = _topology.FacetsOf(removed);
        left = std::min(left, triangles.size());
        if (left == 0)
            break;
        const int triangle = triangles[--left];
        KEP_TRY(UpdateTriangle(triangle, Replaced(_topology.Triangles()[triangle].vertices, removed, kept).data()));
        _container.React(&KEPIPolyMeshObserver::ReactToUpdateTriangle, triangle, triangle, kept, removed);
    }
    _container.React(&KEPIPolySurfaceObserver::ReactToMergeVertices, kept, removed);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    return _positions ? _positions->Set(vertex, position) : E_FAIL;
}

void KEPPolyMeshImpl::ReactToSetVertexPosition(int vertex, const KEPMathPoint& position)
{
    // The vertex may have moved inward from a side of the box, which widening could not follow.
    _isBoxCurrent = false;
    _container.React(&KEPIPolySurfaceObserver::ReactToSetVertexPosition, vertex, position);
}

KEPStatus KEPPolyMeshImpl::Compact(int*& vertexMap, int*& triangleMap)
{
    // Sized while the highest ids are still the old ones; after renumbering they can be lower, and
    // the copy would overrun the array.
    auto madeVertexMap = MakeArrayIfAsked(vertexMap, GetMaxVertexIndex());
    auto madeTriangleMap = MakeArrayIfAsked(triangleMap, GetMaxTriangleIndex());
    std::vector<int> newVertices;
    std::vector<int> newTriangles;
    Renumber(newVertices, newTriangles);
    ExportMap(newVertices, std::move(madeVertexMap), vertexMap);
    ExportMap(newTriangles, std::move(madeTriangleMap), triangleMap);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::Compact(KEPMapOfIntToInt& vertexMap, KEPMapOfIntToInt& triangleMap)
{
    std::vector<int> newVertices;
    std::vector<int> newTriangles;
    Renumber(newVertices, newTriangles);
    // Counted after renumbering, when only the surviving vertices are left, which is how many
    // entries the map will get.
    ExportMap(newVertices, GetNbVertices(), vertexMap);
    ExportMap(newTriangles, GetNbTriangles(), triangleMap);
    _container.React(&KEPIPolyMeshObserver::ReactToCompact, vertexMap, triangleMap);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::Compact()
{
    KEPMapOfIntToInt vertexMap;
    KEPMapOfIntToInt triangleMap;
    // Goes through the overload with maps so that observers learn the new ids even though the
    // caller does not want them.
    return Compact(vertexMap, triangleMap);
}

void KEPPolyMeshImpl::Renumber(std::vector<int>& vertexMap, std::vector<int>& triangleMap)
{
    // Must come first, since it fills the maps that the layers use to move their entries.
    _topology.Compact(vertexMap, triangleMap);
    const auto renumber = [&](auto& layer) { layer.Renumber(vertexMap); };
    if (_positions)
        renumber(*_positions);
    if (_normals)
        renumber(*_normals);
    if (_uvs)
        renumber(*_uvs);
    // Visiting a layer once matters here: a second pass would apply the map to entries that have
    // already moved.
    ForEachLayer<KEPPolyMeshImplTextureCoordLayer>(_container, renumber);
    ForEachLayer<KEPPolyMeshImplOrientedBarTangentLayer>(_container, renumber);
}

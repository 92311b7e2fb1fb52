/*
 * Carries out the edits of the overlay, none of which touches the parent. A triangle is never
 * changed in place: splitting and merging remove it and add others through FinalRemoveTriangle and
 * FinalAddTriangle, which keep the id table, the records and the neighbourhood in step but tell no
 * observer. Their callers do the telling, before a removal, while the old state can still be read,
 * and after an addition, once the new state is complete.
 */
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/overlay/internal/KEPPolyEditableMeshLayers.h"
#include "gorvik/geometry/meshes/overlay/internal/KEPPolyEditableMeshVertexFacetNeighborhood.h"

namespace {

// The vertex must be one of the corners. The replacement takes its place in the order, which
// preserves the orientation.
KEPPolyCorners Replaced(KEPPolyCorners corners, int vertex, int replacement)
{
    corners[corners.PlaceOf(vertex)] = replacement;
    return corners;
}

} // namespace

// Costs the same for any size of mesh, since GetTriangle applies the flag when it reads. Flipping
// twice restores the orientation, but the overlay still counts as edited.
void KEPPolyEditableMesh::FlipTriangles()
{
    _isEdited = true;
    _isFlipped = !_isFlipped;
}

KEPStatus KEPPolyEditableMesh::Reserve(int, int)
{
    return MakeVertexPositionLayer() ? S_OK : E_FAIL;
}

// The id comes first, because the layers size their storage by the table. A reused id would
// otherwise show the values of the vertex that had it before, hence the resets. Normals not made
// yet need none, as they start with zeros.
KEPStatus KEPPolyEditableMesh::AddVertex(int& vertex)
{
    _isEdited = true;
    KEPPolyEditableMeshVertexPositionLayer* positions = MakeVertexPositionLayer();
    vertex = positions ? _vertices.Add() : 0;
    if (vertex == 0)
        return E_FAIL;
    positions->ResetNewVertex(vertex);
    if (_normals.owner)
        _normals.owner->ResetNewVertex(vertex);
    _container.React(&KEPIPolySurfaceObserver::ReactToAddVertex, vertex);
    return S_OK;
}

KEPStatus KEPPolyEditableMesh::AddVertex(const KEPMathPoint& position, int& vertex)
{
    KEP_TRY(AddVertex(vertex));
    // The layer exists, since the other AddVertex has just succeeded. Observers hear of two
    // events: a vertex added at the origin, then its move.
    return _positions.owner->Set(vertex, position.x, position.y, position.z);
}

KEPStatus KEPPolyEditableMesh::RemoveVertex(int vertex)
{
    if (!_vertices.Contains(vertex))
        return S_FALSE;
    _isEdited = true;
    // Told before the removal, because the layers refuse a vertex that is no longer in the table.
    _container.Prepare(&KEPIPolySurfaceObserver::PrepareToRemoveVertex, vertex);
    _vertices.Remove(vertex);
    return S_OK;
}

KEPStatus KEPPolyEditableMesh::AddTriangle(const int vertices[3], int& triangle)
{
    _isEdited = true;
    const KEPPolyCorners corners = {{vertices[0], vertices[1], vertices[2]}};
    const KEPStatus status = FinalAddTriangle(corners, 0, triangle);
    // Observers get the corners in the caller's order, which is also what GetTriangle gives,
    // whatever the stored order is.
    if (status == S_OK)
        _container.React(&KEPIPolyMeshObserver::ReactToAddTriangle, corners[0], corners[1], corners[2], triangle);
    return status;
}

/// The corners are those that GetTriangle is to give.
KEPStatus KEPPolyEditableMesh::FinalAddTriangle(KEPPolyCorners corners, int parentTriangle, int& triangle)
{
    if (corners.Holds(0) || corners.RepeatsAVertex())
        return KEPRefuseAddition(triangle, S_FALSE);
    triangle = _triangles.Add();
    if (triangle == 0)
        return E_FAIL;
    // Records keep the parent's orientation. In a flipped overlay (4, 7, 9) is stored as (4, 9,
    // 7), and GetTriangle swaps it back.
    if (_isFlipped)
        std::swap(corners[1], corners[2]);
    // Grows only when the id is fresh; a reused id overwrites its old record. The neighbourhood is
    // given no more than the id, so the corners are stored before it is told.
    _newTriangles.resize(_triangles.GetNbNewSlots());
    _newTriangles[_triangles.Base() - triangle] = {corners, parentTriangle};
    if (_neighborhood.owner)
        _neighborhood.owner->AddTriangle(triangle);
    return S_OK;
}

KEPStatus KEPPolyEditableMesh::RemoveTriangle(int triangle, bool)
{
    if (!_triangles.Contains(triangle))
        return S_FALSE;
    _isEdited = true;
    _container.Prepare(&KEPIPolyMeshObserver::PrepareToRemoveTriangle, triangle);
    FinalRemoveTriangle(triangle);
    return S_OK;
}

void KEPPolyEditableMesh::FinalRemoveTriangle(int triangle)
{
    // GetTriangle refuses a new triangle once its id is gone, so the neighbourhood is told while
    // the id is still live.
    if (_neighborhood.owner)
        _neighborhood.owner->RemoveTriangle(triangle);
    _triangles.Remove(triangle);
}

// A copy, because the callers add and remove triangles as they loop, and that changes the
// neighbourhood's own lists.
std::vector<int> KEPPolyEditableMesh::CopyTrianglesOf(int vertex) const
{
    const std::span triangles = MakeVertexFacetNeighborhood()->FacetsOf(vertex);
    return {triangles.begin(), triangles.end()};
}

// Splitting 1-2 with new vertex -1 turns (1, 2, 3) into (-1, 2, 3) and (1, -1, 3).
KEPStatus KEPPolyEditableMesh::SplitBar(int start, int end, int& newVertex)
{
    _isEdited = true;
    newVertex = 0;
    if (start == end)
        return S_FALSE;
    for (const int triangle : CopyTrianglesOf(start)) {
        KEPPolyCorners corners;
        KEP_TRY(GetTriangle(triangle, corners.data()));
        if (!corners.Holds(end))
            continue;
        // Made only when the first triangle with this bar turns up, so a bar that does not exist
        // leaves no stray vertex behind.
        if (newVertex == 0)
            KEP_TRY(AddVertex(newVertex));
        KEP_TRY(SplitTriangle(triangle, corners, start, end, newVertex));
    }
    if (newVertex == 0)
        return S_FALSE;
    _container.React(&KEPIPolySurfaceObserver::ReactToSplitBar, start, end, newVertex);
    return S_OK;
}

KEPStatus KEPPolyEditableMesh::SplitTriangle(int triangle, const KEPPolyCorners& corners, int start, int end,
                                             int newVertex)
{
    // Pieces of pieces keep the first origin: if parent triangle 5 is split, and then one of its
    // halves, all pieces name 5. It is read before the removal, since the additions may reuse the
    // id and its record.
    const int parentTriangle = GetParentTriangle(triangle) != 0 ? GetParentTriangle(triangle) : triangle;
    FinalRemoveTriangle(triangle);
    int first = 0;
    int second = 0;
    KEP_TRY(FinalAddTriangle(Replaced(corners, start, newVertex), parentTriangle, first));
    KEP_TRY(FinalAddTriangle(Replaced(corners, end, newVertex), parentTriangle, second));
    // If the triangle was a new one, first has the same id, as the id freed last is reused first.
    _container.React(&KEPIPolyMeshObserver::ReactToSplitTriangle, triangle, first, second);
    return S_OK;
}

// Merging 2 into 1 removes (1, 2, 3) and turns (2, 4, 3) into (1, 4, 3).
KEPStatus KEPPolyEditableMesh::MergeVertices(int kept, int removed)
{
    if (!_vertices.Contains(kept) || !_vertices.Contains(removed))
        return E_FAIL;
    if (kept == removed)
        return S_FALSE;
    _isEdited = true;
    _container.Prepare(&KEPIPolySurfaceObserver::PrepareToMergeVertices, kept, removed);

    std::vector<int> triangles = CopyTrianglesOf(removed);
    for (std::size_t i = 0; i < triangles.size();) {
        KEPPolyCorners corners;
        KEP_TRY(GetTriangle(triangles[i], corners.data()));
        // Moving the corner of such a triangle would repeat a vertex, which FinalAddTriangle
        // refuses. The last entry fills the gap, so i stays put in order to look at that one too.
        if (corners.Holds(kept)) {
            RemoveTriangle(triangles[i], false);
            triangles[i] = triangles.back();
            triangles.pop_back();
        } else {
            ++i;
        }
    }
    for (const int triangle : triangles)
        KEP_TRY(MoveCorner(triangle, kept, removed));
    _container.React(&KEPIPolySurfaceObserver::ReactToMergeVertices, kept, removed);
    return S_OK;
}

// The replacement of a parent's triangle gets a new id, that of a new triangle gets the old id
// back. It records 0 as its parent triangle, so a link from an earlier split ends here.
KEPStatus KEPPolyEditableMesh::MoveCorner(int triangle, int kept, int removed)
{
    KEPPolyCorners corners;
    KEP_TRY(GetTriangle(triangle, corners.data()));
    FinalRemoveTriangle(triangle);
    int replacement = 0;
    const KEPStatus status = FinalAddTriangle(Replaced(corners, removed, kept), 0, replacement);
    if (status == S_OK)
        _container.React(&KEPIPolyMeshObserver::ReactToUpdateTriangle, triangle, replacement, kept, removed);
    return status;
}

/*
 * Translates the events of a copy into maps from source to new cells and indices. Begins empties
 * the maps, the events between the start and end of a face or edge fill a scratch map and the
 * vertex records, and the End events file these under the source cell. Result and Ends then decide
 * whether the getters may answer. The scratch map _current serves faces and edges alike, so the
 * events of one must end before those of the next begin.
 */
#include "gorvik/operations/copy/KEPPolyBodyCopierIndicesObserver.h"

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/base/KEPEach.h"

namespace {

constexpr int NotOnSurface = -1;

int SurfaceVertexOf(const KEPIPolyPoint& point)
{
    if (const KEPIPolySurfaceVertex* onSurface = point.CastToSurfaceVertex())
        return onSurface->GetSurfaceVertexIndex();
    // A curve vertex is traced through its line to the mesh vertex below it. A curve that is no
    // such line gives NotOnSurface.
    const KEPIPolyCurveVertex* onCurve = point.CastToCurveVertex();
    const auto* line = onCurve && onCurve->GetCurve() ? onCurve->GetCurve()->CastToSurfaceVertexLine() : nullptr;
    return line ? line->GetSurfaceVertex(onCurve->GetCurveVertexIndex()) : NotOnSurface;
}

/// The vertex of the face's surface that a cell and an index on it stand for.
int SurfaceVertexOf(const KEPPolyFace* face, const KEPPolyCell* cell, int index)
{
    if (!face || !cell)
        return 0;
    if (cell->IsFace())
        return index;

    // The last matching dart or side decides, and 0 stands for no match. On an edge the index
    // counts along the side's line: if vertex 2 of that line is mesh vertex 9, index 2 gives 9.
    int found = 0;
    if (const KEPPolyVertex* vertex = cell->CastToVertex()) {
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexFaceIterator(*vertex))) {
            if (dart->GetFace() == face && dart->GetPoint())
                found = SurfaceVertexOf(*dart->GetPoint());
        }
    } else {
        for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*cell->CastToEdge()))) {
            if (side->GetFace() == face && side->GetLine())
                found = side->GetLine()->GetSurfaceVertex(index);
        }
    }
    return found;
}

/// Hands the indices over to the map, in place of those that it had for the cell.
void Store(KEPMapOfPtrToPtr& map, const KEPPolyCell* cell, std::unique_ptr<KEPMapOfIntToInt> indices)
{
    void*& value = map[cell];
    // The map holds plain void pointers, so the cast is needed for the index map's destructor to
    // run. For a cell that is new to the map, the value is null and nothing is deleted.
    delete static_cast<KEPMapOfIntToInt*>(value);
    value = indices.release();
}

} // namespace

void KEPPolyBodyCopierIndicesObserver::Begins(const KEPPolyBody&, const KEPMathTransformation*, int)
{
    // Index maps that a getter lent out after an earlier copy are deleted here.
    Clear();
    _state = eCopying;
}

void KEPPolyBodyCopierIndicesObserver::BeginFace()
{
    _current = std::make_unique<KEPMapOfIntToInt>();
    _vertexRecords.RemoveAll();
}

void KEPPolyBodyCopierIndicesObserver::AddSurfaceVertex(int vertex, const KEPPolyCellPoint* point)
{
    // The origin face is not known yet, so cell and index are kept until EndFace can resolve them.
    // A null point fails the copy for good: Finish does not lead from eFailed to eComplete, so it
    // takes the next Begins to recover.
    if (point)
        _vertexRecords.Insert(vertex, {point->cell, point->GetVertex(0)});
    else
        _state = eFailed;
}

void KEPPolyBodyCopierIndicesObserver::AddTriangle(int triangle, KEPPolyFace*, int originTriangle)
{
    if (_current)
        _current->Insert(originTriangle, triangle);
    else
        _state = eFailed;
}

void KEPPolyBodyCopierIndicesObserver::EndFace(KEPPolyFace* face, KEPPolyFace* origin)
{
    auto vertices = std::make_unique<KEPMapOfIntToInt>(_vertexRecords.Size());
    // For a record on the face itself with index 5, reported for new vertex 2, the entry is 5 to
    // 2.
    for (const auto& [vertex, record] : _vertexRecords)
        vertices->Insert(SurfaceVertexOf(origin, record.cell, record.index), vertex);

    _cells[origin] = face;
    Store(_faceVertices, origin, std::move(vertices));
    // This leaves _current null, so a triangle or curve vertex reported before the next face or
    // edge begins fails the copy.
    Store(_faceTriangles, origin, std::move(_current));
}

void KEPPolyBodyCopierIndicesObserver::AppendCurveVertex(int vertex, const KEPPolyCellPoint* point)
{
    if (_current && point)
        _current->Insert(point->GetVertex(0), vertex);
    else
        _state = eFailed;
}

void KEPPolyBodyCopierIndicesObserver::EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin)
{
    _cells[origin] = edge;
    Store(_edgeVertices, origin, std::move(_current));
}

void KEPPolyBodyCopierIndicesObserver::EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin)
{
    _cells[origin] = vertex;
}

KEPStatus KEPPolyBodyCopierIndicesObserver::GetCellMap(KEPMapOfPtrToPtr& map) const
{
    if (_state != eComplete)
        return E_FAIL;
    for (const auto& [cell, copy] : _cells)
        map.Insert(cell, copy);
    return S_OK;
}

KEPStatus KEPPolyBodyCopierIndicesObserver::Lend(const KEPMapOfPtrToPtr& own, const KEPMapOfPtrToPtr*& map) const
{
    if (_state != eComplete)
        return E_FAIL;
    // The lent map remains the observer's, and the next Begins empties it.
    map = &own;
    return S_OK;
}

KEPStatus KEPPolyBodyCopierIndicesObserver::CopyIndices(const KEPMapOfPtrToPtr& own, KEPMapOfPtrToPtr& map) const
{
    if (_state != eComplete)
        return E_FAIL;
    for (const auto& [cell, indices] : own) {
        // A cell that the caller's map already has keeps its value. A new one gets its own copy of
        // the index map, or null when there is none to copy.
        if (auto [value, isNew] = map.FindOrInsert(cell, nullptr); isNew && indices)
            value = new KEPMapOfIntToInt(*static_cast<const KEPMapOfIntToInt*>(indices));
    }
    return S_OK;
}

void KEPPolyBodyCopierIndicesObserver::DeleteMap(KEPMapOfPtrToPtr*& map)
{
    if (map)
        DeleteMapContent(*map);
    delete std::exchange(map, nullptr);
}

// Fits just maps whose values are KEPMapOfIntToInt. Removing the entries afterwards keeps deleted
// pointers from staying behind in a map that lives on.
void KEPPolyBodyCopierIndicesObserver::DeleteMapContent(KEPMapOfPtrToPtr& map)
{
    for (const auto& entry : map)
        delete static_cast<KEPMapOfIntToInt*>(entry.value);
    map.RemoveAll();
}

void KEPPolyBodyCopierIndicesObserver::Clear()
{
    _current.reset();
    _vertexRecords.RemoveAll();
    // These values are the new cells themselves, which the observer does not own, so they are
    // dropped without a delete.
    _cells.RemoveAll();
    for (KEPMapOfPtrToPtr* map : {&_faceVertices, &_faceTriangles, &_edgeVertices})
        DeleteMapContent(*map);
}

/*
 * Updates a face's map from surface vertices to cells as darts and edges come and go. Lines are
 * claimed and freed by one walk, which changes only the entries that hold the expected cell.
 */
#include "gorvik/body/cells/internal/KEPPolyFaceClaims.h"

#include "gorvik/body/cells/KEPPolyEdge.h"
#include "gorvik/body/cells/KEPPolyVertex.h"

namespace KEPPolyFaceClaims {

namespace {

KEPIPolySurfaceVertexCellLayer* LayerToEdit(KEPPolyFace& face)
{
    KEPIPolySurfaceVertexCellLayer* layer = face.FetchVertexCellLayer();
    // Null also stands for a read-only layer, which would be out of date after the edit.
    if (!layer)
        face.FlushSurfaceVertexCellLayer();
    return layer;
}

void HandOver(KEPPolyFace& face, const KEPIPolySurfaceVertexLine& line, const KEPPolyEdge* from, KEPPolyEdge* to)
{
    KEPIPolySurfaceVertexCellLayer* layer = LayerToEdit(face);
    if (!layer)
        return;
    // The count ends the walk round a closed line.
    int vertex = line.GetStartVertex();
    for (int left = line.GetNbVertices(); left > 0 && vertex != 0; --left, vertex = line.GetNextVertex(vertex)) {
        const int surfaceVertex = line.GetSurfaceVertex(vertex);
        KEPPolyCell* cell = nullptr;
        int index = 0;
        layer->Get(surfaceVertex, cell, index);
        // With surface vertices 5, 6, 7 and cells on 5 and 7, adding a line claims only 6, with
        // its line vertex as index.
        if (cell == from)
            layer->Set(surfaceVertex, to, to ? vertex : 0);
    }
}

} // namespace

void SetVertex(KEPPolyFace& face, const KEPPolyDart& dart, KEPPolyVertex* vertex)
{
    KEPIPolySurfaceVertexCellLayer* layer = LayerToEdit(face);
    // Unlike the walk along a line, this overwrites whatever cell the entry has.
    if (const KEPIPolySurfaceVertex* point = layer ? dart.GetSurfaceVertex() : nullptr)
        layer->Set(point->GetSurfaceVertexIndex(), vertex, 0);
}

void AddLine(KEPPolyFace& face, KEPPolyEdge& edge, const KEPIPolySurfaceVertexLine& line)
{
    HandOver(face, line, nullptr, &edge);
}

void RemoveLine(KEPPolyFace& face, const KEPPolyEdge& edge, const KEPIPolySurfaceVertexLine& line)
{
    HandOver(face, line, &edge, nullptr);
}

} // namespace KEPPolyFaceClaims

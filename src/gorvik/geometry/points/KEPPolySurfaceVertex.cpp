/*
 * Reads and moves a vertex through the position layer of its surface, asked for anew at each call,
 * so no position is stored here and a change made elsewhere shows at once.
 */
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

KEPPolySurfaceVertex* KEPPolySurfaceVertex::New(KEPIPolySurface& surface, int vertex)
{
    return new KEPPolySurfaceVertex(surface, vertex);
}

KEPPolySurfaceVertex::KEPPolySurfaceVertex(KEPIPolySurface& surface, int vertex)
    : _surface(KEPShare(&surface)), _vertex(vertex)
{}

KEPPolySurfaceVertex::~KEPPolySurfaceVertex() = default;

KEPStatus KEPPolySurfaceVertex::GetPosition(KEPMathPoint& position) const
{
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
    const KEPStatus status = _surface->GetVertexPositionLayer(positions.Out());
    // The layer decides, not the status: without one, the surface's status goes back and the
    // position is left untouched.
    return positions ? positions->Get(_vertex, position) : status;
}

KEPStatus KEPPolySurfaceVertex::SetPosition(const KEPMathPoint& position)
{
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    if (const KEPStatus status = _surface->GetVertexPositionLayer(positions.Out()); !positions)
        return status;

    const KEPStatus status = positions->Set(_vertex, position);
    // The observer hears of a move only after the layer has accepted it with S_OK.
    if (status == S_OK)
        TellMoved(position);
    return status;
}

KEPPolyMeshVertex::KEPPolyMeshVertex(KEPIPolyMesh& mesh, int vertex) : KEPPolySurfaceVertex(mesh, vertex) {}

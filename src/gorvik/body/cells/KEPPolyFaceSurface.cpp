#include "gorvik/body/cells/KEPPolyFaceSurface.h"

#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/body/cells/KEPPolySurfaceVertexCellLayers.h"
#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/walks/KEPPolyBarQueries.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/platform/interfaces/KEPIPolyTools.h"

namespace {

/// A bar of a face's surface, and the edge that runs along it: null when there is none, or when it is suspended.
struct EdgeBar {
    EdgeBar(KEPPolyFace& face, int a, int b) : surface(face.GetSurface()), surfaceVertices{a, b}
    {
        if (const KEPIPolySurfaceVertexCellLayer* layer = face.GetVertexCellLayer())
            edge = Poly::IsBarOnAnEdge(surface, *layer, a, b, first, second, nullptr);
        if (edge && edge->IsObserverSuspended())
            edge = nullptr;
    }

    /// Whether the line runs through the edited bar itself, as both lines do between two faces on one mesh.
    /// Such a line must only follow the edit; any other has to repeat it on its own surface.
    bool IsUnder(const KEPIPolySurfaceVertexLine& line) const
    {
        return line.IsLyingOn(surface) && line.GetSurfaceVertex(first) == surfaceVertices[0] &&
               line.GetSurfaceVertex(second) == surfaceVertices[1];
    }

    /// The vertex that a split has put between the two ends, 0 when the line has none there.
    int MiddleOn(const KEPIPolySurfaceVertexLine& line) const
    {
        if (const int next = line.GetNextVertex(first); next != 0 && next == line.GetPrevVertex(second))
            return next;
        const int previous = line.GetPrevVertex(first);
        return previous == line.GetNextVertex(second) ? previous : 0;
    }

    const KEPIPolySurface& surface;
    int surfaceVertices[2];
    KEPPolyEdge* edge = nullptr;
    int first = 0;
    int second = 0;
};

void SetCell(const KEPPolyDart& side, int surfaceVertex, KEPPolyCell* cell, int index)
{
    if (KEPIPolySurfaceVertexCellLayer* layer = side.GetFace() ? side.GetFace()->GetVertexCellLayer() : nullptr)
        layer->Set(surfaceVertex, cell, index);
}

void MoveCurveVertex(const KEPPolyDart& side, int index, const KEPMathPoint& position)
{
    if (KEPIPolySurfaceVertexLine* line = side.GetLine(); line && side.GetFace()) {
        KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
        side.GetFace()->GetSurface().GetVertexPositionLayer(positions.Out());
        if (positions) {
            positions->Set(line->GetSurfaceVertex(index), position);
            return;
        }
    }
    KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
    side.GetCurve()->GetVertexPositionLayer(positions.Out());
    if (positions)
        positions->Set(index, position);
}

} // namespace

KEPIPolySurfaceVertexCellConstLayer* KEPPolyFaceSurface::MakeVertexCellLayer()
{
    if (_layer)
        return _layer.Get();
    if (const KEPIPolySurfaceConstTools* tools = _surface->GetConstTools())
        tools->MakeVertexCellLayer(*_surface, _face, _layer.Out());
    // A surface without tools, or whose tools make none, such as one that takes no visitor, still gets the layer.
    if (!_layer)
        _layer = KEPAdopt(KEPPolySurfaceVertexCellLayer::New(_face));
    return _layer.Get();
}

KEPStatus KEPPolyFaceSurface::GetSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer)
{
    return KEPHandOut(MakeVertexCellLayer(), layer);
}

KEPStatus KEPPolyFaceSurface::ReactToSetVertexPosition(int vertex, const KEPMathPoint& position)
{
    KEPPolyCell* cell = nullptr;
    int index = 0;
    if (const KEPIPolySurfaceVertexCellConstLayer* layer = MakeVertexCellLayer())
        layer->Get(vertex, cell, index);

    const auto isElsewhere = [this](const KEPPolyDart& dart) { return dart.GetFace() != &_face; };
    if (KEPPolyVertex* bodyVertex = KEPPolyVertex::Cast(cell)) {
        KEPPolyFans::MovePoints(*bodyVertex, position, isElsewhere);
    } else if (KEPPolyEdge* edge = KEPPolyEdge::Cast(cell); edge && !edge->IsObserverSuspended()) {
        const KEPPolyCellSuspension suspension(*edge);
        for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*edge))) {
            if (isElsewhere(*side) && side->GetCurve())
                MoveCurveVertex(*side, index, position);
        }
    }
    return S_OK;
}

KEPStatus KEPPolyFaceSurface::PrepareToMergeVertices(int kept, int removed)
{
    const EdgeBar bar(_face, kept, removed);
    if (!bar.edge)
        return S_OK;

    const KEPPolyCellSuspension suspension(*bar.edge);
    // Two sides may share a line, so all the layers go before any line changes.
    for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*bar.edge))) {
        if (const KEPIPolySurfaceVertexLine* line = side->GetLine())
            SetCell(*side, line->GetSurfaceVertex(bar.second), nullptr, 0);
    }
    for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*bar.edge))) {
        KEPIPolySurfaceVertexLine* line = side->GetLine();
        if (line && bar.IsUnder(*line))
            line->MergeVerticesSVL(bar.first, bar.second);
        else if (line)
            line->MergeVertices(bar.first, bar.second);
    }
    return S_OK;
}

KEPStatus KEPPolyFaceSurface::ReactToSplitBar(int start, int end, int newVertex)
{
    const EdgeBar bar(_face, start, end);
    if (!bar.edge)
        return S_OK;

    const KEPPolyCellSuspension suspension(*bar.edge);
    KEPStatus status = S_OK;
    int commonMiddle = 0;
    for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*bar.edge))) {
        KEPIPolySurfaceVertexLine* line = side->GetLine();
        if (!line)
            continue;
        int middle = 0;
        const KEPStatus split = bar.IsUnder(*line)
                                    ? line->SplitBarWithSurfaceVertex(bar.first, bar.second, newVertex, middle)
                                    : line->SplitBar(bar.first, bar.second, middle);
        // A line that two sides share is split for the first of them.
        if (split != S_OK)
            middle = bar.MiddleOn(*line);
        if (middle == 0)
            continue;
        SetCell(*side, line->GetSurfaceVertex(middle), bar.edge, middle);
        if (commonMiddle != 0 && middle != commonMiddle)
            status = E_FAIL;
        commonMiddle = middle;
    }
    return status;
}

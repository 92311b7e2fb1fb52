/*
 * Moves points, curve vertices and whole body vertices to a wanted position, splits editable lines
 * in two, and adds texture coordinate layers to meshes. The moves compare positions first and
 * write just where source and target differ; for a body vertex the write spreads over its darts to
 * the points and curve ends they carry. Splitting builds both halves anew through the line
 * helpers, which carry tangents and W values along. Results that are handed out start as null, so
 * a refusal leaves nothing to release.
 */
#include "gorvik/body/editing/KEPPolyGeometryEdits.h"

#include "gorvik/body/editing/KEPPolyEditability.h"
#include "gorvik/body/editing/internal/KEPPolyEditingWalks.h"
#include "gorvik/body/editing/internal/KEPPolyLineEdits.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/layers/texture/KEPPolyTextureVertexCoords2DLayer.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

#include <algorithm>

namespace {

/// Calls the move with the source's position, unless the target is already there.
template <class Move>
KEPStatus MoveIfApart(const KEPIPolyPoint& source, const KEPIPolyPoint& target, Move move)
{
    // When both positions are equal the result is S_OK without a call of move. A read status other
    // than S_OK is handed back, and nothing moves.
    KEPMathPoint wanted;
    KEPMathPoint current;
    const KEPStatus read = KEPCombine(source.GetPosition(wanted), target.GetPosition(current));
    return read != S_OK || wanted == current ? read : move(wanted);
}

KEPStatus MoveCurveEnd(const KEPPolyDart& dart, const KEPMathPoint& position)
{
    KEPIPolyCurve& curve = *dart.GetCurve();
    // The dart's vertex chooses the curve end: the edge's start vertex stands for the curve's
    // start, any other for its end. This relies on the curve running the same way as its edge.
    const int end =
        dart.GetVertex() == dart.GetEdge()->GetStartVertex() ? curve.GetStartVertex() : curve.GetEndVertex();
    KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
    curve.GetVertexPositionLayer(positions.Out());
    return positions && end != 0 ? positions->Set(end, position) : S_FALSE;
}

KEPStatus MoveVertex(KEPPolyVertex& vertex, const KEPMathPoint& position)
{
    const KEPPolyCellSuspension suspension(vertex);
    KEPStatus status = S_OK;
    // Several darts can carry the same point or curve. Insert gives S_OK just for a pointer that
    // is new to the set, so each object is written once.
    KEPSetOfPtr moved;
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex))) {
        if (dart->GetPoint() && moved.Insert(dart->GetPoint()) == S_OK)
            status = KEPCombine(status, dart->GetPoint()->SetPosition(position));
        if (dart->GetEdge() && dart->GetCurve() && moved.Insert(dart->GetCurve()) == S_OK)
            status = KEPCombine(status, MoveCurveEnd(*dart, position));
    }
    // A curve whose end cannot be written gives S_FALSE, which becomes S_OK here. A failure is
    // reported, but does not stop the walk over the other darts.
    return KEPSucceeded(status) ? S_OK : status;
}

KEPStatus AddSeamedLayer(KEPIPolyMesh& mesh, unsigned int dimension, const KEPUnicodeString& name,
                         KEPIPolyLayer*& layer)
{
    const auto seamed = KEPAdopt(KEPPolyTextureVertexCoords2DLayer::AddNewLayer(&mesh, KEPIPolyObject::eFloatPrecision,
                                                                                static_cast<int>(dimension), name));
    if (!mesh.HasLayer(seamed->GetClassID()))
        return S_FALSE;
    // Adds as many (0, 0) entries as the mesh has vertices. A failing Add ends the function before
    // the layer is handed out.
    for (int left = mesh.GetNbVertices(), id = 0; left > 0; --left)
        KEP_TRY(seamed->Add(0, 0, id));
    return KEPHandOut(seamed, layer);
}

} // namespace

void KEPPolyCopyCurveVertexData(const KEPIPolyCurve& source, int vertex, KEPIPolyCurve& target, int targetVertex)
{
    // A value is copied where both curves have the layer and the read gives S_OK; otherwise the
    // target vertex keeps what it had.
    KEPRef<KEPIPolyCurveVertexTangentConstLayer> tangents;
    KEPRef<KEPIPolyCurveVertexTangentLayer> targetTangents;
    source.GetVertexTangentLayer(tangents.Out());
    target.GetVertexTangentLayer(targetTangents.Out());
    if (KEPMathVector tangent; tangents && targetTangents && tangents->Get(vertex, tangent) == S_OK)
        targetTangents->Set(targetVertex, tangent);

    KEPRef<KEPIPolyCurveVertexWConstLayer> parameters;
    KEPRef<KEPIPolyCurveVertexWLayer> targetParameters;
    source.GetVertexWLayer(parameters.Out());
    target.GetVertexWLayer(targetParameters.Out());
    if (double w = 0; parameters && targetParameters && parameters->Get(vertex, w) == S_OK)
        targetParameters->Set(targetVertex, w);
}

KEPRef<KEPPolySurfaceVertexLine> KEPPolyMakeLineThrough(KEPIPolySurfaceVertexLine& line, std::span<const int> vertices)
{
    KEPRef<KEPIPolyCurveVertexWConstLayer> parameters;
    // as_const picks the read-only getter, so a W layer that can only be read counts too. The new
    // line gets W and tangent layers just when the source has them, which gives the copying below
    // a place to write.
    std::as_const(line).GetVertexWLayer(parameters.Out());
    auto made = KEPAdopt(KEPPolySurfaceVertexLine::New(*line.GetSurface(), static_cast<bool>(parameters),
                                                       Poly::HasVertexTangentLayer(line)));
    for (const int vertex : vertices) {
        int copy = 0;
        made->AppendSurfaceVertex(line.GetSurfaceVertex(vertex), copy);
        KEPPolyCopyCurveVertexData(line, vertex, *made, copy);
    }
    return made;
}

KEPStatus Poly::ReconcilePosition(const KEPIPolyPoint& source, KEPIPolyPoint& target)
{
    if (!IsFullyEditable(target))
        return S_FALSE;
    return MoveIfApart(source, target, [&](const KEPMathPoint& position) { return target.SetPosition(position); });
}

KEPStatus Poly::ReconcilePosition(const KEPIPolyPoint& source, KEPIPolyCurve& target, int vertex)
{
    // Stays null for a curve that is not fully editable, so the single test below also covers that
    // case.
    KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
    if (IsFullyEditable(target))
        target.GetVertexPositionLayer(positions.Out());
    KEPMathPoint wanted;
    KEPMathPoint current;
    if (!positions || source.GetPosition(wanted) != S_OK || positions->Get(vertex, current) != S_OK ||
        wanted == current)
        return S_FALSE;
    return positions->Set(vertex, wanted);
}

KEPStatus Poly::ReconcilePosition(const KEPPolyVertex& source, KEPPolyVertex& target)
{
    // One point of each vertex stands for the whole: when these two agree nothing moves, otherwise
    // all points of the target follow.
    const KEPIPolyPoint* from = KEPPolyGetAPoint(&source);
    const KEPIPolyPoint* to = KEPPolyGetAPoint(&target);
    if (!from || !to)
        return S_FALSE;
    return MoveIfApart(*from, *to, [&](const KEPMathPoint& position) { return MoveVertex(target, position); });
}

KEPStatus Poly::SplitCurve(KEPIPolyCurve& curve, int vertex, KEPIPolyCurve*& first, KEPIPolyCurve*& second)
{
    first = second = nullptr;
    using Curves = KEPPolyCurveTypeVisitor;
    const Curves::CurveType type = Curves::Type(curve);
    // A plain surface vertex line qualifies just when it is native; the editable type needs no
    // such test.
    if (type == Curves::eSurfaceVertexLine ? !IsNative(curve) : type != Curves::eEditableSurfaceVertexLine)
        return S_FALSE;
    const std::vector<int> vertices = KEPPolyVertexIdsOf(curve);
    const auto cut = std::ranges::find(vertices, vertex);
    if (cut == vertices.end())
        return S_FALSE;
    // The cut vertex ends the first half and starts the second: 1, 2, 3, 4 split at 3 gives 1, 2,
    // 3 and 3, 4. Detach passes each half to the caller once both exist.
    auto head = KEPPolyMakeLineThrough(*curve.CastToSurfaceVertexLine(), {vertices.begin(), cut + 1});
    second = KEPPolyMakeLineThrough(*curve.CastToSurfaceVertexLine(), {cut, vertices.end()}).Detach();
    first = head.Detach();
    return S_OK;
}

KEPStatus Poly::AddNewLayer(KEPIPolySurface& surface, const _GUID& classID, KEPIPolyLayer*& layer)
{
    layer = nullptr;
    KEPPolyMeshImpl* mesh = KEPPolyMeshImpl::Cast(&surface);
    if (!mesh || classID != KEPIPolySurfaceVertexTextureCoordConstLayer::ClassID())
        return S_FALSE;
    KEP_TRY(mesh->AddVertexTextureCoordLayer("DEFAULT_TC_SET"));
    return mesh->GetLayer(classID, layer);
}

KEPStatus Poly::AddNewTextureVertexLayer(KEPIPolyMesh& mesh, const _GUID& classID, unsigned int dimension,
                                         const KEPUnicodeString& name, KEPIPolyLayer*& layer)
{
    layer = nullptr;
    if (classID == KEPIPolyTextureVertexCoords2DLayer::ClassID())
        return AddSeamedLayer(mesh, dimension, name, layer);
    KEPRef<KEPIPolyLayer> made;
    if (dimension == 1)
        made = KEPMake<KEPPolySurfaceVertexTexCoordFloat1DLayer>(mesh.GetNbVertices(), name);
    else
        made = KEPMake<KEPPolySurfaceVertexTexCoordFloat2DLayer>(mesh.GetNbVertices(), name);
    // On anything but S_OK, layer stays null and made drops its reference on return.
    const KEPStatus added = mesh.AddLayer(*made, nullptr);
    return added == S_OK ? KEPHandOut(made, layer) : added;
}

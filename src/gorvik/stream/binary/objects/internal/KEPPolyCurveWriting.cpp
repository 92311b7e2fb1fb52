#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordWriter.h"

using namespace KEPPolyRecordFormat;
using enum KEPPolyStreamOptions::LayerFilter;
using enum KEPPolyCurveTypeVisitor::CurveType;

namespace {

Word SurfaceLineCodeOf(KEPPolyCurveTypeVisitor::CurveType type)
{
    if (type == eCompactSurfaceVertexLine)
        return CompactLineCode;
    return type == eCompactSurfaceVertexLineConst ? CompactLineConstCode : SurfaceLineCode;
}

Word PolylineCodeOf(KEPPolyCurveTypeVisitor::CurveType type)
{
    const bool isReadAsLine = type == eLine || type == eMeshCurve || type == eMeshCurveConst || type == eEditableCurve;
    return isReadAsLine ? LineCode : LineConstCode;
}

/// The layers of a curve that its record carries for each vertex.
class VertexLayers {
public:
    VertexLayers(const KEPIPolyCurve& curve, unsigned int filter)
    {
        if (filter & ePositions) {
            KEPPolyGetVertexPositionLayer(curve, _floatPositions.Out());
            if (!_floatPositions)
                _positions = KEPPolyPositionsOf(curve);
        }
        if (filter & eCurveTangents)
            curve.GetVertexTangentLayer(_tangents.Out());
        if (filter & eCurveWValues)
            curve.GetVertexWLayer(_w.Out());
    }

    Word GetContent() const
    {
        return (_floatPositions ? CurveFloatPositions : 0) | (_positions ? CurveDoublePositions : 0) |
               (_tangents ? CurveHasTangents : 0) | (_w ? CurveHasW : 0);
    }

    KEPStatus Write(KEPMathStream& stream, std::span<const int> vertices) const
    {
        KEP_TRY(KEPPolyWriteLayer<KEPMathPointf>(stream, vertices, _floatPositions));
        KEP_TRY(KEPPolyWriteLayer<KEPMathPoint>(stream, vertices, _positions));
        KEP_TRY(KEPPolyWriteLayer<KEPMathVector>(stream, vertices, _tangents));
        return KEPPolyWriteLayer<double>(stream, vertices, _w);
    }

private:
    KEPRef<KEPIPolyVertexFloatPositionConstLayer> _floatPositions;
    KEPRef<KEPIPolyCurveVertexPositionConstLayer> _positions;
    KEPRef<KEPIPolyCurveVertexTangentConstLayer> _tangents;
    KEPRef<KEPIPolyCurveVertexWConstLayer> _w;
};

} // namespace

KEPStatus KEPPolyRecordWriter::Write(const KEPIPolyCurve& curve)
{
    if (const KEPStatus status = WriteBackReference(curve, CurveKind); status != S_OK)
        return status;
    const std::vector<int> vertices = KEPPolyCollectIds(KEPPolyVerticesOf(curve), curve.GetNbVertices());
    if (std::ssize(vertices) != curve.GetNbVertices())
        return E_FAIL;

    const auto type = KEPPolyCurveTypeVisitor::Type(curve);
    const auto* meshCurve = _record && Supports(Poly::eMeshCurveLevel) ? curve.CastToMeshCurve() : nullptr;
    const auto* line = _record ? curve.CastToSurfaceVertexLine() : nullptr;
    const VertexLayers layers(curve, meshCurve || line ? _filter & ~ePositions : _filter);
    Header header{.word = CurveKind | layers.GetContent()};
    KEP_TRY(AddID(curve, header));

    if (meshCurve) {
        header.word |= type == eMeshCurveConst ? MeshCurveConstCode : MeshCurveCode;
        KEP_TRY(BeginOn<KEPIPolySurface>(meshCurve->GetMesh(), header));
        KEP_TRY(WriteMeshCurveVertices(*meshCurve, vertices));
    } else if (line) {
        header.word |= SurfaceLineCodeOf(type);
        KEP_TRY(BeginOn(line->GetSurface(), header));
        KEP_TRY(WriteLineVertices(*line, vertices));
    } else {
        header.word |= PolylineCodeOf(type);
        Begin(header);
        _stream.WriteULong(curve.GetNbVertices());
    }
    KEP_TRY(layers.Write(_stream, vertices));

    return Finish(curve, header, NumberingOfWritten(vertices));
}

KEPStatus KEPPolyRecordWriter::WriteLineVertices(const KEPIPolySurfaceVertexLine& line, std::span<const int> vertices)
{
    const Numbering numbering = NumberingOf(*line.GetSurface());
    _stream.WriteULong(line.GetNbVertices());
    for (const int vertex : vertices)
        KEP_TRY(WriteSurfaceVertex(*numbering, line.GetSurfaceVertex(vertex)));
    return S_OK;
}

KEPStatus KEPPolyRecordWriter::WriteMeshCurveVertices(const KEPIPolyMeshCurve& curve, std::span<const int> vertices)
{
    const Numbering numbering = NumberingOf(*curve.GetMesh());
    _stream.WriteULong(curve.GetNbVertices());
    for (const int vertex : vertices) {
        KEPPolyMeshPointDef definition;
        KEP_TRY(curve.GetMeshPoint(vertex, definition));
        KEP_TRY(WriteMeshPointDef(*numbering, definition));
    }
    return S_OK;
}

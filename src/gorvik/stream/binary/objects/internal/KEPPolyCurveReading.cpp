/*
 * Rebuilds a curve from the fields of its record, after the code bits of the word have chosen
 * between a polyline, a line on the vertices of a surface and a curve on a mesh. Each reader takes
 * the count, checks it against the stream, makes an editable curve, and gives a fill function that
 * appends the vertices and then reads the tangents and W values. Build runs that function and, for
 * a read-only code, passes the filled curve on to the read-only one. Fields are read in stream
 * order, and a block that the filter refuses is still consumed.
 */
#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolyMeshCurve.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordReader.h"

#include <algorithm>

// A new curve numbers its vertices 1, 2, 3... as they are appended.

using namespace KEPPolyRecordFormat;
using enum KEPPolyStreamOptions::LayerFilter;

namespace {

// Bytes of one mesh point in the stream, 4 * 4 + 3 * 8 = 40, by which the count is checked before
// a vertex is appended.
constexpr std::size_t MeshPointSize = 4 * sizeof(std::int32_t) + 3 * sizeof(double);

/// The last two blocks of every curve record, and which of them the filter lets through.
class TangentsAndW {
public:
    // A layer is asked for only if the record has it and the filter wants it; the whole word is
    // kept as well, since it alone says which bytes follow.
    TangentsAndW(Word word, unsigned int filter)
        : withW((word & CurveHasW) && (filter & eCurveWValues)),
          withTangents((word & CurveHasTangents) && (filter & eCurveTangents)),
          _word(word)
    {}

    /// What the curve has no layer for is dropped.
    KEPStatus ReadInto(KEPMathStream& stream, KEPIPolyCurve& curve) const
    {
        KEPRef<KEPIPolyCurveVertexTangentLayer> tangents;
        KEPRef<KEPIPolyCurveVertexWLayer> w;
        KEP_TRY(curve.GetVertexTangentLayer(tangents.Out()));
        KEP_TRY(curve.GetVertexWLayer(w.Out()));
        // The count rests on the word, not on withTangents: tangents that were filtered out must
        // still be consumed, or their bytes would be read as W values.
        KEP_TRY(ReadBlock<KEPMathVector>(stream, _word & CurveHasTangents ? curve.GetNbVertices() : 0, tangents));
        return ReadBlock<double>(stream, _word & CurveHasW ? curve.GetNbVertices() : 0, w);
    }

    const bool withW;
    const bool withTangents;

private:
    template <class Value, class Layer>
    static KEPStatus ReadBlock(KEPMathStream& stream, int count, const KEPRef<Layer>& layer)
    {
        const auto values = KEPPolyReadValues<Value>(stream, count);
        // Rank 0 goes to vertex 1, as the curve has just been filled in order. A null layer skips
        // the loop once the values are consumed.
        for (int rank = 0; layer && rank < std::ssize(values); ++rank)
            KEP_TRY(layer->Set(rank + 1, values[rank]));
        return stream.GetStatus();
    }

    Word _word;
};

/// Fills an editable curve, and hands it out; or, where it is the builder of a read-only curve, hands out that one.
template <class Editable, class ReadOnly, class Fill>
KEPStatus Build(KEPRef<Editable> editable, const KEPRef<ReadOnly>& readOnly, Fill fill, KEPRef<KEPIPolyCurve>& curve)
{
    if (!editable)
        return E_FAIL;
    KEP_TRY(fill(*editable));
    if (!readOnly) {
        curve = std::move(editable);
        return S_OK;
    }
    // Detach gives up the reference, so the builder is left to Finalize. curve is set before
    // Finalize has run, which makes the status the only sign of success.
    Editable* builder = editable.Detach();
    curve = readOnly;
    return readOnly->Finalize(builder);
}

} // namespace

KEPStatus KEPPolyRecordReader::ReadFields(Word word, KEPRef<KEPIPolyCurve>& curve)
{
    switch (word & CurveCodeMask) {
    case LineCode:
    case LineConstCode:
        return ReadPolyline(word, curve);
    case MeshCurveCode:
    case MeshCurveConstCode:
        return ReadMeshCurve(word, curve);
    case SurfaceLineCode:
    case CompactLineCode:
    case CompactLineConstCode:
        return ReadSurfaceLine(word, curve);
    default:
        return E_OUTOFMEMORY;
    }
}

KEPStatus KEPPolyRecordReader::ReadPolyline(Word word, KEPRef<KEPIPolyCurve>& curve)
{
    SkipID(word);
    const int count = KEPPolyReadCount(_stream);
    auto positions = KEPPolyReadTriples(_stream, count, word & CurveFloatPositions, word & CurveDoublePositions);
    // Vertices are appended before these blocks are read, so at least 8 bytes a vertex are asked
    // for here.
    if (word & (CurveHasTangents | CurveHasW))
        _stream.Expect(count, sizeof(double));
    KEP_TRY(_stream.GetStatus());
    // A record may carry no positions to bear out its count, so the count is weighed against the
    // positions read plus the bytes left.
    KEP_TRY(CheckFillers(count, std::ssize(positions) + static_cast<std::int64_t>(_stream.GetNbBytesLeft())));
    if (!Wants(ePositions))
        positions.clear();

    const TangentsAndW rest(word, _filter);
    const auto fill = [&](KEPPolyLine& line) {
        // Without positions the curve still gets count vertices, at default points, so the blocks
        // that follow keep their ranks.
        for (int rank = 0, vertex = 0; rank < count; ++rank)
            KEP_TRY(line.AppendVertex(positions.empty() ? KEPMathPoint() : positions[rank], vertex));
        return rest.ReadInto(_stream, line);
    };
    // Single precision needs positions that are both stored so and wanted; a line whose positions
    // were dropped gets double.
    const bool isFloat = (word & CurveFloatPositions) && Wants(ePositions);
    const auto precision = isFloat ? KEPIPolyObject::eFloatPrecision : KEPIPolyObject::eDoublePrecision;
    const auto readOnly = KEPAdopt((word & CurveCodeMask) == LineConstCode ? KEPPolyLineConst::New() : nullptr);
    KEPPolyLine* line = readOnly ? readOnly->Initialize(precision, rest.withW, rest.withTangents)
                                 : KEPPolyLine::New(precision, rest.withW, rest.withTangents);
    return Build(KEPAdopt(line), readOnly, fill, curve);
}

KEPStatus KEPPolyRecordReader::ReadSurfaceLine(Word word, KEPRef<KEPIPolyCurve>& curve)
{
    auto* surface = ReadBase<KEPIPolySurface>(word);
    const int count = KEPPolyReadCount(_stream);
    if (!surface || !_stream.Expect(count, sizeof(std::int32_t)))
        return E_FAIL;

    const TangentsAndW rest(word, _filter);
    const auto fill = [&](KEPIPolySurfaceVertexLine& line) {
        const KEPIPolySurface& root = Poly::GetRootSurface(*surface);
        for (int rank = 0, surfaceVertex = 0, vertex = 0; rank < count; ++rank) {
            KEP_TRY(ReadSurfaceVertex(root, surfaceVertex));
            KEP_TRY(line.AppendSurfaceVertex(surfaceVertex, vertex));
        }
        // The positions are the surface's, whatever the record says.
        KEPPolyReadTriples(_stream, count, word & CurveFloatPositions, word & CurveDoublePositions);
        return rest.ReadInto(_stream, line);
    };

    const Word code = word & CurveCodeMask;
    // This kind has no read-only form here, so it does without Build, and curve is set only once
    // the fill has succeeded.
    if (code == SurfaceLineCode) {
        const auto line = KEPAdopt(KEPPolySurfaceVertexLine::New(*surface, rest.withW, rest.withTangents));
        KEP_TRY(fill(*line));
        curve = line;
        return S_OK;
    }
    // A surface that came back editable takes no read-only line.
    const auto readOnly =
        KEPAdopt(code == CompactLineConstCode ? KEPPolyCompactSurfaceVertexLineConst::New(*surface) : nullptr);
    const int capacity = std::max(count, 1);
    // If New gave no read-only line, readOnly is null and a record with CompactLineConstCode comes
    // back as an editable compact line.
    auto* line = readOnly ? readOnly->Initialize(*surface, capacity, rest.withW, rest.withTangents)
                          : KEPPolyCompactSurfaceVertexLine::New(*surface, capacity, rest.withW, rest.withTangents);
    return Build(KEPAdopt(line), readOnly, fill, curve);
}

KEPStatus KEPPolyRecordReader::ReadMeshCurve(Word word, KEPRef<KEPIPolyCurve>& curve)
{
    const KEPIPolyMesh* mesh = ReadBaseMesh(word);
    const int count = KEPPolyReadCount(_stream);
    if (!mesh || !_stream.Expect(count, MeshPointSize))
        return E_FAIL;

    const TangentsAndW rest(word, _filter);
    const auto fill = [&](KEPPolyMeshCurve& editable) {
        const KEPIPolyMesh& root = *Poly::GetRootSurface(*mesh).CastToTriMesh();
        for (int rank = 0, vertex = 0; rank < count; ++rank) {
            KEPPolyMeshPointDef definition;
            KEP_TRY(ReadMeshPointDef(root, definition));
            KEP_TRY(editable.AppendMeshPoint(definition, vertex));
        }
        return rest.ReadInto(_stream, editable);
    };
    // A mesh that came back editable takes no read-only curve.
    const auto readOnly =
        KEPAdopt((word & CurveCodeMask) == MeshCurveConstCode ? KEPPolyMeshCurveConst::New(*mesh) : nullptr);
    KEPPolyMeshCurve* editable = readOnly ? readOnly->Initialize(*mesh, rest.withW, rest.withTangents)
                                          : KEPPolyMeshCurve::New(*mesh, rest.withW, rest.withTangents);
    return Build(KEPAdopt(editable), readOnly, fill, curve);
}

/*
 * Rebuilds a point from the fields of its record, after the header and any dependency have been
 * read. ReadFields picks a branch by the point's code. A free point needs at most a position,
 * while the other four kinds first fetch the curve or surface that they rest on and then read the
 * place on it. Those four set the output only once the place has been checked, so a refused record
 * hands out no half-placed point.
 */
#include "gorvik/geometry/points/KEPPolyCurvePoint.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyMeshPoint.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordReader.h"

using namespace KEPPolyRecordFormat;

namespace {

/// The oldest records have no code, and tell the class by their content alone.
Word PointCodeOf(Word word)
{
    // The flags add the code that an old word lacks, and change nothing where it is there already:
    // 0x20 alone gives CurveVertexCode, as does 0x2000020. A word with both curve and surface
    // flags gives 0x6000000, which matches no case of ReadFields.
    return (word & PointCodeMask) | (word & PointInsideCurve ? CurveVertexCode : 0) |
           (word & PointHasSurfaceIndex ? SurfaceVertexCode : 0);
}

} // namespace

// OtherPointClass lies outside PointCodeMask, so a record with it is read just like its twin. An
// unknown code is no failure here: it gives S_FALSE and leaves the point null.
KEPStatus KEPPolyRecordReader::ReadFields(Word word, KEPRef<KEPIPolyPoint>& point)
{
    switch (PointCodeOf(word)) {
    case FreePointCode:
        SkipID(word);
        // Without a stored position the point gets a default one, and nothing more is read.
        point = KEPAdopt(KEPPolyPoint::New(word & PointHasPosition ? _stream.ReadPoint() : KEPMathPoint()));
        return S_OK;
    case CurvePointCode:
        return ReadCurvePoint(word, point);
    case MeshPointCode:
        return ReadMeshPoint(word, point);
    case CurveVertexCode:
        return ReadCurveVertex(word, point);
    case SurfaceVertexCode:
        return ReadVertexOfSurface(word, point);
    default:
        return S_FALSE;
    }
}

KEPStatus KEPPolyRecordReader::ReadCurvePoint(Word word, KEPRef<KEPIPolyPoint>& point)
{
    const auto* curve = ReadBase<KEPIPolyCurve>(word);
    const int vertex = _stream.ReadLong();
    const double weight = _stream.ReadDouble();
    if (!curve)
        return E_FAIL;
    const auto curvePoint = KEPAdopt(KEPPolyCurvePoint::New(*curve));
    // Vertex 0 marks a point that was never placed, so it stays as New made it and its weight is
    // dropped.
    if (vertex != 0 && curvePoint->SetCurvePoint(vertex, weight) != S_OK)
        return E_FAIL;
    point = curvePoint;
    return S_OK;
}

KEPStatus KEPPolyRecordReader::ReadMeshPoint(Word word, KEPRef<KEPIPolyPoint>& point)
{
    const KEPIPolyMesh* mesh = ReadBaseMesh(word);
    if (!mesh)
        return E_FAIL;
    KEPPolyMeshPointDef definition;
    // The ids are checked against the root mesh, though the point itself is built on the mesh that
    // the record names.
    KEP_TRY(ReadMeshPointDef(*Poly::GetRootSurface(*mesh).CastToTriMesh(), definition));
    const auto meshPoint = KEPAdopt(KEPPolyMeshPoint::New(*mesh));
    KEP_TRY(meshPoint->SetMeshPoint(definition));
    point = meshPoint;
    return S_OK;
}

KEPStatus KEPPolyRecordReader::ReadCurveVertex(Word word, KEPRef<KEPIPolyPoint>& point)
{
    auto* curve = ReadBase<KEPIPolyCurve>(word);
    if (!curve)
        return E_FAIL;

    int vertex = 0;
    if (const Word place = word & PointInsideCurve; place == PointAtCurveStart) {
        vertex = curve->GetStartVertex();
    } else if (place == PointAtCurveEnd) {
        vertex = curve->GetEndVertex();
    } else {
        const std::vector<int>& vertices = _record->GetVerticesByRank(*curve);
        const unsigned int rank = _stream.ReadULong();
        // The rank counts from zero, so with 5 vertices rank 4 is the last and rank 5 gives 0,
        // which ends in E_FAIL.
        vertex = rank < vertices.size() ? vertices[rank] : 0;
    }
    if (vertex != 0)
        point = KEPAdopt(KEPPolyCurveVertex::New(*curve, vertex));
    // Success is judged by the point itself, so it must be null on entry.
    return point ? S_OK : E_FAIL;
}

KEPStatus KEPPolyRecordReader::ReadVertexOfSurface(Word word, KEPRef<KEPIPolyPoint>& point)
{
    auto* surface = ReadBase<KEPIPolySurface>(word);
    if (!surface)
        return E_FAIL;
    const KEPIPolySurface& root = Poly::GetRootSurface(*surface);
    // A record without an index means vertex 1, which a mesh must then define.
    int vertex = 1;
    if (word & PointHasSurfaceIndex)
        KEP_TRY(ReadSurfaceVertex(root, vertex));
    else if (const KEPIPolyMesh* mesh = root.CastToTriMesh(); mesh && !mesh->IsVertexDefined(vertex))
        return E_FAIL;
    point = KEPAdopt(KEPPolySurfaceVertex::New(*surface, vertex));
    return S_OK;
}

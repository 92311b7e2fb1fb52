/*
 * Writes a point as a back reference, as a place on a curve or surface, or as a bare position.
 * WritePointRecord chooses the richest form that the record and the supported level allow, and
 * falls back to a free point when the base cannot be referred to. The forms with a base set their
 * code in the header, call BeginOn, and only then ask for the base's numbering, because the base
 * may have been written by that very call. Ids are stored as the reader will know them, not as
 * they are in memory.
 */
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordWriter.h"

using namespace KEPPolyRecordFormat;

KEPStatus KEPPolyRecordWriter::Write(const KEPIPolyPoint& point)
{
    // Any status but S_OK ends the write here, and no record of the point follows.
    if (const KEPStatus status = WriteBackReference(point, PointKind); status != S_OK)
        return status;
    Header header{.word = PointKind};
    KEP_TRY(AddID(point, header));
    KEP_TRY(WritePointRecord(point, header));
    return Finish(point, header);
}

KEPStatus KEPPolyRecordWriter::WritePointRecord(const KEPIPolyPoint& point, Header& header)
{
    // Below this level curve points and mesh points go on to the tests that follow, and end as
    // free points unless they also cast to a vertex.
    if (_record && Supports(Poly::eMeshCurveLevel)) {
        if (const KEPIPolyCurvePoint* curvePoint = point.CastToCurvePoint())
            return WriteCurvePoint(*curvePoint, header);
        if (const KEPIPolyMeshPoint* meshPoint = point.CastToMeshPoint())
            return WriteMeshPoint(*meshPoint, header);
    }
    const KEPIPolySurfaceVertex* surfaceVertex = point.CastToSurfaceVertex();
    const KEPIPolyCurveVertex* curveVertex = point.CastToCurveVertex();
    if (!_record || (!surfaceVertex && !curveVertex))
        return WriteFreePoint(point, header);

    if (KEPPolyPointTypeVisitor::Type(point) == KEPPolyPointTypeVisitor::eUnknown)
        header.word |= OtherPointClass;
    // The surface is preferred: a point that casts to both vertex kinds never gets here, even when
    // its surface is no written base.
    if (!surfaceVertex)
        return RestsOnAWrittenBase(curveVertex->GetCurve()) ? WriteCurveVertex(*curveVertex, header)
                                                            : WriteFreePoint(point, header);
    if (!RestsOnAWrittenBase(surfaceVertex->GetSurface()))
        return WriteFreePoint(point, header);
    // The index flag is needed beside the code, since ReadVertexOfSurface takes vertex 1 when it
    // is missing.
    header.word |= SurfaceVertexCode | PointHasSurfaceIndex;
    KEP_TRY(BeginOn(surfaceVertex->GetSurface(), header));
    return WriteSurfaceVertex(*NumberingOf(*surfaceVertex->GetSurface()), surfaceVertex->GetSurfaceVertexIndex());
}

KEPStatus KEPPolyRecordWriter::WriteFreePoint(const KEPIPolyPoint& point, Header& header)
{
    // This also marks a curve or surface vertex that has lost its base on the way here, as the
    // record no longer shows what it was.
    if (KEPPolyPointTypeVisitor::Type(point) != KEPPolyPointTypeVisitor::ePoint)
        header.word |= OtherPointClass;
    KEPMathPoint position;
    if (Wants(KEPPolyStreamOptions::ePositions)) {
        // The position is fetched before Begin, so a failure returns before this record is begun.
        KEP_TRY(point.GetPosition(position));
        header.word |= PointHasPosition;
    }
    Begin(header);
    if (header.word & PointHasPosition)
        _stream.WritePoint(position);
    return S_OK;
}

KEPStatus KEPPolyRecordWriter::WriteCurvePoint(const KEPIPolyCurvePoint& point, Header& header)
{
    header.word |= CurvePointCode;
    KEP_TRY(BeginOn(point.GetCurve(), header));
    // A point that is not placed yet has vertex 0.
    const int vertex = NumberingOf(*point.GetCurve())->VertexAsRead(point.GetVertex(0));
    // A placed point whose vertex maps to 0 is refused, because the reader would take the 0 for a
    // point without a place.
    if (vertex == 0 && point.GetVertex(0) != 0)
        return E_FAIL;
    _stream.WriteLong(vertex);
    _stream.WriteDouble(point.GetBarycentricCoordinate(0));
    return S_OK;
}

KEPStatus KEPPolyRecordWriter::WriteMeshPoint(const KEPIPolyMeshPoint& point, Header& header)
{
    KEPPolyMeshPointDef definition;
    KEP_TRY(point.GetMeshPoint(definition));
    header.word |= MeshPointCode;
    KEP_TRY(BeginOn<KEPIPolySurface>(point.GetMesh(), header));
    return WriteMeshPointDef(*NumberingOf(*point.GetMesh()), definition);
}

KEPStatus KEPPolyRecordWriter::WriteCurveVertex(const KEPIPolyCurveVertex& point, Header& header)
{
    const KEPIPolyCurve* curve = point.GetCurve();
    if (!curve || curve->GetNbVertices() < 2)
        return E_FAIL;
    const int vertex = point.GetCurveVertexIndex();
    Word place = PointInsideCurve;
    // The start is tested first, so it wins on a curve whose two ends share one id. The word then
    // holds 0x2000020 for the start, 0x2000040 for the end and 0x2000060 for a vertex between
    // them.
    if (vertex == curve->GetStartVertex())
        place = PointAtCurveStart;
    else if (vertex == curve->GetEndVertex())
        place = PointAtCurveEnd;

    header.word |= CurveVertexCode | place;
    KEP_TRY(BeginOn(curve, header));
    // Only an inner vertex needs a rank; the reader gets an end from the curve itself.
    if (place == PointInsideCurve) {
        int rank = 0;
        KEP_TRY(NumberingOf(*curve)->vertices.Map(vertex, rank));
        _stream.WriteLong(rank);
    }
    return S_OK;
}

/*
 * Fits the streamer interfaces for surfaces, curves and points onto the record writer and reader,
 * one object a call. Each call builds its own writer or reader, so only the caller's record and
 * the layer filter last from one call to the next. Surfaces get a temporary record when none is
 * passed; curves and points pass the null on.
 */
#include "gorvik/stream/binary/objects/KEPPolyObjectStreamers.h"

#include "gorvik/stream/binary/objects/internal/KEPPolyRecordReader.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordWriter.h"

namespace {

template <class Object>
KEPStatus ReadOne(KEPPolyRecordReader reader, Object*& object)
{
    KEPRef<Object> made;
    const KEPStatus status = reader.Read(reader.ReadHeader(), made);
    // Handed over on failure too, which is how a partly read overlay reaches the caller.
    object = made.Detach();
    return status;
}

} // namespace

KEPStatus KEPPolySurfaceDefaultStreamer::Stream(KEPMathStream& stream, const KEPIPolySurface& surface,
                                                KEPPolyStreamRecord* record)
{
    // Lives for this call only, so a later call without a record cannot refer back to what was
    // written here.
    KEPPolyStreamRecord parents;
    return KEPPolyRecordWriter(stream, record ? record : &parents, _filter).Write(surface);
}

KEPStatus KEPPolySurfaceDefaultUnstreamer::Unstream(KEPMathStream& stream, KEPIPolySurface*& surface,
                                                    KEPPolyUnstreamRecord* record)
{
    KEPPolyUnstreamRecord parents;
    return ReadOne({stream, record ? record : &parents, _filter}, surface);
}

KEPStatus KEPPolyCurveDefaultStreamer::Stream(KEPMathStream& stream, const KEPIPolyCurve& curve,
                                              KEPPolyStreamRecord* record)
{
    return KEPPolyRecordWriter(stream, record, _filter).Write(curve);
}

KEPStatus KEPPolyCurveDefaultUnstreamer::Unstream(KEPMathStream& stream, KEPIPolyCurve*& curve,
                                                  KEPPolyUnstreamRecord* record)
{
    return ReadOne({stream, record, _filter}, curve);
}

KEPStatus KEPPolyPointDefaultStreamer::Stream(KEPMathStream& stream, const KEPIPolyPoint& point,
                                              KEPPolyStreamRecord* record)
{
    // Points have no filter setter, so the default is passed.
    return KEPPolyRecordWriter(stream, record, KEPPolyStreamOptions::eDefaultLayerFilter).Write(point);
}

KEPStatus KEPPolyPointDefaultUnstreamer::Unstream(KEPMathStream& stream, KEPIPolyPoint*& point,
                                                  KEPPolyUnstreamRecord* record)
{
    return ReadOne({stream, record, KEPPolyStreamOptions::eDefaultLayerFilter}, point);
}

/*
 * Reads back a body in the order it was written: counted lists of surfaces, curves and points,
 * then the cells, then the attributes if the stream's version holds them. The geometry must come
 * first, since the record it fills is what the cells are read over. The caller may replace any
 * geometry reader, which also decides what kind of body is made.
 */
#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyDefaultStreamers.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyAttributesSection.h"
#include "gorvik/stream/binary/bodies/internal/KEPPolyTopologySection.h"
#include "gorvik/stream/binary/objects/KEPPolyObjectStreamers.h"

#include <algorithm>

namespace {

/// Each reader leaves its object in the record.
template <class Object, class Reader>
KEPStatus ReadObjects(KEPMathStream& stream, Reader& reader, KEPPolyUnstreamRecord& record)
{
    // A negative count is taken as zero, so -3 reads no objects and the next list follows at once.
    const int count = std::max(stream.ReadLong(), 0);
    stream.Expect(count, 1);
    // Asking the stream on each round ends the loop at its first failure, however large a count it
    // gave.
    for (int index = 0; index < count && !stream.HasFailed(); ++index) {
        KEPRef<Object> object;
        KEP_TRY(reader.Unstream(stream, object.Out(), &record));
        // The count promised an object, so a reader that succeeds without giving one still fails
        // the whole read.
        if (!object)
            return E_FAIL;
    }
    return stream.GetStatus();
}

} // namespace

KEPStatus KEPPolyBodyDefaultUnstreamer::Unstream(KEPMathStream& stream, KEPPolyBody*& body, KEPIPolySupportUnstreamer*,
                                                 KEPPolyUnstreamRecord* record)
{
    // Naming the class keeps the call from going to an override in a derived class.
    return KEPPolyBodyDefaultUnstreamer::Unstream(stream, body, nullptr, nullptr, nullptr, record);
}

KEPStatus KEPPolyBodyDefaultUnstreamer::Unstream(KEPMathStream& stream, KEPPolyBody*& body,
                                                 KEPIPolySurfaceUnstreamer* surfaces, KEPIPolyCurveUnstreamer* curves,
                                                 KEPIPolyPointUnstreamer* points, KEPPolyUnstreamRecord* record)
{
    // Cleared first, so a failure in the geometry returns with no body.
    body = nullptr;
    KEPPolyUnstreamRecord ownRecord;
    KEPPolyUnstreamRecord& tags = record ? *record : ownRecord;

    KEPPolySurfaceDefaultUnstreamer ownSurfaces;
    KEPPolyCurveDefaultUnstreamer ownCurves;
    KEPPolyPointDefaultUnstreamer ownPoints;
    KEPIPolySurfaceUnstreamer& surfaceReader = surfaces ? *surfaces : ownSurfaces;
    KEPIPolyCurveUnstreamer& curveReader = curves ? *curves : ownCurves;
    // The filter is set on the caller's own readers too, and stays set on them after the call.
    surfaceReader.SetLayerFilter(_filter);
    curveReader.SetLayerFilter(_filter);
    KEP_TRY(ReadObjects<KEPIPolySurface>(stream, surfaceReader, tags));
    KEP_TRY(ReadObjects<KEPIPolyCurve>(stream, curveReader, tags));
    KEP_TRY(ReadObjects<KEPIPolyPoint>(stream, points ? *points : ownPoints, tags));

    // A single reader of the caller's is enough to make the body non-native, even if the other two
    // are the library's.
    auto made = KEPAdopt(surfaces || curves || points ? KEPPolyBody::New() : KEPPolyBody::NewNative());
    const KEPStatus status = UnstreamPolyBody(stream, *made, tags);
    // Handed over whatever the status: when the cells or attributes fail, the caller still gets a
    // body to release.
    body = made.Detach();
    return status;
}

KEPStatus KEPPolyBodyDefaultUnstreamer::GetPolySurfaceUnstreamer(KEPIPolySurfaceUnstreamer*& unstreamer) const
{
    unstreamer = new KEPPolySurfaceDefaultUnstreamer();
    return S_OK;
}

KEPStatus KEPPolyBodyDefaultUnstreamer::GetPolyCurveUnstreamer(KEPIPolyCurveUnstreamer*& unstreamer) const
{
    unstreamer = new KEPPolyCurveDefaultUnstreamer();
    return S_OK;
}

KEPStatus KEPPolyBodyDefaultUnstreamer::GetPolyPointUnstreamer(KEPIPolyPointUnstreamer*& unstreamer) const
{
    unstreamer = new KEPPolyPointDefaultUnstreamer();
    return S_OK;
}

KEPStatus KEPPolyBodyDefaultUnstreamer::UnstreamPolyBody(KEPMathStream& stream, KEPPolyBody& body,
                                                         KEPPolyUnstreamRecord& record) const
{
    KEP_TRY(KEPPolyReadTopology(stream, body, record));
    return Poly::IsVersionSupported(stream, Poly::eReferenceLevel) ? UnstreamAttributes(stream, body) : S_OK;
}

KEPStatus KEPPolyBodyDefaultUnstreamer::UnstreamAttributes(KEPMathStream& stream, KEPPolyBody& body) const
{
    // A section read whole answers as getting the body's attributes does: S_FALSE for a body that has none.
    KEPIPolyBodyAttributes* held = nullptr;
    // Kept for the end instead of returned now: the section has to be read past even when the body
    // has no attributes to fill.
    const KEPStatus gotten = body.GetAttributes(held);
    // Only the lowest bit counts: 3 means that sag, id and flags follow, 2 that the section ends
    // here.
    if ((stream.ReadULong() & 1) == 0)
        return KEPCombine(stream.GetStatus(), gotten);
    const double sag = stream.ReadDouble();
    const std::uint32_t id = stream.ReadULong();
    const std::uint32_t flags = stream.ReadULong();
    // Checked before anything is set, so a section cut short changes none of the body's
    // attributes.
    KEP_TRY(stream.GetStatus());

    if (KEPPolyBodyNativeAttributes* attributes = body.GetNativeAttributes()) {
        // A stored -1 means no sag and leaves the body's own as it is, as 0xFFFFFFFF does for the
        // id; the flags are set in either case.
        if (sag >= 0)
            attributes->SetSag(sag);
        if (id != KEPPolyNoID)
            attributes->SetID(id);
        KEPPolyBodyGeoServicesHelper::GetFlags(*attributes).SetFlags(flags);
    }
    return gotten;
}

#pragma once

#include "gorvik/stream/binary/bodies/KEPIPolyBodyStreamers.h"

/// Writes the surfaces, curves and points of a body that the record does not hold yet, its cells and its attributes.
/// Every surface must be a triangle mesh. Supports are not written. A body that is refused, such as one whose cells
/// the layout of the stream's version cannot tell apart, or whose write is left through an exception, leaves the
/// stream and the record as they were.
class KEP_EXPORT KEPPolyBodyDefaultStreamer : public KEPIPolyBodyStreamer {
public:
    void SetCompression(KEPPolyStreamOptions::Compression compression) override { _compression = compression; }
    void SetLayerFilter(unsigned int filter) override { _filter = filter; }
    const char* GetLibraryName() const override { return "KEPGorvik"; }

    using KEPIPolyBodyStreamer::Stream;
    KEPStatus Stream(KEPMathStream& stream, const KEPPolyBody& body, KEPIPolySupportStreamer* supports,
                     KEPPolyStreamRecord* record) override;
    KEPStatus Stream(KEPMathStream& stream, const KEPPolyBody& body, KEPIPolySurfaceStreamer* surfaces,
                     KEPIPolyCurveStreamer* curves, KEPIPolyPointStreamer* points,
                     KEPPolyStreamRecord* record) override;

    /// New writers of the library's own, which the caller deletes.
    KEPStatus GetPolySurfaceStreamer(KEPIPolySurfaceStreamer*& streamer) const;
    KEPStatus GetPolyCurveStreamer(KEPIPolyCurveStreamer*& streamer) const;
    KEPStatus GetPolyPointStreamer(KEPIPolyPointStreamer*& streamer) const;

    /// The cells and the attributes alone, of a body whose geometry the record holds.
    KEPStatus StreamPolyBody(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord& record) const;
    KEPStatus StreamAttributes(KEPMathStream& stream, const KEPPolyBody& body) const;

private:
    KEPStatus StreamPrivate(KEPMathStream& stream, const KEPPolyBody& body, KEPIPolySurfaceStreamer* surfaces,
                            KEPIPolyCurveStreamer* curves, KEPIPolyPointStreamer* points, KEPPolyStreamRecord* record);
    /// StreamPolyBody without a checkpoint of its own: writes the cells, which the topology writer judges as it goes,
    /// then the attributes, and answers E_FAIL part-way for a body that is refused, which the caller takes back.
    KEPStatus StreamCheckedPolyBody(KEPMathStream& stream, const KEPPolyBody& body, KEPPolyStreamRecord& record) const;

    KEPPolyStreamOptions::Compression _compression{};
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

/// Reads what KEPPolyBodyDefaultStreamer wrote. The body is native, unless the caller gives readers of its own: then it
/// has no attributes, and a stream of version 1700 or later, which holds them, reads with S_FALSE.
class KEP_EXPORT KEPPolyBodyDefaultUnstreamer : public KEPIPolyBodyUnstreamer {
public:
    void SetLayerFilter(unsigned int filter) override { _filter = filter; }

    using KEPIPolyBodyUnstreamer::Unstream;
    KEPStatus Unstream(KEPMathStream& stream, KEPPolyBody*& body, KEPIPolySupportUnstreamer* supports,
                       KEPPolyUnstreamRecord* record) override;
    KEPStatus Unstream(KEPMathStream& stream, KEPPolyBody*& body, KEPIPolySurfaceUnstreamer* surfaces,
                       KEPIPolyCurveUnstreamer* curves, KEPIPolyPointUnstreamer* points,
                       KEPPolyUnstreamRecord* record) override;

    /// New readers of the library's own, which the caller deletes.
    KEPStatus GetPolySurfaceUnstreamer(KEPIPolySurfaceUnstreamer*& unstreamer) const;
    KEPStatus GetPolyCurveUnstreamer(KEPIPolyCurveUnstreamer*& unstreamer) const;
    KEPStatus GetPolyPointUnstreamer(KEPIPolyPointUnstreamer*& unstreamer) const;

    /// The cells and the attributes alone, into a body, over geometry that the record holds.
    KEPStatus UnstreamPolyBody(KEPMathStream& stream, KEPPolyBody& body, KEPPolyUnstreamRecord& record) const;
    /// Only a native body keeps what is read. Answers, once the section is read, as KEPPolyBody::GetAttributes: S_FALSE
    /// for a body without attributes, such as one read through readers of the caller's own.
    KEPStatus UnstreamAttributes(KEPMathStream& stream, KEPPolyBody& body) const;

private:
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

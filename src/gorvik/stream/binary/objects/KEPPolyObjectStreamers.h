#pragma once

#include "gorvik/platform/interfaces/KEPIPolyStreamers.h"

// This library's writers and readers of one surface, curve or point; docs/stream-records.md gives the layouts.
//
// They answer S_OK, or S_FALSE for a back-reference to an object of the record. E_FAIL is for an object that could not
// be read back, a failed stream and a damaged record; E_OUTOFMEMORY for a mesh or a curve of unknown class, and for ids
// with too many holes. Only S_OK and S_FALSE come with an object, save where a class says otherwise.

/// Writes any triangle mesh. The record keeps the numbering of its vertices for the lines and points that follow.
class KEP_EXPORT KEPPolySurfaceDefaultStreamer : public KEPIPolySurfaceStreamer {
public:
    void SetCompression(KEPPolyStreamOptions::Compression) override {}
    void SetLayerFilter(unsigned int filter) override { _filter = filter; }
    using KEPIPolySurfaceStreamer::Stream;
    KEPStatus Stream(KEPMathStream& stream, const KEPIPolySurface& surface, KEPPolyStreamRecord* record) override;

private:
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

/// An overlay that fails part-way is handed out all the same, for the caller to release.
class KEP_EXPORT KEPPolySurfaceDefaultUnstreamer : public KEPIPolySurfaceUnstreamer {
public:
    void SetLayerFilter(unsigned int filter) override { _filter = filter; }
    using KEPIPolySurfaceUnstreamer::Unstream;
    KEPStatus Unstream(KEPMathStream& stream, KEPIPolySurface*& surface, KEPPolyUnstreamRecord* record) override;

private:
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

/// Without a record, every curve is written as a free polyline.
class KEP_EXPORT KEPPolyCurveDefaultStreamer : public KEPIPolyCurveStreamer {
public:
    void SetCompression(KEPPolyStreamOptions::Compression) override {}
    void SetLayerFilter(unsigned int filter) override { _filter = filter; }
    KEPStatus Stream(KEPMathStream& stream, const KEPIPolyCurve& curve, KEPPolyStreamRecord* record) override;

private:
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

/// A curve that lies on a surface needs a record.
class KEP_EXPORT KEPPolyCurveDefaultUnstreamer : public KEPIPolyCurveUnstreamer {
public:
    void SetLayerFilter(unsigned int filter) override { _filter = filter; }
    KEPStatus Unstream(KEPMathStream& stream, KEPIPolyCurve*& curve, KEPPolyUnstreamRecord* record) override;

private:
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

/// Without a record, every point is written as a free point.
class KEP_EXPORT KEPPolyPointDefaultStreamer : public KEPIPolyPointStreamer {
public:
    void SetCompression(KEPPolyStreamOptions::Compression) override {}
    KEPStatus Stream(KEPMathStream& stream, const KEPIPolyPoint& point, KEPPolyStreamRecord* record) override;
};

/// A point that lies on a curve or a surface needs a record. One of unknown class is no failure, and gives null.
class KEP_EXPORT KEPPolyPointDefaultUnstreamer : public KEPIPolyPointUnstreamer {
public:
    KEPStatus Unstream(KEPMathStream& stream, KEPIPolyPoint*& point, KEPPolyUnstreamRecord* record) override;
};

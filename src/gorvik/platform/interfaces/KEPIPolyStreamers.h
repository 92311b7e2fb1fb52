#pragma once

#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/base/KEPStatus.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

class KEPPolyStreamRecord;
class KEPPolyUnstreamRecord;

/// What a caller may ask of the writers and readers of a stream.
struct KEPPolyStreamOptions {
    enum Compression : int { eNoCompression = 0 };

    /// The bits of a layer filter. A writer leaves out, and a reader drops, the content whose bit is clear.
    enum LayerFilter : unsigned int {
        ePositions = 1U << 0,
        eNormals = 1U << 1,
        eUVs = 1U << 2,
        eCurveTangents = 1U << 4,
        eCurveWValues = 1U << 5,
        eTextureCoords = 1U << 6,
        eIDs = 1U << 7,
        /// Writes a body even when it is not valid.
        eInvalidBodies = 1U << 29,
        /// Without these two, the reader numbers the vertices and the facets of a mesh from 1, with no holes.
        eKeepVertexIndices = 1U << 30,
        eKeepFacetIndices = 1U << 31,
        eDefaultLayerFilter = 0x0FFFFFFF
    };
};

// Writers and readers are plain objects, which their maker deletes. The record, which may be null, ties together the
// objects of one exchange: S_FALSE means that it already held the object. A reader hands out a reference.

class KEP_EXPORT KEPIPolySurfaceStreamer {
public:
    virtual ~KEPIPolySurfaceStreamer() = default;
    virtual void SetCompression(KEPPolyStreamOptions::Compression compression) = 0;
    virtual void SetLayerFilter(unsigned int filter) = 0;
    virtual KEPStatus Stream(KEPMathStream& stream, const KEPIPolySurface& surface, KEPPolyStreamRecord* record) = 0;
    /// Sets the layer filter, then writes.
    virtual KEPStatus Stream(KEPMathStream& stream, const KEPIPolySurface& surface, unsigned int filter,
                             KEPPolyStreamRecord* record)
    {
        SetLayerFilter(filter);
        return Stream(stream, surface, record);
    }
};

class KEP_EXPORT KEPIPolySurfaceUnstreamer {
public:
    virtual ~KEPIPolySurfaceUnstreamer() = default;
    virtual void SetLayerFilter(unsigned int filter) = 0;
    virtual KEPStatus Unstream(KEPMathStream& stream, KEPIPolySurface*& surface, KEPPolyUnstreamRecord* record) = 0;
    /// Sets the layer filter, then reads.
    virtual KEPStatus Unstream(KEPMathStream& stream, KEPIPolySurface*& surface, unsigned int filter,
                               KEPPolyUnstreamRecord* record)
    {
        SetLayerFilter(filter);
        return Unstream(stream, surface, record);
    }
};

class KEP_EXPORT KEPIPolyCurveStreamer {
public:
    virtual ~KEPIPolyCurveStreamer() = default;
    virtual void SetCompression(KEPPolyStreamOptions::Compression compression) = 0;
    virtual void SetLayerFilter(unsigned int filter) = 0;
    virtual KEPStatus Stream(KEPMathStream& stream, const KEPIPolyCurve& curve, KEPPolyStreamRecord* record) = 0;
};

class KEP_EXPORT KEPIPolyCurveUnstreamer {
public:
    virtual ~KEPIPolyCurveUnstreamer() = default;
    virtual void SetLayerFilter(unsigned int filter) = 0;
    virtual KEPStatus Unstream(KEPMathStream& stream, KEPIPolyCurve*& curve, KEPPolyUnstreamRecord* record) = 0;
};

class KEP_EXPORT KEPIPolyPointStreamer {
public:
    virtual ~KEPIPolyPointStreamer() = default;
    virtual void SetCompression(KEPPolyStreamOptions::Compression compression) = 0;
    virtual KEPStatus Stream(KEPMathStream& stream, const KEPIPolyPoint& point, KEPPolyStreamRecord* record) = 0;
};

class KEP_EXPORT KEPIPolyPointUnstreamer {
public:
    virtual ~KEPIPolyPointUnstreamer() = default;
    virtual KEPStatus Unstream(KEPMathStream& stream, KEPIPolyPoint*& point, KEPPolyUnstreamRecord* record) = 0;
};

/// Other libraries stream supports through these two. This library's format holds none.
class KEP_EXPORT KEPIPolySupportStreamer {
public:
    virtual ~KEPIPolySupportStreamer() = default;
    virtual KEPStatus Stream(KEPMathStream& stream, const KEPIPolySupport& support, KEPPolyStreamRecord* record) = 0;
};

class KEP_EXPORT KEPIPolySupportUnstreamer {
public:
    virtual ~KEPIPolySupportUnstreamer() = default;
    virtual KEPStatus Unstream(KEPMathStream& stream, KEPIPolySupport*& support, KEPPolyUnstreamRecord* record) = 0;
};

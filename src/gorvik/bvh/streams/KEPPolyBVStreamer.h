#pragma once

#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

/// Writes a bounding volume, as a type code and its fields, in the layout of a version of the hierarchy streams.
class KEP_EXPORT KEPPolyBVStreamer : public KEPPolyBVConstVisitor {
public:
    KEPPolyBVStreamer(KEPMathStream& stream, int version) : _stream(&stream), _version(version) {}

    KEPStatus Stream(const KEPPolyBoundingVolume& volume);

    KEPStatus VisitConcrete(const KEPPolyBoundingCylinder& cylinder) override;
    KEPStatus VisitConcrete(const KEPPolyBoundingPlane& plane) override;
    KEPStatus VisitConcrete(const KEPPolyOBB& box) override;
    KEPStatus VisitConcrete(const KEPPolyAABB& box) override;
    KEPStatus VisitConcrete(const KEPPolyBoundingSphere& sphere) override;

private:
    KEPMathStream* _stream;
    int _version;
};

/// Reads what KEPPolyBVStreamer writes.
class KEP_EXPORT KEPPolyBVUnstreamer {
public:
    KEPPolyBVUnstreamer(KEPMathStream& stream, int version) : _stream(&stream), _version(version) {}

    void SetVersion(int version) { _version = version; }

    /// A volume that the caller deletes. Null for an empty oriented box, a volume of an unknown kind and a stream that
    /// has failed. An empty axis-aligned box comes back as a point at the origin.
    KEPPolyBoundingVolume* Unstream() const;

private:
    KEPMathStream* _stream;
    int _version;
};

/*
 * Turns one bounding volume into a type code followed by its fields, and back into a newly
 * allocated volume. Stream writes the code and then goes through Visit to the VisitConcrete of the
 * volume's class, while ReadVolume reads the code and calls the matching reader, so the two sides
 * must agree on the order of fields. The version given to both picks the layout: swapped codes and
 * single-precision oriented boxes before 6, and a cylinder length from 5 on. Read errors collect
 * in the stream, and Unstream checks them once at the end.
 */
#include "gorvik/bvh/streams/KEPPolyBVStreamer.h"

#include <array>
#include <cmath>

namespace {

using Volume = KEPPolyBoundingVolume;

constexpr int UnknownVolumeCode = -1;
constexpr int FirstVersionWithCylinderLength = 5;
/// Before it, boxes and spheres have each other's code, and oriented boxes are in single precision.
constexpr int FirstExactVersion = 6;

/// From a type to its code, and back.
int Recode(int code, int version)
{
    // The swap is its own inverse, so the writer and the reader share it. In version 5 a sphere
    // goes out with the code eAABB, and reading that code gives eSphere again. Other codes, -1
    // included, pass unchanged.
    if (version >= FirstExactVersion || (code != Volume::eAABB && code != Volume::eSphere))
        return code;
    return code == Volume::eAABB ? Volume::eSphere : Volume::eAABB;
}

bool HasFloatBoxes(int version)
{
    // Version 0 and below use double precision, as 6 and above do.
    return version >= 1 && version < FirstExactVersion;
}

/// Answers the vector as it was written.
KEPMathVector WriteFloats(KEPMathStream& stream, const KEPMathVector& vector)
{
    const std::array rounded = {static_cast<float>(vector.x), static_cast<float>(vector.y),
                                static_cast<float>(vector.z)};
    stream.WriteArray(rounded.data(), rounded.size());
    return {rounded[0], rounded[1], rounded[2]};
}

KEPMathVector ReadFloats(KEPMathStream& stream)
{
    return {stream.ReadFloat(), stream.ReadFloat(), stream.ReadFloat()};
}

void WriteFloatOBB(KEPMathStream& stream, const KEPPolyOBB& box)
{
    for (const KEPMathVector& axis : {box.U(), box.V(), box.W()})
        WriteFloats(stream, axis);
    const KEPMathVector center = box.Center().ToVector();
    // Rounding the centre displaces the box by this distance, so each half extent grows by it to
    // make up for the move.
    const double shift = (WriteFloats(stream, center) - center).Norm();
    for (int axis = 0; axis < 3; ++axis) {
        const double extent = box.Diagonal()[axis] + shift;
        const auto rounded = static_cast<float>(extent);
        // The cast rounds to nearest and may shrink the extent, in which case the next float up is
        // taken. An extent of 0.7 becomes 0.69999999, which is too small, so 0.70000005 is
        // written.
        stream.WriteFloat(rounded < extent ? std::nextafter(rounded, HUGE_VALF) : rounded);
    }
}

// The reads below stand in braces, which run them from left to right.

std::unique_ptr<Volume> ReadAABB(KEPMathStream& stream)
{
    KEPMathPoint low;
    KEPMathPoint high;
    // The bounds are interleaved by axis, low x, high x, low y and so on, not stored as one corner
    // after the other.
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = stream.ReadDouble();
        high[axis] = stream.ReadDouble();
    }
    return std::make_unique<KEPPolyAABB>(KEPMathBox(low, high));
}

std::unique_ptr<Volume> ReadOBB(KEPMathStream& stream, int version)
{
    // A false flag stands for a valid empty box, so null comes back without marking the stream as
    // failed.
    if (!stream.ReadBoolean())
        return nullptr;
    std::unique_ptr<KEPPolyOBB> box;
    if (!HasFloatBoxes(version)) {
        box = std::make_unique<KEPPolyOBB>(KEPMathOBB{stream.ReadVector(), stream.ReadVector(), stream.ReadVector(),
                                                      stream.ReadVector(), stream.ReadPoint()});
    } else {
        // The centre comes before the extents in this layout, whereas the double-precision one has
        // the extents first.
        const auto [u, v, w, center, extents] = std::array{ReadFloats(stream), ReadFloats(stream), ReadFloats(stream),
                                                           ReadFloats(stream), ReadFloats(stream)};
        box = std::make_unique<KEPPolyOBB>(KEPMathOBB(u, v, w, extents, KEPMathPoint(center)));
    }
    // An empty box is written as its flag alone, so one with fields has been damaged, and could not be written back.
    if (box->IsEmpty()) {
        stream.SetFailed();
        return nullptr;
    }
    return box;
}

std::unique_ptr<Volume> ReadPlane(KEPMathStream& stream)
{
    const KEPMathPoint point = stream.ReadPoint();
    // The point is read beforehand because it comes first in the stream, while the constructor
    // takes the normal first.
    KEPPolyBoundingPlane plane{stream.ReadVector(), point, stream.ReadDouble()};
    plane.SetHalfSpace(stream.ReadBoolean());
    return plane.Clone();
}

std::unique_ptr<Volume> ReadVolume(KEPMathStream& stream, int version)
{
    switch (Recode(stream.ReadLong(), version)) {
    case Volume::eAABB:
        return ReadAABB(stream);
    case Volume::eSphere:
        return KEPPolyBoundingSphere{stream.ReadPoint(), stream.ReadDouble()}.Clone();
    case Volume::eOBB:
        return ReadOBB(stream, version);
    case Volume::ePlane:
        return ReadPlane(stream);
    case Volume::eCylinder:
        return KEPPolyBoundingCylinder{stream.ReadPoint(), stream.ReadVector(), stream.ReadDouble(),
                                       version >= FirstVersionWithCylinderLength ? stream.ReadDouble() : -1.0}
            .Clone();
    // A volume of unknown kind was written as its code alone, so nothing is left to read and the
    // stream stays usable. Any code not listed here marks it as failed.
    case UnknownVolumeCode:
        return nullptr;
    default:
        stream.SetFailed();
        return nullptr;
    }
}

} // namespace

KEPStatus KEPPolyBVStreamer::Stream(const KEPPolyBoundingVolume& volume)
{
    const int type = volume.GetTypeID();
    // The test needs the type ids from eAABB to eCylinder to be contiguous. A volume outside them
    // is written as -1 and still answers S_OK.
    const bool isKnown = type >= Volume::eAABB && type <= Volume::eCylinder;
    _stream->WriteLong(isKnown ? Recode(type, _version) : UnknownVolumeCode);
    return isKnown ? Visit(volume) : S_OK;
}

KEPStatus KEPPolyBVStreamer::VisitConcrete(const KEPPolyBoundingCylinder& cylinder)
{
    _stream->WritePoint(cylinder.GetCenter());
    _stream->WriteVector(cylinder.GetAxis());
    _stream->WriteDouble(cylinder.GetRadius());
    if (_version >= FirstVersionWithCylinderLength)
        _stream->WriteDouble(cylinder.GetHalfLength());
    return S_OK;
}

KEPStatus KEPPolyBVStreamer::VisitConcrete(const KEPPolyBoundingPlane& plane)
{
    _stream->WritePoint(plane.GetPoint());
    _stream->WriteVector(plane.GetNormal());
    _stream->WriteDouble(plane.GetDistance());
    _stream->WriteBoolean(plane.IsHalfSpace());
    return S_OK;
}

KEPStatus KEPPolyBVStreamer::VisitConcrete(const KEPPolyOBB& box)
{
    _stream->WriteBoolean(!box.IsEmpty());
    if (box.IsEmpty())
        return S_OK;
    if (HasFloatBoxes(_version)) {
        WriteFloatOBB(*_stream, box);
        return S_OK;
    }
    for (const KEPMathVector& vector : {box.U(), box.V(), box.W(), box.Diagonal()})
        _stream->WriteVector(vector);
    _stream->WritePoint(box.Center());
    return S_OK;
}

KEPStatus KEPPolyBVStreamer::VisitConcrete(const KEPPolyAABB& box)
{
    // ReadAABB takes these six values back as a low and a high bound for each axis in turn.
    std::array<double, 6> bounds{};
    box.GetMathBox().GetExtremities(bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]);
    _stream->WriteArray(bounds.data(), bounds.size());
    return S_OK;
}

KEPStatus KEPPolyBVStreamer::VisitConcrete(const KEPPolyBoundingSphere& sphere)
{
    _stream->WritePoint(sphere.GetCenter());
    _stream->WriteDouble(sphere.GetRadius());
    return S_OK;
}

KEPPolyBoundingVolume* KEPPolyBVUnstreamer::Unstream() const
{
    auto volume = ReadVolume(*_stream, _version);
    // The readers may build a volume from fields that could not be read. It is deleted here with
    // the unique_ptr instead of reaching the caller.
    return _stream->HasFailed() ? nullptr : volume.release();
}

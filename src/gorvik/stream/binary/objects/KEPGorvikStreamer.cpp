/*
 * Writes and reads objects through KEPPolyRecordWriter and KEPPolyRecordReader. The two classes
 * hold one record across calls, so that an object can refer back to one handled earlier. The free
 * functions deal with one mesh at a time and share no record between calls. Those in Poly go
 * through two helpers, WriteAlone and ReadAlone, and the global ones forward to Poly.
 */
#include "gorvik/stream/binary/objects/KEPGorvikStreamer.h"

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/stream/binary/objects/KEPPolyObjectStreamers.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordReader.h"
#include "gorvik/stream/binary/objects/internal/KEPPolyRecordWriter.h"

using namespace KEPPolyRecordFormat;

namespace {

KEPStatus WriteAlone(KEPMathStream& stream, const KEPIPolyMesh& mesh, unsigned int options)
{
    return KEPPolySurfaceDefaultStreamer().Stream(stream, mesh, options, nullptr);
}

template <class Mesh>
KEPStatus ReadAlone(KEPMathStream& stream, Mesh*& mesh, unsigned int options)
{
    // Cleared first, so that an early return on failure leaves null and not the caller's old
    // pointer.
    mesh = nullptr;
    KEPPolyUnstreamRecord record;
    KEPPolyRecordReader reader(stream, &record, options);
    // Kept after the body is read, because its word tells below which kind of mesh was stored.
    const KEPPolyRecordReader::Header header = reader.ReadHeader();
    KEPRef<KEPIPolySurface> surface;
    KEP_TRY(reader.Read(header, surface));

    // Only a request for an overlay converts. With a compact mesh in the stream, asking for a
    // KEPPolyEditableMesh lays a new overlay on it, while asking for a KEPPolyMeshImpl goes
    // straight to the cast below.
    if constexpr (std::is_same_v<Mesh, KEPPolyEditableMesh>) {
        if (const Word code = header.word & MeshCodeMask; code == CompactMeshCode || code == CompactMeshConstCode)
            surface = KEPAdopt(KEPPolyEditableMesh::New(*surface->CastToTriMesh()));
    }
    // Any answer of the hand-out other than S_OK, even another success code, becomes E_FAIL.
    return KEPHandOut(Mesh::Cast(surface.Get()), mesh) == S_OK ? S_OK : E_FAIL;
}

} // namespace

// Members are initialised in the order of their declaration, so _ownRecord must stay declared
// ahead of _record, which may take its pointer.
KEPGorvikStreamer::KEPGorvikStreamer(KEPMathStream& stream, KEPPolyStreamRecord* record)
    : _stream(stream),
      _ownRecord(record ? nullptr : std::make_unique<KEPPolyStreamRecord>()),
      _record(record ? record : _ownRecord.get())
{}

KEPGorvikStreamer::~KEPGorvikStreamer() = default;

KEPStatus KEPGorvikStreamer::Stream(const KEPIPolyObject& object)
{
    // Built anew for each call, so a changed layer filter counts from the next object on, while
    // the record carries over.
    KEPPolyRecordWriter writer(_stream, _record, _filter);
    const auto writeNative = [&](const auto* kind) {
        // The null test must come first, as IsNative takes a reference. It also covers an object
        // that is no surface, curve or point, for which the last cast below gives null.
        return kind && Poly::IsNative(*kind) ? writer.Write(*kind) : E_FAIL;
    };
    if (const KEPIPolySurface* surface = object.CastToPolySurface())
        return writeNative(surface);
    if (const KEPIPolyCurve* curve = object.CastToPolyCurve())
        return writeNative(curve);
    return writeNative(object.CastToPolyPoint());
}

KEPGorvikUnstreamer::KEPGorvikUnstreamer(KEPMathStream& stream, KEPPolyUnstreamRecord* record)
    : _stream(stream),
      _ownRecord(record ? nullptr : std::make_unique<KEPPolyUnstreamRecord>()),
      _record(record ? record : _ownRecord.get())
{}

// Deleting the owned record needs its complete type, which this file has.
KEPGorvikUnstreamer::~KEPGorvikUnstreamer() = default;

KEPStatus KEPGorvikUnstreamer::Unstream(KEPIPolyObject*& object)
{
    KEPRef<KEPIPolyObject> made;
    const KEPStatus status = KEPPolyRecordReader(_stream, _record, _filter).ReadAny(made);
    // Assigned whatever the status, so a failure can still come with an object that the caller
    // must release. What the pointer held before is overwritten, not released.
    object = made.Detach();
    return status;
}

namespace Poly {

KEPStatus Stream(KEPMathStream& stream, const KEPPolyMeshImpl& mesh, unsigned int options)
{
    return WriteAlone(stream, mesh, options);
}

KEPStatus Stream(KEPMathStream& stream, const KEPPolyCompactMesh& mesh, unsigned int options)
{
    return WriteAlone(stream, mesh, options);
}

KEPStatus Stream(KEPMathStream& stream, const KEPPolyEditableMesh& mesh, unsigned int options)
{
    return WriteAlone(stream, mesh, options);
}

KEPStatus Unstream(KEPMathStream& stream, KEPPolyMeshImpl*& mesh, unsigned int options)
{
    return ReadAlone(stream, mesh, options);
}

KEPStatus Unstream(KEPMathStream& stream, KEPPolyCompactMesh*& mesh, unsigned int options)
{
    return ReadAlone(stream, mesh, options);
}

KEPStatus Unstream(KEPMathStream& stream, KEPPolyEditableMesh*& mesh, unsigned int options)
{
    return ReadAlone(stream, mesh, options);
}

} // namespace Poly

KEPStatus KEPPolyStreamSurface(KEPMathStream& stream, const KEPPolyMeshImpl& mesh, unsigned int options)
{
    return Poly::Stream(stream, mesh, options);
}

KEPStatus KEPPolyStreamSurface(KEPMathStream& stream, const KEPPolyCompactMesh& mesh, unsigned int options)
{
    return Poly::Stream(stream, mesh, options);
}

KEPStatus KEPPolyStreamSurface(KEPMathStream& stream, const KEPPolyEditableMesh& mesh, unsigned int options)
{
    return Poly::Stream(stream, mesh, options);
}

// ReadAlone overwrites the pointer before it reads, so a reference that the caller still holds in
// it must be released first. This goes for the two overloads below as well.
KEPStatus KEPPolyUnstreamSurface(KEPMathStream& stream, KEPPolyMeshImpl*& mesh, unsigned int options)
{
    return Poly::Unstream(stream, mesh, options);
}

KEPStatus KEPPolyUnstreamSurface(KEPMathStream& stream, KEPPolyCompactMesh*& mesh, unsigned int options)
{
    return Poly::Unstream(stream, mesh, options);
}

KEPStatus KEPPolyUnstreamSurface(KEPMathStream& stream, KEPPolyEditableMesh*& mesh, unsigned int options)
{
    return Poly::Unstream(stream, mesh, options);
}

#pragma once

#include "gorvik/platform/interfaces/KEPIPolyStreamers.h"

#include <memory>

class KEPIPolyObject;

/// Writes surfaces, curves and points one by one. The stream and the record must outlive it.
class KEP_EXPORT KEPGorvikStreamer {
public:
    /// Without a record it makes one of its own.
    explicit KEPGorvikStreamer(KEPMathStream& stream, KEPPolyStreamRecord* record = nullptr);
    ~KEPGorvikStreamer();

    void SetLayerFilter(unsigned int filter) { _filter = filter; }
    /// Writes what the object rests on too. S_FALSE for a back-reference; E_FAIL for an object that is not native.
    KEPStatus Stream(const KEPIPolyObject& object);

private:
    KEPMathStream& _stream;
    std::unique_ptr<KEPPolyStreamRecord> _ownRecord;
    KEPPolyStreamRecord* _record;
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

/// Reads the next object of a stream, whatever its kind. The stream and the record must outlive it.
class KEP_EXPORT KEPGorvikUnstreamer {
public:
    /// Without a record it makes one of its own.
    explicit KEPGorvikUnstreamer(KEPMathStream& stream, KEPPolyUnstreamRecord* record = nullptr);
    ~KEPGorvikUnstreamer();

    void SetLayerFilter(unsigned int filter) { _filter = filter; }
    /// Hands out a reference, with S_FALSE for an object that was read before. A record of unknown kind is no failure,
    /// and gives null; an overlay that fails part-way is handed out all the same.
    KEPStatus Unstream(KEPIPolyObject*& object);

private:
    KEPMathStream& _stream;
    std::unique_ptr<KEPPolyUnstreamRecord> _ownRecord;
    KEPPolyUnstreamRecord* _record;
    unsigned int _filter = KEPPolyStreamOptions::eDefaultLayerFilter;
};

// One mesh by itself, outside any exchange; the options are a layer filter. Reading hands out a reference, or null with
// a failure, which is E_FAIL for a mesh of another class. Where an overlay is asked for and a compact mesh is found, as
// in the versions that write overlays in full, a new overlay is laid on it.

namespace Poly {

KEP_EXPORT KEPStatus Stream(KEPMathStream& stream, const KEPPolyMeshImpl& mesh, unsigned int options);
KEP_EXPORT KEPStatus Stream(KEPMathStream& stream, const KEPPolyCompactMesh& mesh, unsigned int options);
KEP_EXPORT KEPStatus Stream(KEPMathStream& stream, const KEPPolyEditableMesh& mesh, unsigned int options);
KEP_EXPORT KEPStatus Unstream(KEPMathStream& stream, KEPPolyMeshImpl*& mesh, unsigned int options);
KEP_EXPORT KEPStatus Unstream(KEPMathStream& stream, KEPPolyCompactMesh*& mesh, unsigned int options);
KEP_EXPORT KEPStatus Unstream(KEPMathStream& stream, KEPPolyEditableMesh*& mesh, unsigned int options);

} // namespace Poly

KEP_EXPORT KEPStatus KEPPolyStreamSurface(KEPMathStream& stream, const KEPPolyMeshImpl& mesh, unsigned int options);
KEP_EXPORT KEPStatus KEPPolyStreamSurface(KEPMathStream& stream, const KEPPolyCompactMesh& mesh, unsigned int options);
KEP_EXPORT KEPStatus KEPPolyStreamSurface(KEPMathStream& stream, const KEPPolyEditableMesh& mesh, unsigned int options);
KEP_EXPORT KEPStatus KEPPolyUnstreamSurface(KEPMathStream& stream, KEPPolyMeshImpl*& mesh, unsigned int options);
KEP_EXPORT KEPStatus KEPPolyUnstreamSurface(KEPMathStream& stream, KEPPolyCompactMesh*& mesh, unsigned int options);
KEP_EXPORT KEPStatus KEPPolyUnstreamSurface(KEPMathStream& stream, KEPPolyEditableMesh*& mesh, unsigned int options);

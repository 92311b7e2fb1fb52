// Reads one mesh by itself, as each of the three classes, inspects it, writes it again and releases it. The first byte
// chooses the class and the options; the rest is the stream.

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/stream/binary/objects/KEPGorvikStreamer.h"

#include "fuzz/Fuzzing.h"

namespace {

template <class Mesh>
void ReadAndWrite(Fuzzing::Bytes bytes, unsigned int options)
{
    KEPMathStream in(bytes);
    KEPRef<Mesh> mesh;
    if (Poly::Unstream(in, mesh.Out(), options) != S_OK || !mesh)
        return;
    Fuzzing::Inspect(*mesh);
    KEPMathStream out;
    const KEPStatus writeStatus = Poly::Stream(out, *mesh, options);
    Fuzzing::ExpectStatus(writeStatus);
    if (writeStatus != S_OK)
        return;
    KEPMathStream copyIn(out.GetBytes());
    KEPRef<Mesh> copy;
    Fuzzing::ExpectReadable(Poly::Unstream(copyIn, copy.Out(), options) == S_OK, "a mesh");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Fuzzing::Bytes bytes = Fuzzing::BytesOf(data + 1, size - 1);
    const unsigned int options = KEPPolyStreamOptions::eDefaultLayerFilter |
                                 ((data[0] & 4) ? KEPPolyStreamOptions::eKeepVertexIndices : 0U) |
                                 ((data[0] & 8) ? KEPPolyStreamOptions::eKeepFacetIndices : 0U);
    switch (data[0] % 3) {
    case 0:
        ReadAndWrite<KEPPolyMeshImpl>(bytes, options);
        break;
    case 1:
        ReadAndWrite<KEPPolyCompactMesh>(bytes, options);
        break;
    default:
        ReadAndWrite<KEPPolyEditableMesh>(bytes, options);
        break;
    }
    return 0;
}

/*
 * Saves and restores the layers of a surface as a run of entries that a false boolean ends. The
 * constructor picks the layers, Write turns them into entries, and Read parses entries up to the
 * false and adds what it finds to the surface. An entry is a true boolean, a class id and a block
 * whose header tells the reader where it ends. That end lets the reader keep a block of unknown
 * class as raw bytes, which Write later puts out under the class id they came with.
 */
#include "gorvik/stream/binary/layers/internal/KEPPolyLayerSection.h"

#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/KEPPolyStreamVersion.h"
#include "gorvik/stream/binary/layers/KEPPolyStreamLayers.h"

namespace {

constexpr int BlockVersion = 1;
// The class id goes to the stream as one _GUID, so a build where it is not 16 bytes must fail.
static_assert(sizeof(_GUID) == 4 * sizeof(std::int32_t));

/// Texture coordinates are the surface's own when they bear the name of its texture-coordinate layer, whatever class
/// holds them: a compact mesh keeps its own in a float layer.
bool HasFieldOfItsOwn(KEPIPolyLayer& layer, const KEPIPolySurfaceVertexTextureCoordConstLayer* ownTexture)
{
    // A texture layer whose name differs, or any when the surface has no such layer of its own,
    // gets false and so belongs to this section.
    if (KEPPolyIsTexCoordLayer(layer)) {
        const KEPIPolySurfaceVertexDataLayer* texture = layer.CastAsSurfaceVertexDataLayer();
        return texture && ownTexture && texture->GetIdentifier() == ownTexture->GetIdentifier();
    }
    const _GUID& classID = layer.GetClassID();
    return classID == KEPIPolyVertexPositionConstLayer::ClassID() ||
           classID == KEPIPolySurfaceVertexNormalConstLayer::ClassID() ||
           classID == KEPIPolySurfaceVertexUVConstLayer::ClassID();
}

template <class Value>
void WriteEntry(KEPMathStream& stream, const _GUID& classID, const Value* values, std::size_t count)
{
    stream.WriteBoolean(true);
    stream.WriteArray(&classID, 1);
    std::int64_t start = 0;
    std::uint16_t word = 0;
    // The start and the word filled here are what the closing call needs, so the payload must be
    // written between the two.
    stream.OpenWriteStreamHeader(start, word, BlockVersion);
    stream.WriteArray(values, count);
    stream.CloseWriteStreamHeader(start, word);
}

KEPRef<KEPIPolyLayer> ReadBlock(KEPMathStream& stream, const _GUID& classID, std::int64_t size)
{
    if (classID == KEPPolySurfaceFlagLayer::GetFlagLayerID()) {
        // Read into a local first, because C++ does not fix the order in which call arguments are
        // evaluated, and the version comes before the label in the stream.
        const int checkerVersion = stream.ReadLong();
        return KEPMake<KEPPolySurfaceFlagLayer>(checkerVersion, stream.ReadLong());
    }
    // An empty block gives null, and Read then adds no layer for it.
    if (size == 0)
        return nullptr;
    // A dummy layer ends up here too: its single 32-bit value comes back as a black box of 4
    // bytes.
    const auto box = KEPMake<KEPPolyBlackBoxLayer>(classID, size);
    stream.ReadArray(box->GetBytes().data(), box->GetBytes().size());
    return box;
}

} // namespace

KEPPolyLayerSection::KEPPolyLayerSection(const KEPMathStream& stream, const KEPIPolySurface& surface)
{
    if (!Poly::IsVersionSupported(stream, Poly::eLayerLevel))
        return;
    KEPRef<KEPIPolySurfaceVertexTextureCoordConstLayer> ownTexture;
    KEPRef<KEPIPolyLayerIterator> layers;
    surface.GetVertexTextureCoordLayer(ownTexture.Out());
    surface.GetLayerIterator(layers.Out());
    for (KEPIPolyLayer* layer : KEPEach(layers)) {
        if (layer && !HasFieldOfItsOwn(*layer, ownTexture.Get()))
            _layers.AddLayer(layer);
    }
}

void KEPPolyLayerSection::Write(KEPMathStream& stream) const
{
    for (unsigned int index = 0; index < _layers.Size(); ++index) {
        const KEPIPolyLayer* layer = _layers[index];
        // The stored class id is written, not the box's own, so that a reader that knows the class
        // can still recognise the layer.
        if (const auto* box = dynamic_cast<const KEPPolyBlackBoxLayer*>(layer)) {
            WriteEntry(stream, box->GetStoredClassID(), box->GetBytes().data(), box->GetBytes().size());
        } else if (const auto* flags = dynamic_cast<const KEPPolySurfaceFlagLayer*>(layer)) {
            // The order must match ReadBlock, which takes the version and then the label.
            const std::int32_t certificate[] = {flags->GetCheckerVersion(), flags->GetOriginLabel()};
            WriteEntry(stream, flags->GetClassID(), certificate, std::size(certificate));
        } else if (const auto* dummy = dynamic_cast<const KEPPolyDummyLayer*>(layer)) {
            const std::int32_t value = dummy->GetValue();
            WriteEntry(stream, dummy->GetClassID(), &value, 1);
        }
    }
    // Written even when no layer was, since Read stops only at this false.
    stream.WriteBoolean(false);
}

KEPStatus KEPPolyLayerSection::Read(KEPMathStream& stream, KEPIPolySurface& surface)
{
    while (stream.ReadBoolean()) {
        _GUID classID{};
        stream.ReadArray(&classID, 1);
        std::int64_t end = 0;
        std::uint16_t word = 0;
        stream.OpenReadStreamHeader(end, word, BlockVersion);
        // The size is taken after the header is open, so it counts the payload alone.
        const KEPRef<KEPIPolyLayer> layer = ReadBlock(stream, classID, end - stream.GetCurrentPosition());
        stream.CloseReadStreamHeader(end, word);
        // Checked before the layer is added, so that one from a failed read does not reach the
        // surface.
        KEP_TRY(stream.GetStatus());
        if (layer)
            KEP_TRY(surface.AddLayer(*layer, nullptr));
    }
    return stream.GetStatus();
}

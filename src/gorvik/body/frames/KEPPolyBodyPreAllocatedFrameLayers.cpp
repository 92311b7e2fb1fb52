/*
 * Finds, and on writable request creates, the position, normal and texture coordinate layers of a
 * body's cells per frame. Every request goes through one lookup that prefers the surface's own
 * layer in the first frame and then turns to a table keyed by cell and frame. The read-only
 * getters stop there, while the writable ones add a missing layer to the table, so later requests
 * of both forms find the same one. Writable requests also raise the frame count of their kind,
 * from which the number of frames is derived.
 */
#include "gorvik/body/frames/KEPPolyBodyPreAllocatedFrameLayers.h"

#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceDataTextureCoordLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/layers/data/KEPPolyVertexPreAllocatedLayers.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"

#include <algorithm>

namespace {

constexpr int FirstFrame = 1;

KEPIPolySurface* SurfaceOf(KEPPolyCell* cell)
{
    // Null for a null cell and for one that is not a face; such cells have no layer of their own
    // in any frame.
    KEPPolyFace* face = cell ? cell->CastToFace() : nullptr;
    return face ? &face->GetSurface() : nullptr;
}

/// The getter is the surface's own for that kind of layer.
template <class Frames, class Getter, class Layer>
KEPStatus Find(const Frames& frames, KEPPolyCell* cell, int frame, Getter getOwnLayer, Layer*& layer)
{
    layer = nullptr;
    // The surface is asked in frame 1 only, and its layer wins over one in the table. When neither
    // has a layer, the caller gets the surface's status, or E_FAIL if no surface was asked.
    KEPIPolySurface* surface = frame == FirstFrame ? SurfaceOf(cell) : nullptr;
    const KEPStatus status = surface ? (surface->*getOwnLayer)(layer) : E_FAIL;
    const auto* made = layer ? nullptr : frames.layers.Find({cell, frame});
    return made ? KEPHandOut(*made, layer) : status;
}

// The parameter type of getOwnLayer selects the const overload among the surface's getters of the
// same name; FindOrMake selects the writable one in the same way.
template <class Frames, class Layer>
KEPStatus FindConst(const Frames& frames, KEPPolyCell* cell, unsigned int frame,
                    KEPStatus (KEPIPolySurface::*getOwnLayer)(Layer*&) const, Layer*& layer)
{
    return Find(frames, cell, static_cast<int>(frame), getOwnLayer, layer);
}

template <class Frames, class Layer, class Make>
KEPStatus FindOrMake(Frames& frames, KEPPolyCell* cell, unsigned int number,
                     KEPStatus (KEPIPolySurface::*getOwnLayer)(Layer*&), Make make, Layer*& layer)
{
    const int frame = static_cast<int>(number);
    const KEPStatus status = Find(frames, cell, frame, getOwnLayer, layer);
    // The count rises with the request itself, even if no layer can be made. Asking for frame 3
    // and then frame 1 leaves it at 3, while frame 2 has no layer in the table until it is
    // requested.
    frames.count = std::max(frames.count, frame);
    if (layer || frame < FirstFrame)
        return status;

    // A cell without a surface counts as having 0 vertices. Positions are still made for it, with
    // that size.
    const KEPIPolySurface* surface = SurfaceOf(cell);
    const KEPRef<Layer> made = make(surface ? surface->GetNbVertices() : 0);
    if (!made)
        return status;
    // The table keeps its own reference, so the layer outlives the caller's and is found again by
    // the next request.
    frames.layers.Insert({cell, frame}, made);
    return KEPHandOut(made, layer);
}

template <class Layer>
KEPRef<Layer> MakeLayer(int nbVertices)
{
    return KEPMake<Layer>(nbVertices);
}

KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> MakeTextureCoords(int nbVertices)
{
    // The null makes FindOrMake return the status of its lookup and leave the table unchanged.
    if (nbVertices == 0)
        return nullptr;
    const auto coords = KEPMake<KEPPolySurfaceVertexTexCoordFloat2DLayer>(nbVertices, KEPPolyDefaultTextureSet);
    return KEPAdopt(KEPPolySurfaceDataTextureCoordLayer::New(*coords));
}

} // namespace

KEPStatus Poly::GetDataLayerIterator(KEPIPolySurfaceVertexDataLayer& layer, KEPIPolyLayerIterator*& iterator)
{
    const auto layers = KEPMake<KEPPolyLayerListIterator>();
    layers->Add(&layer);
    return KEPHandOut(layers, iterator);
}

unsigned int KEPPolyBodyPreAllocatedFrameLayers::GetNbFrames() const
{
    // A kind that was never requested for writing has count 0 and does not object. Positions to
    // frame 5 with normals at 0 and texture coordinates at 5 give 5; with normals at 4 the result
    // is 0.
    const auto agrees = [&](int count) { return count == 0 || count == _positions.count; };
    return agrees(_normals.count) && agrees(_textureCoords.count) ? _positions.count : 0;
}

KEPStatus KEPPolyBodyPreAllocatedFrameLayers::GetVertexPositionLayer(KEPPolyCell* cell, unsigned int frame,
                                                                     KEPIPolyVertexPositionConstLayer*& layer) const
{
    // The lookup needs a pointer of the type that the surface's getter fills; the result is then
    // converted to the more general layer type.
    KEPIPolySurfaceVertexPositionConstLayer* positions = nullptr;
    const KEPStatus status = FindConst(_positions, cell, frame, &KEPIPolySurface::GetVertexPositionLayer, positions);
    layer = positions;
    return status;
}

KEPStatus KEPPolyBodyPreAllocatedFrameLayers::GetVertexNormalLayer(KEPPolyFace* face, unsigned int frame,
                                                                   KEPIPolySurfaceVertexNormalConstLayer*& layer) const
{
    return FindConst(_normals, face, frame, &KEPIPolySurface::GetVertexNormalLayer, layer);
}

KEPStatus KEPPolyBodyPreAllocatedFrameLayers::GetVertexTextureCoordLayer(
    KEPPolyFace* face, unsigned int frame, KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const
{
    return FindConst(_textureCoords, face, frame, &KEPIPolySurface::GetVertexTextureCoordLayer, layer);
}

KEPStatus KEPPolyBodyPreAllocatedFrameLayers::GetLayerIterator(KEPPolyFace* face, unsigned int frame,
                                                               KEPIPolyLayerIterator*& iterator) const
{
    iterator = nullptr;
    KEPRef<KEPIPolySurfaceVertexTextureCoordConstLayer> coords;
    // The status returned is that of the texture lookup, not that of making the iterator.
    const KEPStatus status = GetVertexTextureCoordLayer(face, frame, coords.Out());
    if (coords)
        Poly::GetDataLayerIterator(*coords, iterator);
    return status;
}

KEPStatus KEPPolyBodyPreAllocatedFrameLayers::GetVertexPositionLayer(KEPPolyCell* cell, unsigned int frame,
                                                                     KEPIPolySurfaceVertexPositionLayer*& layer)
{
    return FindOrMake(_positions, cell, frame, &KEPIPolySurface::GetVertexPositionLayer,
                      MakeLayer<KEPPolyVertexPositionPreAllocatedLayer>, layer);
}

KEPStatus KEPPolyBodyPreAllocatedFrameLayers::GetVertexNormalLayer(KEPPolyFace* face, unsigned int frame,
                                                                   KEPIPolySurfaceVertexNormalLayer*& layer)
{
    return FindOrMake(_normals, face, frame, &KEPIPolySurface::GetVertexNormalLayer,
                      MakeLayer<KEPPolyVertexNormalPreAllocatedLayer>, layer);
}

KEPStatus KEPPolyBodyPreAllocatedFrameLayers::GetVertexTextureCoordLayer(KEPPolyFace* face, unsigned int frame,
                                                                         KEPIPolySurfaceVertexTextureCoordLayer*& layer)
{
    return FindOrMake(_textureCoords, face, frame, &KEPIPolySurface::GetVertexTextureCoordLayer, MakeTextureCoords,
                      layer);
}

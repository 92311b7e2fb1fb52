#pragma once

#include "gorvik/platform/base/KEPHashTable.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

/// The positions, normals and texture coordinates of the cells of an animated body, for each frame from 1.
/// In frame 1 a face has the layers of its own surface, where that has them. It holds no reference on the body.
class KEP_EXPORT KEPPolyBodyPreAllocatedFrameLayers : public KEPIPolyBodyFrameLayers {
public:
    KEPPolyBodyPreAllocatedFrameLayers() = default;
    KEPPolyBodyPreAllocatedFrameLayers(const KEPPolyBodyPreAllocatedFrameLayers&) = delete;
    KEPPolyBodyPreAllocatedFrameLayers& operator=(const KEPPolyBodyPreAllocatedFrameLayers&) = delete;

    /// The last frame whose positions were asked for; 0 when normals or texture coordinates end at another.
    unsigned int GetNbFrames() const override;

    // The read-only forms only find a layer. Without one they give the surface's answer in frame 1, and else E_FAIL.
    KEPStatus GetVertexPositionLayer(KEPPolyCell* cell, unsigned int frame,
                                     KEPIPolyVertexPositionConstLayer*& layer) const override;
    KEPStatus GetVertexNormalLayer(KEPPolyFace* face, unsigned int frame,
                                   KEPIPolySurfaceVertexNormalConstLayer*& layer) const override;
    KEPStatus GetVertexTextureCoordLayer(KEPPolyFace* face, unsigned int frame,
                                         KEPIPolySurfaceVertexTextureCoordConstLayer*& layer) const override;
    /// Walks the face's texture coordinates; null when it has none.
    KEPStatus GetLayerIterator(KEPPolyFace* face, unsigned int frame, KEPIPolyLayerIterator*& iterator) const override;

    // The writable forms make the layer on first request, except for the texture of a face without vertices.
    KEPStatus GetVertexPositionLayer(KEPPolyCell* cell, unsigned int frame, KEPIPolySurfaceVertexPositionLayer*& layer);
    KEPStatus GetVertexNormalLayer(KEPPolyFace* face, unsigned int frame, KEPIPolySurfaceVertexNormalLayer*& layer);
    KEPStatus GetVertexTextureCoordLayer(KEPPolyFace* face, unsigned int frame,
                                         KEPIPolySurfaceVertexTextureCoordLayer*& layer);

private:
    /// The layers of one kind.
    template <class Layer>
    struct Frames {
        KEPHashMap<std::pair<const KEPPolyCell*, int>, KEPRef<Layer>> layers;
        int count = 0;
    };

    Frames<KEPIPolySurfaceVertexPositionLayer> _positions;
    Frames<KEPIPolySurfaceVertexNormalLayer> _normals;
    Frames<KEPIPolySurfaceVertexTextureCoordLayer> _textureCoords;
};

namespace Poly {

/// An iterator over the one data layer, which it holds.
KEP_EXPORT KEPStatus GetDataLayerIterator(KEPIPolySurfaceVertexDataLayer& layer, KEPIPolyLayerIterator*& iterator);

} // namespace Poly

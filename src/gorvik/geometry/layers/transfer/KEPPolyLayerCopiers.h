#pragma once

#include "gorvik/platform/base/KEPMapIterator.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"

// Each copier walks a map from source vertex to target vertex, from where its iterator stands. When a surface does not
// hand out the layer, nothing is copied and the answer is that of the request.

/// Stops at the first vertex that cannot be read or written, and answers that failure.
class KEP_EXPORT KEPPolySurfaceVertexPositionLayerCopier {
public:
    KEPStatus Copy(const KEPIPolySurface& source, KEPIPolySurface& target, KEPMapOfIntToIntIterator& vertices) const;
    KEPStatus Copy(const KEPIPolySurfaceVertexPositionConstLayer& source, KEPIPolySurfaceVertexPositionLayer& target,
                   KEPMapOfIntToIntIterator& vertices) const;
};

/// Skips the vertices that cannot be read.
class KEP_EXPORT KEPPolySurfaceVertexNormalLayerCopier {
public:
    KEPStatus Copy(const KEPIPolySurface& source, KEPIPolySurface& target, KEPMapOfIntToIntIterator& vertices) const;
    KEPStatus Copy(const KEPIPolySurfaceVertexNormalConstLayer& source, KEPIPolySurfaceVertexNormalLayer& target,
                   KEPMapOfIntToIntIterator& vertices) const;
};

/// Skips the vertices that cannot be read.
class KEP_EXPORT KEPPolySurfaceVertexUVLayerCopier {
public:
    KEPStatus Copy(const KEPIPolySurface& source, KEPIPolySurface& target, KEPMapOfIntToIntIterator& vertices) const;
};

/// Copies the texture coordinates, tangents and binormals that the source has, and its scale; 0 for what is unread.
class KEP_EXPORT KEPPolySurfaceVertexCoordLayerCopier {
public:
    KEPStatus Copy(const KEPIPolySurface& source, KEPIPolySurface& target, KEPMapOfIntToIntIterator& vertices) const;
    KEPStatus Copy(const KEPIPolySurfaceVertexTextureCoordConstLayer& source,
                   KEPIPolySurfaceVertexTextureCoordLayer& target, KEPMapOfIntToIntIterator& vertices) const;
};

#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurface.h"

// Each serializer writes a layer into an array, vertex after vertex with no gap, in the order of the curve or of the
// vertex iterator, with zeros for a vertex that cannot be read. Without the layer it answers as the request for it did.
// The forms with a count make the array, by new[], for the caller; they answer S_FALSE for a curve without vertices.

/// Three values a vertex. Answers the first failed read, and E_FAIL when there is nothing to fill a given array with.
class KEP_EXPORT KEPPolyCurveVertexTangentLayerSerializer {
public:
    KEPStatus Serialize(const KEPIPolyCurve& curve, float*& values, int& count) const;
    KEPStatus Serialize(const KEPIPolyCurve& curve, double*& values, int& count) const;
    KEPStatus Serialize(const KEPIPolyCurve& curve, float* values) const;
    KEPStatus Serialize(const KEPIPolyCurve& curve, double* values) const;
};

/// One value a vertex. A failed read is no failure.
class KEP_EXPORT KEPPolyCurveVertexWLayerSerializer {
public:
    KEPStatus Serialize(const KEPIPolyCurve& curve, float*& values, int& count) const;
    KEPStatus Serialize(const KEPIPolyCurve& curve, double*& values, int& count) const;
    KEPStatus Serialize(const KEPIPolyCurve& curve, float* values) const;
    KEPStatus Serialize(const KEPIPolyCurve& curve, double* values) const;
};

/// A null array is skipped, and a failed read is no failure.
class KEP_EXPORT KEPPolySurfaceVertexTextureLayerSerializer {
public:
    /// As many values a vertex as the dimension, from 1 to 3, whatever the layer's own.
    KEPStatus SerializeTexCoords(const KEPIPolySurface& surface, float* values, int dimension) const;
    KEPStatus SerializeTexCoords(const KEPIPolySurface& surface, double* values, int dimension) const;
    KEPStatus SerializeTexCoords(const KEPIPolySurfaceVertexTextureCoordConstLayer& layer,
                                 KEPIPolySurfaceVertexIterator& vertices, float* values, int dimension) const;
    /// Three values a vertex in each array.
    KEPStatus SerializeTanBinormals(const KEPIPolySurface& surface, float* tangents, float* binormals) const;
    KEPStatus SerializeTanBinormals(const KEPIPolySurface& surface, double* tangents, double* binormals) const;
};

/// Two values a vertex. Answers the first failed read, and E_FAIL for a null array or no vertex.
class KEP_EXPORT KEPPolySurfaceVertexUVLayerSerializer {
public:
    KEPStatus Serialize(const KEPIPolySurface& surface, float* values) const;
    KEPStatus Serialize(const KEPIPolySurface& surface, double* values) const;
    KEPStatus Serialize(const KEPIPolySurfaceVertexUVConstLayer& layer, KEPIPolySurfaceVertexIterator& vertices,
                        float* values) const;
    KEPStatus Serialize(const KEPIPolySurfaceVertexUVConstLayer& layer, KEPIPolySurfaceVertexIterator& vertices,
                        double* values) const;
};

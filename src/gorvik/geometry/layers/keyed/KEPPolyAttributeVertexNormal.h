#pragma once

#include "gorvik/geometry/layers/keyed/KEPPolySurfaceVertexNNormalsLayer.h"
#include "gorvik/platform/interfaces/KEPIPolyLayer.h"

/// The layer, found by its class id, through which a mesh carries keyed normals.
class KEP_EXPORT KEPPolyAttributeVertexNormal : public KEPPolyAttribute {
public:
    /// Takes a reference on the layer, or makes an empty one.
    explicit KEPPolyAttributeVertexNormal(KEPPolySurfaceVertexNNormalsLayer* layer = nullptr);

    static const _GUID _ClassID;
    static const _GUID& ClassID() { return _ClassID; }
    const _GUID& GetClassID() const override { return ClassID(); }
    /// Null when the layer is null or of another class.
    static KEPPolyAttributeVertexNormal* Cast(KEPIPolyLayer* layer);

    int GetNbNormals(int vertex) const { return _NormalLayer->GetNbNormals(vertex); }
    KEPStatus GetNormal(int vertex, KEPMathVector& normal, int key) const
    {
        return _NormalLayer->Get(vertex, normal, key);
    }
    KEPStatus GetNormal(int vertex, float& x, float& y, float& z, int key) const;
    KEPStatus SetNormal(int vertex, const KEPMathVector& normal, int key)
    {
        return _NormalLayer->Set(vertex, normal, key);
    }
    KEPStatus SetNormal(int vertex, float x, float y, float z, int key) { return SetNormal(vertex, {x, y, z}, key); }
    KEPStatus UnsetNormal(int vertex, int key) { return _NormalLayer->Unset(vertex, key); }

    KEPPolySurfaceVertexNNormalsLayer& GetNormalLayer() { return *_NormalLayer; }
    const KEPPolySurfaceVertexNNormalsLayer& GetNormalLayer() const { return *_NormalLayer; }

private:
    KEPRef<KEPPolySurfaceVertexNNormalsLayer> _NormalLayer;
};

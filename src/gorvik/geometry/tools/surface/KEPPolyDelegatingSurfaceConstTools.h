#pragma once

#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceConstTools.h"
#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

/// The const tools of this library's meshes. For a sub-mesh or a proxy they put the questions about the support and
/// the float layers to the parent's tools, and answer S_FALSE when it has none. A reversed proxy reverses the answers.
class KEP_EXPORT KEPPolyDelegatingSurfaceConstTools : public KEPPolyDefaultSurfaceConstTools {
public:
    static const KEPPolyDelegatingSurfaceConstTools* GetInstance();

    KEPStatus GetMathSurface(const KEPIPolySurface& surface, KEPPolyMathSurface*& mathSurface) const override;
    KEPStatus GetMathSurfaceSupport(const KEPIPolySurface& surface, KEPPolyMathSurfaceSupport*& support) const override;
    KEPStatus IsPlanar(const KEPIPolySurface& surface) const override;
    KEPStatus GetID(const KEPIPolySurface& surface, unsigned int& id) const override;
    KEPStatus GetVertexPositionLayer(const KEPIPolySurface& surface,
                                     KEPIPolyVertexFloatPositionConstLayer*& layer) const override;
    KEPStatus GetVertexNormalLayer(const KEPIPolySurface& surface,
                                   KEPIPolyVertexFloatNormalConstLayer*& layer) const override;

    /// For a view, these two give the view itself to the parent's tools, when those are of another kind.
    KEPStatus PushSurfaceForRefinement(const KEPIPolySurface& surface) const override;
    KEPStatus ReleaseSurfaceFromRefinementEngine(const KEPIPolySurface& surface) const override;

    /// A writable layer.
    KEPStatus MakeVertexCellLayer(const KEPIPolySurface& surface, KEPPolyFace& face,
                                  KEPIPolySurfaceVertexCellConstLayer*& layer) const override;
};

/// The normals of a layer turned the other way, as a proxy that reverses its parent shows them. It keeps the layer.
class KEP_EXPORT KEPPolyReversedVertexNormalConstLayer final : public KEPIPolyVertexFloatNormalConstLayer {
public:
    explicit KEPPolyReversedVertexNormalConstLayer(KEPRef<KEPIPolyVertexFloatNormalConstLayer> normals);

    KEPStatus Get(int vertex, float& x, float& y, float& z) const override;
    KEPStatus HasUniqueNormal(float& x, float& y, float& z) const override;

private:
    static KEPStatus Reverse(KEPStatus status, float& x, float& y, float& z);

    KEPRef<KEPIPolyVertexFloatNormalConstLayer> _normals;
};

/// The one KEPPolyDelegatingSurfaceConstTools of the process.
extern "C" KEP_EXPORT const KEPIPolySurfaceConstTools* KEPPolyGetDefaultSurfaceConstTools();

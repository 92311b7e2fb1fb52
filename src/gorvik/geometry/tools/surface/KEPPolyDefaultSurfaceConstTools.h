#pragma once

#include "gorvik/platform/interfaces/KEPIPolyTools.h"

/// Answers for any surface, through its public operations: a base for the tools of other classes.
/// What a surface lacks, or what only a triangle mesh has, gives S_FALSE and null.
class KEP_EXPORT KEPPolyDefaultSurfaceConstTools : public KEPIPolySurfaceConstTools {
public:
    // From the support.
    KEPStatus GetMathSurface(const KEPIPolySurface& surface, KEPPolyMathSurface*& mathSurface) const override;
    KEPStatus GetMathSurfaceSupport(const KEPIPolySurface& surface, KEPPolyMathSurfaceSupport*& support) const override;
    KEPStatus IsPlanar(const KEPIPolySurface& surface) const override;
    KEPStatus GetID(const KEPIPolySurface& surface, unsigned int& id) const override;

    // As in KEPPolySurfaceVolumes.h and KEPPolySurfaceSplitterVisitor.h.
    KEPStatus GetBoundingSphere(const KEPIPolySurface& surface, KEPPolyBoundingSphere& sphere,
                                const KEPMathTransformation* placement) const override;
    KEPStatus GetAABB(const KEPIPolySurface& surface, KEPPolyAABB& aabb,
                      const KEPMathTransformation* placement) const override;
    KEPStatus GetOBB(const KEPIPolySurface& surface, KEPPolyOBB& obb,
                     const KEPMathTransformation* placement) const override;
    KEPStatus GetAABBAndOBB(const KEPIPolySurface& surface, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                            const KEPMathTransformation* placement) const override;
    KEPStatus OBBSplit(const KEPIPolySurface& surface, const KEPPolyOBB& obb, int maxTriangles,
                       KEPIPolySurfaceIterator*& pieces) const override;
    /// Only a sub-mesh can be compressed: any other surface gives E_INVALIDARG.
    KEPStatus CompressMesh(const KEPIPolySurface& surface, void*& compressedForm) const override;

    KEPStatus GetPointOnMesh(const KEPIPolySurface& surface, KEPMathPoint& point) const override;
    /// Without ids a compact mesh gives 1 and 0, and any other surface 0 and 0.
    KEPStatus GetVertexRange(const KEPIPolySurface& surface, int& min, int& max) const override;
    KEPStatus GetFacetRange(const KEPIPolySurface& surface, int& min, int& max) const override;
    KEPStatus GetVertexPositionLayer(const KEPIPolySurface& surface,
                                     KEPIPolyVertexFloatPositionConstLayer*& layer) const override;
    KEPStatus GetVertexNormalLayer(const KEPIPolySurface& surface,
                                   KEPIPolyVertexFloatNormalConstLayer*& layer) const override;

    /// A read-only layer.
    KEPStatus MakeVertexCellLayer(const KEPIPolySurface& surface, KEPPolyFace& face,
                                  KEPIPolySurfaceVertexCellConstLayer*& layer) const override;
    KEPStatus GetPolyFace(const KEPIPolySurface& surface, const KEPPolyFace*& face) const override;

    unsigned int SizeOf(const KEPIPolySurface&) const override { return 0; }
    bool ShareDataWith(const KEPIPolySurface& surface, const KEPIPolySurface& other) const override
    {
        return &surface == &other;
    }
    KEPStatus PushSurfaceForRefinement(const KEPIPolySurface&) const override { return S_FALSE; }
    KEPStatus ReleaseSurfaceFromRefinementEngine(const KEPIPolySurface&) const override { return S_OK; }
    KEPStatus GetBaseSurfaceAndCurves(const KEPIPolySurface& surface, KEPIPolySurface*& base,
                                      KEPListPtr<KEPIPolyCurve>* curves) const override;

protected:
    KEPPolyDefaultSurfaceConstTools() = default;
};

/// The smallest and largest vertex id, by a walk; 0 and 0 when there is no vertex.
KEP_EXPORT KEPStatus KEPPolyDefaultGetVertexRange(const KEPIPolySurface& surface, int& min, int& max);

/*
 * Answers questions about a surface either from its support or with a visitor built for that one
 * call, so nothing is kept between calls. The support answers start from GetSupport and treat a
 * missing support as S_FALSE. The volumes, the split, the ranges and the layers go to visitors,
 * whose status is returned as it is. Two templates carry the results of the range and layer
 * visitors over to the caller's variables.
 */
#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceConstTools.h"

#include "gorvik/geometry/supports/KEPPolyMathSurfaceSupport.h"
#include "gorvik/geometry/tools/splitting/KEPPolySubMeshShrinkerVisitor.h"
#include "gorvik/geometry/tools/splitting/KEPPolySurfaceSplitterVisitor.h"
#include "gorvik/geometry/tools/surface/KEPPolySurfaceQueryVisitors.h"
#include "gorvik/geometry/tools/surface/KEPPolySurfaceVolumes.h"

namespace {

// Drops the status of GetSupport, so callers can test only whether there is a support. IsPlanar,
// which has to report a failure, calls GetSupport itself.
KEPRef<KEPIPolySurfaceSupport> SupportOf(const KEPIPolySurface& surface)
{
    KEPRef<KEPIPolySurfaceSupport> support;
    surface.GetSupport(support.Out());
    return support;
}

// The visitor is a temporary of the caller's expression and lives until this returns, so its
// results can still be read after the visit. The range is copied whatever the status: after a
// failure min and max hold what the visitor had by then, not the caller's old values.
template <class Visitor>
KEPStatus AnswerRange(Visitor&& visitor, const KEPIPolySurface& surface, int& min, int& max)
{
    const KEPStatus status = visitor.Visit(surface);
    min = visitor.GetMin();
    max = visitor.GetMax();
    return status;
}

// Like AnswerRange, this writes the result even when the visit fails, so the caller's old pointer
// is always replaced.
template <class Visitor, class Layer>
KEPStatus AnswerLayer(Visitor&& visitor, const KEPIPolySurface& surface, Layer*& layer)
{
    const KEPStatus status = visitor.Visit(surface);
    layer = visitor.TakeLayer();
    return status;
}

} // namespace

KEPStatus KEPPolyDefaultSurfaceConstTools::GetMathSurface(const KEPIPolySurface& surface,
                                                          KEPPolyMathSurface*& mathSurface) const
{
    // The result is judged by this pointer and not by the status of GetNewMathSurface, so it has
    // to be null beforehand: an old value would turn a missing surface into S_OK.
    mathSurface = nullptr;
    if (const auto support = SupportOf(surface))
        support->GetNewMathSurface(mathSurface);
    return mathSurface ? S_OK : S_FALSE;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetMathSurfaceSupport(const KEPIPolySurface& surface,
                                                                 KEPPolyMathSurfaceSupport*& support) const
{
    support = nullptr;
    const auto own = SupportOf(surface);
    if (!own)
        return S_FALSE;
    // A support that is already mathematical is handed out itself. Any other is wrapped, and the
    // wrapper is given the support's own orientation so that both face the same way.
    if (KEPPolyMathSurfaceSupport* mathSupport = own->CastAsMathSurface())
        return KEPHandOut(mathSupport, support);
    return KEPHandOut(KEPPolyWrapMathSurface(*own, own->GetOrientation()), support);
}

// S_OK means yes. S_FALSE covers both a support that is not planar and no support at all, so
// callers must compare with S_OK rather than test for failure.
KEPStatus KEPPolyDefaultSurfaceConstTools::IsPlanar(const KEPIPolySurface& surface) const
{
    KEPRef<KEPIPolySurfaceSupport> support;
    KEP_TRY(surface.GetSupport(support.Out()));
    return support && support->IsPlanar() ? S_OK : S_FALSE;
}

// Without a support the id is not written, so the caller must look at the status before using it.
KEPStatus KEPPolyDefaultSurfaceConstTools::GetID(const KEPIPolySurface& surface, unsigned int& id) const
{
    const auto support = SupportOf(surface);
    return support ? support->GetID(id) : S_FALSE;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetBoundingSphere(const KEPIPolySurface& surface,
                                                             KEPPolyBoundingSphere& sphere,
                                                             const KEPMathTransformation* placement) const
{
    // The three pointers are the sphere, the axis-aligned box and the oriented box, in that order;
    // null stands for a volume that is not asked for. The other volume methods differ only in
    // which of them they fill.
    return KEPPolySurfaceBoundingVolumeVisitor(&sphere, nullptr, nullptr, placement).Visit(surface);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetAABB(const KEPIPolySurface& surface, KEPPolyAABB& aabb,
                                                   const KEPMathTransformation* placement) const
{
    return KEPPolySurfaceBoundingVolumeVisitor(nullptr, &aabb, nullptr, placement).Visit(surface);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetOBB(const KEPIPolySurface& surface, KEPPolyOBB& obb,
                                                  const KEPMathTransformation* placement) const
{
    return KEPPolySurfaceBoundingVolumeVisitor(nullptr, nullptr, &obb, placement).Visit(surface);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetAABBAndOBB(const KEPIPolySurface& surface, KEPPolyAABB& aabb,
                                                         KEPPolyOBB& obb, const KEPMathTransformation* placement) const
{
    // Both boxes come out of a single visit, with the same placement applied to both.
    return KEPPolySurfaceBoundingVolumeVisitor(nullptr, &aabb, &obb, placement).Visit(surface);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::OBBSplit(const KEPIPolySurface& surface, const KEPPolyOBB& obb,
                                                    int maxTriangles, KEPIPolySurfaceIterator*& pieces) const
{
    // The splitter is made with its default argument, which leaves the median fallback on: a mesh
    // that the middle planes fail to divide is still cut into halves.
    return KEPPolySurfaceSplitterVisitor().Run(surface, obb, maxTriangles, pieces);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::CompressMesh(const KEPIPolySurface& surface, void*& compressedForm) const
{
    // A typed pointer is needed here because a void* variable cannot bind to the visitor's
    // reference parameter. It starts as null, so the caller gets null if the visitor sets nothing.
    // Whoever uses the void* must cast it back to exactly this type.
    KEPPolySubMeshShrinkerVisitor::SubMeshCompressedForm* form = nullptr;
    const KEPStatus status = KEPPolySubMeshShrinkerVisitor().CompressSubMesh(surface, form);
    compressedForm = form;
    return status;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetPointOnMesh(const KEPIPolySurface& surface, KEPMathPoint& point) const
{
    return KEPPolySurfacePointOnMeshVisitor(&point).Visit(surface);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetVertexRange(const KEPIPolySurface& surface, int& min, int& max) const
{
    return AnswerRange(KEPPolySurfaceVertexRangeVisitor(), surface, min, max);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetFacetRange(const KEPIPolySurface& surface, int& min, int& max) const
{
    return AnswerRange(KEPPolySurfaceFacetRangeVisitor(), surface, min, max);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetVertexPositionLayer(const KEPIPolySurface& surface,
                                                                  KEPIPolyVertexFloatPositionConstLayer*& layer) const
{
    return AnswerLayer(KEPPolySurfacePositionLayerVisitor(), surface, layer);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetVertexNormalLayer(const KEPIPolySurface& surface,
                                                                KEPIPolyVertexFloatNormalConstLayer*& layer) const
{
    return AnswerLayer(KEPPolySurfaceNormalLayerVisitor(), surface, layer);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetPolyFace(const KEPIPolySurface& surface, const KEPPolyFace*& face) const
{
    // The visitor is built on this reference, so it is cleared first: if the visit writes no face,
    // the caller sees null and not an old pointer.
    face = nullptr;
    return KEPPolySurfacePolyFaceVisitor(face).Visit(surface);
}

// The list of curves is ignored and stays as the caller passed it; only the base is dealt with.
KEPStatus KEPPolyDefaultSurfaceConstTools::GetBaseSurfaceAndCurves(const KEPIPolySurface&, KEPIPolySurface*& base,
                                                                   KEPListPtr<KEPIPolyCurve>*) const
{
    return KEPHandOutNothing(base);
}

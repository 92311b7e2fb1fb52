#include "gorvik/geometry/tools/surface/KEPPolyDefaultSurfaceConstTools.h"

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/topology/KEPPolyDefaultMeshFunctions.h"
#include "gorvik/geometry/supports/KEPPolyMathSurfaceSupport.h"
#include "gorvik/geometry/tools/splitting/KEPPolySubMeshShrinkerVisitor.h"
#include "gorvik/geometry/tools/splitting/KEPPolySurfaceSplitterVisitor.h"
#include "gorvik/geometry/tools/surface/KEPPolySurfaceVolumes.h"
#include "gorvik/platform/base/KEPEach.h"

namespace {

KEPRef<KEPIPolySurfaceSupport> SupportOf(const KEPIPolySurface& surface)
{
    KEPRef<KEPIPolySurfaceSupport> support;
    surface.GetSupport(support.Out());
    return support;
}

/// Puts a question to the meshes that own their arrays. Any other surface gives S_FALSE.
template <class Question>
class StoredMeshVisitor final : public KEPPolySurfaceConstVisitor {
public:
    explicit StoredMeshVisitor(Question question) : _question(question) {}

private:
    using KEPPolySurfaceConstVisitor::VisitConcrete;
    KEPStatus VisitConcrete(const KEPIPolyMesh&, const KEPPolyCompactMeshConst& mesh) override
    {
        return _question(mesh);
    }
    KEPStatus VisitConcrete(const KEPIPolyMesh&, const KEPPolyCompactMesh& mesh) override { return _question(mesh); }
    KEPStatus VisitConcrete(const KEPIPolyMesh&, const KEPPolyMeshImpl& mesh) override { return _question(mesh); }

    Question _question;
};

bool IsCompact(const KEPIPolySurface& surface)
{
    return KEPPolyCompactMesh::Cast(&surface) || KEPPolyCompactMeshConst::Cast(&surface);
}

KEPStatus GiveRangeUpTo(int count, int& min, int& max)
{
    min = 1;
    max = count;
    return S_OK;
}

template <class Iterator>
KEPStatus ScanRange(const KEPIPolySurface& surface, KEPStatus (KEPIPolySurface::*getIterator)(Iterator*&) const,
                    int& min, int& max)
{
    min = max = 0;
    KEPRef<Iterator> ids;
    const KEPStatus status = (surface.*getIterator)(ids.Out());
    KEP_TRY(status);
    bool isFirst = true;
    for (const int id : KEPEach(ids)) {
        min = isFirst ? id : std::min(min, id);
        max = isFirst ? id : std::max(max, id);
        isFirst = false;
    }
    return status;
}

} // namespace

KEPStatus KEPPolyDefaultGetVertexRange(const KEPIPolySurface& surface, int& min, int& max)
{
    return ScanRange(surface, &KEPIPolySurface::GetVertexIterator, min, max);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetMathSurface(const KEPIPolySurface& surface,
                                                          KEPPolyMathSurface*& mathSurface) const
{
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
    if (KEPPolyMathSurfaceSupport* mathSupport = own->CastAsMathSurface())
        return KEPHandOut(mathSupport, support);
    return KEPHandOut(KEPPolyWrapMathSurface(*own, own->GetOrientation()), support);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::IsPlanar(const KEPIPolySurface& surface) const
{
    KEPRef<KEPIPolySurfaceSupport> support;
    KEP_TRY(surface.GetSupport(support.Out()));
    return support && support->IsPlanar() ? S_OK : S_FALSE;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetID(const KEPIPolySurface& surface, unsigned int& id) const
{
    const auto support = SupportOf(surface);
    return support ? support->GetID(id) : S_FALSE;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetBoundingSphere(const KEPIPolySurface& surface,
                                                             KEPPolyBoundingSphere& sphere,
                                                             const KEPMathTransformation* placement) const
{
    return KEPPolyDefaultComputeBoundingSphere(surface, sphere, placement);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetAABB(const KEPIPolySurface& surface, KEPPolyAABB& aabb,
                                                   const KEPMathTransformation* placement) const
{
    return surface.CastToTriMesh() ? KEPPolyDefaultComputeAABB(surface, aabb, placement) : S_FALSE;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetOBB(const KEPIPolySurface& surface, KEPPolyOBB& obb,
                                                  const KEPMathTransformation* placement) const
{
    return surface.CastToTriMesh() ? KEPPolyDefaultComputeOBB(surface, obb, placement) : S_FALSE;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetAABBAndOBB(const KEPIPolySurface& surface, KEPPolyAABB& aabb,
                                                         KEPPolyOBB& obb, const KEPMathTransformation* placement) const
{
    return surface.CastToTriMesh() ? KEPPolyDefaultComputeAABBAndOBB(surface, aabb, obb, placement) : S_FALSE;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::OBBSplit(const KEPIPolySurface& surface, const KEPPolyOBB& obb,
                                                    int maxTriangles, KEPIPolySurfaceIterator*& pieces) const
{
    return KEPPolySurfaceSplitterVisitor().Run(surface, obb, maxTriangles, pieces);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::CompressMesh(const KEPIPolySurface& surface, void*& compressedForm) const
{
    KEPPolySubMeshShrinkerVisitor::SubMeshCompressedForm* form = nullptr;
    const KEPStatus status = KEPPolySubMeshShrinkerVisitor().CompressSubMesh(surface, form);
    compressedForm = form;
    return status;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetPointOnMesh(const KEPIPolySurface& surface, KEPMathPoint& point) const
{
    const KEPIPolyMesh* mesh = surface.CastToTriMesh();
    return mesh ? KEPPolyDefaultGetPointOnMesh(*mesh, point) : S_FALSE;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetVertexRange(const KEPIPolySurface& surface, int& min, int& max) const
{
    return IsCompact(surface) ? GiveRangeUpTo(surface.GetNbVertices(), min, max)
                              : KEPPolyDefaultGetVertexRange(surface, min, max);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetFacetRange(const KEPIPolySurface& surface, int& min, int& max) const
{
    return IsCompact(surface) ? GiveRangeUpTo(surface.GetNbFacets(), min, max)
                              : ScanRange(surface, &KEPIPolySurface::GetFacetIterator, min, max);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetVertexPositionLayer(const KEPIPolySurface& surface,
                                                                  KEPIPolyVertexFloatPositionConstLayer*& layer) const
{
    layer = nullptr;
    return StoredMeshVisitor([&](const auto& mesh) { return mesh.GetVertexPositionLayer(layer); }).Visit(surface);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetVertexNormalLayer(const KEPIPolySurface& surface,
                                                                KEPIPolyVertexFloatNormalConstLayer*& layer) const
{
    layer = nullptr;
    return StoredMeshVisitor([&](const auto& mesh) { return mesh.GetVertexNormalLayer(layer); }).Visit(surface);
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetPolyFace(const KEPIPolySurface& surface, const KEPPolyFace*& face) const
{
    const KEPIPolyFaceSurface* record = nullptr;
    if (const KEPPolyCompactMesh* compact = KEPPolyCompactMesh::Cast(&surface))
        record = compact->GetObservers().FindFaceSurface();
    else if (const KEPPolyMeshImpl* editable = KEPPolyMeshImpl::Cast(&surface))
        record = editable->GetLayersAndObservers().FindFaceSurface();
    face = record ? record->GetFace() : nullptr;
    return face ? S_OK : S_FALSE;
}

KEPStatus KEPPolyDefaultSurfaceConstTools::GetBaseSurfaceAndCurves(const KEPIPolySurface&, KEPIPolySurface*& base,
                                                                   KEPListPtr<KEPIPolyCurve>*) const
{
    return KEPHandOutNothing(base);
}

#pragma once

#include "gorvik/geometry/tools/KEPPolyBoundingVolumeRequest.h"
#include "gorvik/platform/base/KEPExport.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

class KEPMathBox;

// Bounding volumes of a surface under an optional placement, through its public interface.
// For a surface that is not a triangle mesh the sphere gives S_FALSE, and the AABB and OBB S_OK, with nothing done.

/// The box of the triangles of a mesh, or of the vertices of another surface. Vertices without a position are skipped.
KEP_EXPORT KEPStatus KEPPolyDefaultComputeBoundingBox(const KEPIPolySurface& surface, KEPMathBox& box,
                                                      const KEPMathTransformation* placement);
KEP_EXPORT KEPStatus KEPPolyDefaultComputeAABB(const KEPIPolySurface& surface, KEPPolyAABB& aabb,
                                               const KEPMathTransformation* placement);
/// The sphere of the box, placed afterwards.
KEP_EXPORT KEPStatus KEPPolyDefaultComputeBoundingSphere(const KEPIPolySurface& surface, KEPPolyBoundingSphere& sphere,
                                                         const KEPMathTransformation* placement);

/// These two hold every vertex, used or not. S_FALSE, with the volumes untouched, when there is none; E_FAIL when one
/// cannot be read.
KEP_EXPORT KEPStatus KEPPolyDefaultComputeOBB(const KEPIPolySurface& surface, KEPPolyOBB& obb,
                                              const KEPMathTransformation* placement);
KEP_EXPORT KEPStatus KEPPolyDefaultComputeAABBAndOBB(const KEPIPolySurface& surface, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                                                     const KEPMathTransformation* placement);

/// Fills a box as KEPPolyDefaultComputeBoundingBox does, except that an editable mesh that is not placed gives the box
/// of all its vertices.
class KEP_EXPORT KEPPolySurfaceBoundingBoxVisitor final : public KEPPolySurfaceConstVisitor {
public:
    explicit KEPPolySurfaceBoundingBoxVisitor(KEPMathBox& box, const KEPMathTransformation* placement = nullptr)
        : _box(box), _placement(placement)
    {}

    using KEPPolySurfaceConstVisitor::VisitConcrete;
    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolySurface& surface) override;
    KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyMeshImpl& editable) override;

private:
    KEPMathBox& _box;
    const KEPMathTransformation* _placement;
};

/// Computes the volumes asked for around a mesh, as the functions above do: an OBB, with the AABB when that is asked
/// too; else an AABB; else a sphere; E_FAIL when none is asked. Any other surface gives S_FALSE with nothing computed.
class KEP_EXPORT KEPPolySurfaceBoundingVolumeVisitor final : public KEPPolySurfaceConstVisitor {
public:
    KEPPolySurfaceBoundingVolumeVisitor(KEPPolyBoundingSphere* sphere, KEPPolyAABB* aabb, KEPPolyOBB* obb,
                                        const KEPMathTransformation* placement)
        : _request{sphere, aabb, obb, placement}
    {}

    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolyMesh& mesh) override;
    KEPStatus VisitDefault(const KEPIPolySurface&) override { return S_FALSE; }

private:
    KEPPolyBoundingVolumeRequest _request;
};

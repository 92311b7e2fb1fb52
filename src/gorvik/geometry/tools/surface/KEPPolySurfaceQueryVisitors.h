#pragma once

#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/interfaces/KEPIPolyPositionLayers.h"
#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

class KEPIPolyFaceSurface;

// The visitors through which the default surface const tools answer, each for one question about one surface, made on
// the stack. A surface that no overload of theirs takes ends in VisitDefault of KEPIPolySurface; a surface that takes
// no visitor at all makes Visit answer the failure of its Accept.

/// Which ids a KEPPolySurfaceRangeVisitor looks at.
enum class KEPPolySurfaceIds { eVertices, eFacets };

/// The smallest and largest id of the vertices or the facets of a surface: 1 and the count for a compact mesh, whose
/// ids are dense, else those that a walk meets, with the status of the iterator's getter (0 and 0 when there is none).
template <KEPPolySurfaceIds Ids>
class KEP_EXPORT KEPPolySurfaceRangeVisitor final : public KEPPolySurfaceConstVisitor {
public:
    using KEPPolySurfaceConstVisitor::VisitConcrete;
    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolySurface& surface) override;
    KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyCompactMeshConst& compact) override;
    KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyCompactMesh& compact) override;

    int GetMin() const { return _min; }
    int GetMax() const { return _max; }

private:
    KEPStatus GiveUpTo(int count);

    int _min = 0;
    int _max = 0;
};

extern template class KEPPolySurfaceRangeVisitor<KEPPolySurfaceIds::eVertices>;
extern template class KEPPolySurfaceRangeVisitor<KEPPolySurfaceIds::eFacets>;
using KEPPolySurfaceVertexRangeVisitor = KEPPolySurfaceRangeVisitor<KEPPolySurfaceIds::eVertices>;
using KEPPolySurfaceFacetRangeVisitor = KEPPolySurfaceRangeVisitor<KEPPolySurfaceIds::eFacets>;

/// Fills the point with a point of a mesh (see KEPPolyDefaultGetPointOnMesh). A null point gives E_FAIL, and any
/// other surface S_FALSE with the point untouched.
class KEP_EXPORT KEPPolySurfacePointOnMeshVisitor final : public KEPPolySurfaceConstVisitor {
public:
    explicit KEPPolySurfacePointOnMeshVisitor(KEPMathPoint* point) : _point(point) {}

    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolyMesh& mesh) override;
    KEPStatus VisitDefault(const KEPIPolySurface&) override { return S_FALSE; }

private:
    KEPMathPoint* _point;
};

/// Finds the body face whose record observes an editable or a compact mesh. Any other surface, and a mesh that no
/// face lies on, set the face to null with S_FALSE.
class KEP_EXPORT KEPPolySurfacePolyFaceVisitor final : public KEPPolySurfaceConstVisitor {
public:
    explicit KEPPolySurfacePolyFaceVisitor(const KEPPolyFace*& face) : _face(face) {}

    using KEPPolySurfaceConstVisitor::VisitConcrete;
    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolySurface&) override;
    KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyCompactMesh& compact) override;
    KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyMeshImpl& editable) override;

private:
    KEPStatus Give(const KEPIPolyFaceSurface* record);

    const KEPPolyFace*& _face;
};

/// Takes the single-precision layer of positions or of normals that a mesh storing its own vertices has, with that
/// mesh's status. Any other surface gives none, with S_FALSE.
template <class Layer>
class KEP_EXPORT KEPPolySurfaceFloatLayerVisitor final : public KEPPolySurfaceConstVisitor {
public:
    using KEPPolySurfaceConstVisitor::VisitConcrete;
    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolySurface&) override;
    KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyCompactMeshConst& compact) override;
    KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyCompactMesh& compact) override;
    KEPStatus VisitConcrete(const KEPIPolyMesh& mesh, const KEPPolyMeshImpl& editable) override;

    /// The layer found, with its reference, for the caller to release; null when there is none.
    Layer* TakeLayer() { return _layer.Detach(); }

private:
    KEPRef<Layer> _layer;
};

extern template class KEPPolySurfaceFloatLayerVisitor<KEPIPolyVertexFloatPositionConstLayer>;
extern template class KEPPolySurfaceFloatLayerVisitor<KEPIPolyVertexFloatNormalConstLayer>;
using KEPPolySurfacePositionLayerVisitor = KEPPolySurfaceFloatLayerVisitor<KEPIPolyVertexFloatPositionConstLayer>;
using KEPPolySurfaceNormalLayerVisitor = KEPPolySurfaceFloatLayerVisitor<KEPIPolyVertexFloatNormalConstLayer>;

/// Makes the writable vertex cell layer of a face on any surface, when both the face and the place of the layer are
/// given; S_OK in every case. The layer is the caller's.
class KEP_EXPORT KEPPolySurfaceVertexCellLayerVisitor final : public KEPPolySurfaceConstVisitor {
public:
    KEPPolySurfaceVertexCellLayerVisitor(KEPPolyFace* face, KEPIPolySurfaceVertexCellConstLayer** layer)
        : _face(face), _layer(layer)
    {}

    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolySurface&) override;

private:
    KEPPolyFace* _face;
    KEPIPolySurfaceVertexCellConstLayer** _layer;
};

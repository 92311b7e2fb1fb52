#pragma once

#include "gorvik/geometry/tools/splitting/KEPPolySurfaceContainer.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"
#include "gorvik/platform/math/KEPMathBox.h"

#include <span>

/// Cuts a mesh into two to eight sub-meshes of its base mesh, the first ancestor that is not a sub-mesh, by the middle
/// planes of its oriented box. A triangle goes where its reference point lies: the centre of its own box.
///
/// The workers take the map to the box's frame, whose axes a, b and c run from the longest side to the shortest, and
/// append the parts that are not empty. A triangle or a position that cannot be read gives E_FAIL.
class KEP_EXPORT KEPPolySurfaceSplitterVisitor : public KEPPolySurfaceConstVisitor {
public:
    /// With the fallback, a mesh that the planes do not divide is cut into halves along a.
    explicit KEPPolySurfaceSplitterVisitor(bool medianFallback = true) : _hasMedianFallback(medianFallback) {}

    /// With S_OK the caller deletes the iterator; else it is null. S_FALSE when the surface is not a mesh, has no more
    /// triangles than the limit or cannot be divided. E_INVALIDARG for a box that is empty or has no frame.
    KEPStatus Run(const KEPIPolySurface& surface, const KEPPolyOBB& obb, int maxTriangles,
                  KEPIPolySurfaceIterator*& pieces);

    using KEPPolySurfaceConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolyMesh& mesh) override;

    KEPStatus DefaultSplit(const KEPIPolyMesh& mesh, const KEPPolyOBB& obb, int maxTriangles,
                           KEPIPolySurfaceIterator*& pieces);
    KEPStatus Split(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base, const KEPPolyOBB& obb, int nbParts,
                    KEPIPolySurfaceIterator*& pieces);
    /// Makes fewer parts than asked for when the box is long or flat.
    KEPStatus SplitByPlanes(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base, const KEPMathTransformation& toFrame,
                            const KEPMathBox& box, int nbParts, KEPPolySurfaceContainer& parts);
    static KEPStatus GetTriangleReferencePoint(const KEPMathTransformation& toFrame, const int corners[3],
                                               const KEPIPolyVertexPositionConstLayer& positions, KEPMathPoint& point);

    /// Halves the triangles along a, then each half along b, then along c, for one to three levels.
    virtual KEPStatus MedianSplit(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                  const KEPMathTransformation& toFrame, int nbLevels, KEPPolySurfaceContainer& parts);
    virtual KEPStatus SplitInTwo(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                 const KEPMathTransformation& toFrame, double a, KEPPolySurfaceContainer& parts);
    virtual KEPStatus SplitInFour(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                  const KEPMathTransformation& toFrame, double a, double b,
                                  KEPPolySurfaceContainer& parts);
    virtual KEPStatus SplitInEight(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base,
                                   const KEPMathTransformation& toFrame, double a, double b, double c,
                                   KEPPolySurfaceContainer& parts);

    /// An empty part, for the splitter to release; null makes the split fail with E_OUTOFMEMORY.
    virtual KEPPolySubMesh* NewSubMesh(const KEPIPolyMesh& base);
    virtual KEPStatus AddTriangle(KEPPolySubMesh& part, int triangle, const KEPMathPoint& referencePoint);
    virtual bool IsEmpty(const KEPPolySubMesh& part) const;

private:
    struct PlacedTriangle;

    KEPStatus SplitAt(const KEPIPolyMesh& mesh, const KEPIPolyMesh& base, const KEPMathTransformation& toFrame,
                      const KEPMathPoint& middle, int nbAxes, KEPPolySurfaceContainer& parts);
    KEPStatus Halve(std::span<PlacedTriangle> triangles, const KEPIPolyMesh& base, int axis, int nbAxes,
                    KEPPolySurfaceContainer& parts);

    int _maxTriangles = 0;
    const KEPPolyOBB* _obb = nullptr;
    KEPIPolySurfaceIterator* _result = nullptr;
    bool _hasMedianFallback;
};

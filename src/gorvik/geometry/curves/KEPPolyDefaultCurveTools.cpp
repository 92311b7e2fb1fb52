/*
 * Answers queries that hold for any curve by passing each one on. The math curve and the id come
 * from the curve's support, the volumes from a visitor that carries the wanted ones as pointers,
 * and the float layer from a polyline, if the curve is one. The surface observer tools also work
 * through a visitor, whose overloads pick the kind of line and flip its observer in the direction
 * given at construction. The free functions at the end walk a curve's vertices together with their
 * positions and leave the fitting to the platform.
 */
#include "gorvik/geometry/curves/KEPPolyDefaultCurveTools.h"

#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableSurfaceVertexLine.h"
#include "gorvik/geometry/tools/KEPPolyCoordIterators.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

// The status of GetSupport is dropped, so callers test the reference instead: it stays empty when
// no support is handed out.
KEPRef<KEPIPolySupport> SupportOf(const KEPIPolyCurve& curve)
{
    KEPRef<KEPIPolySupport> support;
    curve.GetSupport(support.Out());
    return support;
}

/// Runs one of the platform's computations over the positions of a curve's vertices.
template <class Compute>
KEPStatus FitAround(const KEPIPolyCurve& curve, Compute compute)
{
    // Both stay in locals until compute has returned, because the iterator below is built on the
    // objects they refer to.
    const auto vertices = KEPPolyVerticesOf(curve);
    const auto positions = KEPPolyPositionsOf(curve);
    // Without vertices to walk or positions to read, compute does not run, so the caller's volume
    // is left as it was.
    if (!vertices || !positions)
        return E_FAIL;
    KEPPolyVertexLayerCoordIterator points(*vertices, *positions);
    return compute(points);
}

} // namespace

const KEPPolyDefaultCurveConstTools& KEPPolyDefaultCurveConstTools::GetInstance()
{
    static const KEPPolyDefaultCurveConstTools instance;
    return instance;
}

KEPStatus KEPPolyDefaultCurveConstTools::GetMathCurve(const KEPIPolyCurve& curve, KEPPolyMathCurve*& mathCurve) const
{
    // Cleared first because the answer is judged by this pointer alone. The support's own status
    // is ignored, so a support that fails to make a curve ends in S_FALSE, just like a missing
    // one.
    mathCurve = nullptr;
    if (const auto support = SupportOf(curve))
        support->GetNewMathCurve(mathCurve);
    return mathCurve ? S_OK : S_FALSE;
}

KEPStatus KEPPolyDefaultCurveConstTools::GetBoundingSphere(const KEPIPolyCurve& curve, KEPPolyBoundingSphere& sphere,
                                                           const KEPMathTransformation* placement) const
{
    // A null pointer marks a volume that is not asked for. The result is written through the other
    // pointer during the visit, so the temporary visitor has nothing to hand back but its status.
    return KEPPolyCurveBoundingVolumeVisitor(&sphere, nullptr, nullptr, placement).Visit(curve);
}

KEPStatus KEPPolyDefaultCurveConstTools::GetAABB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb,
                                                 const KEPMathTransformation* placement) const
{
    return KEPPolyCurveBoundingVolumeVisitor(nullptr, &aabb, nullptr, placement).Visit(curve);
}

KEPStatus KEPPolyDefaultCurveConstTools::GetOBB(const KEPIPolyCurve& curve, KEPPolyOBB& obb,
                                                const KEPMathTransformation* placement) const
{
    return KEPPolyCurveBoundingVolumeVisitor(nullptr, nullptr, &obb, placement).Visit(curve);
}

KEPStatus KEPPolyDefaultCurveConstTools::GetAABBAndOBB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                                                       const KEPMathTransformation* placement) const
{
    // Both boxes go into one request, so a single visit serves them.
    return KEPPolyCurveBoundingVolumeVisitor(nullptr, &aabb, &obb, placement).Visit(curve);
}

KEPStatus KEPPolyDefaultCurveConstTools::GetID(const KEPIPolyCurve& curve, unsigned int& id) const
{
    const auto support = SupportOf(curve);
    // With a support, its own status is passed on unchanged, failures included.
    return support ? support->GetID(id) : S_FALSE;
}

KEPStatus KEPPolyDefaultCurveConstTools::GetVertexPositionLayer(const KEPIPolyCurve& curve,
                                                                KEPIPolyVertexFloatPositionConstLayer*& layer) const
{
    // The cast is null for a curve of another kind. A polyline can still answer S_FALSE, when it
    // is in double precision. The layer reads through the line without holding it, so the caller
    // must keep the curve alive while using it.
    const KEPPolyLine* line = KEPPolyLine::Cast(&curve);
    return line ? line->GetVertexPositionLayer(layer) : KEPHandOutNothing(layer);
}

KEPStatus KEPPolyDefaultCurveConstTools::GetBaseCurve(const KEPIPolyCurve&, KEPIPolyCurve*& base) const
{
    // No curve has a base as far as these tools are concerned, so the argument is not even looked
    // at.
    return KEPHandOutNothing(base);
}

const KEPPolyDefaultCurveTools& KEPPolyDefaultCurveTools::GetInstance()
{
    static const KEPPolyDefaultCurveTools instance;
    return instance;
}

// The second parameter selects the overload and gives Switch the concrete class to work on; the
// first is not used.
KEPStatus KEPPolyCurveSurfaceObserverVisitor::VisitConcrete(KEPIPolySurfaceVertexLine&,
                                                            KEPPolyEditableSurfaceVertexLine& line)
{
    Switch(line);
    return S_FALSE;
}

KEPStatus KEPPolyCurveSurfaceObserverVisitor::VisitConcrete(KEPIPolySurfaceVertexLine&,
                                                            KEPPolyCompactSurfaceVertexLine& line)
{
    Switch(line);
    return S_FALSE;
}

// The one overload that answers S_OK. Callers see this status unchanged through both tools, so
// changing it changes what they report.
KEPStatus KEPPolyCurveSurfaceObserverVisitor::VisitConcrete(KEPIPolySurfaceVertexLine&, KEPPolySurfaceVertexLine& line)
{
    Switch(line);
    return S_OK;
}

// A template, so that each overload calls the methods on its own line class. It is private and
// defined only here, so its uses have to stay in this source file.
template <class Line>
void KEPPolyCurveSurfaceObserverVisitor::Switch(Line& line) const
{
    if (_direction == eDisable)
        line.DisableSurfaceObserver();
    else
        line.EnableSurfaceObserver();
}

KEPStatus KEPPolyDefaultCurveTools::DisableSurfaceObserver(KEPIPolyCurve& curve) const
{
    // The visitor lives for this one call. A curve that reaches none of its concrete overloads
    // falls to VisitDefault, which changes nothing and gives S_FALSE.
    return KEPPolyCurveSurfaceObserverVisitor(KEPPolyCurveSurfaceObserverVisitor::eDisable).Visit(curve);
}

KEPStatus KEPPolyDefaultCurveTools::EnableSurfaceObserver(KEPIPolyCurve& curve) const
{
    return KEPPolyCurveSurfaceObserverVisitor(KEPPolyCurveSurfaceObserverVisitor::eEnable).Visit(curve);
}

KEPStatus KEPPolyDefaultComputeAABB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb,
                                    const KEPMathTransformation* placement)
{
    // The lambda captures by reference, which is sound because FitAround runs it before returning
    // and does not keep it. A null placement leaves the positions as they are.
    return FitAround(curve, [&](auto& points) { return KEPPolyBVComputeTools::ComputeAABB(points, placement, aabb); });
}

KEPStatus KEPPolyDefaultComputeBoundingSphere(const KEPIPolyCurve& curve, KEPPolyBoundingSphere& sphere,
                                              const KEPMathTransformation* placement)
{
    return FitAround(curve,
                     [&](auto& points) { return KEPPolyBVComputeTools::ComputeSphere(points, placement, sphere); });
}

KEPStatus KEPPolyDefaultComputeOBB(const KEPIPolyCurve& curve, KEPPolyOBB& obb, const KEPMathTransformation* placement)
{
    // The last argument is the place for an AABB; null leaves it out.
    return FitAround(curve,
                     [&](auto& points) { return KEPPolyBVComputeTools::ComputeOBB(points, placement, obb, nullptr); });
}

KEPStatus KEPPolyDefaultComputeAABBAndOBB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                                          const KEPMathTransformation* placement)
{
    // The same computation as for the OBB alone, now with somewhere to put the AABB, so the
    // vertices are not walked by a second call.
    return FitAround(curve,
                     [&](auto& points) { return KEPPolyBVComputeTools::ComputeOBB(points, placement, obb, &aabb); });
}

// The only overload this visitor overrides, so every kind of curve is treated alike. The request
// decides what to compute from the pointers that are not null.
KEPStatus KEPPolyCurveBoundingVolumeVisitor::VisitDefault(const KEPIPolyCurve& curve)
{
    return _request.ComputeAround(curve);
}

// The points are stored unrounded and in list order. An empty list gives a line without vertices,
// not null.
KEPPolyLine* KEPPolyCreatePolyLine(const KEPListValKEPMathPoint& points)
{
    return new KEPPolyLine(points);
}

#pragma once

#include "gorvik/geometry/tools/KEPPolyBoundingVolumeRequest.h"
#include "gorvik/platform/interfaces/KEPIPolyTools.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"
#include "gorvik/platform/math/KEPMathPoint.h"

/// The const tools of every curve.
class KEP_EXPORT KEPPolyDefaultCurveConstTools final : public KEPIPolyCurveConstTools {
public:
    static const KEPPolyDefaultCurveConstTools& GetInstance();

    /// A new math curve made by the support; null and S_FALSE when there is none.
    KEPStatus GetMathCurve(const KEPIPolyCurve& curve, KEPPolyMathCurve*& mathCurve) const override;
    KEPStatus GetBoundingSphere(const KEPIPolyCurve& curve, KEPPolyBoundingSphere& sphere,
                                const KEPMathTransformation* placement) const override;
    KEPStatus GetAABB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb,
                      const KEPMathTransformation* placement) const override;
    KEPStatus GetOBB(const KEPIPolyCurve& curve, KEPPolyOBB& obb,
                     const KEPMathTransformation* placement) const override;
    KEPStatus GetAABBAndOBB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                            const KEPMathTransformation* placement) const override;
    /// The id of the support; S_FALSE, with the id untouched, when there is none.
    KEPStatus GetID(const KEPIPolyCurve& curve, unsigned int& id) const override;
    unsigned int SizeOf(const KEPIPolyCurve&) const override { return 0; }
    bool ShareDataWith(const KEPIPolyCurve& curve, const KEPIPolyCurve& other) const override
    {
        return &curve == &other;
    }
    /// Only a KEPPolyLine in single precision has one.
    KEPStatus GetVertexPositionLayer(const KEPIPolyCurve& curve,
                                     KEPIPolyVertexFloatPositionConstLayer*& layer) const override;
    KEPStatus GetBaseCurve(const KEPIPolyCurve& curve, KEPIPolyCurve*& base) const override;
};

/// The tools of every editable curve. Both operations answer S_OK for a KEPPolySurfaceVertexLine and S_FALSE for any
/// other curve, even for the other kinds of surface vertex line, which they do switch.
class KEP_EXPORT KEPPolyDefaultCurveTools final : public KEPIPolyCurveTools {
public:
    static const KEPPolyDefaultCurveTools& GetInstance();

    KEPStatus DisableSurfaceObserver(KEPIPolyCurve& curve) const override;
    KEPStatus EnableSurfaceObserver(KEPIPolyCurve& curve) const override;
};

/// Switches off, or back on, the surface observer of a surface vertex line of this library: S_OK for a
/// KEPPolySurfaceVertexLine, S_FALSE for the other two kinds, which it switches all the same, and for any other curve,
/// which it leaves alone.
class KEP_EXPORT KEPPolyCurveSurfaceObserverVisitor final : public KEPPolyCurveVisitor {
public:
    enum Direction { eDisable, eEnable };

    explicit KEPPolyCurveSurfaceObserverVisitor(Direction direction) : _direction(direction) {}

    using KEPPolyCurveVisitor::VisitConcrete;
    using KEPPolyCurveVisitor::VisitDefault;
    KEPStatus VisitDefault(KEPIPolyCurve&) override { return S_FALSE; }
    KEPStatus VisitConcrete(KEPIPolySurfaceVertexLine& line, KEPPolyEditableSurfaceVertexLine& editable) override;
    KEPStatus VisitConcrete(KEPIPolySurfaceVertexLine& line, KEPPolyCompactSurfaceVertexLine& compact) override;
    KEPStatus VisitConcrete(KEPIPolySurfaceVertexLine& line, KEPPolySurfaceVertexLine& linked) override;

private:
    template <class Line>
    void Switch(Line& line) const;

    Direction _direction;
};

// The volumes around the vertices of any curve, placed when a transformation is given. They are empty, with S_FALSE,
// for a curve without vertices; a position that cannot be read gives its failure.

KEP_EXPORT KEPStatus KEPPolyDefaultComputeAABB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb,
                                               const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyDefaultComputeBoundingSphere(const KEPIPolyCurve& curve, KEPPolyBoundingSphere& sphere,
                                                         const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyDefaultComputeOBB(const KEPIPolyCurve& curve, KEPPolyOBB& obb,
                                              const KEPMathTransformation* placement = nullptr);
KEP_EXPORT KEPStatus KEPPolyDefaultComputeAABBAndOBB(const KEPIPolyCurve& curve, KEPPolyAABB& aabb, KEPPolyOBB& obb,
                                                     const KEPMathTransformation* placement = nullptr);

/// Computes the volumes asked for around any curve, a surface vertex line included, as the functions above do: an OBB,
/// with the AABB when that is asked too; else an AABB; else a sphere; E_FAIL when none is asked.
class KEP_EXPORT KEPPolyCurveBoundingVolumeVisitor final : public KEPPolyCurveConstVisitor {
public:
    KEPPolyCurveBoundingVolumeVisitor(KEPPolyBoundingSphere* sphere, KEPPolyAABB* aabb, KEPPolyOBB* obb,
                                      const KEPMathTransformation* placement)
        : _request{sphere, aabb, obb, placement}
    {}

    using KEPPolyCurveConstVisitor::VisitDefault;
    KEPStatus VisitDefault(const KEPIPolyCurve& curve) override;

private:
    KEPPolyBoundingVolumeRequest _request;
};

/// A new polyline in double precision through the points, for the caller to release.
KEP_EXPORT KEPPolyLine* KEPPolyCreatePolyLine(const KEPListValKEPMathPoint& points);

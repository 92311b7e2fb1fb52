#pragma once

#include "gorvik/geometry/points/KEPPolyNativePoint.h"
#include "gorvik/geometry/supports/KEPPolySupportHolder.h"

/// A vertex of a curve, which it keeps alive. Any second registration of an observer is refused with E_FAIL.
class KEP_EXPORT KEPPolyCurveVertex final
    : public KEPPolySupportHolder<KEPPolyNativePoint<KEPPolyCurveVertex, KEPIPolyCurveVertex,
                                                     KEPPolySoleObserverRule{.acceptsRepeat = false}>> {
public:
    /// Null unless the vertex has a neighbour on the curve.
    static KEPPolyCurveVertex* New(KEPIPolyCurve& curve, int vertex);

    KEPPolyCurveVertex(KEPIPolyCurve& curve, int vertex);
    ~KEPPolyCurveVertex() override;

    bool IsLyingOn(const KEPIPolySurface& surface) const override;
    bool IsLyingOn(const KEPIPolyCurve& curve) const override { return _curve == &curve; }
    const KEPIPolyCurve* IsStartVertex() const override;
    KEPIPolyCurve* IsStartVertex() override;
    const KEPIPolyCurve* IsEndVertex() const override;
    KEPIPolyCurve* IsEndVertex() override;

    KEPStatus GetPosition(KEPMathPoint& position) const override;
    /// Moves the curve's vertex, then answers what the point's observer answers.
    KEPStatus SetPosition(const KEPMathPoint& position) override;

    const KEPIPolyCurve* GetCurve() const override { return _curve.Get(); }
    KEPIPolyCurve* GetCurve() override { return _curve.Get(); }
    int GetCurveVertexIndex() const override { return _vertex; }

private:
    KEPIPolyCurve* CurveIfAt(int vertex) const { return vertex == _vertex ? _curve.Get() : nullptr; }

    KEPRef<KEPIPolyCurve> _curve;
    int _vertex;
};

#pragma once

#include "gorvik/geometry/points/KEPPolyNativePoint.h"

/// A place on a curve, which it keeps alive. Its position is computed when it is placed and does not follow the curve.
class KEP_EXPORT KEPPolyCurvePoint final : public KEPPolyNativePoint<KEPPolyCurvePoint, KEPIPolyCurvePoint> {
public:
    /// A point that is not placed yet, and stands at the origin.
    static KEPPolyCurvePoint* New(const KEPIPolyCurve& curve);
    static KEPPolyCurvePoint* Cast(KEPIPolyPoint* point) { return dynamic_cast<KEPPolyCurvePoint*>(point); }
    static const KEPPolyCurvePoint* Cast(const KEPIPolyPoint* point)
    {
        return dynamic_cast<const KEPPolyCurvePoint*>(point);
    }

    using KEPIPolyPoint::IsLyingOn;
    bool IsLyingOn(const KEPIPolyCurve& curve) const override { return _curve == &curve; }
    KEPStatus GetPosition(KEPMathPoint& position) const override;
    const KEPIPolyCurve* GetCurve() const override { return _curve.Get(); }
    int GetVertex(unsigned int end) const override;
    double GetBarycentricCoordinate(unsigned int end) const override { return end == 0 ? _weight : 1 - _weight; }

    /// Places the point between a vertex, which has the weight, and the next one. The end vertex takes only the
    /// weight 1, and the point then stands on the last bar. A failure changes nothing; the observer is never told.
    KEPStatus SetCurvePoint(int vertex, double weight);

private:
    explicit KEPPolyCurvePoint(const KEPIPolyCurve& curve);
    ~KEPPolyCurvePoint() override;

    KEPStatus Place(int vertex, double weight, const KEPMathPoint& position);

    KEPRef<const KEPIPolyCurve> _curve;
    int _vertex = 0;
    double _weight = 0;
    KEPMathPoint _position;
};

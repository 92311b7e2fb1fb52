#pragma once

#include "gorvik/geometry/points/KEPPolyNativePoint.h"
#include "gorvik/geometry/supports/KEPPolySupportHolder.h"

/// A free point. Any second registration of an observer is refused with E_INVALIDARG.
class KEP_EXPORT KEPPolyPoint final
    : public KEPPolySupportHolder<KEPPolyNativePoint<
          KEPPolyPoint, KEPIPolyPoint, KEPPolySoleObserverRule{.refusal = E_INVALIDARG, .acceptsRepeat = false}>> {
public:
    static KEPPolyPoint* New(const KEPMathPoint& position = {});

    KEPPolyPoint() = default;
    explicit KEPPolyPoint(const KEPMathPoint& position) : _position(position) {}

    KEPStatus GetPosition(KEPMathPoint& position) const override;
    /// Moves the point and answers what its observer answers.
    KEPStatus SetPosition(const KEPMathPoint& position) override;

private:
    KEPMathPoint _position;
};

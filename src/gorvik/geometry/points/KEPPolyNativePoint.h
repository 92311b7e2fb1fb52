#pragma once

#include "gorvik/geometry/containers/KEPPolyObserverList.h"
#include "gorvik/geometry/points/KEPPolyDefaultPointTools.h"
#include "gorvik/platform/interfaces/KEPIPolyPoint.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

/// What all the points of this library have in common: one observer at most, a place among the visitors' overloads,
/// and the default tools. Concrete is the class that derives from it.
template <class Concrete, class Interface, KEPPolySoleObserverRule Rule = KEPPolySoleObserverRule{}>
class KEP_EXPORT KEPPolyNativePoint : public Interface {
public:
    bool IsEditable() const override { return true; }

    KEPStatus RegisterObserver(KEPIPolyPointObserver& observer) override { return _observer.Register(observer); }
    KEPStatus UnregisterObserver(KEPIPolyPointObserver& observer) override { return _observer.Unregister(observer); }

    KEPStatus Accept(KEPIPolyPoint&, KEPPolyPointVisitor& visitor) override
    {
        return visitor.VisitConcrete(*this, static_cast<Concrete&>(*this));
    }
    KEPStatus Accept(const KEPIPolyPoint&, KEPPolyPointConstVisitor& visitor) const override
    {
        return visitor.VisitConcrete(*this, static_cast<const Concrete&>(*this));
    }

    const KEPIPolyPointConstTools* GetConstTools() const override
    {
        return &KEPPolyDefaultPointConstTools::GetInstance();
    }
    const KEPIPolyPointTools* GetTools() override { return &KEPPolyDefaultPointTools::GetInstance(); }

protected:
    /// The observer's answer; S_OK when there is no observer.
    KEPStatus TellMoved(const KEPMathPoint& position) const
    {
        return _observer.Tell(&KEPIPolyPointObserver::ReactToPointMoved, *this, position);
    }

private:
    KEPPolySoleObserver<KEPIPolyPointObserver, Rule> _observer;
};

#pragma once

#include "gorvik/geometry/containers/KEPPolyObserverList.h"
#include "gorvik/geometry/curves/KEPPolyDefaultCurveTools.h"
#include "gorvik/geometry/curves/parts/KEPPolyCurveViews.h"
#include "gorvik/platform/interfaces/KEPPolyVisitors.h"

using KEPPolyCurveObserverList = KEPPolyObserverList<KEPIPolyCurveObserver>;

/// What all the curves of this library have in common: the iterator, a read-only view of the positions, a place among
/// the visitors' overloads, and the default tools. Concrete is the class that derives from it.
/// Iterators and views hold no reference on the curve, unless its class says so.
template <class Concrete, class Interface>
class KEP_EXPORT KEPPolyNativeCurve : public Interface {
public:
    /// Null for null and for a curve of another class.
    static Concrete* Cast(KEPIPolyCurve* curve) { return dynamic_cast<Concrete*>(curve); }
    static const Concrete* Cast(const KEPIPolyCurve* curve) { return dynamic_cast<const Concrete*>(curve); }

    KEPStatus GetVertexIterator(KEPIPolyCurveVertexIterator*& iterator) const override
    {
        iterator = new KEPPolyCurveVertexIterator(*this);
        return S_OK;
    }

    using Interface::GetVertexPositionLayer;
    KEPStatus GetVertexPositionLayer(KEPIPolyCurveVertexPositionConstLayer*& layer) const override
    {
        return KEPPolyHandOutView<KEPMathPoint>(layer, PositionReader());
    }

    /// A read-only curve has no overload in the visitors that edit.
    KEPStatus Accept(KEPIPolyCurve& curve, KEPPolyCurveVisitor& visitor) override
    {
        auto& self = static_cast<Concrete&>(*this);
        if constexpr (requires { visitor.VisitConcrete(self, self); })
            return Dispatch(curve, self, visitor);
        else
            return Interface::Accept(curve, visitor);
    }

    KEPStatus Accept(const KEPIPolyCurve& curve, KEPPolyCurveConstVisitor& visitor) const override
    {
        return Dispatch(curve, static_cast<const Concrete&>(*this), visitor);
    }

    const KEPIPolyCurveConstTools* GetConstTools() const override
    {
        return &KEPPolyDefaultCurveConstTools::GetInstance();
    }

    /// Null for a read-only curve.
    const KEPIPolyCurveTools* GetTools() override
    {
        return this->IsEditable() ? &KEPPolyDefaultCurveTools::GetInstance() : nullptr;
    }

protected:
    /// The functions of a view that goes through GetVertexPosition and SetVertexPosition.
    auto PositionReader() const
    {
        return [this](int vertex, KEPMathPoint& position) { return this->GetVertexPosition(vertex, position); };
    }
    auto PositionWriter()
    {
        return [this](int vertex, const KEPMathPoint& position) { return this->SetVertexPosition(vertex, position); };
    }

private:
    template <class Curve, class Self, class Visitor>
    static KEPStatus Dispatch([[maybe_unused]] Curve& visited, Self& self, Visitor& visitor)
    {
        if constexpr (std::derived_from<Interface, KEPIPolySurfaceVertexLine>) {
            if (auto* line = visited.CastToSurfaceVertexLine())
                return visitor.VisitConcrete(*line, self);
        }
        return visitor.VisitConcrete(self, self);
    }
};

/*
 * Adapts an operation that reports on one or two operands to an observer of whatever form. N-ary
 * events go straight through, while End events in the narrower form are rebuilt as n-ary ones by
 * PassEnd, from the operands that Begins stored. Begins must therefore come before the End events,
 * and Result or Ends clears the store after them. Geometry events are not rebuilt and need a
 * wrapped observer of the same form.
 */
#pragma once

#include "gorvik/operations/observers/KEPPolyBodyBinaryObserver.h"
#include "gorvik/operations/observers/KEPPolyBodyUnaryObserver.h"

/// What both proxies do: pass the n-ary events on to an observer, which must outlive them, and remember the operands
/// from Begins to Result or Ends, so as to name them in the End events.
template <class Form>
class KEPPolyBodyObserverProxy : public Form {
public:
    using Form::Begins;
    using Form::EndEdge;
    using Form::EndFace;
    using Form::EndVertex;

    // The answer is the wrapped observer's own. One of another form may say yes here and still get
    // no geometry event through this proxy.
    bool RequestGeometryEvents() override { return _wrapped->RequestGeometryEvents(); }
    unsigned int GetIndexOfOperandFromTag(int tag) const override { return _wrapped->GetIndexOfOperandFromTag(tag); }

    void Begins(KEPPolyBodyOperandIterator& operands) override
    {
        // Cleared first, so that with a single operand the second slot holds a null body and tag
        // 0, and nothing from an earlier operation.
        _operands = {};
        _wrapped->Begins(operands);
        // The wrapped observer may have moved the iterator, as the binary one does, so it is
        // rewound before it is read again.
        operands.Begin();
        // Stops at two operands or at the end, whichever comes first.
        for (std::size_t i = 0; i < _operands.size() && !operands.End(); ++i, ++operands)
            _operands[i] = {operands.GetPolyBody(), operands.GetTag()};
    }
    void Result(KEPPolyBody& result, const KEPMathTransformation* position) override
    {
        _wrapped->Result(result, position);
        // Result follows the cells, so the operands are no longer needed, and no pointer to a body
        // is kept past the operation.
        _operands = {};
    }
    void Ends(KEPStatus status) override
    {
        _wrapped->Ends(status);
        // Result comes only when there is a body, so the operands are cleared here as well.
        _operands = {};
    }

    void EndVertex(KEPPolyVertex* vertex, KEPPolyBodyOperandCellIterator* origins) override
    {
        _wrapped->EndVertex(vertex, origins);
    }
    void BeginEdge() override { _wrapped->BeginEdge(); }
    void EndEdge(KEPPolyEdge* edge, KEPPolyBodyOperandCellIterator* origins) override
    {
        _wrapped->EndEdge(edge, origins);
    }
    void BeginFace() override { _wrapped->BeginFace(); }
    void AddTriangle(int triangle, KEPPolyFace* origin, int originTriangle) override
    {
        // Triangles are treated like the other geometry events and stop here if the wrapped
        // observer has another form.
        if (Form* same = WrappedOfSameForm())
            same->AddTriangle(triangle, origin, originTriangle);
    }
    void EndFace(KEPPolyFace* face, KEPPolyBodyOperandCellIterator* origins) override
    {
        _wrapped->EndFace(face, origins);
    }

    void UneditedSurface(KEPPolyFace& face, const KEPPolyFace& origin, const KEPPolyBody& body, int tag,
                         int orientation, const KEPMapOfIntToInt* vertexMap) override
    {
        // The event brings its own body and tag, so the remembered operands play no part.
        _wrapped->UneditedSurface(face, origin, body, tag, orientation, vertexMap);
    }
    void UneditedCurves(KEPPolyEdge& edge, const KEPPolyEdge& origin, const KEPPolyBody& body, int tag,
                        int orientation) override
    {
        _wrapped->UneditedCurves(edge, origin, body, tag, orientation);
    }
    void UneditedPoints(KEPPolyVertex& vertex, const KEPPolyVertex& origin, const KEPPolyBody& body, int tag) override
    {
        _wrapped->UneditedPoints(vertex, origin, body, tag);
    }

protected:
    using Form::UneditedCurves;
    using Form::UneditedPoints;
    using Form::UneditedSurface;

    // Only the address is kept and nothing here deletes it.
    explicit KEPPolyBodyObserverProxy(KEPPolyBodyNaryObserver& wrapped) : _wrapped(&wrapped) {}

    /// Geometry events only reach an observer of the proxy's own form.
    Form* WrappedOfSameForm() const
    {
        // Decided at compile time from the base class, so each branch returns the type that its
        // proxy needs.
        if constexpr (std::is_same_v<Form, KEPPolyBodyUnaryObserver>)
            return _wrapped->CastAsUnaryObserver();
        else
            return _wrapped->CastAsBinaryObserver();
    }

    // Cell stays the exact type of the new cell, because End is overloaded on it: a vertex leads
    // to EndVertex, an edge to EndEdge and a face to EndFace. The cell may be null, and its type
    // still picks the event.
    template <class Cell>
    void PassEnd(Cell* cell, const KEPPolyCell* origin0, const KEPPolyCell* origin1 = nullptr)
    {
        const auto& [first, second] = _operands;
        // Pairs each origin with the operand in the same slot. For one body with tag 5, the first
        // entry is that body, its origin and 5, and the second is a null body, a null origin and
        // 0.
        KEPPolyBodyOperandCellIteratorOne origins(first.body, origin0, first.tag, second.body, origin1, second.tag);
        _wrapped->End(cell, &origins);
    }

private:
    // The defaults stand for an operand that is absent.
    struct Operand {
        const KEPPolyBody* body = nullptr;
        int tag = 0;
    };

    KEPPolyBodyNaryObserver* _wrapped;
    std::array<Operand, 2> _operands = {};
};

/// Lets an operation on one body report to an observer of any form.
class KEP_EXPORT KEPPolyBodyUnaryObserverProxy : public KEPPolyBodyObserverProxy<KEPPolyBodyUnaryObserver> {
public:
    explicit KEPPolyBodyUnaryObserverProxy(KEPPolyBodyNaryObserver& wrapped) : KEPPolyBodyObserverProxy(wrapped) {}

    using KEPPolyBodyObserverProxy::AddSurfaceVertex, KEPPolyBodyObserverProxy::AppendCurveVertex;
    using KEPPolyBodyObserverProxy::Begins, KEPPolyBodyObserverProxy::BeginVertex;
    using KEPPolyBodyObserverProxy::EndEdge, KEPPolyBodyObserverProxy::EndFace, KEPPolyBodyObserverProxy::EndVertex;

    void Begins(const KEPPolyBody& body, const KEPMathTransformation* position, int tag) override;
    void BeginVertex(const KEPPolyCellPoint* point) override;
    // Leads to the wrapped observer's n-ary EndVertex, so it arrives whatever the form, unlike
    // BeginVertex.
    void EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin) override { PassEnd(vertex, origin); }
    void AppendCurveVertex(int vertex, const KEPPolyCellPoint* point) override;
    void EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin) override { PassEnd(edge, origin); }
    void AddSurfaceVertex(int vertex, const KEPPolyCellPoint* point) override;
    void EndFace(KEPPolyFace* face, KEPPolyFace* origin) override;
};

/// Lets an operation on two bodies report to an observer of any form.
class KEP_EXPORT KEPPolyBodyBinaryObserverProxy : public KEPPolyBodyObserverProxy<KEPPolyBodyBinaryObserver> {
public:
    explicit KEPPolyBodyBinaryObserverProxy(KEPPolyBodyNaryObserver& wrapped) : KEPPolyBodyObserverProxy(wrapped) {}

    using KEPPolyBodyObserverProxy::AddSurfaceVertex, KEPPolyBodyObserverProxy::AppendCurveVertex;
    using KEPPolyBodyObserverProxy::Begins, KEPPolyBodyObserverProxy::BeginVertex;
    using KEPPolyBodyObserverProxy::EndEdge, KEPPolyBodyObserverProxy::EndFace, KEPPolyBodyObserverProxy::EndVertex;

    void Begins(const KEPPolyBody& body0, const KEPMathTransformation* position0, int tag0, const KEPPolyBody& body1,
                const KEPMathTransformation* position1, int tag1) override;
    void BeginVertex(const KEPPolyCellPoint* point0, const KEPPolyCellPoint* point1) override;
    // Either origin may be null, when that operand has no part in the vertex; its body and tag are
    // passed all the same.
    void EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin0, KEPPolyCell* origin1) override
    {
        PassEnd(vertex, origin0, origin1);
    }
    void AppendCurveVertex(int vertex, const KEPPolyCellPoint* point0, const KEPPolyCellPoint* point1) override;
    void EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin0, KEPPolyCell* origin1) override
    {
        PassEnd(edge, origin0, origin1);
    }
    void AddSurfaceVertex(int vertex, const KEPPolyCellPoint* point0, const KEPPolyCellPoint* point1) override;
    void EndFace(KEPPolyFace* face, KEPPolyFace* origin0, KEPPolyFace* origin1) override;
};

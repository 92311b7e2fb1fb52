/*
 * Carries events in one-operand or two-operand form over to a wrapped observer. Begins packs the
 * operands into an iterator, so that the shared base can forward and remember them. Geometry
 * events go on only when the wrapped observer has the same form, and EndFace goes through PassEnd,
 * which works for every form.
 */
#include "gorvik/operations/observers/KEPPolyBodyObserverProxies.h"

#include "gorvik/body/cells/KEPPolyFace.h"

void KEPPolyBodyUnaryObserverProxy::Begins(const KEPPolyBody& body, const KEPMathTransformation* position, int tag)
{
    // The iterator lives on the stack, so the wrapped observer can use it only during the call.
    KEPPolyBodyOperandIteratorOne operands(body, position, tag);
    KEPPolyBodyObserverProxy::Begins(operands);
}

void KEPPolyBodyUnaryObserverProxy::BeginVertex(const KEPPolyCellPoint* point)
{
    // Null when the wrapped observer is of another form; the event is then dropped.
    if (auto* unary = WrappedOfSameForm())
        unary->BeginVertex(point);
}

void KEPPolyBodyUnaryObserverProxy::AppendCurveVertex(int vertex, const KEPPolyCellPoint* point)
{
    if (auto* unary = WrappedOfSameForm())
        unary->AppendCurveVertex(vertex, point);
}

void KEPPolyBodyUnaryObserverProxy::AddSurfaceVertex(int vertex, const KEPPolyCellPoint* point)
{
    if (auto* unary = WrappedOfSameForm())
        unary->AddSurfaceVertex(vertex, point);
}

void KEPPolyBodyUnaryObserverProxy::EndFace(KEPPolyFace* face, KEPPolyFace* origin)
{
    PassEnd(face, origin);
}

void KEPPolyBodyBinaryObserverProxy::Begins(const KEPPolyBody& body0, const KEPMathTransformation* position0, int tag0,
                                            const KEPPolyBody& body1, const KEPMathTransformation* position1, int tag1)
{
    // The order counts: the first body lands in slot 0 of the remembered operands and is later
    // paired with origin0, the second with origin1.
    KEPPolyBodyOperandIteratorOne operands(body0, position0, tag0, body1, position1, tag1);
    KEPPolyBodyObserverProxy::Begins(operands);
}

void KEPPolyBodyBinaryObserverProxy::BeginVertex(const KEPPolyCellPoint* point0, const KEPPolyCellPoint* point1)
{
    if (auto* binary = WrappedOfSameForm())
        binary->BeginVertex(point0, point1);
}

void KEPPolyBodyBinaryObserverProxy::AppendCurveVertex(int vertex, const KEPPolyCellPoint* point0,
                                                       const KEPPolyCellPoint* point1)
{
    if (auto* binary = WrappedOfSameForm())
        binary->AppendCurveVertex(vertex, point0, point1);
}

void KEPPolyBodyBinaryObserverProxy::AddSurfaceVertex(int vertex, const KEPPolyCellPoint* point0,
                                                      const KEPPolyCellPoint* point1)
{
    if (auto* binary = WrappedOfSameForm())
        binary->AddSurfaceVertex(vertex, point0, point1);
}

void KEPPolyBodyBinaryObserverProxy::EndFace(KEPPolyFace* face, KEPPolyFace* origin0, KEPPolyFace* origin1)
{
    PassEnd(face, origin0, origin1);
}

/*
 * Turns the events that carry iterators into simpler calls on single cells or points, by rewinding
 * each iterator and taking its first entry. The End events then run on into MapPolyCells unless a
 * derived class overrides them on the way. Overload resolution picks the next form by argument
 * type, so the return types of the FirstOf helpers decide where a call goes.
 */
#include "gorvik/operations/observers/KEPPolyBodyUnaryObserver.h"

#include "gorvik/body/cells/KEPPolyBody.h"

namespace {

const KEPPolyCellPoint* FirstOf(KEPPolyCellPointIterator* points)
{
    // Rewinds the caller's iterator and leaves it on its first entry. A null pointer and an empty
    // sequence both give null.
    return points && !points->Begin().End() ? points->GetCellPoint() : nullptr;
}

KEPPolyCell* FirstOf(KEPPolyBodyOperandCellIterator* cells)
{
    return cells && !cells->Begin().End() ? const_cast<KEPPolyCell*>(cells->GetCell()) : nullptr;
}

} // namespace

void KEPPolyBodyUnaryObserver::Begins(KEPPolyBodyOperandIterator& operands)
{
    // With no operand, or a null body, the folded Begins is not called at all, because it takes
    // the body by reference.
    if (!operands.Begin().End() && operands.GetPolyBody())
        Begins(*operands.GetPolyBody(), operands.GetPosition(), operands.GetTag());
}

void KEPPolyBodyUnaryObserver::BeginVertex(KEPPolyCellPointIterator* points)
{
    BeginVertex(FirstOf(points));
}

void KEPPolyBodyUnaryObserver::EndVertex(KEPPolyVertex* vertex, KEPPolyBodyOperandCellIterator* origins)
{
    EndVertex(vertex, FirstOf(origins));
}

void KEPPolyBodyUnaryObserver::AppendCurveVertex(int vertex, KEPPolyCellPointIterator* points)
{
    AppendCurveVertex(vertex, FirstOf(points));
}

void KEPPolyBodyUnaryObserver::EndEdge(KEPPolyEdge* edge, KEPPolyBodyOperandCellIterator* origins)
{
    EndEdge(edge, FirstOf(origins));
}

void KEPPolyBodyUnaryObserver::AddSurfaceVertex(int vertex, KEPPolyCellPointIterator* points)
{
    AddSurfaceVertex(vertex, FirstOf(points));
}

void KEPPolyBodyUnaryObserver::EndFace(KEPPolyFace* face, KEPPolyBodyOperandCellIterator* origins)
{
    EndFace(face, KEPPolyFace::Cast(FirstOf(origins)));
}

void KEPPolyBodyUnaryObserver::UneditedSurface(KEPPolyFace& face, const KEPPolyFace& origin, const KEPPolyBody&, int,
                                               int orientation, const KEPMapOfIntToInt* vertexMap)
{
    // The body and the tag are dropped here, and vertexMap and orientation change places. A class
    // that needs the body or tag has to override the six-argument form.
    UneditedSurface(face, const_cast<KEPPolyFace&>(origin), vertexMap, orientation);
}

void KEPPolyBodyUnaryObserver::UneditedCurves(KEPPolyEdge& edge, const KEPPolyEdge& origin, const KEPPolyBody&, int,
                                              int orientation)
{
    UneditedCurves(edge, const_cast<KEPPolyEdge&>(origin), orientation);
}

void KEPPolyBodyUnaryObserver::UneditedPoints(KEPPolyVertex& vertex, const KEPPolyVertex& origin, const KEPPolyBody&,
                                              int)
{
    UneditedPoints(vertex, const_cast<KEPPolyVertex&>(origin));
}

void KEPPolyBodyUnaryObserver::EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin)
{
    MapPolyCells(vertex, origin);
}

void KEPPolyBodyUnaryObserver::EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin)
{
    MapPolyCells(edge, origin);
}

void KEPPolyBodyUnaryObserver::EndFace(KEPPolyFace* face, KEPPolyFace* origin)
{
    MapPolyCells(face, origin);
}

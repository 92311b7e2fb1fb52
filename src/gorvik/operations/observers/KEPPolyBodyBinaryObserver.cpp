/*
 * Turns the events of an operation into calls that take one argument for each of two operands.
 * Fold walks an iterator and puts its entries into slot 0 or 1 by their tags, which are looked up
 * in _tags, so Begins has to set these before events with other tags arrive. End events that are
 * not overridden meet in MapPolyCells. The Unedited events skip Fold: they name one origin and
 * pass its tag on as it is.
 */
#include "gorvik/operations/observers/KEPPolyBodyBinaryObserver.h"

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/platform/base/KEPEach.h"

// With tags 5 and 9, tag 9 gives 1 and tag 7 gives NoOperand. If both operands have the same tag,
// the answer is 0.
unsigned int KEPPolyBodyBinaryObserver::GetIndexOfOperandFromTag(int tag) const
{
    return tag == _tags[0] ? 0 : (tag == _tags[1] ? 1 : NoOperand);
}

void KEPPolyBodyBinaryObserver::Begins(KEPPolyBodyOperandIterator& operands)
{
    if (operands.Begin().End())
        return;
    // The body, position and tag of the first operand are read now because the iterator is about
    // to move on to the second.
    const KEPPolyBody* body0 = operands.GetPolyBody();
    const KEPMathTransformation* position0 = operands.GetPosition();
    _tags[0] = operands.GetTag();

    if ((++operands).End())
        return;
    _tags[1] = operands.GetTag();
    // The tags are kept even when a body is null, but the two-body form is not called then.
    // Operands after the second are not looked at.
    if (body0 && operands.GetPolyBody())
        Begins(*body0, position0, _tags[0], *operands.GetPolyBody(), operands.GetPosition(), _tags[1]);
}

void KEPPolyBodyBinaryObserver::Begins(const KEPPolyBody& body0, const KEPMathTransformation* position0,
                                       const KEPPolyBody& body1, const KEPMathTransformation* position1)
{
    // Without tags from the caller the operands are numbered by their order.
    _tags = {0, 1};
    Begins(body0, position0, _tags[0], body1, position1, _tags[1]);
}

void KEPPolyBodyBinaryObserver::BeginVertex(KEPPolyCellPointIterator* points)
{
    // A null iterator folds to two null pointers, so the two-operand form is still called.
    const auto [point0, point1] = Fold(points);
    BeginVertex(point0, point1);
}

void KEPPolyBodyBinaryObserver::EndVertex(KEPPolyVertex* vertex, KEPPolyBodyOperandCellIterator* origins)
{
    const auto [origin0, origin1] = Fold(origins);
    EndVertex(vertex, origin0, origin1);
}

void KEPPolyBodyBinaryObserver::AppendCurveVertex(int vertex, KEPPolyCellPointIterator* points)
{
    const auto [point0, point1] = Fold(points);
    AppendCurveVertex(vertex, point0, point1);
}

void KEPPolyBodyBinaryObserver::EndEdge(KEPPolyEdge* edge, KEPPolyBodyOperandCellIterator* origins)
{
    const auto [origin0, origin1] = Fold(origins);
    EndEdge(edge, origin0, origin1);
}

void KEPPolyBodyBinaryObserver::AddSurfaceVertex(int vertex, KEPPolyCellPointIterator* points)
{
    const auto [point0, point1] = Fold(points);
    AddSurfaceVertex(vertex, point0, point1);
}

void KEPPolyBodyBinaryObserver::EndFace(KEPPolyFace* face, KEPPolyBodyOperandCellIterator* origins)
{
    const auto [origin0, origin1] = Fold(origins);
    // The entries hold cells of any kind, while the form for faces takes faces, hence the casts.
    EndFace(face, KEPPolyFace::Cast(origin0), KEPPolyFace::Cast(origin1));
}

void KEPPolyBodyBinaryObserver::UneditedSurface(KEPPolyFace& face, const KEPPolyFace& origin, const KEPPolyBody&,
                                                int tag, int orientation, const KEPMapOfIntToInt* vertexMap)
{
    // The two-operand form takes an origin that is not const, and no body. The tag becomes
    // unsigned there, so a negative one arrives as a large number.
    UneditedSurface(face, const_cast<KEPPolyFace&>(origin), vertexMap, tag, orientation);
}

void KEPPolyBodyBinaryObserver::UneditedCurves(KEPPolyEdge& edge, const KEPPolyEdge& origin, const KEPPolyBody&,
                                               int tag, int orientation)
{
    UneditedCurves(edge, const_cast<KEPPolyEdge&>(origin), tag, orientation);
}

void KEPPolyBodyBinaryObserver::UneditedPoints(KEPPolyVertex& vertex, const KEPPolyVertex& origin, const KEPPolyBody&,
                                               int tag)
{
    UneditedPoints(vertex, const_cast<KEPPolyVertex&>(origin), tag);
}

void KEPPolyBodyBinaryObserver::EndVertex(KEPPolyVertex* vertex, KEPPolyCell* origin0, KEPPolyCell* origin1)
{
    MapPolyCells(vertex, origin0, origin1);
}

void KEPPolyBodyBinaryObserver::EndEdge(KEPPolyEdge* edge, KEPPolyCell* origin0, KEPPolyCell* origin1)
{
    MapPolyCells(edge, origin0, origin1);
}

void KEPPolyBodyBinaryObserver::EndFace(KEPPolyFace* face, KEPPolyFace* origin0, KEPPolyFace* origin1)
{
    MapPolyCells(face, origin0, origin1);
}

void KEPPolyBodyBinaryObserver::GetTwoCellPoints(KEPPolyCellPointIterator& points,
                                                 const KEPPolyCellPoint* pair[2]) const
{
    // Both slots are written, with null for an operand that has no entry, so the caller need not
    // clear the array.
    std::ranges::copy(Fold(&points), pair);
}

void KEPPolyBodyBinaryObserver::GetTwoOperandCells(KEPPolyBodyOperandCellIterator& cells, KEPPolyCell* pair[2]) const
{
    std::ranges::copy(Fold(&cells), pair);
}

std::array<const KEPPolyCellPoint*, 2> KEPPolyBodyBinaryObserver::Fold(KEPPolyCellPointIterator* points) const
{
    std::array<const KEPPolyCellPoint*, 2> pair{};
    for (const auto& entry : KEPEach(points)) {
        // NoOperand is far above the size of the pair, so this one test also drops entries with an
        // unknown tag.
        if (const unsigned int index = GetIndexOfOperandFromTag(entry.GetTag()); index < pair.size())
            pair[index] = entry.GetCellPoint();
    }
    return pair;
}

std::array<KEPPolyCell*, 2> KEPPolyBodyBinaryObserver::Fold(KEPPolyBodyOperandCellIterator* cells) const
{
    std::array<KEPPolyCell*, 2> pair{};
    for (const auto& entry : KEPEach(cells)) {
        // Entries give const cells, but the End forms and MapPolyCells take cells that are not.
        if (const unsigned int index = GetIndexOfOperandFromTag(entry.GetTag()); index < pair.size())
            pair[index] = const_cast<KEPPolyCell*>(entry.GetCell());
    }
    return pair;
}

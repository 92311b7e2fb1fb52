/*
 * Answers questions about single cells that may be null, mostly by finding the dart of a cell that
 * lies on a given face and reading what it carries or stepping to its neighbour. FindOnFace does
 * that search, and the walk it is given decides which darts can be found. Questions that need no
 * face go on to KEPPolyBodyUtil after the null test.
 */
#include "gorvik/body/walks/KEPPolyCellQueries.h"

#include "gorvik/body/walks/KEPPolyBodyUtil.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"

namespace {

/// The first dart on the face that a walk over the cell meets.
template <class Walk, class Cell>
const KEPPolyDart* FindOnFace(const Cell* cell, const KEPPolyFace* face)
{
    if (!cell)
        return nullptr;
    Walk walk(*cell);
    while (!walk.End() && walk->GetFace() != face)
        ++walk;
    return *walk;
}

bool Touches(const KEPPolyEdge& edge, const KEPPolyCell& cell)
{
    return &edge == &cell || edge.GetStartVertex() == &cell || edge.GetEndVertex() == &cell;
}

} // namespace

KEPIPolyCurve* KEPPolyGetACurve(const KEPPolyEdge* edge)
{
    return edge ? KEPPolyBodyUtil::GetACurve(*edge) : nullptr;
}

KEPIPolyPoint* KEPPolyGetAPoint(const KEPPolyVertex* vertex)
{
    return vertex ? KEPPolyBodyUtil::GetAPoint(*vertex) : nullptr;
}

KEPIPolyCurve* KEPPolyGetCurve(const KEPPolyEdge* edge, const KEPPolyFace* face)
{
    const KEPPolyDart* side = FindOnFace<KEPPolyEdgeFaceIterator>(edge, face);
    return side ? side->GetCurve() : nullptr;
}

KEPIPolyPoint* KEPPolyGetPoint(const KEPPolyVertex* vertex, const KEPPolyFace* face)
{
    // The face is tested here because a null one would match a dart that lies on no face. The edge
    // walk above needs no such test, as its filter passes only darts with a face.
    const KEPPolyDart* dart = face ? FindOnFace<KEPPolyVertexDartIterator>(vertex, face) : nullptr;
    return dart ? dart->GetPoint() : nullptr;
}

KEPIPolyObject* KEPPolyGetPolyObject(const KEPPolyCell* cell, KEPPolyFace* face)
{
    if (const KEPPolyVertex* vertex = KEPPolyVertex::Cast(cell))
        return KEPPolyGetPoint(vertex, face);
    if (const KEPPolyEdge* edge = KEPPolyEdge::Cast(cell))
        return KEPPolyGetCurve(edge, face);
    return face && cell == face ? &face->GetSurface() : nullptr;
}

KEPPolyFace* KEPPolyGetAdjacentFace(const KEPPolyEdge* edge)
{
    return KEPPolyEdgeFaceIterator(edge).GetFace();
}

KEPPolyEdge* KEPPolyGetAdjacentEdge(const KEPPolyVertex* vertex, const KEPPolyEdge* edge, const KEPPolyFace* face)
{
    if (!vertex)
        return nullptr;
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(*vertex))) {
        // The match is a dart at this vertex, so its alpha 1 mate belongs to the next edge round
        // the same face. The first match decides, even when it is free and the answer is null.
        if (dart->GetEdge() == edge && dart->GetFace() == face)
            return dart->IsFree1() ? nullptr : dart->GetAlpha1()->GetEdge();
    }
    return nullptr;
}

KEPPolyEdge* KEPPolyGetCommonEdge(const KEPPolyCell* first, const KEPPolyCell* second)
{
    if (!first || !second)
        return nullptr;
    if (first == second)
        return const_cast<KEPPolyEdge*>(first->CastToEdge());
    // The walk below turns round a vertex, so the vertex has to come first. Two different edges
    // leave no vertex to walk round, and the answer is null even if they meet.
    if (!first->IsVertex())
        std::swap(first, second);
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexEdgeIterator(first->CastToVertex()))) {
        if (Touches(*dart->GetEdge(), *second))
            return dart->GetEdge();
    }
    return nullptr;
}

KEPStatus KEPPolyIsEdgeAdjacentToAnyFace(const KEPPolyEdge* edge)
{
    return edge && edge->HasIncidentFaces() ? S_OK : S_FALSE;
}

KEPStatus KEPPolyGetBoundingBox(const KEPPolyBody& body, KEPMathBox& box, const KEPMathTransformation* placement)
{
    KEPPolyBodyUtil::ComputePolyBodyBoundingBox(body, box, placement);
    return S_OK;
}

KEPPolyFace* Poly::GetAdjacentFace(const KEPPolyEdge* edge, const KEPPolyFace* face)
{
    // This walk meets one representative for each sewn pair, not both sides. If faces F and G are
    // sewn and the representative lies on F, asking from F gives G, while asking from G gives
    // null.
    const KEPPolyDart* side = FindOnFace<KEPPolyCellOrbitIterator>(edge, face);
    return side && !side->IsFree2() ? side->GetAlpha2()->GetFace() : nullptr;
}

KEPPolyEdge* Poly::GetIncidentEdge(const KEPPolyVertex* vertex, const KEPPolyEdge* edge, const KEPPolyFace* face)
{
    return KEPPolyGetAdjacentEdge(vertex, edge, face);
}

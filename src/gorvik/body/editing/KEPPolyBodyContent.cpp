/*
 * Answers questions about a body by walking its cell lists and the darts around a vertex, and
 * notes domain dimensions in the attributes of a native body. The three map builders share one
 * numbering template, and the four type setters share AddDimension. Counts are worked out afresh
 * on each call, so they follow earlier edits, at a cost that grows with the number of cells.
 */
#include "gorvik/body/editing/KEPPolyBodyContent.h"

#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"

#include <algorithm>

namespace {

template <class Cell>
KEPStatus Number(const KEPPolyBodyList<Cell>& cells, KEPMapOfPtrToInt& map)
{
    // Entries from an earlier use would otherwise stay behind with positions that no longer hold.
    map.RemoveAll();
    map.Reserve(cells.Size());
    // The increment comes before the insert, so the third cell in list order gets 3 and 0 never
    // stands for a cell. The map is a snapshot: adding or deleting cells afterwards leaves it out
    // of date.
    for (int position = 0; const Cell* cell : cells)
        map.Insert(cell, ++position);
    return S_OK;
}

KEPStatus AddDimension(KEPPolyBody& body, unsigned int dimension)
{
    KEPPolyBodyNativeAttributes* attributes = body.GetNativeAttributes();
    if (!attributes)
        return S_FALSE;
    attributes->SetDomainDimension(dimension, true);
    return S_OK;
}

// One dart with neither edge, curve nor face is enough, even when other darts of the vertex do lie
// on edges or faces.
bool HasIsolatedPoint(const KEPPolyVertex* vertex)
{
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexPointIterator(*vertex))) {
        if (!dart->GetEdge() && !dart->GetCurve() && !dart->GetFace())
            return true;
    }
    return false;
}

} // namespace

KEPStatus Poly::CreateFaceToIteratorId(const KEPPolyBody& body, KEPMapOfPtrToInt& map)
{
    return Number(body.GetFaces(), map);
}

KEPStatus Poly::CreateEdgeToIteratorId(const KEPPolyBody& body, KEPMapOfPtrToInt& map)
{
    return Number(body.GetEdges(), map);
}

KEPStatus Poly::CreateVertexToIteratorId(const KEPPolyBody& body, KEPMapOfPtrToInt& map)
{
    return Number(body.GetVertices(), map);
}

unsigned int Poly::GetNbSurfaceVertices(const KEPPolyBody& body)
{
    unsigned int count = 0;
    for (const KEPPolyFace* face : body.GetFaces())
        count += face->GetSurface().GetNbVertices();
    return count;
}

unsigned int Poly::GetNbFacets(const KEPPolyBody& body)
{
    unsigned int count = 0;
    for (const KEPPolyFace* face : body.GetFaces())
        count += face->GetSurface().GetNbFacets();
    return count;
}

unsigned int Poly::GetNbEdgeSegments(const KEPPolyBody& body)
{
    unsigned int count = 0;
    for (const KEPPolyEdge* edge : body.GetEdges()) {
        // A closed curve of 4 vertices has 4 segments, an open one 3. An edge with no curve gives
        // 0 and is skipped, which keeps the unsigned subtraction from wrapping and the curve
        // pointer from being null.
        if (const unsigned int nbVertices = GetNbCurveVertices(*edge))
            count += KEPPolyGetACurve(edge)->IsClosed() ? nbVertices : nbVertices - 1;
    }
    return count;
}

unsigned int Poly::GetNbCurveVertices(const KEPPolyEdge& edge)
{
    const KEPIPolyCurve* curve = KEPPolyGetACurve(&edge);
    return curve ? curve->GetNbVertices() : 0;
}

unsigned int Poly::GetValence(const KEPPolyVertex& vertex)
{
    // The set counts an edge once however many of its darts the walk meets, so an edge that starts
    // and ends at this vertex adds 1, not 2.
    KEPSetOfPtr edges;
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexEdgeIterator(vertex)))
        edges.Insert(dart->GetEdge());
    return edges.Size();
}

bool Poly::IsEmpty(const KEPPolyBody* body)
{
    return !body || body->GetNbCells() == 0;
}

bool Poly::DoesContainPoint(const KEPPolyBody* body)
{
    // A null body gives false, and the search stops at the first vertex that qualifies.
    return body && std::ranges::any_of(body->GetVertices(), HasIsolatedPoint);
}

bool Poly::DoesContainWire(const KEPPolyBody* body)
{
    return body && std::ranges::any_of(body->GetEdges(), &KEPPolyEdge::IsFree);
}

KEPStatus Poly::SetPointType(KEPPolyBody& body)
{
    return AddDimension(body, 0);
}

KEPStatus Poly::SetWireType(KEPPolyBody& body)
{
    return AddDimension(body, 1);
}

KEPStatus Poly::SetSkinType(KEPPolyBody& body)
{
    return AddDimension(body, 2);
}

KEPStatus Poly::SetSolidType(KEPPolyBody& body)
{
    return AddDimension(body, 3);
}

/*
 * Takes cells apart in the reverse order of building. A side is first unlisted from its edge, then
 * its two darts are unsewn from each other, isolated from their fans, and deleted where the vertex
 * can spare them. An edge or vertex goes once nothing uses it, and DeleteFace does this for a
 * whole face, taking along edges and vertices left without darts. S_FALSE means that the cell is
 * still in use or was null, and E_FAIL that the request does not fit the body.
 */
#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/internal/KEPPolyFaceClaims.h"
#include "gorvik/body/cells/internal/KEPPolyFans.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"

namespace {

// Nothing is sewn to such a dart, so no other dart points to it when it is deleted.
bool IsAlone(const KEPPolyDart& dart)
{
    return dart.IsFree0() && dart.IsFree1() && dart.IsFree2();
}

/// The side's orbit goes with it, unless another side is sewn to it and takes it over.
void UnlistSide(KEPPolyEdge& edge, KEPPolyDart& start)
{
    if (start.IsFree2()) {
        edge.RemoveManifoldEdge(start);
        return;
    }
    // Only the orbit that start represents is changed; it passes to the dart sewn across from it.
    // This has to happen before the dart is isolated, while alpha2 still leads there.
    for (auto orbit = KEPPolyPseudoManifoldVertex::FirstOf(edge); orbit.cell; orbit = orbit.Next()) {
        if (orbit.GetDart() == &start)
            orbit.SetDart(*start.GetAlpha2());
    }
}

// The diagnoses refer to cells by address, so they must drop this one before it is destroyed.
void ForgetFindings(KEPIPolyBodyAttributes& attributes, const KEPPolyCell& cell)
{
    KEPPolyBodyDiagnosis* diagnosis = nullptr;
    KEPPolyBodyGeoDiagnosis* geoDiagnosis = nullptr;
    if (KEPSucceeded(attributes.GetDiagnosis(diagnosis)) && diagnosis)
        diagnosis->ForgetCell(&cell);
    if (KEPSucceeded(attributes.GetGeoDiagnosis(geoDiagnosis)) && geoDiagnosis)
        geoDiagnosis->ForgetCell(&cell);
}

} // namespace

// The dart must already be unsewn. The caller's pointer is set to null.
void KEPPolyBody::DeleteDart(KEPPolyDart*& dart)
{
    // Observing is stopped first, while the dart still knows its vertex.
    if (dart->GetVertex() && dart->GetPoint())
        dart->GetVertex()->StopObserving(*dart->GetPoint());
    dart->LeaveVertex();
    // An edit that deletes a representative lists its vertex's fans again; until then the place names no dart.
    if (KEPPolyDartLink* link = dart->_fanLink; link && link->dart == dart)
        link->dart = nullptr;
    _darts.Delete(*std::exchange(dart, nullptr));
}

template <class Cell>
KEPStatus KEPPolyBody::DeleteCell(KEPPolyBodyList<Cell>& list, Cell*& cell)
{
    if (_attributes)
        ForgetFindings(*_attributes, *cell);
    // With a held set, the tag becomes free for another cell. Without one, the counter only moves
    // upward and there is nothing to give back.
    if (_heldTags)
        _heldTags->Remove(cell->GetCellTag());
    list.Delete(*std::exchange(cell, nullptr));
    return S_OK;
}

void KEPPolyBody::EdgeUnsew0(KEPPolyEdge& edge, KEPPolyDart& a, KEPPolyDart& b)
{
    // The curve is read from the dart before it is detached below.
    if (a.GetCurve())
        edge.StopObserving(*a.GetCurve());
    for (KEPPolyDart* dart : {&a, &b}) {
        dart->DetachCurve();
        dart->DetachEdge();
    }
    KEPPolyDart::Unsew0(a, b);
}

// May leave the vertex without darts; DeleteFace and DeleteVertex then remove the vertex itself.
KEPStatus KEPPolyBody::FaceRemoveLoneDart(KEPPolyFace& face, KEPPolyDart* dart)
{
    if (!dart || !IsAlone(*dart))
        return E_FAIL;
    KEPPolyVertex& vertex = *dart->GetVertex();
    KEP_TRY(vertex.RemovePseudoManifoldVertex(*dart));
    face.ForgetLoops();
    // Another loop may still bring the vertex onto the face.
    if (!KEPPolyFans::FindFaceDart(vertex, face))
        KEPPolyFaceClaims::SetVertex(face, *dart, nullptr);
    DeleteDart(dart);
    return S_OK;
}

KEPStatus KEPPolyBody::FaceRemoveVertex(KEPPolyFace& face, KEPPolyVertex& vertex, KEPIPolySurfaceVertex& point)
{
    if (!Owns(face) || !point.IsLyingOn(face.GetSurface()))
        return E_FAIL;
    return FaceRemoveLoneDart(face, KEPPolyFans::FindFaceDart(vertex, face));
}

KEPStatus KEPPolyBody::FaceRemoveEdge(KEPPolyFace& face, KEPPolyEdge& edge, KEPIPolySurfaceVertexLine& line)
{
    if (!Owns(face) || !line.IsLyingOn(face.GetSurface()))
        return E_FAIL;
    for (KEPPolyDart* a : KEPEach(KEPPolyEdgeFaceIterator(edge))) {
        // The line is compared too, because a face can have two sides along one edge.
        if (a->GetFace() == &face && a->GetCurve() == &line) {
            KEPPolyDart* b = a->GetAlpha0();
            return FaceRemoveEdgeP(face, edge, a, b);
        }
    }
    return E_FAIL;
}

// Expects a at the edge's start vertex, since orbits are listed by that dart. Each pointer becomes
// null if its dart is deleted; a dart that its vertex must keep stays behind on its own.
KEPStatus KEPPolyBody::FaceRemoveEdgeP(KEPPolyFace& face, KEPPolyEdge& edge, KEPPolyDart*& a, KEPPolyDart*& b)
{
    if (!a || !b || a == b || a->IsFree2() != b->IsFree2())
        return E_FAIL;

    face.ForgetLoops();
    // The claim and the orbit are both found through a, so they are dropped before EdgeUnsew0
    // strips it of curve and edge.
    if (const KEPIPolySurfaceVertexLine* line = a->GetLine())
        KEPPolyFaceClaims::RemoveLine(face, edge, *line);
    UnlistSide(edge, *a);
    EdgeUnsew0(edge, *a, *b);
    for (KEPPolyDart** end : {&a, &b}) {
        if (KEPPolyFans::Isolate(**end))
            DeleteDart(*end);
    }

    // The face may run along the edge a second time.
    for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeFaceIterator(edge))) {
        if (side->GetFace() == &face && side->GetLine())
            KEPPolyFaceClaims::AddLine(face, edge, *side->GetLine());
    }
    return S_OK;
}

KEPStatus KEPPolyBody::DeletePseudoManifoldVertex(KEPPolyVertex& vertex, KEPPolyDart* dart)
{
    if (!dart || !IsAlone(*dart) || dart->GetFace())
        return S_FALSE;
    KEP_TRY(vertex.RemovePseudoManifoldVertex(*dart));
    DeleteDart(dart);
    return S_OK;
}

KEPStatus KEPPolyBody::DeleteVertex(KEPPolyVertex*& vertex)
{
    if (!vertex || vertex->HasMultipleOrbits())
        return S_FALSE;
    if (!Owns(*vertex))
        return E_FAIL;
    const KEPStatus status = DeletePseudoManifoldVertex(*vertex, vertex->GetVeryFirstDart());
    // A vertex that had no darts to begin with, as FaceRemoveVertex can leave it, gets S_FALSE
    // above but is still deleted here.
    return vertex->HasDarts() ? status : DeleteCell(_vertices, vertex);
}

KEPStatus KEPPolyBody::DeleteManifoldEdge(KEPPolyEdge& edge, KEPPolyDart*& a, KEPPolyDart*& b)
{
    // Takes only a side with nothing sewn to it. DeleteEdge has already turned away edges that
    // have faces.
    if (!a || !b || a == b || !a->IsFree2() || !b->IsFree2())
        return S_FALSE;

    UnlistSide(edge, *a);
    EdgeUnsew0(edge, *a, *b);
    for (KEPPolyDart** end : {&a, &b}) {
        KEPPolyVertex& vertex = *(*end)->GetVertex();
        // A vertex keeps its last dart, which is what gives it a position.
        if (KEPPolyFans::Isolate(**end))
            DeleteDart(*end);
        else if (vertex.HasMultipleOrbits())
            KEP_TRY(DeletePseudoManifoldVertex(vertex, std::exchange(*end, nullptr)));
    }
    return S_OK;
}

KEPStatus KEPPolyBody::DeleteEdge(KEPPolyEdge*& edge)
{
    if (!edge || edge->HasMultipleOrbits() || edge->HasIncidentFaces())
        return S_FALSE;
    if (!Owns(*edge))
        return E_FAIL;
    // An edge whose last side went with FaceRemoveEdge has no darts and is deleted at once.
    if (KEPPolyDart* a = edge->GetVeryFirstDart()) {
        KEPPolyDart* b = a->GetAlpha0();
        if (const KEPStatus status = DeleteManifoldEdge(*edge, a, b); status != S_OK)
            return status;
    }
    return DeleteCell(_edges, edge);
}

KEPStatus KEPPolyBody::DeleteFaceVertex(KEPPolyFace& face, KEPPolyVertex*& vertex, KEPIPolySurfaceVertex& point)
{
    if (vertex)
        KEP_TRY(FaceRemoveVertex(face, *vertex, point));
    return DeleteVertex(vertex);
}

// When another face still runs along the edge, only this face's side goes; DeleteEdge then returns
// S_FALSE and the edge stays.
KEPStatus KEPPolyBody::DeleteFaceEdge(KEPPolyFace& face, KEPPolyEdge*& edge, KEPIPolySurfaceVertexLine& line)
{
    if (edge)
        KEP_TRY(FaceRemoveEdge(face, *edge, line));
    return DeleteEdge(edge);
}

KEPStatus KEPPolyBody::DeleteFace(KEPPolyFace*& face)
{
    if (!face)
        return S_FALSE;
    if (!Owns(*face))
        return E_FAIL;

    // The darts are copied first because removing sides changes the face's own list. One dart per
    // side is kept, the one at the edge's start: four sides give eight darts, of which four
    // remain.
    std::vector<KEPPolyDart*> sides = face->CollectDarts();
    std::erase_if(sides, [](const KEPPolyDart* dart) {
        return !dart->GetEdge() || dart->GetVertex() != dart->GetEdge()->GetStartVertex();
    });
    for (KEPPolyDart* a : sides) {
        // Both are read now, since FaceRemoveEdgeP detaches the edge and unsews the pair.
        KEPPolyEdge* edge = a->GetEdge();
        KEPPolyDart* b = a->GetAlpha0();
        KEP_TRY(FaceRemoveEdgeP(*face, *edge, a, b));
        if (!edge->HasDarts())
            DeleteCell(_edges, edge);
    }
    // What remains are darts without an edge: lone vertices of the face and side ends that their
    // vertices kept. Each pass removes the head of the list until none is left.
    while (KEPPolyDart* dart = face->_darts) {
        KEPPolyVertex* vertex = dart->GetVertex();
        KEP_TRY(FaceRemoveLoneDart(*face, dart));
        if (!vertex->HasDarts())
            DeleteCell(_vertices, vertex);
    }
    _linkedFaces.Remove(face);
    return DeleteCell(_faces, face);
}

/*
 * Runs the checks of a body in a fixed order and implements those on its darts, edges and cell
 * layers. In FullCheck the structural ones come first and end the run when they fail, because
 * later checks walk the same edges and faces. After them the answers are gathered, so that a mere
 * finding still lets the next check run. What is found goes to the diagnosis of the body.
 */
#include "gorvik/operations/checks/KEPPolyBodyChecker.h"

#include "gorvik/body/cells/KEPPolySurfaceVertexCellLayers.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/operations/checks/KEPPolyEdgeCurveChecker.h"
#include "gorvik/operations/checks/internal/KEPPolyCheckTools.h"

#include <algorithm>

namespace {

bool HasSoundInvolutions(const KEPPolyDart* dart)
{
    for (int involution = 0; involution < 3; ++involution) {
        // Each link must lead back: if alpha 0 takes dart 1 to 2, it must take 2 to 1. A dart
        // linked to itself passes.
        if (dart->GetAlpha(involution)->GetAlpha(involution) != dart)
            return false;
    }
    // Two sides are sewn at both of their ends, and no side to itself.
    const KEPPolyDart* opposite = dart->GetAlpha0()->GetAlpha2();
    // Alpha 0 followed by alpha 2 gives the dart across the edge at the other end, and doing so
    // twice must return to the start. Landing on the dart itself is accepted when it is free in
    // alpha 0.
    return opposite->GetAlpha0()->GetAlpha2() == dart && (dart->IsFree0() || opposite != dart);
}

KEPStatus CheckInvolutions(const KEPPolyBody& body)
{
    return std::all_of(body.GetDarts().begin(), body.GetDarts().end(), HasSoundInvolutions) ? S_OK : E_FAIL;
}

/// Adds the answer of one more check to those before it.
KEPStatus Gather(KEPStatus& result, KEPStatus answer)
{
    // Returning the combined status rather than the latest one lets the last call in a check hand
    // back the answer for the whole run.
    return result = KEPCombine(result, answer);
}

} // namespace

KEPStatus KEPPolyBodyChecker::DoCheckMeshOrientationConsistency(bool check)
{
    _checksSurfaces = check;
    return S_OK;
}

KEPStatus KEPPolyBodyChecker::FullCheck(const KEPPolyBody& body) const
{
    KEP_TRY(CheckFaceEdgeIterator(body));
    KEP_TRY(CheckVertexEdgeIterator(body));
    KEP_TRY(CheckEdges(body));
    KEP_TRY(CheckInvolutions(body));

    KEPStatus result = S_OK;
    KEP_TRY(Gather(result, CheckSurfaces(body)));
    KEP_TRY(Gather(result, KEPPolyEdgeCurveChecker().Check(body)));
    KEP_TRY(Gather(result, CheckSurfaceVertexLines(body)));
    return Gather(result, CheckBoundingBoxes(body));
}

KEPStatus KEPPolyBodyChecker::Check(const KEPPolyBody& body) const
{
    KEP_TRY(CheckFaceEdgeIterator(body));
    KEP_TRY(CheckVertexEdgeIterator(body));
    if (_checksSurfaces && CheckSurfaces(body) != S_OK)
        return E_FAIL;
    return CheckEdges(body);
}

KEPStatus KEPPolyBodyChecker::CheckSurfaces(const KEPPolyBody& body) const
{
    KEPStatus result = S_OK;
    KEP_TRY(Gather(result, CheckSurfaceVertexCellLayers(body)));
    KEP_TRY(Gather(result, CheckSurfaceOrientations(body)));
    return Gather(result, CheckSurfaceMeshes(body));
}

KEPStatus KEPPolyBodyChecker::CheckFaceEdgeIterator(const KEPPolyBody& body) const
{
    KEPSetOfPtr met;
    for (const KEPPolyFace* face : body.GetFaces()) {
        // The set is emptied for each face, because an edge may well be shared by two faces;
        // meeting it twice within one face is the error.
        met.RemoveAll();
        for (const KEPPolyDart* side : KEPEach(KEPPolyFaceEdgeIterator(*face))) {
            if (!side->GetEdge() || met.Insert(side->GetEdge()) != S_OK)
                return E_FAIL;
        }
    }
    return S_OK;
}

KEPStatus KEPPolyBodyChecker::CheckVertexEdgeIterator(const KEPPolyBody& body) const
{
    for (const KEPPolyVertex* vertex : body.GetVertices()) {
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexEdgeIterator(*vertex))) {
            if (!dart->GetEdge())
                return E_FAIL;
        }
    }
    return S_OK;
}

KEPStatus KEPPolyBodyChecker::CheckEdgeIterators(const KEPPolyEdge& edge) const
{
    int nbSides = 0;
    int nbFaces = 0;
    for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(edge))) {
        if (!side->GetCurve())
            return E_FAIL;
        ++nbSides;
        nbFaces += side->GetFace() != nullptr;
    }
    // Two sides on two faces pass, and so does a single side without a face, as max(0, 1) is 1.
    // Three sides with two faces fail, and so does an edge with no side at all.
    return nbSides == std::max(nbFaces, 1) ? S_OK : E_FAIL;
}

KEPStatus KEPPolyBodyChecker::CheckEdges(const KEPPolyBody& body) const
{
    KEPStatus result = S_OK;
    // The loop goes on after a bad edge, so that every bad one is logged.
    for (KEPPolyEdge* edge : body.GetEdges()) {
        if (CheckEdgeIterators(*edge) != S_OK) {
            KEPPolyLogFinding(body, edge, KEPPolyBodyDiagnosis::eBadEdge);
            result = E_FAIL;
        }
    }
    return result;
}

KEPStatus KEPPolyBodyChecker::CheckSurfaceVertexCellLayers(const KEPPolyBody& body) const
{
    // A diagnosis of its own keeps the count below to what this check finds, since the body's may
    // hold earlier entries.
    KEPPolyBodyDiagnosis findings;
    KEPStatus result = S_OK;
    for (const KEPPolyFace* face : body.GetFaces()) {
        // The layer is built for its side effect of recording conflicts in the findings, and
        // dropped at once. None being made is a failure.
        if (!KEPAdopt(KEPPolySurfaceVertexCellConstLayer::New(*face, &findings, _observers.First())))
            result = E_FAIL;
    }
    if (KEPFailed(result) || findings.GetNbCellErrors() == 0)
        return result;

    if (KEPPolyBodyDiagnosis* diagnosis = KEPPolyGetDiagnosis(body)) {
        // The overall code is carried over first, then the entries of the single cells.
        diagnosis->LogError(findings.GetError());
        for (KEPPolyBodyDiagnosis::Iterator entry(findings); !entry.End(); ++entry)
            diagnosis->LogError(entry.GetCell(), entry.GetError());
    }
    return S_FALSE;
}

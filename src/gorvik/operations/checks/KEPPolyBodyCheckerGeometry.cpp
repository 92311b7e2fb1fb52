/*
 * Checks the geometry of a body: orientation of triangles, defects within meshes, lines against
 * the vertices of their surface, and bounding boxes. The checks on surfaces share a pattern: a
 * lambda examines one surface, KEPPolySurfaceFindings hands out its result for a face, and logging
 * and telling then happen face by face. This is why mesh findings are recorded first and replayed
 * later, when the face is known. One bad face does not end a check, so the others are still looked
 * at.
 */
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/geometry/copy/KEPPolyMeshConsistentOrientationChecker.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/operations/checks/KEPPolyBodyChecker.h"
#include "gorvik/operations/checks/KEPPolyMeshChecker.h"
#include "gorvik/operations/checks/KEPPolySurfaceContiguousFacetExtractor.h"
#include "gorvik/operations/checks/internal/KEPPolyCheckTools.h"
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

namespace {

using enum KEPPolyBodyDiagnosis::Error;

/// What a mesh checker tells its observer, kept to be told again for each face of the mesh.
class KEPPolyMeshFindingsRecorder final : public KEPPolyMeshCheckerObserver {
public:
    KEPStatus ReactToNonManifoldBar(const KEPIPolyMesh&, int vertex1, int vertex2) override
    {
        return Note(eNonManifoldBar, vertex1, vertex2);
    }
    KEPStatus ReactToUnreferencedVertex(const KEPIPolyMesh&, int vertex) override
    {
        return Note(eUnreferencedVertex, vertex, 0);
    }
    KEPStatus ReactToDuplicateTriangle(const KEPIPolyMesh&, int triangle, int otherTriangle) override
    {
        return Note(eDuplicateTriangle, triangle, otherTriangle);
    }
    KEPStatus ReactToBadTriangle(const KEPIPolyMesh&, int triangle) override { return Note(eBadTriangle, triangle, 0); }
    // Degenerate triangles are passed over: they are neither recorded here nor given a code in
    // FindMeshDefects.
    KEPStatus ReactToDegenerateTriangle(const KEPIPolyMesh&, int) override { return S_OK; }

    /// Tells the observer of the body checker, in the order heard, what was found in the mesh of the face.
    void TellAgain(KEPPolyFace& face, const KEPIPolyMesh& mesh, KEPPolyBodyCheckerObserver& observer) const
    {
        for (const Finding& finding : _findings) {
            switch (finding.kind) {
            case eNonManifoldBar:
                observer.ReactToNonManifoldBar(&face, mesh, finding.first, finding.second);
                break;
            case eUnreferencedVertex:
                observer.ReactToUnreferencedVertex(&face, mesh, finding.first);
                break;
            case eDuplicateTriangle:
                observer.ReactToDuplicateTriangle(&face, mesh, finding.first, finding.second);
                break;
            case eBadTriangle:
                observer.ReactToBadTriangle(&face, mesh, finding.first);
                break;
            }
        }
    }

private:
    enum Kind : unsigned char { eNonManifoldBar, eUnreferencedVertex, eDuplicateTriangle, eBadTriangle };
    struct Finding {
        Kind kind;
        // The second id is the other vertex or the other triangle, and 0 for the kinds that
        // concern a single id.
        int first, second;
    };

    KEPStatus Note(Kind kind, int first, int second)
    {
        _findings.push_back({kind, first, second});
        return S_OK;
    }

    std::vector<Finding> _findings;
};

/// Counts the sets that have a facet. The facets added to an overlay have negative ids.
class KEPPolyContiguousFacetCounter final : public KEPPolySurfaceContiguousFacetExtractor::Observer {
public:
    void BeginSet() override { _nbFacets = 0; }
    void AddFacet(int facet) override { _nbFacets += facet != 0; }
    // Sets without a real facet do not count: {5, -2}, {} and {0} add up to one set.
    void EndSet() override { _nbSets += _nbFacets > 0; }

    int GetNbSets() const { return _nbSets; }

private:
    int _nbSets = 0;
    int _nbFacets = 0;
};

/// The defects of a mesh: the codes of the face, the status of the runs, and what the observer is told.
struct KEPPolyMeshDefects {
    KEPStatus status = S_OK;
    int errors = eNoError;
    // Null when nobody observes or the surface is not a triangle mesh.
    KEPRef<KEPPolyMeshFindingsRecorder> told;
};

/// The observer's findings are kept only when there is an observer to tell.
KEPPolyMeshDefects FindMeshDefects(const KEPIPolyMesh& mesh, bool isObserved)
{
    const KEPPolyExactArithmetic arithmetic(KEPPolyExactArithmetic::eDoublePrecision);
    KEPPolyMeshChecker checker(arithmetic);
    checker.SetCheckUnreferencedVertices(true);
    checker.SetCheckNonManifoldBars(true);
    checker.SetCheckBadTriangles(true);
    checker.SetCheckDuplicateTriangles(true);
    KEPPolyMeshDefects defects;
    if (isObserved) {
        defects.told = KEPMake<KEPPolyMeshFindingsRecorder>();
        checker.RegisterObserver(defects.told.Get());
    }
    // The switches and the observer have to be set before this run, which yields both the counts
    // read below and the recorded findings.
    const KEPStatus status = checker.Run(mesh);

    KEPPolyContiguousFacetCounter counter;
    const KEPStatus splitStatus = KEPPolySurfaceContiguousFacetExtractor().Run(mesh, counter);

    int& errors = defects.errors;
    // The codes are joined as bits in one number, so a face with several kinds of defect is logged
    // with a single call.
    errors |= checker.GetNbUnreferencedVertices() > 0 ? eBadFace_UnreferencedVertices : eNoError;
    errors |= checker.GetNbNonManifoldBars() > 0 ? eBadFace_NonManifoldSurface : eNoError;
    errors |= checker.GetNbBadTriangles() > 0 ? eBadFace_BadTriangles : eNoError;
    errors |= checker.GetNbDuplicateTriangles() > 0 ? eBadFace_DuplicateTriangles : eNoError;
    // An empty mesh has no set and is not reported; two separate pieces are.
    errors |= counter.GetNbSets() > 1 ? eBadFace_NonContiguousSurface : eNoError;
    defects.status = KEPCombine(status, splitStatus);
    return defects;
}

/// Only an overlay may have negative ids: E_FAIL for one on another surface, which is left out.
KEPStatus MarkVertices(const KEPIPolySurface& surface, KEPPolyIdMarks& marks)
{
    const bool isOverlay = KEPPolyEditableMesh::Cast(&surface) != nullptr;
    const auto vertices = KEPPolyVerticesOf(surface);
    KEPStatus status = vertices ? S_OK : E_FAIL;
    for (const int vertex : KEPEach(vertices)) {
        // With ids 4, 0 and -2, an overlay gets all three marked. Another surface gets 4 marked, 0
        // passed over, and E_FAIL for -2, though the walk goes on.
        if (vertex > 0 || isOverlay)
            marks.Mark(vertex);
        else if (vertex < 0)
            status = E_FAIL;
    }
    return status;
}

/// The vertex ids of a surface, and the status of the walk that found them.
struct KEPPolySurfaceVertexIds {
    explicit KEPPolySurfaceVertexIds(const KEPIPolySurface& surface)
        : ids(surface.GetNbVertices()), status(MarkVertices(surface, ids))
    {}

    // The order of these two members matters: they are initialized as declared, and computing the
    // status fills the ids, which must exist by then.
    KEPPolyIdMarks ids;
    KEPStatus status;
};

/// Whether a corner of a triangle lies outside the mesh's box, and the status of the requests.
struct KEPPolyCornerOutsideBox {
    KEPStatus status = S_OK;
    bool isOutside = false;
};

// Tests the corners of triangles, so a vertex that no triangle uses is not looked at. The flag is
// written only when a corner lies outside; the caller must have set it to false.
KEPStatus FindCornerOutsideBox(const KEPIPolyMesh& mesh, bool& isOutside)
{
    KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles;
    if (const KEPStatus status = mesh.GetTriangleIterator(triangles.Out()); !triangles)
        return status;
    // A mesh without triangles passes before its box is asked for, so it need not have a usable
    // one.
    if (triangles->Begin(); triangles->End())
        return S_OK;
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
    if (const KEPStatus status = mesh.GetVertexPositionLayer(positions.Out()); !positions)
        return status;

    KEPMathBox box;
    KEP_TRY(mesh.GetBoundingBox(box));
    for (const auto corners : KEPEach(triangles)) {
        for (const int vertex : corners) {
            // A corner whose position cannot be read is skipped. The first one outside settles the
            // answer.
            if (KEPMathPoint position; KEPSucceeded(positions->Get(vertex, position)) && !box.IsContaining(position)) {
                isOutside = true;
                return S_OK;
            }
        }
    }
    return S_OK;
}

/// Nothing for a surface that is not a triangle mesh.
KEPPolyCornerOutsideBox FindCornerOutsideBox(const KEPIPolySurface& surface)
{
    KEPPolyCornerOutsideBox found;
    if (const KEPIPolyMesh* mesh = surface.CastToTriMesh())
        found.status = FindCornerOutsideBox(*mesh, found.isOutside);
    return found;
}

// Adds to the flag instead of setting it, so that one flag can gather the answers for several
// curves of an edge.
KEPStatus FindVertexOutsideBox(const KEPIPolyCurve& curve, bool& isOutside)
{
    KEPPolyAABB volume;
    if (const KEPStatus status = KEPPolyGetAABB(curve, volume); status != S_OK)
        return status;
    KEPRef<KEPIPolyCurveVertexPositionConstLayer> positions;
    // A curve without vertices, whose start vertex is 0, may lack positions and still pass.
    if (const KEPStatus status = curve.GetVertexPositionLayer(positions.Out()); !positions)
        return curve.GetStartVertex() != 0 ? status : S_OK;

    const KEPMathBox box = volume.GetMathBox();
    for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
        // The position is narrowed to single precision before the test. A box with float bounds
        // may end at 0.69999999 for a vertex at 0.7, which would lie outside if compared in double
        // precision.
        if (KEPMathPoint position; KEPSucceeded(positions->Get(vertex, position)))
            isOutside = isOutside || !box.IsContaining(KEPMathPointf(position));
    }
    return S_OK;
}

/// The lines along the sides of the face run through vertices of its surface.
KEPStatus CheckLinesOfFace(const KEPPolyBody& body, KEPPolyFace& face, const KEPPolyIdMarks& surfaceVertices,
                           const KEPPolyObserverChain<KEPPolyBodyCheckerObserver>& observers)
{
    KEPStatus result = S_OK;
    for (const KEPPolyDart* side : KEPEach(KEPPolyFaceEdgeIterator(face))) {
        KEPIPolySurfaceVertexLine* line = side->GetLine();
        const auto vertices = line ? KEPPolyVerticesOf(*line) : nullptr;
        // A side without a line, or with one that cannot be walked, makes the face fail, but the
        // remaining sides are still examined.
        if (!vertices)
            result = E_FAIL;
        for (const int vertex : KEPEach(vertices)) {
            // The line numbers its vertices by itself, so each is translated to the id on the
            // surface before the comparison. On a surface with vertices 1 to 10, a line through 3,
            // 8 and 12 is reported for 12.
            const int surfaceVertex = line->GetSurfaceVertex(vertex);
            if (surfaceVertices.Contains(surfaceVertex))
                continue;
            observers.Tell(&KEPPolyBodyCheckerObserver::ReactToInvalidSurfaceVertex, side->GetEdge(), line,
                           surfaceVertex);
            // Both the edge and the face get an entry, for each vertex that is missing.
            KEPPolyLogFinding(body, side->GetEdge(), eBadEdge_InvalidSurfaceVertex);
            KEPPolyLogFinding(body, &face, eBadFace_NonMatchingSurfaceVertexLine);
            result = KEPCombine(result, S_FALSE);
        }
    }
    return result;
}

} // namespace

KEPStatus KEPPolyBodyChecker::CheckSurfaceOrientations(const KEPPolyBody& body) const
{
    const auto examine = [](const KEPIPolySurface& surface) {
        const KEPIPolyMesh* mesh = surface.CastToTriMesh();
        // Surfaces other than triangle meshes pass unexamined.
        return mesh ? KEPPolyMeshConsistentOrientationChecker().Check(*mesh) : S_OK;
    };
    KEPPolySurfaceFindings<KEPStatus> orientations(body);
    KEPStatus result = S_OK;
    for (KEPPolyFace* face : body.GetFaces()) {
        const KEPStatus status = orientations.Of(*face, examine);
        if (status == S_OK)
            continue;
        // A check that could not be done gets the general code, an inconsistent mesh the specific
        // one.
        KEPPolyLogFinding(body, face, KEPFailed(status) ? eBadFace : eBadFace_NonConsistentOrientation);
        result = KEPCombine(result, KEPFailed(status) ? E_FAIL : S_FALSE);
    }
    return result;
}

KEPStatus KEPPolyBodyChecker::CheckSurfaceMeshes(const KEPPolyBody& body) const
{
    KEPPolyBodyCheckerObserver* observer = _observers.First();
    const auto examine = [observer](const KEPIPolySurface& surface) {
        const KEPIPolyMesh* mesh = surface.CastToTriMesh();
        return mesh ? FindMeshDefects(*mesh, observer != nullptr) : KEPPolyMeshDefects();
    };
    KEPPolySurfaceFindings<KEPPolyMeshDefects> meshes(body);
    KEPStatus result = S_OK;
    for (KEPPolyFace* face : body.GetFaces()) {
        const KEPPolyMeshDefects& defects = meshes.Of(*face, examine);
        // A recorder exists only if there was an observer and the surface is a triangle mesh, so
        // neither pointer needs a test here. Faces on the same mesh replay the same record.
        if (defects.told)
            defects.told->TellAgain(*face, *face->GetSurface().CastToTriMesh(), *observer);
        // Not being able to examine a mesh counts as a finding and not as a failure, so FullCheck
        // goes on to the curves and lines.
        if (KEPFailed(defects.status))
            result = S_FALSE;
        if (defects.errors != eNoError)
            KEPPolyLogFinding(body, face, defects.errors);
    }
    return result;
}

KEPStatus KEPPolyBodyChecker::CheckSurfaceVertexLines(const KEPPolyBody& body) const
{
    const auto examine = [](const KEPIPolySurface& surface) { return KEPPolySurfaceVertexIds(surface); };
    KEPPolySurfaceFindings<KEPPolySurfaceVertexIds> surfaces(body);
    KEPStatus result = S_OK;
    for (KEPPolyFace* face : body.GetFaces()) {
        const KEPPolySurfaceVertexIds& vertices = surfaces.Of(*face, examine);
        // The status of the surface walk counts along with that of the lines. If the surface could
        // not be walked, no ids are marked and the vertices of its lines are reported as missing.
        result =
            KEPCombine(result, KEPCombine(vertices.status, CheckLinesOfFace(body, *face, vertices.ids, _observers)));
    }
    return result;
}

KEPStatus KEPPolyBodyChecker::CheckBoundingBoxes(const KEPPolyBody& body) const
{
    KEPStatus result = S_OK;
    // Used for faces and edges alike, so that a logged cell also turns the answer of the check
    // away from S_OK.
    const auto report = [&](KEPPolyCell* cell, int code) {
        KEPPolyLogFinding(body, cell, code);
        result = KEPCombine(result, S_FALSE);
    };

    const auto examine = [](const KEPIPolySurface& surface) { return FindCornerOutsideBox(surface); };
    KEPPolySurfaceFindings<KEPPolyCornerOutsideBox> boxes(body);
    for (KEPPolyFace* face : body.GetFaces()) {
        const KEPPolyCornerOutsideBox& found = boxes.Of(*face, examine);
        result = KEPCombine(result, found.status);
        if (found.isOutside)
            report(face, eBadFace_OutsideBoundingBox);
    }
    for (KEPPolyEdge* edge : body.GetEdges()) {
        // One flag serves all sides of the edge, so the edge is logged once even if several of its
        // curves leave their boxes.
        bool isOutside = false;
        for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*edge))) {
            // A side without a curve is passed over here; CheckEdgeIterators is the check that
            // fails it.
            if (const KEPIPolyCurve* curve = side->GetCurve())
                result = KEPCombine(result, FindVertexOutsideBox(*curve, isOutside));
        }
        if (isOutside)
            report(edge, eBadEdge_OutsideBoundingBox);
    }
    return result;
}

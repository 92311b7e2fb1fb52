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

/// Passes the findings in the mesh of a face on to an observer of the body checker.
class KEPPolyBodyCheckerMeshObserver final : public KEPPolyMeshCheckerObserver {
public:
    KEPPolyBodyCheckerMeshObserver(KEPPolyFace& face, KEPPolyBodyCheckerObserver& observer)
        : _face(&face), _observer(observer)
    {}

    KEPStatus ReactToNonManifoldBar(const KEPIPolyMesh& mesh, int vertex1, int vertex2) override
    {
        return _observer.ReactToNonManifoldBar(_face, mesh, vertex1, vertex2);
    }
    KEPStatus ReactToUnreferencedVertex(const KEPIPolyMesh& mesh, int vertex) override
    {
        return _observer.ReactToUnreferencedVertex(_face, mesh, vertex);
    }
    KEPStatus ReactToDuplicateTriangle(const KEPIPolyMesh& mesh, int triangle, int otherTriangle) override
    {
        return _observer.ReactToDuplicateTriangle(_face, mesh, triangle, otherTriangle);
    }
    KEPStatus ReactToBadTriangle(const KEPIPolyMesh& mesh, int triangle) override
    {
        return _observer.ReactToBadTriangle(_face, mesh, triangle);
    }
    KEPStatus ReactToDegenerateTriangle(const KEPIPolyMesh&, int) override { return S_OK; }

private:
    KEPPolyFace* _face;
    KEPPolyBodyCheckerObserver& _observer;
};

/// Counts the sets that have a facet. The facets added to an overlay have negative ids.
class KEPPolyContiguousFacetCounter final : public KEPPolySurfaceContiguousFacetExtractor::Observer {
public:
    void BeginSet() override { _nbFacets = 0; }
    void AddFacet(int facet) override { _nbFacets += facet != 0; }
    void EndSet() override { _nbSets += _nbFacets > 0; }

    int GetNbSets() const { return _nbSets; }

private:
    int _nbSets = 0;
    int _nbFacets = 0;
};

/// Adds the codes of the mesh's defects to the errors.
KEPStatus FindMeshDefects(KEPPolyFace& face, const KEPIPolyMesh& mesh, KEPPolyBodyCheckerObserver* observer,
                          int& errors)
{
    const KEPPolyExactArithmetic arithmetic(KEPPolyExactArithmetic::eDoublePrecision);
    KEPPolyMeshChecker checker(arithmetic);
    checker.SetCheckUnreferencedVertices(true);
    checker.SetCheckNonManifoldBars(true);
    checker.SetCheckBadTriangles(true);
    checker.SetCheckDuplicateTriangles(true);
    if (observer)
        checker.RegisterObserver(KEPMake<KEPPolyBodyCheckerMeshObserver>(face, *observer).Get());
    const KEPStatus status = checker.Run(mesh);

    KEPPolyContiguousFacetCounter counter;
    const KEPStatus splitStatus = KEPPolySurfaceContiguousFacetExtractor().Run(mesh, counter);

    errors |= checker.GetNbUnreferencedVertices() > 0 ? eBadFace_UnreferencedVertices : eNoError;
    errors |= checker.GetNbNonManifoldBars() > 0 ? eBadFace_NonManifoldSurface : eNoError;
    errors |= checker.GetNbBadTriangles() > 0 ? eBadFace_BadTriangles : eNoError;
    errors |= checker.GetNbDuplicateTriangles() > 0 ? eBadFace_DuplicateTriangles : eNoError;
    errors |= counter.GetNbSets() > 1 ? eBadFace_NonContiguousSurface : eNoError;
    return KEPCombine(status, splitStatus);
}

/// Only an overlay may have negative ids: E_FAIL for one on another surface, which is left out.
KEPStatus MarkVertices(const KEPIPolySurface& surface, KEPPolyIdMarks& marks)
{
    const bool isOverlay = KEPPolyEditableMesh::Cast(&surface) != nullptr;
    const auto vertices = KEPPolyVerticesOf(surface);
    KEPStatus status = vertices ? S_OK : E_FAIL;
    for (const int vertex : KEPEach(vertices)) {
        if (vertex > 0 || isOverlay)
            marks.Mark(vertex);
        else if (vertex < 0)
            status = E_FAIL;
    }
    return status;
}

/// The status is that of the requests; a corner outside the box only sets the flag.
KEPStatus FindCornerOutsideBox(const KEPIPolyMesh& mesh, bool& isOutside)
{
    KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles;
    if (const KEPStatus status = mesh.GetTriangleIterator(triangles.Out()); !triangles)
        return status;
    if (triangles->Begin(); triangles->End())
        return S_OK;
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
    if (const KEPStatus status = mesh.GetVertexPositionLayer(positions.Out()); !positions)
        return status;

    KEPMathBox box;
    KEP_TRY(mesh.GetBoundingBox(box));
    for (const auto corners : KEPEach(triangles)) {
        for (const int vertex : corners) {
            if (KEPMathPoint position; KEPSucceeded(positions->Get(vertex, position)) && !box.IsContaining(position)) {
                isOutside = true;
                return S_OK;
            }
        }
    }
    return S_OK;
}

KEPStatus FindVertexOutsideBox(const KEPIPolyCurve& curve, bool& isOutside)
{
    KEPPolyAABB volume;
    if (const KEPStatus status = KEPPolyGetAABB(curve, volume); status != S_OK)
        return status;
    KEPRef<KEPIPolyCurveVertexPositionConstLayer> positions;
    if (const KEPStatus status = curve.GetVertexPositionLayer(positions.Out()); !positions)
        return curve.GetStartVertex() != 0 ? status : S_OK;

    const KEPMathBox box = volume.GetMathBox();
    for (const int vertex : KEPEach(KEPPolyVerticesOf(curve))) {
        if (KEPMathPoint position; KEPSucceeded(positions->Get(vertex, position)))
            isOutside = isOutside || !box.IsContaining(KEPMathPointf(position));
    }
    return S_OK;
}

} // namespace

KEPStatus KEPPolyBodyChecker::CheckSurfaceOrientations(const KEPPolyBody& body) const
{
    KEPStatus result = S_OK;
    for (KEPPolyFace* face : body.GetFaces()) {
        const KEPIPolyMesh* mesh = face->GetSurface().CastToTriMesh();
        const KEPStatus status = mesh ? KEPPolyMeshConsistentOrientationChecker().Check(*mesh) : S_OK;
        if (status == S_OK)
            continue;
        KEPPolyLogFinding(body, face, KEPFailed(status) ? eBadFace : eBadFace_NonConsistentOrientation);
        result = KEPCombine(result, KEPFailed(status) ? E_FAIL : S_FALSE);
    }
    return result;
}

KEPStatus KEPPolyBodyChecker::CheckSurfaceMeshes(const KEPPolyBody& body) const
{
    KEPStatus result = S_OK;
    for (KEPPolyFace* face : body.GetFaces()) {
        const KEPIPolyMesh* mesh = face->GetSurface().CastToTriMesh();
        int errors = eNoError;
        if (mesh && KEPFailed(FindMeshDefects(*face, *mesh, _observers.First(), errors)))
            result = S_FALSE;
        if (errors != eNoError)
            KEPPolyLogFinding(body, face, errors);
    }
    return result;
}

KEPStatus KEPPolyBodyChecker::CheckSurfaceVertexLines(const KEPPolyBody& body) const
{
    KEPStatus result = S_OK;
    for (KEPPolyFace* face : body.GetFaces())
        result = KEPCombine(result, CheckLinesOfFace(body, *face));
    return result;
}

KEPStatus KEPPolyBodyChecker::CheckLinesOfFace(const KEPPolyBody& body, KEPPolyFace& face) const
{
    KEPPolyIdMarks surfaceVertices(face.GetSurface().GetNbVertices());
    KEPStatus result = MarkVertices(face.GetSurface(), surfaceVertices);

    for (const KEPPolyDart* side : KEPEach(KEPPolyFaceEdgeIterator(face))) {
        KEPIPolySurfaceVertexLine* line = side->GetLine();
        const auto vertices = line ? KEPPolyVerticesOf(*line) : nullptr;
        if (!vertices)
            result = E_FAIL;
        for (const int vertex : KEPEach(vertices)) {
            const int surfaceVertex = line->GetSurfaceVertex(vertex);
            if (surfaceVertices.Contains(surfaceVertex))
                continue;
            _observers.Tell(&KEPPolyBodyCheckerObserver::ReactToInvalidSurfaceVertex, side->GetEdge(), line,
                            surfaceVertex);
            KEPPolyLogFinding(body, side->GetEdge(), eBadEdge_InvalidSurfaceVertex);
            KEPPolyLogFinding(body, &face, eBadFace_NonMatchingSurfaceVertexLine);
            result = KEPCombine(result, S_FALSE);
        }
    }
    return result;
}

KEPStatus KEPPolyBodyChecker::CheckBoundingBoxes(const KEPPolyBody& body) const
{
    KEPStatus result = S_OK;
    const auto report = [&](KEPPolyCell* cell, int code) {
        KEPPolyLogFinding(body, cell, code);
        result = KEPCombine(result, S_FALSE);
    };

    for (KEPPolyFace* face : body.GetFaces()) {
        bool isOutside = false;
        if (const KEPIPolyMesh* mesh = face->GetSurface().CastToTriMesh())
            result = KEPCombine(result, FindCornerOutsideBox(*mesh, isOutside));
        if (isOutside)
            report(face, eBadFace_OutsideBoundingBox);
    }
    for (KEPPolyEdge* edge : body.GetEdges()) {
        bool isOutside = false;
        for (const KEPPolyDart* side : KEPEach(KEPPolyEdgeDartIterator(*edge))) {
            if (const KEPIPolyCurve* curve = side->GetCurve())
                result = KEPCombine(result, FindVertexOutsideBox(*curve, isOutside));
        }
        if (isOutside)
            report(edge, eBadEdge_OutsideBoundingBox);
    }
    return result;
}

#include "gorvik/operations/checks/KEPPolyBodyBoundingEdgesChecker.h"

#include "gorvik/body/walks/KEPPolyBarQueries.h"
#include "gorvik/operations/checks/internal/KEPPolyCheckTools.h"

#include <algorithm>

namespace {

KEPStatus FindFreeBarsWithoutEdge(const KEPPolyFace& face, KEPPolyBodyBoundingEdgesCheckerObserver* observer)
{
    const KEPIPolySurface& surface = face.GetSurface();
    KEPRef<KEPIPolySurfaceVertexCellConstLayer> cells;
    KEP_TRY(face.GetSurfaceVertexCellLayer(cells.Out()));
    const auto neighborhood = KEPPolyFetchNeighborhood(surface);
    const auto vertices = KEPPolyVerticesOf(surface);
    if (!cells || !neighborhood || !vertices)
        return E_FAIL;

    KEPStatus result = S_OK;
    KEPPolyIdMarks done(surface.GetNbVertices());
    KEPRawCollint neighbors;
    for (const int vertex : KEPEach(vertices)) {
        done.Mark(vertex);
        neighbors.RemoveAll();
        neighborhood->GetVertexNeighborsOfVertex(vertex, neighbors);
        for (const int neighbor : neighbors) {
            const int low = std::min(vertex, neighbor), high = std::max(vertex, neighbor);
            if (done.Contains(neighbor) || Poly::IsBarFree(surface, low, high, neighborhood.Get()) != S_OK)
                continue;
            if (int lowIndex = 0, highIndex = 0; Poly::IsBarOnAnEdge(surface, *cells, low, high, lowIndex, highIndex))
                continue;
            if (!observer)
                return S_FALSE;
            observer->ReactToFreeBarWithoutEdge(face, low, high);
            result = S_FALSE;
        }
    }
    return result;
}

} // namespace

KEPStatus KEPPolyBodyBoundingEdgesChecker::Check(const KEPPolyBody& body,
                                                 KEPPolyBodyBoundingEdgesCheckerObserver* observer)
{
    KEPStatus result = S_OK;
    for (const KEPPolyFace* face : body.GetFaces())
        result = KEPCombine(result, Check(*face, observer, KEPPolyGetDiagnosis(body)));
    return result;
}

KEPStatus KEPPolyBodyBoundingEdgesChecker::Check(const KEPPolyFace& face,
                                                 KEPPolyBodyBoundingEdgesCheckerObserver* observer,
                                                 KEPPolyBodyDiagnosis* diagnosis)
{
    const KEPStatus result = FindFreeBarsWithoutEdge(face, observer);
    if (result == S_FALSE && diagnosis)
        diagnosis->LogError(const_cast<KEPPolyFace*>(&face), KEPPolyBodyDiagnosis::eBadFace_WithoutBoundingEdges);
    return result;
}

/*
 * Walks from each vertex of a face's surface to its neighbors, picks out the pairs that form a
 * free bar, and reports those that no edge covers. FreeBars answers the first question, from a
 * sorted list made once or by asking the surface each time; the cell layer of the face answers the
 * second. The check of a body runs the check of its faces and combines their answers.
 */
#include "gorvik/operations/checks/KEPPolyBodyBoundingEdgesChecker.h"

#include "gorvik/body/walks/KEPPolyBarQueries.h"
#include "gorvik/geometry/tools/internal/KEPPolyBarTable.h"
#include "gorvik/operations/checks/internal/KEPPolyCheckTools.h"
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include <algorithm>

namespace {

/// Tells whether a bar of a surface lies on one facet alone. On a triangle mesh it finds every free bar at once, by
/// dealing the sides of the triangles into buckets as the full check does, so that a vertex with many triangles costs
/// no more than any other; on other surfaces it asks about each bar.
class FreeBars {
public:
    FreeBars(const KEPIPolySurface& surface, const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood)
        : _surface(surface), _neighborhood(neighborhood)
    {
        const KEPIPolyMesh* mesh = surface.CastToTriMesh();
        std::vector<KEPPolyTriangleCorners> triangles;
        // A mesh whose triangles cannot be read is treated like any other surface, bar by bar.
        _isListed = mesh && KEPSucceeded(KEPPolyReadTriangles(KEPPolyTriangleVerticesOf(*mesh).Get(),
                                                              mesh->GetNbTriangles(), triangles));
        if (!_isListed)
            return;
        // The bars come in ascending order.
        KEPPolyForEachBar(triangles, [&](std::span<const KEPPolyBarUse> uses) {
            // Triangles (1, 2, 3) and (2, 4, 3) share bar 2-3, so the list becomes (1, 2), (1, 3),
            // (2, 4), (3, 4).
            if (KEPPolyCountTrianglesOf(uses) == 1)
                _listed.emplace_back(uses.front().Low(triangles), uses.front().high);
        });
    }

    bool Contains(int low, int high) const
    {
        // The search relies on the list being sorted by low and then high vertex, and on the
        // caller passing the lower id first; a swapped pair would not be found.
        if (_isListed)
            return std::ranges::binary_search(_listed, std::pair(low, high));
        return Poly::IsBarFree(_surface, low, high, &_neighborhood) == S_OK;
    }

private:
    // Both references are borrowed, so the surface and its neighborhood must outlive this object.
    const KEPIPolySurface& _surface;
    const KEPIPolySurfaceVertexFacetNeighborhood& _neighborhood;
    bool _isListed = false;
    std::vector<std::pair<int, int>> _listed;
};

KEPStatus FindFreeBarsWithoutEdge(const KEPPolyFace& face, KEPPolyBodyBoundingEdgesCheckerObserver* observer)
{
    const KEPIPolySurface& surface = face.GetSurface();
    KEPRef<KEPIPolySurfaceVertexCellConstLayer> cells;
    KEP_TRY(face.GetSurfaceVertexCellLayer(cells.Out()));
    const auto neighborhood = KEPPolyFetchNeighborhood(surface);
    const auto vertices = KEPPolyVerticesOf(surface);
    if (!cells || !neighborhood || !vertices)
        return E_FAIL;

    const FreeBars freeBars(surface, *neighborhood);
    KEPStatus result = S_OK;
    KEPPolyIdMarks done(surface.GetNbVertices());
    KEPRawCollint neighbors;
    for (const int vertex : KEPEach(vertices)) {
        // Marking the vertex before looking at its neighbors makes each bar come up from one end
        // alone. If 4 is walked before 7, bar 4-7 is examined at 4 and skipped at 7, so an
        // observer does not hear of it twice.
        done.Mark(vertex);
        neighbors.RemoveAll();
        neighborhood->GetVertexNeighborsOfVertex(vertex, neighbors);
        for (const int neighbor : neighbors) {
            const int low = std::min(vertex, neighbor), high = std::max(vertex, neighbor);
            if (done.Contains(neighbor) || !freeBars.Contains(low, high))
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
    // A failing face does not end the loop, so the later faces still reach the observer and the
    // diagnosis.
    for (const KEPPolyFace* face : body.GetFaces())
        result = KEPCombine(result, Check(*face, observer, KEPPolyGetDiagnosis(body)));
    return result;
}

KEPStatus KEPPolyBodyBoundingEdgesChecker::Check(const KEPPolyFace& face,
                                                 KEPPolyBodyBoundingEdgesCheckerObserver* observer,
                                                 KEPPolyBodyDiagnosis* diagnosis)
{
    const KEPStatus result = FindFreeBarsWithoutEdge(face, observer);
    // The face gets one entry however many bars were found. A failed walk is returned but not
    // logged.
    if (result == S_FALSE && diagnosis)
        diagnosis->LogError(const_cast<KEPPolyFace*>(&face), KEPPolyBodyDiagnosis::eBadFace_WithoutBoundingEdges);
    return result;
}

/*
 * Builds a table of the facets around each vertex once, then derives bar, facet and vertex
 * neighbours from it. The facets lie in one array, a run per vertex, and a second array tells
 * where each run starts. Queries read the run of a vertex through FacetsOf and ask the mesh for
 * the corners of those facets. The table is not updated when the mesh changes, and the mesh must
 * outlive the object.
 */
#include "gorvik/geometry/meshes/topology/KEPPolyMeshVertexFacetNeighborhood.h"

#include "gorvik/geometry/meshes/topology/KEPPolyCorners.h"
#include "gorvik/geometry/meshes/topology/KEPPolyDefaultMeshFunctions.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>
#include <numeric>

namespace {

/// Calls visit with the run and the facet number of each corner, last facet first, once for a repeated corner.
template <class Visit>
void ForEachCornerBackwards(const std::vector<int>& runs, Visit visit)
{
    // A facet (4, 4, 7) is visited once for 4 and once for 7, so no run lists a facet twice. Both
    // passes of the counting sort must see the same corners, or the runs would overlap.
    for (std::size_t facet = runs.size() / 3; facet-- > 0;) {
        const int* run = &runs[3 * facet];
        visit(run[0], facet);
        if (run[1] != run[0])
            visit(run[1], facet);
        if (run[2] != run[0] && run[2] != run[1])
            visit(run[2], facet);
    }
}

} // namespace

template <class Visit>
void KEPPolyMeshNeighborhoodBase::ForEachFacetOfBar(int a, int b, int skipped, Visit visit) const
{
    // Going through the smaller fan keeps the bars of a crowded vertex cheap.
    const std::span ofA = FacetsOf(a), ofB = FacetsOf(b);
    const bool isASmaller = ofA.size() <= ofB.size();
    for (const int facet : isASmaller ? ofA : ofB) {
        KEPPolyCorners corners;
        if (facet != skipped && KEPSucceeded(_mesh->GetTriangle(facet, corners.data())) &&
            corners.Holds(isASmaller ? b : a) && !visit(facet))
            return;
    }
}

int KEPPolyMeshNeighborhoodBase::CountFacetsOfBar(int a, int b) const
{
    int count = 0;
    // Zero is no facet id, so nothing is skipped.
    ForEachFacetOfBar(a, b, 0, [&](int) {
        ++count;
        return true;
    });
    return count;
}

KEPStatus KEPPolyMeshNeighborhoodBase::GetFacetNeighborsOfVertex(int vertex, KEPRawCollint& facets) const
{
    const std::span run = FacetsOf(vertex);
    facets.Resize(static_cast<int>(run.size()));
    std::ranges::copy(run, facets.begin());
    return run.empty() ? E_FAIL : S_OK;
}

KEPStatus KEPPolyMeshNeighborhoodBase::GetFacetNeighborsOfFacet(int facet, KEPRawCollint& facets) const
{
    // Emptied first so that no entry of the caller's list survives. Position n then answers for
    // the bar from corner n to the next, and stays 0 when no other facet uses it.
    facets.RemoveAll();
    facets.Resize(3);
    int corners[3];
    if (KEPFailed(_mesh->GetTriangle(facet, corners)))
        return S_OK;
    for (int bar = 0; bar < 3; ++bar) {
        // The first other facet on the bar, where the walk stops.
        ForEachFacetOfBar(corners[bar], corners[(bar + 1) % 3], facet, [&](int other) {
            facets[bar + 1] = other;
            return false;
        });
    }
    return S_OK;
}

KEPStatus KEPPolyMeshNeighborhoodBase::GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const
{
    vertices.RemoveAll();
    for (const int facet : FacetsOf(vertex)) {
        int corners[3];
        if (KEPFailed(_mesh->GetTriangle(facet, corners)))
            continue;
        for (const int corner : corners) {
            if (corner != vertex)
                vertices.Append(corner);
        }
    }
    // A vertex joined by a bar of two facets was appended by both, and sorting brings such repeats
    // together for unique to drop.
    std::ranges::sort(vertices);
    vertices.Resize(static_cast<int>(std::unique(vertices.begin(), vertices.end()) - vertices.begin()));
    return S_OK;
}

bool KEPPolyMeshNeighborhoodBase::IsVertexManifold(int vertex) const
{
    KEPRawCollint facets;
    // The status can be ignored: a vertex without facets fails with an empty list, which counts as
    // manifold.
    GetFacetNeighborsOfVertex(vertex, facets);
    return KEPPolyDefaultIsVertexManifold(*_mesh, vertex, facets) == S_OK;
}

bool KEPPolyMeshNeighborhoodBase::IsBarManifold(int a, int b) const
{
    const int count = CountFacetsOfBar(a, b);
    return count == 1 || count == 2;
}

bool KEPPolyMeshNeighborhoodBase::IsBoundaryVertex(int vertex) const
{
    return KEPPolyDefaultIsBoundaryVertex(*_mesh, *this, vertex) == S_OK;
}

KEPPolyMeshVertexFacetNeighborhood::KEPPolyMeshVertexFacetNeighborhood(const KEPIPolyMesh& mesh)
    : KEPPolyMeshNeighborhoodBase(mesh)
{
    Initialize(mesh);
}

void KEPPolyMeshVertexFacetNeighborhood::Initialize(const KEPIPolyMesh& mesh)
{
    std::vector<int> ids;
    std::vector<int> corners;
    // A negative count would become a huge size in reserve, hence the floor of 0.
    ids.reserve(std::max(mesh.GetNbFacets(), 0));
    corners.reserve(3 * ids.capacity());
    for (const int facet : KEPEach(KEPPolyFacetsOf(mesh))) {
        if (int vertices[3]; KEPSucceeded(mesh.GetTriangle(facet, vertices))) {
            ids.push_back(facet);
            for (const int vertex : vertices)
                corners.push_back(vertex);
        }
    }
    // The smallest and largest of an empty list are undefined. With no starts stored, FacetsOf
    // answers an empty run for any vertex.
    if (ids.empty())
        return;

    // A counting sort: each run is filled from its end, which leaves its start behind.
    _runStarts.resize(NumberRuns(corners) + 1);
    // Facets 10 (1, 2, 3) and 11 (2, 3, 4) give the counts 1 2 2 1 0 and the sums 1 3 5 6 6.
    // Filling backwards lowers these to the starts 0 1 3 5 6, over the facets 10, 10 11, 10 11,
    // 11. The extra last entry has no corners and stays at the total.
    ForEachCornerBackwards(corners, [&](int run, std::size_t) { ++_runStarts[run]; });
    std::partial_sum(_runStarts.begin(), _runStarts.end(), _runStarts.begin());
    _facets.resize(_runStarts.back());
    ForEachCornerBackwards(corners, [&](int run, std::size_t facet) { _facets[--_runStarts[run]] = ids[facet]; });
}

/// Replaces each vertex by the number of its run, and answers how many runs there are.
std::size_t KEPPolyMeshVertexFacetNeighborhood::NumberRuns(std::vector<int>& corners)
{
    const auto [smallest, largest] = std::ranges::minmax(corners);
    // Vertices 1 to 4 in two triangles span 4 numbers for 6 corners, so subtraction will do. A
    // lone triangle (1, 500, 9000) spans 9000 for 3 corners and goes to the map, as runs 0, 1 and
    // 2. The 64-bit difference cannot overflow.
    if (const auto range = static_cast<std::size_t>(std::int64_t(largest) - smallest + 1); range <= corners.size()) {
        _smallestVertex = smallest;
        for (int& corner : corners)
            corner -= smallest;
        return range;
    }
    for (int& corner : corners)
        corner = _runOfVertex.FindOrInsert(corner, _runOfVertex.Size()).first;
    return _runOfVertex.Size();
}

std::span<const int> KEPPolyMeshVertexFacetNeighborhood::FacetsOf(int vertex) const
{
    // An empty map means that runs are numbered by distance. An unknown vertex gives a negative
    // run or one past the end, and both are turned away below before the starts are read.
    const std::int64_t run =
        _runOfVertex.IsEmpty() ? std::int64_t(vertex) - _smallestVertex : _runOfVertex.GetOr(vertex, -1);
    if (run < 0 || run + 1 >= std::ssize(_runStarts))
        return {};
    return {_facets.data() + _runStarts[run], _facets.data() + _runStarts[run + 1]};
}

unsigned int KEPPolyMeshVertexFacetNeighborhood::SizeOf() const
{
    return static_cast<unsigned int>(sizeof *this + _runOfVertex.SizeOf() +
                                     (_runStarts.size() + _facets.size()) * sizeof(int));
}

/*
 * Answers questions about a triangle mesh, and fills one, through the interfaces of the mesh, its
 * position layers and its vertex-to-facet neighbourhood. Normals and areas come from the two sides
 * that leave a triangle's corner. The vertex predicates list the bars around a vertex as spokes,
 * sort them by the vertex at the far end, and look at how equal ones pair up. Nothing is kept
 * between calls.
 */
#include "gorvik/geometry/meshes/topology/KEPPolyDefaultMeshFunctions.h"

#include "gorvik/geometry/meshes/topology/KEPPolyCorners.h"

#include <algorithm>
#include <span>

namespace {

// S_FALSE is an answer and not a failure, so a caller must compare with S_OK rather than test for
// success.
KEPStatus Answer(bool isYes)
{
    return isYes ? S_OK : S_FALSE;
}

/// The two sides of a triangle that leave its first corner.
KEPStatus ReadSides(const KEPIPolyVertexPositionConstLayer& positions, int a, int b, int c, KEPMathVector sides[2])
{
    KEPMathPoint points[3];
    KEP_TRY(positions.Get(a, points[0]));
    KEP_TRY(positions.Get(b, points[1]));
    KEP_TRY(positions.Get(c, points[2]));
    sides[0] = points[1] - points[0];
    sides[1] = points[2] - points[0];
    return S_OK;
}

/// One of the two bars that a facet has at a vertex. Spokes 2n and 2n + 1 are those of facet n.
struct Spoke {
    int neighbor;
    int number;
};

/// The spokes of the facets around a vertex, those of one bar side by side.
KEPStatus ListSpokes(const KEPIPolyMesh& mesh, int vertex, const KEPRawCollint& facets, std::vector<Spoke>& spokes)
{
    spokes.reserve(2 * static_cast<std::size_t>(facets.Size()));
    for (const int facet : facets) {
        KEPPolyCorners corners;
        KEP_TRY(mesh.GetTriangle(facet, corners.data()));
        // Numbered before the sort, facet n gets 2n for the bar to the next corner and 2n + 1 for
        // the bar to the previous one. CountFan relies on this to cross a facet with spoke ^ 1.
        for (const int neighbor : {corners.After(vertex), corners.Before(vertex)})
            spokes.push_back({neighbor, static_cast<int>(spokes.size())});
    }
    std::ranges::sort(spokes, {}, &Spoke::neighbor);
    return S_OK;
}

constexpr int NoSpoke = -1;

/// How many facets are reached from facet 0, itself included, given the spoke that shares the bar of each spoke.
std::size_t CountFan(const std::vector<int>& mates)
{
    std::size_t count = 1;
    // The first pass leaves facet 0 by spoke 0. If it comes back to facet 0 the fan is closed, and
    // a second pass would count its facets again. If it meets an open end, the second pass goes
    // the other way from spoke 1.
    for (const int start : {0, 1}) {
        for (int spoke = mates[start]; spoke != NoSpoke; spoke = mates[spoke ^ 1], ++count) {
            if (spoke / 2 == 0)
                return count;
        }
    }
    return count;
}

} // namespace

KEPStatus KEPPolyComputeNormal(const KEPIPolyMesh& mesh, const KEPIPolyVertexPositionConstLayer& positions,
                               const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int vertex,
                               KEPMathVector& normal)
{
    normal = {};
    KEPRawCollint facets;
    const KEPStatus status = neighborhood.GetFacetNeighborsOfVertex(vertex, facets);
    // Tested before the status, because a neighbourhood may report a vertex without facets as a
    // failure, as KEPPolyMeshNeighborhoodBase does with E_FAIL.
    if (facets.IsEmpty())
        return S_FALSE;
    KEP_TRY(status);

    for (const int facet : facets) {
        KEPPolyCorners corners;
        if (KEPFailed(mesh.GetTriangle(facet, corners.data())))
            continue;
        // Taking the corners cyclically keeps the orientation: at vertex 4, triangle (7, 4, 9)
        // gives the sides to 9 and then to 7. The angle weight makes the cut of a flat face
        // irrelevant: two coplanar triangles of 45 degrees add as much as one of 90.
        KEPMathVector sides[2];
        KEP_TRY(ReadSides(positions, vertex, corners.After(vertex), corners.Before(vertex), sides));
        normal += sides[0].Cross(sides[1]).Normalized() * sides[0].GetAngleTo(sides[1]);
    }
    return Answer(normal.Normalize());
}

KEPStatus KEPPolyComputeNormal(const KEPIPolyMesh& mesh, const KEPIPolyVertexPositionConstLayer& positions,
                               const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood,
                               const KEPPolyMeshPointDef& point, KEPMathVector& normal)
{
    const int count = point.GetNbVertices();
    if (count == 0)
        return E_FAIL;
    KEPStatus status = KEPPolyComputeNormal(mesh, positions, neighborhood, point.vertices[0], normal);
    KEPMathVector blend = normal * point.weights[0];
    for (int i = 1; i < count; ++i) {
        KEPMathVector next;
        status = KEPCombine(status, KEPPolyComputeNormal(mesh, positions, neighborhood, point.vertices[i], next));
        blend += next * point.weights[i];
    }
    // Until here normal holds the first vertex's own normal, which stays if the blend has no
    // direction. With a single vertex the weight has no effect.
    if (count > 1 && blend.Normalize())
        normal = blend;
    return status;
}

// Half the length of the cross product: perpendicular sides of 3 and 4 give 12 / 2 = 6.
double KEPPolyComputeTriangleArea(int a, int b, int c, const KEPIPolyVertexPositionConstLayer& positions)
{
    KEPMathVector sides[2];
    return KEPSucceeded(ReadSides(positions, a, b, c, sides)) ? sides[0].Cross(sides[1]).Norm() / 2 : 0;
}

KEPStatus KEPPolyDefaultAddTriangles(KEPIPolyMesh& mesh, unsigned int nbVertices, const double* coordinates,
                                     unsigned int nbTriangles, const int* indices, unsigned int indexMode)
{
    if (nbVertices == 0 || !coordinates || nbTriangles == 0 || !indices)
        return S_FALSE;
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    KEPStatus status = mesh.GetVertexPositionLayer(positions.Out());
    if (!positions)
        return status;

    // In offset mode vertex 2 has its x at offset 6, and 6 / 3 = 2. Dividing by 1 leaves a rank as
    // it is.
    const unsigned int stride = indexMode == KEPPolyCoordinateOffsetMode ? 3 : 1;
    const std::span corners(indices, 3 * std::size_t(nbTriangles));
    // Checked in full before the first AddVertex, so that a bad index leaves the mesh untouched.
    // The sign needs its own test because the division is unsigned and would make a negative index
    // a large positive one.
    if (std::ranges::any_of(corners, [&](int index) { return index < 0 || index / stride >= nbVertices; }))
        return E_FAIL;

    // The mesh chooses the ids, so the triangles go through this table from input rank to id.
    std::vector<int> ids(nbVertices);
    for (int& id : ids) {
        KEP_TRY(mesh.AddVertex(id));
        KEP_TRY(positions->Set(id, coordinates[0], coordinates[1], coordinates[2]));
        coordinates += 3;
    }
    for (std::size_t first = 0; first < corners.size() && KEPSucceeded(status); first += 3) {
        const int vertices[3] = {ids[corners[first] / stride], ids[corners[first + 1] / stride],
                                 ids[corners[first + 2] / stride]};
        int triangle = 0;
        status = mesh.AddTriangle(vertices, triangle);
    }
    return status;
}

KEPStatus KEPPolyDefaultGetPointOnMesh(const KEPIPolyMesh& mesh, KEPMathPoint& point)
{
    KEPRef<KEPIPolyMeshTriangleVertexIterator> triangles;
    if (const KEPStatus status = mesh.GetTriangleIterator(triangles.Out()); !triangles)
        return status;
    KEPRef<KEPIPolySurfaceVertexPositionConstLayer> positions;
    if (const KEPStatus status = mesh.GetVertexPositionLayer(positions.Out()); !positions)
        return status;

    triangles->Begin();
    if (triangles->End())
        return S_FALSE;
    const KEPStatus status = positions->Get((**triangles)[0], point);
    if (KEPFailed(status))
        point = {};
    return status;
}

KEPStatus KEPPolyDefaultIsBoundaryBar(const KEPIPolyMesh& mesh,
                                      const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int a, int b)
{
    KEPRawCollint facets;
    // One or three facets make a boundary; none, two or a failed lookup answer no.
    return Answer(KEPSucceeded(KEPPolyMeshGetFacetNeighborsOfBar(mesh, neighborhood, a, b, facets)) &&
                  facets.Size() % 2 == 1);
}

KEPStatus KEPPolyDefaultIsBoundaryVertex(const KEPIPolyMesh& mesh,
                                         const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int vertex)
{
    KEPRawCollint facets;
    std::vector<Spoke> spokes;
    if (KEPFailed(neighborhood.GetFacetNeighborsOfVertex(vertex, facets)) ||
        KEPFailed(ListSpokes(mesh, vertex, facets, spokes)))
        return S_FALSE;
    // The sorted spokes pair off unless some bar has an odd number of them.
    for (std::size_t i = 0; i < spokes.size(); i += 2) {
        // Two spokes per facet make the size even, so i + 1 stays in range. Sorted neighbours 3 3
        // 5 8 match at 3, then 5 differs from 8 and the answer is yes.
        if (spokes[i].neighbor != spokes[i + 1].neighbor)
            return S_OK;
    }
    return S_FALSE;
}

KEPStatus KEPPolyDefaultIsVertexManifold(const KEPIPolyMesh& mesh, int vertex, const KEPRawCollint& facets)
{
    if (facets.IsEmpty())
        return S_OK;
    std::vector<Spoke> spokes;
    if (KEPFailed(ListSpokes(mesh, vertex, facets, spokes)))
        return S_FALSE;

    std::vector<int> mates(spokes.size(), NoSpoke);
    for (std::size_t i = 1; i < spokes.size(); ++i) {
        const Spoke &previous = spokes[i - 1], &spoke = spokes[i];
        if (previous.neighbor != spoke.neighbor)
            continue;
        if (mates[previous.number] != NoSpoke)
            return S_FALSE; // a third facet on the bar
        mates[previous.number] = spoke.number;
        mates[spoke.number] = previous.number;
    }
    // Two closed fans of three facets that touch only at the vertex have 12 spokes, but the count
    // from facet 0 is 3, and 2 * 3 is not 12.
    return Answer(2 * CountFan(mates) == spokes.size());
}

KEPStatus KEPPolyMeshGetFacetNeighborsOfBar(const KEPIPolyMesh& mesh,
                                            const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int a, int b,
                                            KEPRawCollint& facets)
{
    facets.RemoveAll();
    const KEPStatus status = neighborhood.GetFacetNeighborsOfVertex(a, facets);
    KEP_TRY(status);
    // Filters in place: positions count from 1, and the write position never passes the one being
    // read, so no unread facet is lost.
    int nbKept = 0;
    for (const int facet : facets) {
        KEPPolyCorners corners;
        KEP_TRY(mesh.GetTriangle(facet, corners.data()));
        if (corners.Holds(b))
            facets[++nbKept] = facet;
    }
    facets.Resize(nbKept);
    return status;
}

KEPStatus KEPPolyMeshGetFacetNeighborsOfFacet(const KEPIPolyMesh& mesh,
                                              const KEPIPolySurfaceVertexFacetNeighborhood& neighborhood, int facet,
                                              KEPRawCollint& facets, KEPSetOfInt& seen, KEPRawCollint& ofFirst,
                                              KEPRawCollint& ofSecond, KEPRawCollint& ofThird)
{
    facets.RemoveAll();
    seen.RemoveAll();
    int corners[3];
    KEP_TRY(mesh.GetTriangle(facet, corners));
    KEP_TRY(neighborhood.GetFacetNeighborsOfVertex(corners[0], ofFirst));
    KEP_TRY(neighborhood.GetFacetNeighborsOfVertex(corners[1], ofSecond));
    KEP_TRY(neighborhood.GetFacetNeighborsOfVertex(corners[2], ofThird));
    for (const KEPRawCollint* ofCorner : {&ofFirst, &ofSecond, &ofThird}) {
        for (const int other : *ofCorner) {
            if (other != facet && seen.Insert(other) == S_FALSE)
                facets.Append(other);
        }
    }
    return S_OK;
}

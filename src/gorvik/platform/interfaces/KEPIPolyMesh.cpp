/*
 * Builds the default mesh queries on top of a few basic ones. Vertex queries ask the facet
 * neighbourhood, bar queries filter the triangles around one end of the bar, and triangle
 * adjacency repeats the bar query for each side. The calls go through virtual methods, so
 * overriding a lower query also changes the answers of those above it. Nothing is cached here:
 * each call fetches its layer or neighbourhood again, and the id ranges walk all the ids.
 */
#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>

namespace {

// The status is dropped on purpose: callers test the returned reference for null instead.
KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> NeighborhoodOf(const KEPIPolyMesh& mesh)
{
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> neighborhood;
    mesh.GetVertexFacetNeighborhood(neighborhood.Out());
    return neighborhood;
}

/// The smallest and largest id; 1 and 0 when there is none, so that a loop between them does not run.
std::pair<int, int> RangeOf(const KEPRef<KEPIPolyIndexIterator>& ids)
{
    std::pair range(std::numeric_limits<int>::max(), std::numeric_limits<int>::min());
    for (const int id : KEPEach(ids))
        range = {std::min(range.first, id), std::max(range.second, id)};
    return range.first <= range.second ? range : std::pair(1, 0);
}

bool Holds(const int vertices[3], int vertex)
{
    return vertices[0] == vertex || vertices[1] == vertex || vertices[2] == vertex;
}

// A failed query counts as 0, so an unknown vertex and a bar that no triangle uses look the same
// to the callers.
int CountTrianglesOfBar(const KEPIPolyMesh& mesh, int a, int b)
{
    KEPRawCollint triangles;
    return KEPSucceeded(mesh.GetTriangleNeighborsOfBar(a, b, triangles)) ? triangles.Size() : 0;
}

} // namespace

KEPStatus KEPIPolyMesh::GetFacetIterator(KEPIPolySurfaceFacetIterator*& iterator) const
{
    // A pointer to the derived iterator type cannot bind to the base reference parameter, so a
    // typed reference receives it first. Detach then passes the ownership to the caller.
    KEPRef<KEPIPolyMeshTriangleIterator> triangles;
    const KEPStatus status = GetTriangleIterator(triangles.Out());
    iterator = triangles.Detach();
    return status;
}

KEPStatus KEPIPolyMesh::GetFacet(int facet, KEPRawCollint& vertices) const
{
    int corners[3];
    KEP_TRY(GetTriangle(facet, corners));
    // Cleared only once the triangle has been read, so a failure leaves the caller's list as it
    // was.
    vertices.RemoveAll();
    for (const int corner : corners)
        vertices.Append(corner);
    return S_OK;
}

KEPStatus KEPIPolyMesh::AddTriangle(const int vertices[3], int& triangle, int)
{
    const KEPStatus status = AddTriangle(vertices, triangle);
    // S_FALSE counts as a success code, so it is turned into E_FAIL here: a caller that tests only
    // for success would otherwise take a refused triangle for an added one.
    return status == S_FALSE ? E_FAIL : status;
}

KEPStatus KEPIPolyMesh::GetTriangle(int triangle, int vertices[3], int neighbors[3]) const
{
    KEP_TRY(GetTriangle(triangle, vertices));
    // GetTriangleNeighborsOfTriangle reads the corners through the two-argument GetTriangle. An
    // override of it that called this form instead would recurse without end.
    return GetTriangleNeighborsOfTriangle(triangle, neighbors);
}

KEPStatus KEPIPolyMesh::GetBoundingBox(KEPMathBox& box) const
{
    return KEPPolyGetVertexBox(*this, box);
}

bool KEPIPolyMesh::IsVertexDefined(int vertex) const
{
    // With a position layer, a vertex is defined when its position reads as exactly S_OK. An
    // override of GetVertexPosition must therefore not call IsVertexDefined, or the two would call
    // each other endlessly. Without the layer, the vertices are searched one by one.
    if (KEPMathPoint position; KEPPolyPositionsOf(*this))
        return GetVertexPosition(vertex, position) == S_OK;
    for (const int defined : KEPEach(KEPPolyVerticesOf(*this))) {
        if (defined == vertex)
            return true;
    }
    return false;
}

bool KEPIPolyMesh::IsVertexReferenced(int vertex) const
{
    KEPRawCollint triangles;
    // The query also succeeds for a defined vertex that no triangle uses, so the list has to be
    // checked as well.
    return KEPSucceeded(GetTriangleNeighborsOfVertex(vertex, triangles)) && !triangles.IsEmpty();
}

bool KEPIPolyMesh::IsVertexManifold(int vertex) const
{
    const auto neighborhood = NeighborhoodOf(*this);
    return neighborhood && neighborhood->IsVertexManifold(vertex);
}

bool KEPIPolyMesh::IsHoleVertex(int vertex) const
{
    const auto neighborhood = NeighborhoodOf(*this);
    return neighborhood && neighborhood->IsBoundaryVertex(vertex);
}

int KEPIPolyMesh::GetMinVertexIndex() const
{
    return RangeOf(KEPPolyVerticesOf(*this)).first;
}

int KEPIPolyMesh::GetMaxVertexIndex() const
{
    return RangeOf(KEPPolyVerticesOf(*this)).second;
}

bool KEPIPolyMesh::IsBarValid(int a, int b) const
{
    return CountTrianglesOfBar(*this, a, b) > 0;
}

bool KEPIPolyMesh::IsBarManifold(int a, int b) const
{
    const int count = CountTrianglesOfBar(*this, a, b);
    // A bar with no triangle is not manifold either, so 0 is refused along with 3 and more.
    return count == 1 || count == 2;
}

bool KEPIPolyMesh::IsHoleBar(int a, int b) const
{
    return CountTrianglesOfBar(*this, a, b) == 1;
}

KEPStatus KEPIPolyMesh::GetBar(int first, int second, int& a, int& b, int& found) const
{
    a = b = found = 0;
    int corners[3];
    int others[3];
    KEP_TRY(GetTriangle(first, corners));
    KEP_TRY(GetTriangle(second, others));
    // A triangle shares all its bars with itself, so equal ids skip the loop and give E_FAIL. For
    // triangles (1, 2, 3) and (3, 2, 5), bar 0 fails because 1 is not in the second; bar 1 matches
    // and gives a = 2, b = 3.
    for (int bar = 0; bar < 3 && first != second; ++bar) {
        if (Holds(others, corners[bar]) && Holds(others, corners[(bar + 1) % 3])) {
            a = corners[bar];
            b = corners[(bar + 1) % 3];
            found = 1;
            return S_OK;
        }
    }
    return E_FAIL;
}

bool KEPIPolyMesh::IsTriangleDefined(int triangle) const
{
    int corners[3];
    return GetTriangle(triangle, corners) == S_OK;
}

int KEPIPolyMesh::GetMinTriangleIndex() const
{
    return RangeOf(KEPPolyTrianglesOf(*this)).first;
}

int KEPIPolyMesh::GetMaxTriangleIndex() const
{
    return RangeOf(KEPPolyTrianglesOf(*this)).second;
}

KEPStatus KEPIPolyMesh::GetVertexNeighborsOfVertex(int vertex, KEPRawCollint& vertices) const
{
    const auto neighborhood = NeighborhoodOf(*this);
    return neighborhood && IsVertexDefined(vertex) ? neighborhood->GetVertexNeighborsOfVertex(vertex, vertices)
                                                   : E_FAIL;
}

KEPStatus KEPIPolyMesh::GetTriangleNeighborsOfVertex(int vertex, KEPRawCollint& triangles) const
{
    triangles.RemoveAll();
    const auto neighborhood = NeighborhoodOf(*this);
    if (!neighborhood)
        return E_FAIL;
    // A neighbourhood does not know the vertices that no triangle uses.
    if (KEPFailed(neighborhood->GetFacetNeighborsOfVertex(vertex, triangles)) && !IsVertexDefined(vertex))
        return E_FAIL;
    // Sorting makes the order independent of how the neighbourhood lists its facets. The bar query
    // below keeps this order.
    std::sort(triangles.begin(), triangles.end());
    return S_OK;
}

KEPStatus KEPIPolyMesh::GetTriangleNeighborsOfBar(int a, int b, KEPRawCollint& triangles) const
{
    KEP_TRY(GetTriangleNeighborsOfVertex(a, triangles));
    // Of the triangles around a, those that also hold b remain. Equal ends are no bar, so a == b
    // drops every triangle.
    const auto last = std::remove_if(triangles.begin(), triangles.end(), [&](int triangle) {
        int corners[3];
        return a == b || KEPFailed(GetTriangle(triangle, corners)) || !Holds(corners, b);
    });
    triangles.Resize(static_cast<int>(last - triangles.begin()));
    // An empty list is still a success when both vertices exist and merely share no triangle;
    // E_FAIL means that a vertex is unknown.
    return !triangles.IsEmpty() || IsVertexDefined(b) ? S_OK : E_FAIL;
}

KEPStatus KEPIPolyMesh::GetTriangleNeighborsOfBar(int a, int b, int& first, int& second) const
{
    first = second = 0;
    KEPRawCollint triangles;
    KEP_TRY(GetTriangleNeighborsOfBar(a, b, triangles));
    switch (triangles.Size()) {
    case 0:
        return E_FAIL;
    case 1:
        // The list is indexed from 1. The only triangle goes into second, and first stays 0.
        second = triangles[1];
        return S_OK;
    case 2:
        // Ordered again here because an override of the list form may return the triangles in
        // another order.
        first = std::min(triangles[1], triangles[2]);
        second = std::max(triangles[1], triangles[2]);
        return S_OK;
    default:
        first = second = -1;
        return E_FAIL;
    }
}

KEPStatus KEPIPolyMesh::GetTriangleNeighborsOfTriangle(int triangle, int neighbors[3]) const
{
    int corners[3];
    KEP_TRY(GetTriangle(triangle, corners));
    KEPRawCollint ring;
    for (int bar = 0; bar < 3; ++bar) {
        KEP_TRY(GetTriangleNeighborsOfBar(corners[bar], corners[(bar + 1) % 3], ring));
        // Takes the triangle after this one in the ring, wrapping at the end. With ring (4, 9),
        // triangle 4 is at position 1, and 1 % 2 + 1 = 2 gives 9; triangle 9 is at 2, and 2 % 2 +
        // 1 = 1 gives 4. When three share the bar, (4, 9, 12), the neighbours form a cycle: 4 to
        // 9, 9 to 12, 12 to 4.
        neighbors[bar] = ring.Size() > 1 ? ring[ring.Locate(triangle) % ring.Size() + 1] : 0;
    }
    return S_OK;
}

KEPStatus KEPIPolyMesh::GetFaceFromTriangle(int triangle, int& face) const
{
    face = 0;
    return IsTriangleDefined(triangle) ? S_OK : E_FAIL;
}

KEPStatus KEPIPolyMesh::GetTrianglesFromFace(int face, KEPRawCollint& triangles) const
{
    triangles.RemoveAll();
    for (const int triangle : KEPEach(KEPPolyTrianglesOf(*this))) {
        // Asking through the virtual method lets a mesh that keeps faces override
        // GetFaceFromTriangle alone. A face without triangles gives an empty list and S_OK.
        if (int found = 0; GetFaceFromTriangle(triangle, found) == S_OK && found == face)
            triangles.Append(triangle);
    }
    return S_OK;
}

KEPStatus KEPIPolyMesh::InvertTriangle(int triangle)
{
    int corners[3];
    KEP_TRY(GetTriangle(triangle, corners));
    // Reverses the direction in which the triangle runs but keeps its first vertex: (1, 2, 3)
    // becomes (1, 3, 2). Bars 0 and 2 trade places, so neighbours read by bar index before the
    // call no longer match.
    std::swap(corners[1], corners[2]);
    return UpdateTriangle(triangle, corners);
}

KEPStatus KEPIPolyMesh::GetVertexPosition(int vertex, KEPMathPoint& position) const
{
    const auto positions = KEPPolyPositionsOf(*this);
    return positions ? positions->Get(vertex, position) : E_FAIL;
}

KEPStatus KEPIPolyMesh::SetVertexPosition(int vertex, const KEPMathPoint& position)
{
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    KEP_TRY(GetVertexPositionLayer(positions.Out()));
    // The layer is tested in addition to the status, so a success that hands out no layer still
    // ends in E_FAIL.
    return positions ? positions->Set(vertex, position) : E_FAIL;
}

KEPStatus KEPIPolyMesh::GetTrianglePoints(int triangle, KEPMathPoint& first, KEPMathPoint& second,
                                          KEPMathPoint& third) const
{
    int corners[3];
    KEP_TRY(GetTriangle(triangle, corners));
    // The points are written one after another, so when a later one fails the earlier ones have
    // already been overwritten.
    KEP_TRY(GetVertexPosition(corners[0], first));
    KEP_TRY(GetVertexPosition(corners[1], second));
    return GetVertexPosition(corners[2], third);
}

/*
 * Computes positions, normals, lengths and the bounding box from the position layer and the
 * topology. Vertex and bar normals are averaged from triangle normals, which come from the corner
 * points. Only the box is cached; the edits mark it stale, and the next query rebuilds it.
 */
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/editable/internal/KEPPolyMeshImplVertexLayers.h"

#include <algorithm>
#include <functional>

namespace {

KEPStatus GetMeanNormal(const KEPPolyMeshImpl& mesh, std::span<const int> triangles, KEPMathVector& normal)
{
    // The normals added have unit length, so a large triangle weighs no more than a small one: (1,
    // 0, 0) and (0, 0, 1) give about (0.71, 0, 0.71).
    KEPMathVector sum;
    for (const int triangle : triangles) {
        KEPMathVector ofTriangle;
        KEP_TRY(mesh.GetTriangleNormal(triangle, ofTriangle));
        sum += ofTriangle;
    }
    normal = sum.Normalized();
    return S_OK;
}

/// The first bar whose length no other comes before.
template <class ComesBefore>
KEPStatus GetExtremeBar(const KEPPolyMeshImpl& mesh, int triangle, ComesBefore comesBefore, int& bar)
{
    bar = -1;
    KEPMathPoint a, b, c;
    KEP_TRY(mesh.GetTrianglePoints(triangle, a, b, c));
    // Bar 0 joins a and b, bar 1 b and c, bar 2 c and a. Squared lengths sort like lengths and
    // need no root.
    const std::array lengths = {a.SquareDistanceTo(b), b.SquareDistanceTo(c), c.SquareDistanceTo(a)};
    // With std::greater the minimum is the longest bar. Ties go to the lowest index: squares 9,
    // 16, 16 give bar 1.
    bar = static_cast<int>(std::ranges::min_element(lengths, comesBefore) - lengths.begin());
    return S_OK;
}

} // namespace

KEPStatus KEPPolyMeshImpl::GetVertexPosition(int vertex, KEPMathPoint& position) const
{
    return _positions && IsVertexDefined(vertex) ? _positions->Get(vertex, position) : E_FAIL;
}

KEPStatus KEPPolyMeshImpl::GetBoundingBox(KEPMathBox& box) const
{
    // Sets the flag and tests its old value in one step, so later calls reuse the box until an
    // edit clears the flag.
    if (!std::exchange(_isBoxCurrent, true))
        ComputeBoundingBox(_box);
    box = _box;
    if (box.IsEmpty())
        return S_FALSE;
    // The box grows with the positions as they are given, not as they are stored.
    if (!HasDoublePrecisionVertexLayers())
        box = {KEPMathPointf(_box.GetLow()), KEPMathPointf(_box.GetHigh())};
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::ComputeBoundingBox(KEPMathBox& box) const
{
    box.SetEmpty();
    for (int vertex = GetMaxVertexIndex(); vertex > 0; --vertex) {
        // Removed ids leave gaps, which fail here and are skipped. Without a position layer the
        // box stays empty.
        if (KEPMathPoint position; GetVertexPosition(vertex, position) == S_OK)
            box.AddInside(position);
    }
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetVertexNormal(int vertex, KEPMathVector& normal) const
{
    return IsVertexDefined(vertex) ? GetMeanNormal(*this, _topology.FacetsOf(vertex), normal) : E_FAIL;
}

KEPStatus KEPPolyMeshImpl::GetBarNormal(int a, int b, KEPMathVector& normal) const
{
    normal = {};
    std::array<int, 2> triangles{};
    KEP_TRY(GetTriangleNeighborsOfBar(a, b, triangles[0], triangles[1]));
    // A bar with one triangle has 0 in the first slot, so {0, 7} is cut to {7} before averaging.
    return GetMeanNormal(*this, std::span(triangles).last(triangles[0] == 0 ? 1 : 2), normal);
}

KEPStatus KEPPolyMeshImpl::GetTriangleNormal(int triangle, KEPMathVector& normal) const
{
    KEPMathPoint a, b, c;
    KEP_TRY(GetTrianglePoints(triangle, a, b, c));
    // Follows the order of the corners: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives (0, 0, 1).
    normal = (b - a).Cross(c - a).Normalized();
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetBarLength(int a, int b, double& length) const
{
    length = 0;
    KEPMathPoint start, end;
    KEP_TRY(GetVertexPosition(a, start));
    KEP_TRY(GetVertexPosition(b, end));
    length = start.DistanceTo(end);
    return S_OK;
}

KEPStatus KEPPolyMeshImpl::GetMaximumBar(int triangle, int& bar) const
{
    return GetExtremeBar(*this, triangle, std::greater(), bar);
}

KEPStatus KEPPolyMeshImpl::GetMinimumBar(int triangle, int& bar) const
{
    return GetExtremeBar(*this, triangle, std::less(), bar);
}

bool KEPPolyMeshImpl::IsMaximumBar(int triangle, int a, int b) const
{
    int bar = 0;
    int longest = 0;
    // Among equally long bars only the first passes, so in a triangle with three equal lengths
    // that is bar 0 alone.
    return GetBarIndex(triangle, a, b, bar) == S_OK && GetMaximumBar(triangle, longest) == S_OK && bar == longest;
}

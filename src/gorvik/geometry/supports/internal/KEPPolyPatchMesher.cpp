/*
 * Turns a B-spline patch into mesh vertices and triangles, and decides how fine the grid must be.
 * A caller can compute a level of refinement from curves, refine the knots to that level, make a
 * mesh with room for the result, and let the mesher add first the vertices of a grid and then its
 * cells. The orientation, 1 or -1, ties the steps together: it turns both the normals and the
 * winding of the triangles, so the two stay in agreement.
 */
#include "gorvik/geometry/supports/internal/KEPPolyPatchMesher.h"

#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/platform/base/KEPZOLnull.h"

#include <algorithm>
#include <cmath>

namespace {

/// The largest squared distance from the chord at the stretch's three quarter points.
double ComputeUpperBoundOfDeviation(const KEPPolyMathCurve& curve, double start, double end)
{
    // The chord runs between the curve's points at both ends. Distances stay squared, which saves
    // the roots, so the caller must compare them with a squared tolerance.
    const KEPMathPoint from = curve.Evaluate(start);
    const KEPMathPoint to = curve.Evaluate(end);
    double largest = 0;
    for (const double fraction : {0.25, 0.5, 0.75})
        largest = std::max(largest, KEPPolyMathGeoUtil::ComputeSquareDistance(
                                        curve.Evaluate(std::lerp(start, end, fraction)), from, to));
    return largest;
}

bool IsFineEnough(const KEPPolyMathCurve& curve, double start, double end, double tolerance, int level)
{
    // Few samples say little about a curve, so the low levels must do better than the tolerance.
    constexpr double FactorOfLevel[] = {0.3, 0.4, 0.5, 0.6};
    // With a tolerance of 0.1, level 0 allows 0.03 and level 3 allows 0.06; from level 4 on the
    // full 0.1 holds.
    const double allowed = tolerance * (level < std::ssize(FactorOfLevel) ? FactorOfLevel[level] : 1);
    // A level is the number of cuts, so level 2 tests three pieces: 0 to 1/3, 1/3 to 2/3 and 2/3
    // to 1 of the stretch.
    const double nbPieces = level + 1.0;
    for (int piece = 0; piece <= level; ++piece) {
        if (ComputeUpperBoundOfDeviation(curve, std::lerp(start, end, piece / nbPieces),
                                         std::lerp(start, end, (piece + 1) / nbPieces)) > allowed * allowed)
            return false;
    }
    return true;
}

} // namespace

KEPPolyPatchMesher::KEPPolyPatchMesher(const KEPPolyMathCubicBSplineSurface& patch, KEPIPolyMesh& mesh, int orientation)
    : _patch(patch), _mesh(mesh), _orientation(orientation)
{
    // Both layers are fetched once here. Without normals every AddVertex fails; without UVs the
    // vertices are added all the same.
    mesh.GetVertexNormalLayer(_normals.Out());
    mesh.GetVertexUVLayer(_uvs.Out());
}

KEPStatus KEPPolyPatchMesher::AddVertex(const KEPMathVector2D& uv, int& vertex, const KEPMathPoint* position)
{
    KEPMathPoint point;
    KEPMathVector normal;
    // Evaluated even when a position is given, because the normal still comes from the patch.
    _patch.Evaluate(uv.x, uv.y, point, normal);
    if (!_normals || _mesh.AddVertex(position ? *position : point, vertex) != S_OK)
        return E_FAIL;
    KEP_TRY(_normals->Set(vertex, _orientation == -1 ? -normal : normal));
    return _uvs ? _uvs->Set(vertex, uv.x, uv.y) : S_OK;
}

KEPStatus KEPPolyPatchMesher::AddVertices(KEPPolyPatchGrid& grid)
{
    // The vertices are appended with v running fastest, the order that At relies on, so the list
    // must be empty on entry.
    grid.vertices.reserve(grid.us.size() * grid.vs.size());
    for (const double u : grid.us) {
        for (const double v : grid.vs)
            KEP_TRY(AddVertex({u, v}, grid.vertices.emplace_back()));
    }
    return S_OK;
}

KEPStatus KEPPolyPatchMesher::AddTriangle(int first, int second, int third)
{
    // Any orientation but 1 swaps the last two corners, which reverses the winding: 4, 5, 6
    // becomes 4, 6, 5.
    const int vertices[3] = {first, _orientation == 1 ? second : third, _orientation == 1 ? third : second};
    int triangle = 0;
    return _mesh.AddTriangle(vertices, triangle) == S_OK ? S_OK : E_FAIL;
}

KEPStatus KEPPolyPatchMesher::AddCells(const KEPPolyPatchGrid& grid)
{
    for (std::size_t row = 1; row < grid.us.size(); ++row) {
        for (std::size_t column = 1; column < grid.vs.size(); ++column) {
            // Both triangles of a cell share the diagonal from low to high and run
            // counter-clockwise in (u, v). A grid with fewer than two rows or columns gets no
            // triangles.
            const int low = grid.At(row - 1, column - 1);
            const int high = grid.At(row, column);
            KEP_TRY(AddTriangle(low, grid.At(row, column - 1), high));
            KEP_TRY(AddTriangle(low, high, grid.At(row - 1, column)));
        }
    }
    return S_OK;
}

std::optional<KEPMathVector2D> KEPPolyGetGridUV(const KEPPolyMathCubicBSplineSurface& patch, int number)
{
    // Numbers start at 1 and run along v first. With 3 knots in u and 4 in v, number 6 gives index
    // 5, hence u knot 1 and v knot 1; number 13 gives row 3 and is refused. Zero or less wraps to
    // a huge index, which the test on number catches.
    const std::size_t index = static_cast<std::size_t>(number) - 1;
    const std::size_t nv = patch.GetKnotsV().size();
    if (number < 1 || index / nv >= patch.GetKnotsU().size())
        return std::nullopt;
    return KEPMathVector2D{patch.GetKnotsU()[index / nv], patch.GetKnotsV()[index % nv]};
}

std::vector<double> KEPPolyRefineKnots(std::span<const double> knots, int level)
{
    std::vector<double> values;
    for (std::size_t span = 1; span < knots.size(); ++span) {
        // Step 0 yields the knot that opens the span, and the last knot is added after the loop,
        // so no inner knot is written twice. Knots 0, 1, 3 at level 1 become 0, 0.5, 1, 2, 3.
        for (int step = 0; step <= level; ++step)
            values.push_back(std::lerp(knots[span - 1], knots[span], step / (level + 1.0)));
    }
    values.push_back(knots.back());
    return values;
}

double KEPPolyCountRefinedKnots(std::span<const double> knots, int level)
{
    // Matches the size of KEPPolyRefineKnots without building the list: 3 knots at level 1 give 2
    // * 2 + 1 = 5.
    return static_cast<double>(knots.size() - 1) * (level + 1.0) + 1;
}

int KEPPolyComputeLevelOfRefinement(const KEPPolyMathCurve& curve, double start, double end, double tolerance,
                                    int maxLevel)
{
    int level = 0;
    // The maximum is returned without being tested, so that answer does not prove that the
    // tolerance is met.
    while (level < maxLevel && !IsFineEnough(curve, start, end, tolerance, level))
        ++level;
    return level;
}

KEPStatus KEPPolyMakePatchMesh(double nbVertices, double nbTriangles, KEPIPolyMesh*& mesh)
{
    // Tested while still doubles, since converting a value beyond the range of int is undefined.
    if (std::max(nbVertices, nbTriangles) > std::numeric_limits<int>::max())
        return E_OUTOFMEMORY;
    mesh = KEPPolyCompactMesh::New(KEPIPolyObject::eFloatPrecision, static_cast<int>(std::max(nbVertices, 0.0)),
                                   static_cast<int>(nbTriangles), true, false);
    return mesh ? S_OK : E_OUTOFMEMORY;
}

KEPStatus KEPPolyFindPatchOrientation(const KEPPolyMathCubicBSplineSurface& patch, const KEPIPolyMesh& coarse,
                                      const KEPMathVector2D& uv, int& orientation)
{
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    KEPMathVector meshNormal;
    if (KEPFailed(coarse.GetVertexNormalLayer(normals.Out())) || !normals)
        return E_FAIL;
    KEP_TRY(normals->Get(coarse.GetMinVertexIndex(), meshNormal));

    KEPMathPoint point;
    KEPMathVector patchNormal;
    patch.Evaluate(uv.x, uv.y, point, patchNormal);
    // Perpendicular normals, with a product of 0, count as opposed and give -1.
    orientation = meshNormal.Dot(patchNormal) > 0 ? 1 : -1;
    return S_OK;
}

int KEPPolyPatchOutcome(KEPStatus status)
{
    if (KEPSucceeded(status))
        return 1;
    KEPZOLnull();
    return 0;
}

/*
 * Refines a B-spline face into a mesh that meets the face's own edge lines. The lines are first
 * matched to the four sides of the patch, and a face that does not fit is refused before a mesh is
 * made. The mesher then gets the inner grid, the four corners and the points of the edges, in that
 * order, because the edges reuse the corner vertices. Last, the points of each edge are joined to
 * the row beside them, which relies on both chains running by increasing parameter. The
 * orientation is taken from the face's coarse mesh.
 */
#include "gorvik/geometry/supports/KEPPolyCubicBSplineSurfaceSupport.h"
#include "gorvik/geometry/supports/internal/KEPPolyFaceSides.h"
#include "gorvik/geometry/supports/internal/KEPPolyPatchMesher.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include <algorithm>

// The inner grid stops one row short of the border. Each edge is refined by itself, and a zipper of triangles joins it
// to the nearest row of the inner grid.

namespace {

using Patch = KEPPolyMathCubicBSplineSurface;

/// A side of the parameter rectangle. The corners are numbered counter-clockwise from the lowest.
struct Side {
    // The low corner also has the smaller grid number, so CollectEdges can match a line's ends by
    // minimum and maximum, whichever way the line runs.
    int lowCorner;
    int highCorner;
    bool runsAlongU;
    /// Whether the fixed parameter is at its maximum.
    bool isFar;
};

// The last side goes from corner 3 to corner 2, against the numbering, so that its parameter still
// increases from the low corner to the high one.
constexpr Side Sides[] = {{0, 3, false, false}, {0, 1, true, false}, {1, 2, false, true}, {3, 2, true, true}};

/// A mesh vertex, and its parameter along a side. A chain of them runs by increasing parameter.
struct ChainPoint {
    int vertex;
    double parameter;
};

using Chain = std::vector<ChainPoint>;

struct Edge {
    const KEPIPolySurfaceVertexLine* line = nullptr;
    Side side{};
    // Whether the line runs from the high corner to the low one. Its points are then turned round
    // once they are made.
    bool isReversed = false;
    /// Else its points lie on its own curve, as the neighbouring face's do.
    bool followsPatch = true;
    Chain points;
};

struct LineVertex {
    KEPMathPoint position;
    KEPMathVector tangent;
    KEPMathVector2D uv;
};

struct Refinement {
    double tolerance;
    // The limit for the edges, which may be 0. The grid goes by levelU and levelV instead.
    int maxLevel;
    bool hasAdaptiveEdges;
    int levelU;
    int levelV;
};

// With nu = 3 and nv = 4 these are 1, 9, 12 and 4.
std::array<int, 4> GridNumbersOfCorners(const Patch& patch)
{
    const int nu = static_cast<int>(patch.GetKnotsU().size());
    const int nv = static_cast<int>(patch.GetKnotsV().size());
    return {1, (nu - 1) * nv + 1, nu * nv, nv};
}

// A neighbour that is no mesh, or that has no support, answers false, so an edge towards it stays
// on the patch.
bool HasOtherKindOfSupport(const KEPIPolySurface* surface)
{
    KEPRef<KEPIPolySurfaceSupport> support;
    if (KEPIPolyMesh::Cast(surface))
        surface->GetSupport(support.Out());
    return support && !support->CastAsCubicBSplineSurface();
}

/// E_FAIL unless each edge of the face is a line along a whole side of the patch, and each side has one.
KEPStatus CollectEdges(const Patch& patch, const KEPPolyFace& face, std::vector<Edge>& edges)
{
    const std::array<int, 4> corners = GridNumbersOfCorners(patch);
    for (const auto& [line, neighbors] : KEPPolyGetFaceSides(face)) {
        // A fifth line could only double a side. Four lines may still share one, which the check
        // at the end refuses because another side is then without an edge.
        if (!line || edges.size() == std::size(Sides))
            return E_FAIL;
        const int first = line->GetSurfaceVertex(line->GetStartVertex());
        const int last = line->GetSurfaceVertex(line->GetEndVertex());
        const Side* side = std::ranges::find_if(Sides, [&](const Side& candidate) {
            return corners[candidate.lowCorner] == std::min(first, last) &&
                   corners[candidate.highCorner] == std::max(first, last);
        });
        if (side == std::end(Sides))
            return E_FAIL;
        edges.push_back({line, *side, first > last, std::ranges::none_of(neighbors, HasOtherKindOfSupport), {}});
    }
    // Without an edge on a side, the strip between that side and the interior would stay open.
    const auto hasEdge = [&](const Side& side) {
        return std::ranges::any_of(edges, [&](const Edge& edge) {
            return edge.side.lowCorner == side.lowCorner && edge.side.highCorner == side.highCorner;
        });
    };
    return std::ranges::all_of(Sides, hasEdge) ? S_OK : E_FAIL;
}

KEPStatus MakeMesh(const Patch& patch, const std::vector<Edge>& edges, const Refinement& refinement,
                   KEPIPolyMesh*& mesh)
{
    // Counted in double, so that large products cannot overflow an int. Four knots each way at
    // level 1 give 7 rows and 7 columns, so 5 * 5 inner points and 4 * 4 inner cells. Edges of
    // three bars have 6 pieces each, which makes 24 border points.
    const double rows = KEPPolyCountRefinedKnots(patch.GetKnotsU(), refinement.levelU);
    const double columns = KEPPolyCountRefinedKnots(patch.GetKnotsV(), refinement.levelV);
    const double piecesPerBar = std::max(refinement.levelU, refinement.levelV) + 1.0;
    double nbBorderPoints = 0;
    double widestStrip = std::max(rows, columns) - 1;
    for (const Edge& edge : edges) {
        const double nbPieces = (edge.line->GetNbVertices() - 1) * piecesPerBar;
        nbBorderPoints += nbPieces;
        widestStrip = std::max(widestStrip, nbPieces);
    }
    // Around the closed border there are as many points as pieces, so no corner counts twice. A
    // strip takes one triangle for each piece of either chain, hence twice the widest count. The
    // example reserves 2 * (16 + 4 * 6) = 80 triangles, of which 32 + 4 * (6 + 4) = 72 are used.
    return KEPPolyMakePatchMesh((rows - 2) * (columns - 2) + nbBorderPoints,
                                2 * ((rows - 3) * (columns - 3) + 4 * widestStrip), mesh);
}

KEPStatus FindOrientation(const Patch& patch, const KEPIPolyMesh& coarse, int& orientation)
{
    KEPRef<KEPIPolySurfaceVertexUVConstLayer> uvs;
    if (KEPFailed(coarse.GetVertexUVLayer(uvs.Out())) || !uvs)
        return E_FAIL;
    KEPMathVector2D uv;
    // Grid point 1 lies at the first knot both ways, so that parameter stands in when the first
    // vertex has none.
    if (uvs->Get(coarse.GetMinVertexIndex(), uv.x, uv.y) != S_OK)
        uv = {patch.GetKnotsU()[0], patch.GetKnotsV()[0]};
    return KEPPolyFindPatchOrientation(patch, coarse, uv, orientation);
}

std::vector<double> InnerValues(std::span<const double> knots, int level)
{
    const std::vector<double> values = KEPPolyRefineKnots(knots, level);
    // Something is left only from three values up, which is what two knots give at level 1.
    return {values.begin() + 1, values.end() - 1};
}

/// The vertices that are not grid points get parameters spread evenly between those that are.
KEPStatus ReadLine(const Patch& patch, const KEPIPolySurfaceVertexLine& line, std::vector<LineVertex>& vertices)
{
    KEPRef<KEPIPolyCurveVertexTangentConstLayer> tangents;
    if (KEPFailed(line.GetVertexTangentLayer(tangents.Out())) || !tangents)
        return E_FAIL;
    // The line starts and ends at corners, as CollectEdges has checked, so vertex 0 is known from
    // the first turn and the last vertex closes the last gap.
    std::size_t known = 0;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(line))) {
        LineVertex& read = vertices.emplace_back();
        KEP_TRY(line.GetVertexPosition(vertex, read.position));
        KEP_TRY(tangents->Get(vertex, read.tangent));
        const std::optional<KEPMathVector2D> uv = KEPPolyGetGridUV(patch, line.GetSurfaceVertex(vertex));
        if (!uv)
            continue;
        read.uv = *uv;
        const std::size_t last = vertices.size() - 1;
        // With known at 2 and last at 5, vertices 3 and 4 get 1/3 and 2/3 of the way. Between
        // neighbouring grid points there is nothing to fill.
        for (std::size_t between = known + 1; between < last; ++between)
            vertices[between].uv =
                vertices[known].uv +
                (*uv - vertices[known].uv) * (static_cast<double>(between - known) / static_cast<double>(last - known));
        known = last;
    }
    return vertices.size() >= 2 ? S_OK : E_FAIL;
}

KEPPolyMathCubicBezierCurve CurveOfBar(const LineVertex& start, const LineVertex& end)
{
    // A line's tangents may run against the order of its vertices. The start tangent decides for
    // both ends; the one at the end is passed pointing back into the bar.
    const bool tangentsRunBackward = start.tangent.Dot(end.position - start.position) < 0;
    return {start.position, end.position, tangentsRunBackward ? -start.tangent : start.tangent,
            tangentsRunBackward ? end.tangent : -end.tangent};
}

KEPStatus VertexLineRefinement(const Patch& patch, const Refinement& refinement, const std::array<int, 4>& corners,
                               Edge& edge, KEPPolyPatchMesher& mesher)
{
    std::vector<LineVertex> vertices;
    KEP_TRY(ReadLine(patch, *edge.line, vertices));
    // Returns the vertex number of the new chain point for the mesher to fill in. The reference
    // holds only until the next append.
    const auto append = [&](const KEPMathVector2D& uv) -> int& {
        return edge.points.emplace_back(ChainPoint{0, edge.side.runsAlongU ? uv.x : uv.y}).vertex;
    };

    append(vertices.front().uv);
    for (std::size_t bar = 0; bar + 1 < vertices.size(); ++bar) {
        const KEPPolyMathCubicBezierCurve curve = CurveOfBar(vertices[bar], vertices[bar + 1]);
        const int level = refinement.hasAdaptiveEdges
                              ? KEPPolyComputeLevelOfRefinement(curve, 0, 1, refinement.tolerance, refinement.maxLevel)
                              : refinement.maxLevel;
        // A bar adds its start and its inner points and leaves its end to the next bar. The first
        // bar skips its start, the corner appended above. At level 3 the inner points lie at t =
        // 0.25, 0.5 and 0.75.
        for (int step = bar == 0 ? 1 : 0; step <= level; ++step) {
            const double t = step / (level + 1.0);
            const KEPMathVector2D uv = vertices[bar].uv + (vertices[bar + 1].uv - vertices[bar].uv) * t;
            const KEPMathPoint onCurve = curve.Evaluate(t);
            KEP_TRY(mesher.AddVertex(uv, append(uv), edge.followsPatch ? nullptr : &onCurve));
        }
    }
    append(vertices.back().uv);

    // Must come before the corners are filled in, since only now is the front the low corner. Both
    // ends held the number 0 until here; with the shared vertices, adjoining edges meet without
    // doubles.
    if (edge.isReversed)
        std::ranges::reverse(edge.points);
    edge.points.front().vertex = corners[edge.side.lowCorner];
    edge.points.back().vertex = corners[edge.side.highCorner];
    return S_OK;
}

Chain InnerChainOf(const KEPPolyPatchGrid& grid, const Side& side)
{
    const std::vector<double>& along = side.runsAlongU ? grid.us : grid.vs;
    // The row is counted along the parameter that the side holds fixed: the first lies next to a
    // near side, the last next to a far one.
    const std::size_t row = side.isFar ? (side.runsAlongU ? grid.vs : grid.us).size() - 1 : 0;
    Chain chain;
    for (std::size_t index = 0; index < along.size(); ++index)
        chain.push_back({side.runsAlongU ? grid.At(index, row) : grid.At(row, index), along[index]});
    return chain;
}

/// Fans from a pivot on one chain along the other until that one has passed the pivot; then they change roles.
KEPStatus TriangulateBorder(const Edge& edge, const Chain& inner, KEPPolyPatchMesher& mesher)
{
    // How far the other chain must be ahead before the roles change, so that equal parameters that
    // differ by rounding do not count as passed.
    constexpr double Lead = 0.01;
    std::span<const ChainPoint> pivot = inner;
    std::span<const ChainPoint> other = edge.points;
    // Walking by increasing parameter, the interior is on the left at the lowest v and the highest
    // u, and on the right at the other two sides. The vertex order below depends on it, so that
    // the triangles of all four strips turn the same way in (u, v).
    bool pivotIsOnTheLeft = edge.side.runsAlongU != edge.side.isFar;
    while (other.size() > 1) {
        KEP_TRY(mesher.AddTriangle(pivot[0].vertex, other[pivotIsOnTheLeft ? 0 : 1].vertex,
                                   other[pivotIsOnTheLeft ? 1 : 0].vertex));
        other = other.subspan(1);
        // Each turn uses up one piece of one chain. With edge points at 0, 0.5 and 1 and an inner
        // pivot at 0.5, the pieces up to 0.5 and up to 1 are taken; 1 is past 0.51, so that edge
        // point becomes the pivot. Once a chain is used up, its last point stays the pivot for the
        // rest of the other.
        if (other.size() == 1 || (pivot.size() > 1 && other[0].parameter > pivot[0].parameter + Lead)) {
            std::swap(pivot, other);
            pivotIsOnTheLeft = !pivotIsOnTheLeft;
        }
    }
    return S_OK;
}

KEPStatus RefineWithEdges(const Patch& patch, const KEPPolyFace& face, const KEPIPolyMesh& coarse,
                          const Refinement& refinement, KEPIPolyMesh*& mesh)
{
    std::vector<Edge> edges;
    int orientation = 0;
    KEP_TRY(CollectEdges(patch, face, edges));
    KEP_TRY(MakeMesh(patch, edges, refinement, mesh));
    KEP_TRY(FindOrientation(patch, coarse, orientation));

    KEPPolyPatchMesher mesher(patch, *mesh, orientation);
    KEPPolyPatchGrid grid{InnerValues(patch.GetKnotsU(), refinement.levelU),
                          InnerValues(patch.GetKnotsV(), refinement.levelV)};
    KEP_TRY(mesher.AddVertices(grid));
    std::array<int, 4> corners{};
    for (std::size_t corner = 0; corner < corners.size(); ++corner)
        KEP_TRY(
            mesher.AddVertex(KEPPolyGetGridUV(patch, GridNumbersOfCorners(patch)[corner]).value(), corners[corner]));
    KEP_TRY(mesher.AddCells(grid));

    for (Edge& edge : edges)
        KEP_TRY(VertexLineRefinement(patch, refinement, corners, edge, mesher));
    for (const Edge& edge : edges)
        KEP_TRY(TriangulateBorder(edge, InnerChainOf(grid, edge.side), mesher));
    return S_OK;
}

} // namespace

int KEPPolyCubicBSplineSurfaceSupport::RefineGridUniformelyWithEdges(KEPPolyFace* face, KEPIPolyMesh*& mesh,
                                                                     double tolerance, int maxLevel, int mode) const
{
    const KEPIPolyMesh* coarse = KEPPolyGetFaceMesh(face);
    if (!HasGrid() || !coarse)
        return KEPPolyPatchOutcome(E_FAIL);

    // The grid needs level 1 at least: with two knots either way there would otherwise be no inner
    // row to join the edges to. The edges accept 0 and then keep one piece for each bar.
    const int gridLevel = std::max(maxLevel, 1);
    Refinement refinement{tolerance, std::max(maxLevel, 0), mode == eAdaptiveEdges || mode == eAdaptiveGrid, gridLevel,
                          gridLevel};
    if (mode == eAdaptiveGrid)
        ComputeMaxRefinementLevel(tolerance, refinement.maxLevel, refinement.levelU, refinement.levelV);
    return KEPPolyPatchOutcome(RefineWithEdges(*_surface, *face, *coarse, refinement, mesh));
}

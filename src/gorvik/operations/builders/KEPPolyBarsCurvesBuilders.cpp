/*
 * Converts both ways between bars, which are pairs of mesh vertices carrying supports, and curves.
 * One builder numbers the bars by their combination of supports, chains them into lines with those
 * numbers, cuts closed lines in two and records the supports of each curve by its pointer. The
 * other walks each curve, finds or adds a mesh vertex for each of its vertices and joins
 * neighbours with bars that take the curve's support.
 */
#include "gorvik/operations/builders/KEPPolyBarsCurvesBuilders.h"

#include "gorvik/geometry/bars/KEPPolyBars.h"
#include "gorvik/geometry/bars/KEPPolySupportLayers.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/operations/builders/KEPPolyBarsToPolyCurveFactory.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

namespace {

template <class Layer>
int SupportOf(const Layer* layer, int element)
{
    // Support 0 stands for none: no layer, element 0 (such as a missing neighbour triangle), or a
    // failed read.
    int support = 0;
    return layer && element != 0 && KEPSucceeded(layer->Get(element, support)) ? support : 0;
}

/// The supports of the triangles along a bar, the smaller first.
std::pair<int, int> FacetSupportsOf(const KEPIPolyMesh& mesh, const KEPPolySurfaceFacetSupportLayer& supports,
                                    const KEPPolyBars& bars, int bar)
{
    int first = 0, second = 0, left = 0, right = 0;
    bars.GetBar(bar, first, second);
    mesh.GetTriangleNeighborsOfBar(first, second, left, right);
    // Sorting makes the pair independent of the bar's direction: 7 on the left and 3 on the right
    // gives (3, 7), and so does the reverse. The braces matter, as this form returns values, not
    // references to temporaries.
    return std::minmax({SupportOf(&supports, left), SupportOf(&supports, right)});
}

KEPRef<KEPIPolyCurve> NewLine(KEPIPolyMesh& mesh, std::span<const int> meshVertices)
{
    const auto line = KEPAdopt(KEPPolyMeshVertexLine::New(mesh));
    for (int index = 0; const int vertex : meshVertices)
        line->AppendMeshVertex(vertex, index);
    return line;
}

// Cuts a closed line into two open ones that share both end vertices. For a loop a, b, c, d,
// eCutLastBar cuts at index 3 and gives a-b-c-d and d-a; any other mode cuts at index 2 and gives
// a-b-c and c-d-a.
std::array<KEPRef<KEPIPolyCurve>, 2> CutLoop(KEPIPolySurfaceVertexLine& loop, int closedMode)
{
    KEPIPolyMesh& mesh = *loop.GetSurface()->CastToTriMesh();
    std::vector<int> round;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(loop)))
        round.push_back(loop.GetSurfaceVertex(vertex));
    const std::size_t cut =
        closedMode == KEPPolyCurvesFromBarsBuilder::eCutLastBar ? round.size() - 1 : round.size() / 2;
    // Repeating the first vertex lets the second line run back to the start. It comes after the
    // cut is worked out, which counts each vertex once.
    round.push_back(round.front());
    return {NewLine(mesh, std::span(round).first(cut + 1)), NewLine(mesh, std::span(round).subspan(cut))};
}

KEPStatus GetMeshVertex(const KEPIPolyCurve& curve, int vertex, KEPIPolyMesh& mesh, int& meshVertex)
{
    // A line on the surface already names mesh vertices, so these are reused; any other curve has
    // its position added to the mesh as a vertex.
    if (const KEPIPolySurfaceVertexLine* line = curve.CastToSurfaceVertexLine()) {
        meshVertex = line->GetSurfaceVertex(vertex);
        return S_OK;
    }
    KEPMathPoint position;
    KEP_TRY(curve.GetVertexPosition(vertex, position));
    return mesh.AddVertex(position, meshVertex);
}

} // namespace

KEPStatus KEPPolyCurvesFromBarsBuilder::Build(const KEPIPolyMesh& mesh,
                                              const KEPPolySurfaceFacetSupportLayer& facetSupports,
                                              const KEPPolyBars& bars, const KEPPolyBarsBarSupportLayer& barSupports,
                                              const KEPPolyBarsBarSupportLayer* secondBarSupports,
                                              KEPListPtrKEPIPolyCurve& curves, KEPMapOfPtrToInt& curveSupports,
                                              KEPMapOfPtrToInt* secondCurveSupports, int closedMode)
{
    KEPHashMap<std::array<int, 4>, int> groups;
    const auto groupOfBar = KEPMake<KEPPolyBarsBarSupportLayer>(bars);
    for (const int bar : KEPEach(KEPPolyBarsBarIterator(bars))) {
        const auto [smaller, larger] = FacetSupportsOf(mesh, facetSupports, bars, bar);
        const std::array supports{SupportOf(&barSupports, bar), SupportOf(secondBarSupports, bar), smaller, larger};
        // Groups are numbered from 1 in order of first meeting: supports (5,0,3,7), (5,0,3,7),
        // (5,0,3,8) give 1, 1, 2.
        groupOfBar->Set(bar, groups.FindOrInsert(supports, groups.Size() + 1).first);
    }

    for (KEPPolyBarsMeshVertexLineIterator chain(mesh, bars, groupOfBar.Get()); !chain.End(); ++chain) {
        const auto handOut = [&](KEPRef<KEPIPolyCurve> curve) {
            // The first bar speaks for the whole line, which relies on a chain staying within one
            // group. Both halves of a cut loop get the same supports.
            curveSupports[curve.Get()] = SupportOf(&barSupports, chain.GetFirstBar());
            if (secondCurveSupports)
                (*secondCurveSupports)[curve.Get()] = SupportOf(secondBarSupports, chain.GetFirstBar());
            // Detach comes last because it empties the reference whose pointer keys the maps. The
            // list receives that reference.
            curves.Append(curve.Detach());
        };
        if (const auto line = KEPAdopt(chain.GetCurve()); line->IsClosed())
            std::ranges::for_each(CutLoop(*line->CastToSurfaceVertexLine(), closedMode), handOut);
        else
            handOut(line);
    }
    return S_OK;
}

KEPStatus KEPPolyBarsFromCurvesBuilder::Build(const KEPListPtrKEPIPolyCurve& curves,
                                              const KEPMapOfPtrToInt& curveSupports, KEPIPolyMesh& mesh,
                                              KEPPolyBars& bars, KEPPolyBarsBarSupportLayer* barSupports)
{
    KEPStatus status = S_OK;
    for (const KEPIPolyCurve* curve : curves) {
        // The vertex numbers of a surface line mean something only on its own mesh, so a line from
        // elsewhere is refused. Bars of earlier curves stay when a later one fails.
        if (!curve || (curve->CastToSurfaceVertexLine() && !curve->IsLyingOn(mesh)))
            return E_FAIL;
        if (curve->GetNbVertices() < 2)
            continue;

        const auto addBar = [&](int first, int second) {
            int bar = 0;
            const KEPStatus added = bars.AddBar(first, second, bar);
            // The support is set only on plain S_OK; any other status goes back with the bar's
            // support left alone.
            return added == S_OK && barSupports ? barSupports->Set(bar, curveSupports.GetOr(curve)) : added;
        };
        int start = 0, end = 0;
        for (const int vertex : KEPEach(KEPPolyVerticesOf(*curve))) {
            // Keeps the last mesh vertex before end is overwritten. The walk has to meet the start
            // vertex first, since it alone adds no bar.
            const int previous = end;
            KEP_TRY(GetMeshVertex(*curve, vertex, mesh, end));
            if (vertex == curve->GetStartVertex())
                start = end;
            else
                KEP_TRY(status = addBar(previous, end));
        }
        // A closed curve a, b, c has got the bars a-b and b-c so far; this adds c-a.
        if (curve->IsClosed())
            KEP_TRY(status = addBar(end, start));
    }
    return status;
}

/*
 * Times the building of a bar graph from a body of one meshed face, on a torus and on a disc whose
 * triangles all meet at one vertex, and then the merging of nodes in such a graph. The bodies are
 * made before the timed loops, so filling a mesh and making its face cost nothing in the results.
 * The torus build keeps its graph after the loop, because a walk over it then counts what the
 * iterators allocate. The merges work on a graph that was built beforehand and is changed in
 * place.
 */
#include "gorvik/bargraph/building/KEPPolyBodyBarGraphBuilder.h"
#include "gorvik/bargraph/graph/KEPPolyBarGraphIterators.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

#include "benchmarks/support/Torus.h"

namespace {

KEPRef<KEPPolyBody> MakeTorusBodyWithNormals(const benchmark::State& state)
{
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(true, false));
    FillTorus(*mesh, state);
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    body->MakeFace(*mesh);
    return body;
}

/// Walks every node, its bars, its fans and the triangles before its bars, and every bar; answers the steps taken.
std::size_t WalkEverything(const KEPPolyBarGraph& bars)
{
    std::size_t steps = 0;
    for (KEPPolyBarGraphNodeIterator node(bars); !node.End(); ++node) {
        KEPPolyBarGraphNodeBarIterator nodeBars(bars, *node);
        for (nodeBars.Begin(); !nodeBars.End(); ++nodeBars) {
            // This iterator is set up again for each pair of node and bar, so an allocation made
            // in its constructor or in Begin would show up many times in the count taken by
            // BarGraphBuild.
            KEPPolyBarGraphNodeBarLoopIterator corners(bars);
            for (corners.Begin(*node, *nodeBars); !corners.End(); ++corners)
                ++steps;
        }
        KEPPolyBarGraphNodeFullFanIterator fan(bars);
        for (fan.Begin(*node); !fan.End(); ++fan)
            ++steps;
    }
    for (KEPPolyBarGraphBarIterator bar(bars); !bar.End(); ++bar) {
        for (KEPPolyBarGraphNodeNodeBarIterator joining(bars, bars.Node0(*bar), bars.Node1(*bar)); !joining.End();
             ++joining)
            ++steps;
    }
    // The total gives the walk a result that the caller can pass to DoNotOptimize, so that the
    // loops cannot be dropped as dead code.
    return steps;
}

void BarGraphBuild(benchmark::State& state)
{
    const auto body = MakeTorusBodyWithNormals(state);
    // Declared outside the loop because the walk below still needs the graph once the timing is
    // over.
    KEPPolyBodyBarGraph graph;
    for (auto _ : state) {
        if (KEPPolyBodyBarGraphBuilder(true, 0).AddPolyBody(*body, nullptr, graph) != S_OK)
            state.SkipWithError("the build failed");
    }
    SetBudget(state, 8);
    std::size_t steps = 0;
    // The walk runs once, outside the timed loop, and its limit is 0: a single heap allocation by
    // one of the iterators goes over it.
    const std::size_t allocations = AllocationsOf([&] { steps = WalkEverything(graph.GetBarGraph()); });
    benchmark::DoNotOptimize(steps);
    ReportAtMost(state, "allocations of the iterators", static_cast<double>(allocations), 0);
}
GORVIK_BENCHMARK(BarGraphBuild);

/// A disc of triangles round one vertex.
KEPRef<KEPPolyBody> MakeDiscBody(int nbTriangles)
{
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(true, false));
    int id = 0;
    // The centre goes in first and so becomes vertex 1, and the rim takes 2 to nbTriangles + 1.
    mesh->AddVertex(KEPMathPoint(0, 0, 0), id);
    for (int rim = 0; rim < nbTriangles; ++rim) {
        const double angle = 2 * std::numbers::pi * rim / nbTriangles;
        mesh->AddVertex(KEPMathPoint(std::cos(angle), std::sin(angle), 0), id);
    }
    // The modulo closes the disc: with 4 triangles, the last one (rim = 3) has the corners 1, 5
    // and 2 + 4 % 4 = 2, which is the first rim vertex again.
    for (int rim = 0; rim < nbTriangles; ++rim)
        mesh->AddTriangle(std::array{1, 2 + rim, 2 + (rim + 1) % nbTriangles}.data(), id);
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    body->MakeFace(*mesh);
    return body;
}

void BarGraphBuildDisc(benchmark::State& state)
{
    const int nbTriangles = ScaledCount(state, 80000);
    const auto body = MakeDiscBody(nbTriangles);
    for (auto _ : state) {
        // A fresh graph for each pass keeps the bars at node 1 those of a single build. The disc
        // is closed, so the centre has as many bars as there are triangles; an open fan would have
        // one more.
        KEPPolyBodyBarGraph graph;
        if (KEPPolyBodyBarGraphBuilder(true, 0).AddPolyBody(*body, nullptr, graph) != S_OK ||
            graph.GetBarGraph().GetNbBars(1) != static_cast<unsigned int>(nbTriangles))
            state.SkipWithError("the build failed");
    }
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BarGraphBuildDisc);

void BarGraphMergeNodes(benchmark::State& state)
{
    KEPPolyBodyBarGraph graph;
    KEPPolyBodyBarGraphBuilder(true, 0).AddPolyBody(*MakeTorusBodyWithNormals(state), nullptr, graph);
    const KEPPolyBarGraph& bars = graph.GetBarGraph();
    // Bars 1, 14, 27 and so on are tried. Only a merge that answers S_OK lowers left, so refused
    // ones are made up for by later bars, until the wanted number is reached or the bar indices
    // run out.
    for (auto _ : state) {
        // Bars far enough apart that few merges meet.
        for (unsigned int bar = 1, left = ScaledCount(state, 100'000); left > 0 && bar <= bars.GetMaxBarIndex();
             bar += 13)
            left -= graph.MergeNodes(bars.Node0(bar), bars.Node1(bar)) == S_OK;
    }
    SetBudget(state, 3);
}
GORVIK_BENCHMARK(BarGraphMergeNodes);

} // namespace

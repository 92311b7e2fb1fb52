#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

#include "benchmarks/support/Budget.h"

namespace {

/// Reads every position of a curve, through its vertex iterator, GetVertexPosition and its position layer.
void ReadEveryPosition(const KEPIPolyCurve& curve)
{
    KEPRef<KEPIPolyCurveVertexIterator> vertices;
    KEPRef<KEPIPolyCurveVertexPositionConstLayer> positions;
    if (curve.GetVertexIterator(vertices.Out()) != S_OK || curve.GetVertexPositionLayer(positions.Out()) != S_OK)
        return;
    for (vertices->Begin(); !vertices->End(); ++*vertices) {
        KEPMathPoint byCall;
        KEPMathPoint byLayer;
        curve.GetVertexPosition(vertices->Get(), byCall);
        positions->Get(vertices->Get(), byLayer);
        benchmark::DoNotOptimize(byCall);
        benchmark::DoNotOptimize(byLayer);
    }
}

void PolyLineAppend(benchmark::State& state)
{
    const int count = ScaledCount(state, 1'000'000);
    const KEPRef<KEPIPolyCurve> line = KEPAdopt(KEPPolyLine::New());
    for (auto _ : state) {
        int vertex = 0;
        for (int i = 0; i < count; ++i)
            line->AppendVertex(KEPMathPoint(i, 1, 2), vertex);
    }
    SetBudget(state, 0.6);
    // The iterator and the layer, and nothing for each vertex.
    ReportAtMost(state, "allocations to read every position",
                 static_cast<double>(AllocationsOf([&] { ReadEveryPosition(*line); })), 2);
}
GORVIK_BENCHMARK(PolyLineAppend);

/// A strip of two rows of unit squares, and a line along its lower row, whose vertex x stands on mesh vertex 1 + x.
struct LineOnStrip {
    explicit LineOnStrip(int length) : mesh(KEPAdopt(KEPPolyMeshImpl::New(false, false)))
    {
        int id = 0;
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x <= length; ++x)
                mesh->AddVertex(KEPMathPoint(x, row, 0), id);
        }
        for (int x = 1; x <= length; ++x) {
            const int up = x + length + 1;
            for (const auto& triangle : {std::array{x, x + 1, up + 1}, std::array{x, up + 1, up}})
                mesh->AddTriangle(triangle.data(), id);
        }
        line = KEPAdopt(KEPPolyMeshVertexLine::New(*mesh));
        for (int x = 1; x <= length + 1; ++x)
            line->AppendMeshVertex(x, id);
    }

    KEPRef<KEPPolyMeshImpl> mesh;
    KEPRef<KEPPolyMeshVertexLine> line;
};

struct MoveCounter final : KEPIPolyCurveObserver {
    KEPStatus ReactToCurveVertexMoved(const KEPIPolyCurve&, int, const KEPMathPoint&) override
    {
        ++nbMoves;
        return S_OK;
    }
    int nbMoves = 0;
};

/// The line follows splits of the mesh's bars under its far half, each found among 120,000 vertices.
void SurfaceVertexLineFollowsSplitsAtItsEnd(benchmark::State& state)
{
    const int length = ScaledCount(state, 120'000);
    const LineOnStrip strip(length);
    for (auto _ : state) {
        int added = 0;
        for (int x = length / 2; x < length; ++x)
            strip.mesh->SplitBar(x + 1, x + 2, added);
    }
    if (strip.line->GetNbVertices() != length + 1 + length - length / 2)
        state.SkipWithError("the line missed splits");
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(SurfaceVertexLineFollowsSplitsAtItsEnd);

/// The line tells its observer of each move of a mesh vertex under its far half.
void SurfaceVertexLineRelaysMovesAtItsEnd(benchmark::State& state)
{
    const int length = ScaledCount(state, 480'000);
    const LineOnStrip strip(length);
    const auto counter = KEPMake<MoveCounter>();
    strip.line->RegisterObserver(*counter);
    for (auto _ : state) {
        for (int x = length / 2; x <= length; ++x)
            strip.mesh->SetVertexPosition(x + 1, KEPMathPoint(x, -1, 0));
    }
    if (counter->nbMoves != length - length / 2 + 1)
        state.SkipWithError("the line missed moves");
    strip.line->UnregisterObserver(*counter);
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(SurfaceVertexLineRelaysMovesAtItsEnd);

/// Moves every vertex of a line on a surface through the line, which must make nothing for it.
void SurfaceVertexLineSetEveryPosition(benchmark::State& state)
{
    const int length = ScaledCount(state, 1'000'000);
    const LineOnStrip strip(length);
    const auto line = KEPAdopt(KEPPolySurfaceVertexLine::New(*strip.mesh));
    int id = 0;
    for (int x = 1; x <= length + 1; ++x)
        line->AppendSurfaceVertex(x, id);
    const auto moveAll = [&] {
        for (int vertex = line->GetStartVertex(); vertex != 0; vertex = line->GetNextVertex(vertex))
            line->SetVertexPosition(vertex, KEPMathPoint(vertex, 2, 0));
    };
    for (auto _ : state)
        moveAll();
    SetLinearGrowth(state);
    ReportAtMost(state, "allocations to move every vertex", static_cast<double>(AllocationsOf(moveAll)), 0);
}
GORVIK_BENCHMARK(SurfaceVertexLineSetEveryPosition);

} // namespace

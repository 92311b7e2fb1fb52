#include "gorvik/geometry/curves/KEPPolyLine.h"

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

} // namespace

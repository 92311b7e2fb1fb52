#include "gorvik/geometry/curves/KEPPolyLine.h"

#include "benchmarks/support/Budget.h"

namespace {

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
}
GORVIK_BENCHMARK(PolyLineAppend);

} // namespace

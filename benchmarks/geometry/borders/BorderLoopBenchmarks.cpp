/*
 * Times the extraction of border loops from a torus with alternate squares removed, which leaves
 * many short borders. The holes are made before the timed loop, and one extractor runs again in
 * each pass.
 */
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/tools/borders/KEPPolySurfaceBorderLoopsExtractor.h"

#include "benchmarks/support/Torus.h"

namespace {

void BorderLoopsOfACheckerboard(benchmark::State& state)
{
    const Torus torus(state);
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    torus.Fill(*mesh);
    // The bound is the highest index, not the number of triangles, which drops with each removal
    // and would end the loop early.
    for (int triangle = 1; triangle <= mesh->GetMaxTriangleIndex(); ++triangle) {
        // Two successive triangles make a square, and both go or stay together. With across = 4,
        // triangles 11 and 12 give square 5, in row 1 and column 1; the sum 2 is even, so they are
        // removed.
        if (const int square = (triangle - 1) / 2; (square / torus.across + square % torus.across) % 2 == 0)
            mesh->RemoveTriangle(triangle, false);
    }
    KEPPolySurfaceBorderLoopsExtractor extractor(*mesh);
    for (auto _ : state) {
        if (extractor.Run() != S_OK)
            state.SkipWithError("no loops");
    }
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BorderLoopsOfACheckerboard);

} // namespace

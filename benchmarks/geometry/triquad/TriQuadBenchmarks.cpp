/*
 * Times the filling of a mesh with the squares of a torus, each added as one quad instead of two
 * triangles.
 */
#include "gorvik/geometry/meshes/triquad/KEPPolyTriQuadMeshImpl.h"

#include "benchmarks/support/Torus.h"

namespace {

void QuadMeshBuild(benchmark::State& state)
{
    const Torus torus(state);
    const auto mesh = KEPAdopt(KEPPolyTriQuadMeshImpl::New());
    for (auto _ : state) {
        int id = 0;
        for (const KEPMathPoint& point : torus.points)
            mesh->AddVertex(point, id);
        // Joins two successive triangles: {1, 2, 6} and {1, 6, 5} become the quad 1, 2, 6, 5. The
        // fourth corner is the last one of the second triangle.
        for (std::size_t index = 0; index < torus.triangles.size(); index += 2) {
            const auto [a, b, c] = torus.triangles[index];
            mesh->AddQuad(a, b, c, torus.triangles[index + 1][2], id);
        }
    }
    SetBudget(state, 1.2);
}
GORVIK_BENCHMARK(QuadMeshBuild);

} // namespace

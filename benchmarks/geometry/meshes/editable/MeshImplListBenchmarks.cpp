#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

#include "benchmarks/support/Budget.h"

#include <random>
#include <vector>

// What the lists of triangles round each vertex keep once they are short again.

namespace {

double MegabytesSince(std::size_t bytesBefore)
{
    return static_cast<double>(HeapBytesInUse() - bytesBefore) / 1e6;
}

/// Each of 2,000 hubs gains a fan of 100 triangles on one shared rim and loses it again, so that the triangle ids are
/// handed out again from hub to hub and only the hubs' lists can keep more than before.
void MeshImplListsGrowAndShrink(benchmark::State& state)
{
    constexpr int FanSize = 100;
    const int nbHubs = ScaledCount(state, 2'000);
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    std::vector<int> rim(FanSize + 1);
    for (int& vertex : rim)
        mesh->AddVertex(vertex);
    std::vector<int> hubs(static_cast<std::size_t>(nbHubs));
    for (int& hub : hubs)
        mesh->AddVertex(hub);
    std::vector<int> fan(FanSize);
    const std::size_t bytesBefore = HeapBytesInUse();
    for (auto _ : state) {
        for (const int hub : hubs) {
            for (int side = 0; side < FanSize; ++side) {
                const int corners[3] = {hub, rim[side], rim[side + 1]};
                if (mesh->AddTriangle(corners, fan[side]) != S_OK)
                    return state.SkipWithError("a triangle was refused");
            }
            for (const int triangle : fan)
                mesh->RemoveTriangle(triangle, false);
        }
    }
    SetLinearGrowth(state);
    ReportAtMost(state, "MB kept", MegabytesSince(bytesBefore), 1.2);
}
GORVIK_BENCHMARK(MeshImplListsGrowAndShrink);

/// Merges random pairs of the 3,000 vertices of a grid of 100 x 30, any two of which may be merged again later, so
/// that most vertices hold a long list at some time and an empty one at others.
void MeshImplMergeAtRandom(benchmark::State& state)
{
    constexpr int Across = 100;
    constexpr int Along = 30;
    const int nbMerges = ScaledCount(state, 200'000);
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    for (int vertex = 0; vertex < Across * Along; ++vertex) {
        int id = 0;
        mesh->AddVertex(KEPMathPoint(vertex % Across, vertex / Across, 0), id);
    }
    for (int row = 0; row + 1 < Along; ++row) {
        for (int column = 0; column + 1 < Across; ++column) {
            const int corner = row * Across + column + 1;
            const int lower[3] = {corner, corner + 1, corner + Across + 1};
            const int upper[3] = {corner, corner + Across + 1, corner + Across};
            int triangle = 0;
            mesh->AddTriangle(lower, triangle);
            mesh->AddTriangle(upper, triangle);
        }
    }
    std::mt19937 random(27);
    std::uniform_int_distribution<int> anyVertex(1, Across * Along);
    const std::size_t bytesBefore = HeapBytesInUse();
    for (auto _ : state) {
        for (int merge = 0; merge < nbMerges; ++merge) {
            const int kept = anyVertex(random);
            const int removed = anyVertex(random);
            if (kept != removed && mesh->MergeVertices(kept, removed) != S_OK)
                return state.SkipWithError("a merge was refused");
        }
    }
    ReportAtMost(state, "MB kept", MegabytesSince(bytesBefore), 4);
}
GORVIK_BENCHMARK(MeshImplMergeAtRandom);

} // namespace

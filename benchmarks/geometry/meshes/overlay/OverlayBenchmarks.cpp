/*
 * Times the structures laid over an existing mesh: the table of facets round each vertex, and the
 * editable overlay, which is made, split and stripped of its triangles. A plain copy into another
 * editable mesh is timed as well. The parent meshes are built before the timed loops. Splits and
 * removals are held to linear growth, so that the cost of one edit must not rise with the size of
 * the mesh.
 */
#include "gorvik/geometry/copy/KEPPolyMeshCopier.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/topology/KEPPolyMeshVertexFacetNeighborhood.h"

#include "benchmarks/support/Fan.h"
#include "benchmarks/support/Torus.h"

namespace {

KEPRef<KEPPolyMeshImpl> MeshOf(const Torus& torus)
{
    auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    torus.Fill(*mesh);
    return mesh;
}

void NeighborhoodBuild(benchmark::State& state)
{
    const auto mesh = MeshOf(Torus(state));
    // Builds the whole table anew in each pass and drops it again; asking for its size gives a
    // result that keeps the work from being optimized away.
    for (auto _ : state)
        benchmark::DoNotOptimize(KEPPolyMeshVertexFacetNeighborhood(*mesh).SizeOf());
    SetBudget(state, 0.5);
}
GORVIK_BENCHMARK(NeighborhoodBuild);

void OverlayMake(benchmark::State& state)
{
    const auto mesh = MeshOf(Torus(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(KEPAdopt(KEPPolyEditableMesh::New(*mesh))->GetNbVertices());
    SetBudget(state, 2);
}
GORVIK_BENCHMARK(OverlayMake);

void OverlaySplits(benchmark::State& state)
{
    const Torus torus(state);
    // The reference to the parent mesh is a temporary that ends with this statement, so from here
    // on the overlay has to keep its parent alive.
    const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*MeshOf(torus)));
    constexpr std::size_t TrianglesPerSplit = 10;
    for (auto _ : state) {
        // Takes the first bar of triangles 0, 10, 20 and so on; a torus of 200 triangles gives 20
        // splits. The corners come from the torus's own list, which the edits do not touch, and
        // the gaps keep most splits away from each other.
        for (std::size_t i = 0; i < torus.triangles.size(); i += TrianglesPerSplit) {
            if (int vertex = 0; overlay->SplitBar(torus.triangles[i][0], torus.triangles[i][1], vertex) != S_OK)
                state.SkipWithError("A split was refused");
        }
    }
    SetBudget(state, 4);
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(OverlaySplits);

/// Removes the triangles of a fan in the order of their ids, once the overlay lists the triangles of each vertex.
void OverlayRemoveFan(benchmark::State& state)
{
    const int count = ScaledCount(state, 200'000);
    const auto parent = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    FillFan(*parent, count);
    const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*parent));
    // Asked for before the timing and held to the end of the function, so the neighborhood exists
    // during the removals and the loop does not pay for its first making.
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> neighborhood;
    overlay->GetVertexFacetNeighborhood(neighborhood.Out());
    TimeRemovalInIdOrder(state, *overlay, count);
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(OverlayRemoveFan);

void MeshCopy(benchmark::State& state)
{
    const auto source = MeshOf(Torus(state));
    // One target receives the copies of all passes, so the first pass alone finds it empty.
    const auto target = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    for (auto _ : state) {
        if (KEPPolyMeshCopier::Copy(*source, *target) != S_OK)
            state.SkipWithError("The copy failed");
    }
    SetBudget(state, 2.5);
}
GORVIK_BENCHMARK(MeshCopy);

} // namespace

/*
 * Times a compact mesh of a torus: filling it, finding its oriented box, and splitting it again
 * and again by such boxes. Memory is measured beside time, as heap bytes for each triangle after
 * the build and as allocations for each triangle during the split. The torus points and triangles
 * are made before the measurements begin.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

#include "benchmarks/support/Torus.h"

namespace {

KEPRef<KEPPolyCompactMesh> MakeCompactTorus(const Torus& torus)
{
    auto mesh = KEPAdopt(KEPPolyCompactMesh::New(static_cast<int>(torus.points.size()),
                                                 static_cast<int>(torus.triangles.size()), false, false));
    torus.Fill(*mesh);
    return mesh;
}

// Splits the surface recursively and counts the pieces that are not split further. A piece is a
// leaf when it is small enough, or when its box or its split fails, so a failure ends that branch
// instead of the whole count.
int CountLeaves(const KEPIPolySurface& surface, int maxTriangles)
{
    KEPPolyOBB obb;
    KEPIPolySurfaceIterator* pieces = nullptr;
    // The order matters: the split needs the box that the call before it fills in, and pieces is
    // used only after the split has answered S_OK.
    if (surface.GetNbFacets() <= maxTriangles || KEPPolyGetOBB(surface, obb) != S_OK ||
        KEPPolyOBBSplit(surface, obb, maxTriangles, pieces) != S_OK)
        return 1;
    int count = 0;
    // The unique_ptr owns the iterator from here on and deletes it after the last piece, also if a
    // recursive call throws.
    for (const KEPIPolySurface* piece : KEPEach(std::unique_ptr<KEPIPolySurfaceIterator>(pieces)))
        count += CountLeaves(*piece, maxTriangles);
    return count;
}

void CompactMeshBuild(benchmark::State& state)
{
    const Torus torus(state);
    // Taken after the torus is made, so its own arrays are not charged to the mesh.
    const std::size_t heapBefore = HeapBytesInUse();
    // Kept outside the loop, so that one mesh is still alive when the heap is read again.
    KEPRef<KEPPolyCompactMesh> mesh;
    for (auto _ : state)
        mesh = MakeCompactTorus(torus);
    SetBudget(state, 0.4);
    ReportAtMost(state, "bytes a triangle", static_cast<double>(HeapBytesInUse() - heapBefore) / mesh->GetNbTriangles(),
                 20);
}
GORVIK_BENCHMARK(CompactMeshBuild);

void CompactMeshOrientedBox(benchmark::State& state)
{
    const auto mesh = MakeCompactTorus(Torus(state));
    KEPPolyOBB obb;
    for (auto _ : state)
        benchmark::DoNotOptimize(KEPPolyGetOBB(*mesh, obb));
    SetBudget(state, 0.4);
}
GORVIK_BENCHMARK(CompactMeshOrientedBox);

void CompactMeshRecursiveSplit(benchmark::State& state)
{
    const auto mesh = MakeCompactTorus(Torus(state));
    std::size_t allocations = 0;
    // Each pass replaces the count, so the figure reported below is that of one full split, not a
    // sum over the passes.
    for (auto _ : state)
        allocations = AllocationsOf([&] { benchmark::DoNotOptimize(CountLeaves(*mesh, 100)); });
    SetBudget(state, 7);
    // Each piece costs a few allocations, and no triangle costs one.
    ReportAtMost(state, "allocations a triangle", static_cast<double>(allocations) / mesh->GetNbTriangles(), 1);
}
GORVIK_BENCHMARK(CompactMeshRecursiveSplit);

} // namespace

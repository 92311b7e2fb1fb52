/*
 * Times the editable mesh: building it from a torus and from a fan, removing the fan's triangles,
 * asking for the neighbours of its vertices, and editing diagonals by flip, split or merge. The
 * fans put all their triangles round one vertex, which strains whatever the mesh keeps for each
 * vertex, so they are held to linear growth. The torus benchmarks have fixed budgets instead. The
 * three edits share one loop, which chooses the cells, and differ only in the call they pass to
 * it.
 */
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

#include "benchmarks/support/Fan.h"
#include "benchmarks/support/Torus.h"

namespace {

KEPRef<KEPPolyMeshImpl> MeshOf(const Torus& torus)
{
    auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    torus.Fill(*mesh);
    return mesh;
}

void MeshImplBuild(benchmark::State& state)
{
    SetBudget(state, 1.2);
    const Torus torus(state);
    // Read once the torus exists, so the difference after the loop is the memory of the mesh,
    // which is still held then.
    const std::size_t bytesBefore = HeapBytesInUse();
    KEPRef<KEPPolyMeshImpl> mesh;
    for (auto _ : state)
        mesh = MeshOf(torus);
    ReportAtMost(state, "bytes a triangle",
                 static_cast<double>(HeapBytesInUse() - bytesBefore) / mesh->GetNbTriangles(), 75);
}
GORVIK_BENCHMARK(MeshImplBuild);

KEPRef<KEPPolyMeshImpl> FanOf(int nbTriangles)
{
    auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    FillFan(*mesh, nbTriangles);
    return mesh;
}

void MeshImplBuildFan(benchmark::State& state)
{
    const int count = ScaledCount(state, 50'000);
    // The fan is a temporary, so its release is timed along with its making.
    for (auto _ : state)
        benchmark::DoNotOptimize(FanOf(count));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(MeshImplBuildFan);

/// Removes the triangles of a fan in the order of their ids, the reverse of the order that gives them back cheaply.
void MeshImplRemoveFan(benchmark::State& state)
{
    const int count = ScaledCount(state, 200'000);
    const auto mesh = FanOf(count);
    TimeRemovalInIdOrder(state, *mesh, count);
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(MeshImplRemoveFan);

void MeshImplVertexNeighbors(benchmark::State& state)
{
    SetBudget(state, 0.3);
    const auto mesh = MeshOf(Torus(state));
    // One collection serves all the calls, so the loop does not make a new one for each vertex.
    KEPRawCollint neighbors;
    for (auto _ : state) {
        // The torus mesh has had nothing removed, so its vertex ids run from 1 to the count
        // without gaps.
        for (int vertex = 1; vertex <= mesh->GetNbVertices(); ++vertex)
            benchmark::DoNotOptimize(mesh->GetVertexNeighborsOfVertex(vertex, neighbors));
    }
}
GORVIK_BENCHMARK(MeshImplVertexNeighbors);

/// Edits the diagonals of 100,000 cells, no two of which share a vertex.
template <class Edit>
void EditDiagonals(benchmark::State& state, double budget, Edit edit)
{
    SetBudget(state, budget);
    const Torus torus(state);
    const auto mesh = MeshOf(torus);
    const int count = ScaledCount(state, 100'000);
    // Only every second column starts a cell, hence half of across. If across is odd, the last
    // column is left out.
    const int perRing = torus.across / 2;
    for (auto _ : state) {
        for (int cell = 0; cell < count; ++cell) {
            // With across = 10, perRing is 5 and cell 7 gives i = 2 and j = 4, so the diagonal
            // runs from (2, 4) to (3, 5). Cell 8 starts at (2, 6). The steps of two keep the cells
            // apart, so an edit cannot take away a vertex or a diagonal that a later one needs.
            const int i = 2 * (cell / perRing);
            const int j = 2 * (cell % perRing);
            if (edit(*mesh, torus.Vertex(i, j), torus.Vertex(i + 1, j + 1)) != S_OK)
                return state.SkipWithError("an edit was refused");
        }
    }
}

void MeshImplFlip(benchmark::State& state)
{
    EditDiagonals(state, 0.4, [](KEPIPolyMesh& mesh, int a, int b) { return mesh.FlipBar(a, b); });
}
GORVIK_BENCHMARK(MeshImplFlip);

void MeshImplSplit(benchmark::State& state)
{
    // Takes the id of the vertex made by each split; the value is overwritten by the next one and
    // not read.
    int middle = 0;
    EditDiagonals(state, 1.0, [&](KEPIPolyMesh& mesh, int a, int b) { return mesh.SplitBar(a, b, middle); });
}
GORVIK_BENCHMARK(MeshImplSplit);

void MeshImplMerge(benchmark::State& state)
{
    EditDiagonals(state, 0.8, [](KEPIPolyMesh& mesh, int a, int b) { return mesh.MergeVertices(a, b); });
}
GORVIK_BENCHMARK(MeshImplMerge);

} // namespace

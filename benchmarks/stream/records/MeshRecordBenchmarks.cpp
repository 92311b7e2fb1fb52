/*
 * Times the writing of a mesh record, and the reading of one into an editable mesh, a compact mesh
 * and an editable mesh with holes. TimeReading writes the record once, untimed, and its template
 * argument picks the kind of mesh that is read back.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/objects/KEPGorvikStreamer.h"

#include "benchmarks/support/Torus.h"

namespace {

constexpr unsigned int AllLayers = KEPPolyStreamOptions::eDefaultLayerFilter;

template <class Mesh>
void TimeReading(benchmark::State& state, const Mesh& mesh, unsigned int filter)
{
    KEPMathStream out;
    Poly::Stream(out, mesh, filter);
    KEPRef<Mesh> copy;
    for (auto _ : state) {
        // A new stream in each pass starts at the first byte again. The filter must be the one
        // that the record was written with.
        KEPMathStream in(out.GetBytes());
        if (Poly::Unstream(in, copy.Out(), filter) != S_OK)
            state.SkipWithError("the mesh was not read");
    }
}

KEPRef<KEPPolyMeshImpl> MakeTorus(const benchmark::State& state)
{
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    FillTorus(*mesh, state);
    return mesh;
}

void MeshRecordWrite(benchmark::State& state)
{
    const auto mesh = MakeTorus(state);
    for (auto _ : state) {
        KEPMathStream out;
        benchmark::DoNotOptimize(Poly::Stream(out, *mesh, AllLayers));
    }
    SetBudget(state, 0.6);
}
GORVIK_BENCHMARK(MeshRecordWrite);

void MeshRecordReadEditable(benchmark::State& state)
{
    TimeReading(state, *MakeTorus(state), AllLayers);
    SetBudget(state, 1.8);
}
GORVIK_BENCHMARK(MeshRecordReadEditable);

void MeshRecordReadCompact(benchmark::State& state)
{
    // The temporary compact mesh lives until TimeReading returns.
    TimeReading(state, *KEPAdopt(KEPPolyCompactMesh::New(*MakeTorus(state))), AllLayers);
    SetBudget(state, 0.6);
}
GORVIK_BENCHMARK(MeshRecordReadCompact);

/// Half of the triangle ids are holes, which must cost no more than linear time.
void MeshRecordReadWithHoles(benchmark::State& state)
{
    const auto mesh = MakeTorus(state);
    // The count is read once, before any removal changes it. Of 8 triangles, 7, 5, 3 and 1 go; the
    // last one stays, so the holes lie below it.
    for (int triangle = mesh->GetNbTriangles() - 1; triangle > 0; triangle -= 2)
        mesh->RemoveTriangle(triangle, false);
    TimeReading(state, *mesh, AllLayers | KEPPolyStreamOptions::eKeepFacetIndices);
}
GORVIK_BENCHMARK(MeshRecordReadWithHoles);

} // namespace

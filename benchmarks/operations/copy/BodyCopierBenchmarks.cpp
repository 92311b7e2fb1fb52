/*
 * Times KEPPolyBodyCopier on three bodies: one face on a torus mesh, a grid of faces and a fan of
 * faces. Each benchmark builds its body first and hands it to TimeCopy, so that only the copying
 * is timed.
 */
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"
#include "gorvik/operations/copy/KEPPolyBodyCopier.h"

#include "benchmarks/support/Bodies.h"
#include "benchmarks/support/Torus.h"

namespace {

void TimeCopy(benchmark::State& state, const KEPPolyBody& body)
{
    // Declared outside the loop, so that releasing the copy after the single pass is not timed.
    KEPRef<KEPPolyBody> copy;
    for (auto _ : state) {
        if (KEPPolyBodyCopier().Copy(body, copy.Out()) != S_OK)
            state.SkipWithError("The copy failed.");
    }
}

void CopyTorusBody(benchmark::State& state)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    FillTorus(*mesh, state);
    body->MakeFace(*mesh);
    TimeCopy(state, *body);
    SetBudget(state, 3.5);
}
GORVIK_BENCHMARK(CopyTorusBody);

void CopyGridOfFaces(benchmark::State& state)
{
    TimeCopy(state, *MakeGridBody(state));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(CopyGridOfFaces);

void CopyFanOfFaces(benchmark::State& state)
{
    TimeCopy(state, *FaceFan(state).Build());
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(CopyFanOfFaces);

} // namespace

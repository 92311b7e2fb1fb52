#include "benchmarks/support/Bodies.h"

namespace {

void BodyBuildGrid(benchmark::State& state)
{
    const FaceGrid grid(state);
    KEPRef<KEPPolyBody> body;
    for (auto _ : state) {
        body = grid.Build();
        for (const KEPPolyFace* face : body->GetFaces())
            face->UpdateLoops();
    }
    SetBudget(state, 3);
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyBuildGrid);

void BodyDeleteEveryFace(benchmark::State& state)
{
    const KEPRef<KEPPolyBody> body = MakeGridBody(state);
    for (auto _ : state) {
        for (int left = body->GetNbFaces(); left > 0; --left) {
            KEPPolyFace* face = body->GetFace(1);
            body->DeleteFace(face);
        }
    }
    if (body->GetNbCells() != 0)
        state.SkipWithError("cells are left");
    SetBudget(state, 3);
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyDeleteEveryFace);

void BodyBuildFan(benchmark::State& state)
{
    const FaceFan fan(state);
    KEPRef<KEPPolyBody> body;
    for (auto _ : state) {
        body = fan.Build();
        for (const KEPPolyFace* face : body->GetFaces())
            face->UpdateLoops();
    }
    if (body->GetNbVertices() != body->GetNbFaces() + 1 || body->GetVertex(1)->GetNbPseudoManifoldVertices() != 1)
        state.SkipWithError("the fan is not closed");
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyBuildFan);

} // namespace

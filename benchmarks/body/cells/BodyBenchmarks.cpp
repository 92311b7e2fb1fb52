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

/// 160 x 160 squares on one editable mesh, whose lines and faces all observe it.
FaceGrid OneMeshGrid(const benchmark::State& state)
{
    return FaceGrid(ScaledSide(state, 160), FaceGrid::eOneMesh);
}

void BodyBuildGridOnOneMesh(benchmark::State& state)
{
    const FaceGrid grid = OneMeshGrid(state);
    KEPRef<KEPPolyBody> body;
    for (auto _ : state) {
        body = grid.Build();
        for (const KEPPolyFace* face : body->GetFaces())
            face->UpdateLoops();
    }
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyBuildGridOnOneMesh);

void BodyDeleteEveryFaceOnOneMesh(benchmark::State& state)
{
    const KEPRef<KEPPolyBody> body = OneMeshGrid(state).Build();
    for (auto _ : state) {
        for (int left = body->GetNbFaces(); left > 0; --left) {
            KEPPolyFace* face = body->GetFace(1);
            body->DeleteFace(face);
        }
    }
    if (body->GetNbCells() != 0)
        state.SkipWithError("cells are left");
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(BodyDeleteEveryFaceOnOneMesh);

} // namespace

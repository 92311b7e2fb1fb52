#include "benchmarks/support/Bodies.h"

namespace {

/// Builds the grid's body and brings the loops of every face up to date.
void BuildGrid(benchmark::State& state, const FaceGrid& grid)
{
    KEPRef<KEPPolyBody> body;
    for (auto _ : state) {
        body = grid.Build();
        for (const KEPPolyFace* face : body->GetFaces())
            face->UpdateLoops();
    }
    SetLinearGrowth(state);
}

/// Deletes the faces one by one, the first each time, which takes their edges and vertices with them.
void DeleteEveryFace(benchmark::State& state, KEPPolyBody& body)
{
    for (auto _ : state) {
        for (int left = body.GetNbFaces(); left > 0; --left) {
            KEPPolyFace* face = body.GetFace(1);
            body.DeleteFace(face);
        }
    }
    if (body.GetNbCells() != 0)
        state.SkipWithError("cells are left");
    SetLinearGrowth(state);
}

void BodyBuildGrid(benchmark::State& state)
{
    BuildGrid(state, FaceGrid(state));
    SetBudget(state, 3);
}
GORVIK_BENCHMARK(BodyBuildGrid);

void BodyDeleteEveryFace(benchmark::State& state)
{
    DeleteEveryFace(state, *MakeGridBody(state));
    SetBudget(state, 3);
}
GORVIK_BENCHMARK(BodyDeleteEveryFace);

/// 160 x 160 squares on one editable mesh, whose lines and faces all observe it.
FaceGrid OneMeshGrid(const benchmark::State& state)
{
    return FaceGrid(ScaledSide(state, 160), FaceGrid::eOneMesh);
}

void BodyBuildGridOnOneMesh(benchmark::State& state)
{
    BuildGrid(state, OneMeshGrid(state));
}
GORVIK_BENCHMARK(BodyBuildGridOnOneMesh);

void BodyDeleteEveryFaceOnOneMesh(benchmark::State& state)
{
    DeleteEveryFace(state, *OneMeshGrid(state).Build());
}
GORVIK_BENCHMARK(BodyDeleteEveryFaceOnOneMesh);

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

/*
 * Times edits that go over a whole body or mesh: moving a torus, making an editable body from a
 * grid of faces, deleting the faces of such a grid, and giving the triangles of a mesh their
 * texture corners. The inputs are built before the timed loops. Apart from the transformation,
 * which has a fixed budget, the benchmarks are held to linear growth, so a step that searches the
 * whole body or layer for each element would stand out.
 */
#include "gorvik/body/editing/KEPPolyBodyDeletions.h"
#include "gorvik/body/editing/KEPPolyBodyTransformOper.h"
#include "gorvik/body/editing/KEPPolyEditableBodies.h"
#include "gorvik/geometry/layers/texture/KEPPolyTextureVertexCoords2DLayer.h"
#include "gorvik/geometry/meshes/editable/KEPPolyMeshImpl.h"

#include "benchmarks/support/Bodies.h"
#include "benchmarks/support/Torus.h"

namespace {

void TransformTorusBody(benchmark::State& state)
{
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    FillTorus(*mesh, state);
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    body->MakeFace(*mesh);
    // A quarter turn about the z axis with a shift by (1, 2, 3). It is rigid, so the torus keeps
    // its size however often it is applied.
    const KEPMathTransformation quarterTurn(KEPMath3x3Matrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), {1, 2, 3});
    for (auto _ : state)
        KEPPolyBodyTransformOper().Transform(*body, quarterTurn);
    SetBudget(state, 0.6);
}
GORVIK_BENCHMARK(TransformTorusBody);

void MakeEditableGridBody(benchmark::State& state)
{
    const auto body = MakeGridBody(state);
    // Lives outside the loop, so the last editable body is released after the timing has ended.
    KEPRef<KEPPolyBody> editable;
    for (auto _ : state)
        editable = KEPAdopt(Poly::NewEditableBody(*body));
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(MakeEditableGridBody);

/// Each deletion forgets the cached checks of the whole body.
void PolyDeleteEveryFace(benchmark::State& state)
{
    const KEPRef<KEPPolyBody> body = MakeGridBody(state);
    for (auto _ : state) {
        // The count is read once, before the first deletion, and index 1 is valid as long as a
        // face is left.
        for (int left = body->GetNbFaces(); left > 0; --left) {
            KEPPolyFace* face = body->GetFace(1);
            Poly::DeleteFace(*body, face);
        }
    }
    // Counting cells rather than faces also catches edges and vertices that outlive their faces.
    if (body->GetNbCells() != 0)
        state.SkipWithError("cells are left");
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(PolyDeleteEveryFace);

void TextureTrianglesOneByOne(benchmark::State& state)
{
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New(false, false));
    Torus(ScaledSide(state, 500), ScaledSide(state, 200)).Fill(*mesh);
    for (auto _ : state) {
        const auto layer = KEPAdopt(
            KEPPolyTextureVertexCoords2DLayer::AddNewLayer(mesh.Get(), KEPIPolyObject::eFloatPrecision, 2, "skin"));
        for (int triangle = 1; triangle <= mesh->GetNbTriangles(); ++triangle) {
            int corners[3];
            // Three separate entries for each triangle, none shared with a neighbour: triangle 7
            // adds (7, 0) three times and gets three indices in corners, which SetTriangle then
            // needs.
            for (int& corner : corners)
                layer->Add(triangle, 0, corner);
            layer->SetTriangle(triangle, corners);
        }
    }
    SetLinearGrowth(state);
}
GORVIK_BENCHMARK(TextureTrianglesOneByOne);

} // namespace

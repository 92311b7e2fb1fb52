/*
 * Runs seven curve classes through the same checks, with a plain vector of vertices as the model
 * of what a curve must hold. MakeSample builds a curve, Fill writes vertices to curve and model
 * together, and ExpectMatches compares the two through the common interface, trying absent ids as
 * well. Linked curves then go through random splits and merges applied to both sides. Read-only
 * curves are filled through a builder that Initialize hands out and Finalize takes back, and the
 * last tests fix the rules of that exchange.
 */
#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolyMeshCurve.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

#include "tests/support/Curves.h"
#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

constexpr int Columns = 8;

// What one curve vertex should read as. The defaults matter: a new vertex must show them until
// Decorate sets other values, and W stays 0 on a mesh curve, which has no W layer.
struct ModelVertex {
    int id = 0;
    KEPMathPoint position;
    double w = 0;
    KEPMathVector tangent = {};
};
using Model = std::vector<ModelVertex>;

/// A curve with the layers that its class can have, seen through the interface.
struct Views {
    explicit Views(KEPIPolyCurve& curve)
    {
        curve.GetVertexWLayer(w.Out());
        curve.GetVertexTangentLayer(tangents.Out());
    }

    KEPRef<KEPIPolyCurveVertexWLayer> w;
    KEPRef<KEPIPolyCurveVertexTangentLayer> tangents;
};

// Gives a vertex values derived from its id, so that values attached to a wrong vertex show, and
// records them in the model. The tangents are multiples of a half and survive float storage; W,
// such as 1.1 for vertex 1, would not, so the exact comparison needs it kept in double.
void Decorate(KEPIPolyCurve& curve, ModelVertex& vertex)
{
    const Views views(curve);
    vertex.tangent = {1, vertex.id * 0.5, 2};
    ASSERT_EQ(views.tangents->Set(vertex.id, vertex.tangent), S_OK);
    if (views.w) {
        vertex.w = vertex.id + 0.1;
        ASSERT_EQ(views.w->Set(vertex.id, vertex.w), S_OK);
    }
}

// Checks that an id not on the curve is refused by reads, writes and edits. The edits go to the
// real curve, so the caller must check afterwards that nothing changed.
void ExpectNoVertex(KEPIPolyCurve& curve, int id)
{
    SCOPED_TRACE(id);
    KEPMathPoint position;
    int added = 0;
    EXPECT_EQ(curve.GetNextVertex(id), 0);
    EXPECT_EQ(curve.GetPrevVertex(id), 0);
    EXPECT_EQ(curve.GetVertexPosition(id, position), E_FAIL);
    EXPECT_EQ(KEPPolyPositionsOf(curve)->Get(id, position), E_FAIL);
    EXPECT_NE(curve.SetVertexPosition(id, position), S_OK);
    for (const int end : {curve.GetStartVertex(), curve.GetEndVertex()}) {
        for (const auto& [first, second] : {std::pair(id, end), std::pair(end, id)}) {
            EXPECT_EQ(curve.SplitBar(first, second, added), S_FALSE);
            EXPECT_EQ(curve.MergeVertices(first, second), S_FALSE);
        }
    }
    const Views views(curve);
    EXPECT_TRUE(!views.w || views.w->Set(id, 1) == E_FAIL);
    EXPECT_TRUE(!views.tangents || views.tangents->Set(id, {}) == E_FAIL);
    const auto* line = curve.CastToSurfaceVertexLine();
    EXPECT_TRUE(!line || line->GetSurfaceVertex(id) == 0);
}

void ExpectMatches(KEPIPolyCurve& curve, const Model& model)
{
    std::vector<int> ids;
    for (const ModelVertex& vertex : model)
        ids.push_back(vertex.id);
    // Goes before the comparison, so a refused edit that did change something is caught below. The
    // range takes in a negative id, 0 and ids given up by merges.
    for (int id = -1; id <= 4 * Columns; ++id) {
        if (std::ranges::count(ids, id) == 0)
            ExpectNoVertex(curve, id);
    }
    ASSERT_EQ(VerticesAlong(curve), ids);
    EXPECT_EQ(curve.GetNbVertices(), std::ssize(ids));
    EXPECT_EQ(curve.GetEndVertex(), ids.empty() ? 0 : ids.back());

    KEPRef<KEPIPolyCurveVertexWConstLayer> wValues;
    KEPRef<KEPIPolyCurveVertexTangentConstLayer> tangents;
    ASSERT_EQ(curve.GetVertexWLayer(wValues.Out()), curve.CastToMeshCurve() ? S_FALSE : S_OK);
    ASSERT_EQ(curve.GetVertexTangentLayer(tangents.Out()), S_OK);
    int previous = 0;
    for (const ModelVertex& vertex : model) {
        ModelVertex read;
        KEPMathPoint viewed;
        // The first vertex has predecessor 0, on a closed curve as well, where the last vertex is
        // not reported as its neighbour.
        EXPECT_EQ(curve.GetPrevVertex(vertex.id), std::exchange(previous, vertex.id));
        EXPECT_EQ(curve.GetVertexPosition(vertex.id, read.position), S_OK);
        EXPECT_EQ(KEPPolyPositionsOf(curve)->Get(vertex.id, viewed.x, viewed.y, viewed.z), S_OK);
        EXPECT_EQ(tangents->Get(vertex.id, read.tangent), S_OK);
        EXPECT_TRUE(!wValues || wValues->Get(vertex.id, read.w) == S_OK);
        EXPECT_EQ(read.position, vertex.position);
        EXPECT_EQ(viewed, vertex.position);
        EXPECT_EQ(read.tangent, vertex.tangent);
        EXPECT_EQ(read.w, vertex.w);
    }
}

/// Runs an editable curve of any class along the first row of a grid.
Model Fill(KEPIPolyCurve& curve, int count)
{
    Model model;
    // On a mesh the position comes from vertex x + 1, which lies at (x, 0, 0), so count may be at
    // most 9, the vertices of one row.
    for (int x = 0; x < count; ++x) {
        ModelVertex vertex = {.position = KEPMathPoint(x, 0, 0)};
        if (auto* line = curve.CastToSurfaceVertexLine())
            EXPECT_EQ(line->AppendSurfaceVertex(x + 1, vertex.id), S_OK);
        else if (auto* meshCurve = KEPPolyMeshCurve::Cast(&curve))
            EXPECT_EQ(meshCurve->AppendMeshPoint(KEPPolyMeshPointDef(x + 1), vertex.id), S_OK);
        else
            EXPECT_EQ(curve.AppendVertex(vertex.position, vertex.id), S_OK);
        // Must come before push_back, which copies the vertex into the model with its W and
        // tangent.
        Decorate(curve, vertex);
        model.push_back(vertex);
    }
    return model;
}

KEPRef<KEPPolyCompactMeshConst> MakeReadOnlyGrid()
{
    auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
    KEPPolyCompactMesh* builder =
        mesh->Initialize(KEPIPolyObject::eFloatPrecision, 2 * (Columns + 1), 2 * Columns, false, false);
    FillGrid(*builder, Columns, 1);
    EXPECT_EQ(mesh->Finalize(builder), S_OK);
    return mesh;
}

using Type = KEPPolyCurveTypeVisitor::CurveType;
using enum KEPPolyCurveTypeVisitor::CurveType;

struct Sample {
    KEPRef<KEPIPolyCurve> curve;
    Model model;
};

// Builds a curve of the wanted type together with its model. The local mesh references end on
// return, so the curve must hold its own.
Sample MakeSample(Type type, int count, bool closed)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, Columns, 1);
    const auto readOnlyMesh = MakeReadOnlyGrid();
    Model model;
    const auto fill = [&](auto* curve) {
        model = Fill(*curve, count);
        EXPECT_EQ(closed ? curve->Close() : curve->Open(), S_OK);
        return curve;
    };
    // The builder is closed or opened before Finalize, so reading the state from the finished
    // curve also tests that it was passed on.
    const auto freeze = [&](auto* curve, auto&&... arguments) {
        auto* builder = fill(curve->Initialize(arguments..., true, true));
        EXPECT_EQ(curve->Finalize(builder), S_OK);
        return curve;
    };
    const auto make = [&]() -> KEPIPolyCurve* {
        switch (type) {
        case eLine:
            return fill(KEPPolyLine::New(true, true));
        case eLineConst:
            return freeze(KEPPolyLineConst::New(), KEPIPolyObject::eDoublePrecision);
        case eMeshCurve:
            return fill(KEPPolyMeshCurve::New(*mesh, true, true));
        case eMeshCurveConst:
            return freeze(KEPPolyMeshCurveConst::New(*readOnlyMesh), *readOnlyMesh);
        case eSurfaceVertexLine:
            return fill(KEPPolySurfaceVertexLine::New(*mesh, true, true));
        case eCompactSurfaceVertexLine:
            return fill(KEPPolyCompactSurfaceVertexLine::New(*mesh, Columns, true, true));
        default:
            return freeze(KEPPolyCompactSurfaceVertexLineConst::New(*readOnlyMesh), *readOnlyMesh, Columns);
        }
    };
    // Must run before the return, because make fills model as a side effect.
    auto curve = KEPAdopt(make());
    return {std::move(curve), std::move(model)};
}

class EveryCurve : public testing::TestWithParam<Type> {};
INSTANTIATE_TEST_SUITE_P(Curves, EveryCurve,
                         testing::Values(eLine, eLineConst, eMeshCurve, eMeshCurveConst, eSurfaceVertexLine,
                                         eCompactSurfaceVertexLine, eCompactSurfaceVertexLineConst));

TEST_P(EveryCurve, ReadsAsItWasFilled)
{
    // Counts 0 and 1 leave no bar between vertices; closing must succeed even then.
    for (const int count : {0, 1, 5}) {
        for (const bool closed : {false, true}) {
            const auto [curve, model] = MakeSample(GetParam(), count, closed);
            EXPECT_EQ(KEPPolyCurveTypeVisitor::Type(*curve), GetParam());
            EXPECT_EQ(curve->IsClosed(), closed);
            ExpectMatches(*curve, model);
        }
    }
}

TEST_P(EveryCurve, OffersEditsOnlyWhenEditable)
{
    const auto [curve, model] = MakeSample(GetParam(), 3, false);
    const bool readOnly =
        GetParam() == eLineConst || GetParam() == eMeshCurveConst || GetParam() == eCompactSurfaceVertexLineConst;
    // A read-only curve turns edits down with S_FALSE, which still counts as success, not with a
    // failure code.
    const KEPStatus expected = readOnly ? S_FALSE : S_OK;
    const auto observer = KEPMake<CurveEventRecorder>();
    int vertex = 0;
    EXPECT_EQ(curve->IsEditable(), !readOnly);
    EXPECT_EQ(curve->GetTools() == nullptr, readOnly);
    EXPECT_EQ(!Views(*curve).tangents, readOnly);
    EXPECT_EQ(curve->Close(), expected);
    EXPECT_EQ(curve->AppendVertex(vertex), expected);
    EXPECT_EQ(curve->RegisterObserver(*observer), expected);
    // A mesh curve declines a support whether it is editable or not.
    EXPECT_EQ(curve->SetSupport(nullptr), curve->CastToMeshCurve() ? S_FALSE : expected);
}

// A separate suite class, because tests of EveryCurve run on seven types and these edits are for
// three.
class LinkedCurve : public EveryCurve {};
INSTANTIATE_TEST_SUITE_P(Curves, LinkedCurve, testing::Values(eLine, eMeshCurve, eSurfaceVertexLine));

TEST_P(LinkedCurve, FollowsTheModelThroughRandomSplitsAndMerges)
{
    auto [curve, model] = MakeSample(GetParam(), 5, false);
    auto* meshCurve = KEPPolyMeshCurve::Cast(curve.Get());
    std::mt19937 random(7);
    // An ASSERT inside a helper leaves just that helper, so the loop itself has to stop on a
    // failure.
    for (int step = 0; step < 80 && !HasFailure(); ++step) {
        // Picks index 1 up to the last, 1 to 4 for five vertices. Merging needs more than two
        // vertices, so at least two remain and the modulus is not zero.
        const auto later = model.begin() + 1 + random() % (model.size() - 1);
        const bool backwards = random() % 2;
        // The bar is named in either direction; the merge keeps first and drops second, whichever
        // side that is.
        const auto first = backwards ? later : later - 1;
        const auto second = backwards ? later - 1 : later;
        if (model.size() > 2 && random() % 2) {
            // A surface may refuse its share of the merge; the curve loses the vertex all the same.
            EXPECT_TRUE(KEPSucceeded(curve->MergeVertices(first->id, second->id)));
            model.erase(second);
            ExpectMatches(*curve, model);
            continue;
        }
        ModelVertex added = {.position = KEPMathPoint(step % Columns, 1, 0)};
        ASSERT_EQ(curve->SplitBar(first->id, second->id, added.id), meshCurve ? S_FALSE : S_OK);
        // A mesh curve takes its position from the mesh: at step 11, vertex 8 + 2 + 3 = 13 is the
        // fourth of the second row, at (3, 1, 0), the same point that the other classes are given.
        ASSERT_EQ(meshCurve ? meshCurve->UpdateMeshPoint(added.id, KEPPolyMeshPointDef(Columns + 2 + step % Columns))
                            : curve->SetVertexPosition(added.id, added.position),
                  S_OK);
        ModelVertex& inserted = *model.insert(later, added);
        // Compared before Decorate, so a W or tangent left by an earlier vertex with the same id
        // would show.
        ExpectMatches(*curve, model);
        Decorate(*curve, inserted);
    }
}

// Takes ownership of two new curves of one read-only class; the second serves to supply a foreign
// builder.
template <class Frozen, class Initialize>
void ExpectFilledOnceByItsOwnBuilder(Frozen* made, Frozen* otherMade, Initialize initialize)
{
    const auto frozen = KEPAdopt(made);
    const auto other = KEPAdopt(otherMade);
    auto* builder = initialize(*frozen);
    auto* stranger = initialize(*other);
    const auto support = KEPMake<NumberedSupport>(3);
    const Model model = Fill(*builder, 3);
    builder->SetSupport(support.Get());

    KEPRef<KEPIPolyCurveVertexWConstLayer> w;
    EXPECT_EQ(frozen->GetVertexWLayer(w.Out()), S_FALSE);
    EXPECT_EQ(initialize(*frozen), nullptr);
    // A refused builder stays with the caller, who has to release it.
    EXPECT_EQ(frozen->Finalize(stranger), S_FALSE);
    KEPAdopt(stranger).Reset();

    ASSERT_EQ(frozen->Finalize(builder), S_OK);
    // Finalize takes the builder and clears the caller's pointer; the next call therefore passes
    // null and is refused.
    EXPECT_EQ(builder, nullptr);
    EXPECT_EQ(frozen->Finalize(builder), S_FALSE);
    EXPECT_EQ(initialize(*frozen), nullptr);
    EXPECT_EQ(frozen->GetNativeSupport(), support.Get());
    // One reference is the local one, the other the frozen curve's; the builder has given up its
    // own.
    EXPECT_EQ(support->GetRefCount(), 2);
    ExpectMatches(*frozen, model);
}

TEST(ReadOnlyCurve, IsFilledOnceByItsOwnBuilder)
{
    ExpectFilledOnceByItsOwnBuilder(KEPPolyLineConst::New(), KEPPolyLineConst::New(), [](auto& line) {
        return line.Initialize(KEPIPolyObject::eFloatPrecision, true, true);
    });
    const auto mesh = MakeReadOnlyGrid();
    ExpectFilledOnceByItsOwnBuilder(KEPPolyCompactSurfaceVertexLineConst::New(*mesh),
                                    KEPPolyCompactSurfaceVertexLineConst::New(*mesh),
                                    [&](auto& line) { return line.Initialize(*mesh, 4, true, true); });
}

TEST(ReadOnlyCurve, TakesAllThatItsBuilderHeld)
{
    const auto frozen = KEPAdopt(KEPPolyLineConst::New());
    auto* builder = frozen->Initialize(KEPIPolyObject::eFloatPrecision, false, false);
    // This extra reference keeps the builder alive after Finalize, so its emptied state can be
    // read.
    const auto kept = KEPShare(builder);
    int vertex = 0;
    builder->AppendVertex({1, 2, 3}, vertex);
    builder->Close();
    ASSERT_EQ(frozen->Finalize(builder), S_OK);

    KEPRef<KEPIPolyVertexFloatPositionConstLayer> floats;
    EXPECT_EQ(frozen->GetVertexPositionLayer(floats.Out()), S_OK);
    EXPECT_TRUE(frozen->IsClosed());
    // The position layer has gone over to the frozen curve, so the builder has none left to offer.
    EXPECT_EQ(kept->GetVertexPositionLayer(floats.Out()), S_FALSE);
    EXPECT_EQ(kept->GetNbVertices(), 0);
    EXPECT_FALSE(kept->IsClosed());
}

TEST(ReadOnlyCurve, OnAMeshNeedsAReadOnlyMeshAndIsFilledOnce)
{
    const auto mesh = MakeMesh();
    EXPECT_EQ(KEPPolyMeshCurveConst::New(*mesh), nullptr);
    EXPECT_EQ(KEPPolyCompactSurfaceVertexLineConst::New(*mesh), nullptr);

    const Sample sample = MakeSample(eMeshCurveConst, 2, false);
    auto* frozen = KEPPolyMeshCurveConst::Cast(sample.curve.Get());
    // This curve did not come from Initialize, and the frozen one is already filled; the refusal
    // must leave it its three vertices.
    const auto late = KEPAdopt(KEPPolyMeshCurve::New(*mesh, false, true));
    Fill(*late, 3);
    EXPECT_EQ(frozen->Initialize(*mesh, false, false), nullptr);
    EXPECT_EQ(frozen->Finalize(late.Get()), S_FALSE);
    EXPECT_EQ(late->GetNbVertices(), 3);
    ExpectMatches(*frozen, sample.model);
}

} // namespace

/*
 * Checks curves that store their own positions, curves whose points are weighted from mesh
 * vertices, and the tools that fit boxes and spheres around a curve. Curves are edited through
 * their own methods or through position layers obtained from them, then read back by vertex id,
 * counted from 1. The returned status is checked along with the value, since a missing layer or an
 * empty line answers S_FALSE and a vertex without a position answers E_FAIL. Pointers from the New
 * functions go into KEPAdopt, which takes over the reference they come with.
 */
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolyMeshCurve.h"
#include "gorvik/geometry/tools/KEPPolyCoordIterators.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

#include "tests/support/Curves.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

TEST(PolyLine, RoundsPositionsOnlyInSinglePrecision)
{
    const KEPMathPoint point(0.1, 0.2, 0.3);
    for (const auto precision : {KEPIPolyObject::eFloatPrecision, KEPIPolyObject::eDoublePrecision}) {
        const bool isFloat = precision == KEPIPolyObject::eFloatPrecision;
        const auto line = KEPAdopt(KEPPolyLine::New(precision, false, false));
        int appended = 0, moved = 0;
        line->AppendVertex(point, appended);
        line->AppendVertex(moved);
        line->SetVertexPosition(moved, point);
        for (const int vertex : {appended, moved}) {
            KEPMathPoint read;
            line->GetVertexPosition(vertex, read);
            // 0.1F widened to double is not equal to 0.1, so this comparison tells whether the
            // position went through single precision. It covers both ways of placing a vertex.
            EXPECT_EQ(read, isFloat ? KEPMathPoint(0.1F, 0.2F, 0.3F) : point);
        }

        KEPRef<KEPIPolyVertexFloatPositionConstLayer> floats;
        ASSERT_EQ(KEPPolyGetVertexPositionLayer(*line, floats.Out()), isFloat ? S_OK : S_FALSE);
        // The layer reference stays empty in the double precision pass, so this block runs for the
        // float line alone. Vertex 3 fails because the line has two vertices.
        if (KEPMathPointf read; floats) {
            EXPECT_EQ(floats->Get(moved, read.x, read.y, read.z), S_OK);
            EXPECT_EQ(read, KEPMathPointf(point));
            EXPECT_EQ(floats->Get(3, read.x, read.y, read.z), E_FAIL);
        }
        EXPECT_FALSE(Poly::HasVertexTangentLayer(*line));
    }
}

TEST(PolyLine, TellsItsOneObserverOfMovesOnly)
{
    const auto observer = KEPMake<CurveEventRecorder>();
    const auto other = KEPMake<CurveEventRecorder>();
    KEPPolyLine line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(line.RegisterObserver(*observer), S_OK);
    EXPECT_EQ(line.RegisterObserver(*observer), S_OK);
    EXPECT_EQ(line.RegisterObserver(*other), E_FAIL);
    EXPECT_EQ(line.UnregisterObserver(*other), E_FAIL);

    int added = 0;
    KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
    line.GetVertexPositionLayer(positions.Out());
    // Vertices 1 and 3 are not neighbours yet, so the split is refused. Merging 2 into 1 makes
    // them neighbours, vertex 3 keeps its id, and the later split gives the new vertex the freed
    // id 2.
    EXPECT_EQ(line.SplitBar(1, 3, added), S_FALSE);
    EXPECT_EQ(line.MergeVertices(1, 2), S_OK);
    EXPECT_EQ(positions->Set(3, 4, 5, 6), S_OK);
    EXPECT_EQ(positions->Set(2, 4, 5, 6), E_FAIL);
    EXPECT_EQ(line.SplitBar(3, 1, added), S_OK);
    EXPECT_THAT(VerticesAlong(line), ElementsAre(1, 2, 3));
    EXPECT_THAT(observer->Take(), ElementsAre("moved 3"));

    EXPECT_EQ(line.UnregisterObserver(*observer), S_OK);
    EXPECT_EQ(observer->GetRefCount(), 1);
}

TEST(PolyLine, KeepsASupportThatIsSetAgain)
{
    KEPPolyLine line;
    unsigned int id = 1;
    EXPECT_EQ(KEPPolyGetID(line, id), S_FALSE);
    EXPECT_EQ(id, 1U);

    line.SetSupport(KEPMake<NumberedSupport>(42).Get());
    // Setting the support that the line already holds must not drop the last reference to it
    // before a new one is taken.
    line.SetSupport(line.GetNativeSupport());
    EXPECT_EQ(KEPPolyGetID(line, id), S_OK);
    EXPECT_EQ(id, 42U);
    EXPECT_EQ(line.GetNativeSupport()->GetRefCount(), 1);
}

TEST(MeshCurve, WeighsTheCurrentPositionsOfItsMesh)
{
    const auto mesh = MakeMesh();
    FillTetrahedron(*mesh);
    const auto curve = KEPAdopt(KEPPolyMeshCurve::New(*mesh));
    const auto positionOf = [&](const KEPPolyMeshPointDef& definition) {
        int vertex = 0;
        KEPMathPoint position;
        curve->AppendMeshPoint(definition, vertex);
        return curve->GetVertexPosition(vertex, position) == S_OK ? std::optional(position) : std::nullopt;
    };
    EXPECT_EQ(positionOf({2, 0.25, 3, 0.75}), KEPMathPoint(0.25, 0.75, 0));
    // Weights are used as given, without dividing by their sum of 6. A definition with one vertex,
    // as in the next line, takes that vertex's position whole, whatever the weight 0.5.
    EXPECT_EQ(positionOf({2, 1, 3, 2, 4, 3}), KEPMathPoint(1, 2, 3));
    EXPECT_EQ(positionOf({4, 0.5, 0, 0}), KEPMathPoint(0, 0, 1));
    EXPECT_EQ(positionOf({}), std::nullopt);
    EXPECT_EQ(positionOf({2, 0.5, 9, 0.5}), std::nullopt);

    // The curve keeps weights rather than positions: with vertex 2 at x = 4, its first point moves
    // to x = 0.25 * 4 = 1.
    mesh->SetVertexPosition(2, {4, 0, 0});
    KEPMathPoint position;
    curve->GetVertexPosition(1, position);
    EXPECT_EQ(position, KEPMathPoint(1, 0.75, 0));

    int vertex = 1;
    EXPECT_EQ(curve->AppendVertex(position, vertex), S_FALSE);
    EXPECT_EQ(vertex, 0);
    EXPECT_TRUE(curve->IsLyingOn(*mesh));
    EXPECT_FALSE(curve->IsLyingOn(*MakeMesh()));

    KEPPolyOBB obb;
    EXPECT_EQ(KEPPolyGetOBB(*curve, obb), E_FAIL) << "two vertices have no position";
}

TEST(CurveTools, FitVolumesAroundThePlacedVertices)
{
    const auto line = KEPAdopt(KEPPolyCreatePolyLine({{0, 0, 0}, {3, 4, 0}, {6, 8, 0}}));
    const auto placement = KEPMathTransformation::Translation({1, 1, 1});
    KEPPolyAABB aabb, aabbWithOBB;
    KEPPolyOBB obb;
    KEPPolyBoundingSphere sphere;
    ASSERT_EQ(KEPPolyGetAABB(*line, aabb, &placement), S_OK);
    ASSERT_EQ(KEPPolyGetAABBAndOBB(*line, aabbWithOBB, obb, &placement), S_OK);
    ASSERT_EQ(KEPPolyGetBoundingSphere(*line, sphere, &placement), S_OK);
    for (const KEPMathBox& box : {aabb.GetMathBox(), aabbWithOBB.GetMathBox(), obb.GetMathBox()}) {
        EXPECT_LT(box.GetLow().DistanceTo({1, 1, 1}), 1e-5);
        EXPECT_LT(box.GetHigh().DistanceTo({7, 9, 1}), 1e-5);
    }
    // The ends are placed at (1, 1, 1) and (7, 9, 1), 10 apart, so the center lies midway and the
    // radius is 5.
    EXPECT_EQ(sphere.GetCenter(), KEPMathPoint(4, 5, 1));
    EXPECT_DOUBLE_EQ(sphere.GetRadius(), 5);

    // obb still holds the box of the earlier call, so this also shows that an empty line clears
    // it.
    EXPECT_EQ(KEPPolyGetOBB(*KEPAdopt(KEPPolyCreatePolyLine({})), obb), S_FALSE);
    EXPECT_TRUE(obb.IsEmpty());

    // The tools' visitor asked for no volume computes none.
    EXPECT_EQ(KEPPolyCurveBoundingVolumeVisitor(nullptr, nullptr, nullptr, &placement).Visit(*line), E_FAIL);
    KEPPolyAABB visited;
    EXPECT_EQ(KEPPolyCurveBoundingVolumeVisitor(nullptr, &visited, nullptr, &placement).Visit(*line), S_OK);
    EXPECT_EQ(visited.GetMathBox(), aabb.GetMathBox());
}

TEST(CurveTools, ArrayIteratorFeedsExactlyItsCountAndRestarts)
{
    const KEPMathPoint points[] = {{0, 0, 0}, {0, 0, 4}, {50, 0, 0}};
    // The third point lies outside the count of 2. Were it read, the radius would be at least 25
    // instead of half the distance 4.
    KEPPolyPointArrayCoordIterator iterator(points, 2);
    KEPPolyBoundingSphere sphere;
    ASSERT_EQ(KEPPolyBVComputeTools::ComputeSphere(iterator, nullptr, sphere), S_OK);
    EXPECT_DOUBLE_EQ(sphere.GetRadius(), 2);
}

} // namespace

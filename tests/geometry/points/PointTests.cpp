/*
 * Checks points that stand alone, at a mesh or curve vertex, or somewhere on a mesh or curve. One
 * table-driven test puts six points through the same sequence of registering observers, moving and
 * setting a support, with the expected statuses listed for each. The other tests cover placement
 * by weights, the ends of a curve, and points whose vertex is gone or never existed. The points of
 * a test share the fixture's mesh and line, so moving a vertex point changes them.
 */
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/points/KEPPolyCurvePoint.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyMeshPoint.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

#include "tests/support/Curves.h"
#include "tests/support/Meshes.h"

#include <gtest/gtest.h>

namespace {

// This status occurs nowhere else in the table of cases, so a SetPosition that returns it has
// passed on the observer's answer.
constexpr KEPStatus ObserverAnswer = E_NOTIMPL;

class MoveCounter final : public KEPIPolyPointObserver {
public:
    KEPStatus ReactToPointMoved(const KEPIPolyPoint&, const KEPMathPoint&) override
    {
        ++moves;
        return ObserverAnswer;
    }

    int moves = 0;
};

KEPMathPoint Where(const KEPIPolyPoint& point)
{
    KEPMathPoint position;
    EXPECT_EQ(point.GetPosition(position), S_OK);
    return position;
}

class Points : public testing::Test {
protected:
    Points() { FillTetrahedron(*mesh); }

    KEPRef<KEPPolyMeshImpl> mesh = MakeMesh();
    KEPRef<KEPPolyLine> line = KEPAdopt(KEPPolyCreatePolyLine({{0, 0, 0}, {4, 0, 0}, {4, 8, 0}}));
};

TEST_F(Points, EachClassKeepsItsRulesForObserversMovesAndSupports)
{
    using Types = KEPPolyPointTypeVisitor;
    struct Case {
        KEPIPolyPoint* point;
        Types::PointType type;
        // repeat is the answer to registering the same observer again, refusal the answer to a
        // second observer and to removing one that was not accepted.
        KEPStatus repeat, refusal, move;
        bool onMesh, onLine;
    };
    const Case cases[] = {
        {KEPPolyPoint::New(), Types::ePoint, E_INVALIDARG, E_INVALIDARG, ObserverAnswer, false, false},
        {KEPPolySurfaceVertex::New(*mesh, 1), Types::eSurfaceVertex, E_INVALIDARG, E_INVALIDARG, S_OK, true, false},
        {new KEPPolyMeshVertex(*mesh, 2), Types::eSurfaceVertex, E_INVALIDARG, E_INVALIDARG, S_OK, true, false},
        {KEPPolyCurveVertex::New(*line, 2), Types::eCurveVertex, E_FAIL, E_FAIL, ObserverAnswer, false, true},
        {KEPPolyMeshPoint::New(*mesh), Types::eMeshPoint, S_OK, E_FAIL, S_FALSE, true, false},
        {KEPPolyCurvePoint::New(*line), Types::eCurvePoint, S_OK, E_FAIL, S_FALSE, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The table holds raw pointers; adopting them here gives each point its owner.
        const auto point = KEPAdopt(c.point);
        const auto observer = KEPMake<MoveCounter>();
        const auto other = KEPMake<MoveCounter>();
        EXPECT_EQ(Types::Type(*point), c.type);
        EXPECT_EQ(KEPPolyMeshPoint::Cast(point.Get()) != nullptr, c.type == Types::eMeshPoint);
        EXPECT_EQ(point->IsLyingOn(*mesh), c.onMesh);
        EXPECT_EQ(point->IsLyingOn(*line), c.onLine);
        EXPECT_FALSE(point->IsLyingOn(*MakeMesh()));

        EXPECT_EQ(point->RegisterObserver(*observer), S_OK);
        EXPECT_EQ(point->RegisterObserver(*observer), c.repeat);
        EXPECT_EQ(point->RegisterObserver(*other), c.refusal);
        EXPECT_EQ(point->UnregisterObserver(*other), c.refusal);

        // S_FALSE marks the points that are placed by weights. They ignore a direct position, stay
        // where they are and notify nobody.
        const bool movable = c.move != S_FALSE;
        EXPECT_EQ(point->SetPosition({1, 2, 3}), c.move);
        EXPECT_EQ(Where(*point), movable ? KEPMathPoint(1, 2, 3) : KEPMathPoint());
        EXPECT_EQ(observer->moves, movable ? 1 : 0);
        EXPECT_EQ(point->UnregisterObserver(*observer), S_OK);
        // A single removal undoes a registration that was tried twice, and a count of 1 leaves the
        // local reference as the last one.
        EXPECT_EQ(observer->GetRefCount(), 1);

        unsigned int id = 0;
        EXPECT_EQ(point->SetSupport(KEPMake<NumberedSupport>(5).Get()), movable ? S_OK : S_FALSE);
        EXPECT_EQ(KEPPolyGetID(*point, id), movable ? S_OK : S_FALSE);
        EXPECT_EQ(id, movable ? 5U : 0U);
    }
    // The move of the KEPPolyMeshVertex went through to the mesh itself.
    EXPECT_EQ(PositionOf(*mesh, 2), KEPMathPoint(1, 2, 3));
}

TEST_F(Points, ACurvePointIsPlacedOnABarOrNotAtAll)
{
    const auto point = KEPAdopt(KEPPolyCurvePoint::New(*line));
    // No bar starts at vertex 3, the end of the line, but a weight of 1 puts the point wholly on
    // that vertex, so it is stored on bar 2-3 with weight 1 on the second end.
    ASSERT_EQ(point->SetCurvePoint(3, 1), S_OK);
    EXPECT_EQ(Where(*point), KEPMathPoint(4, 8, 0));
    EXPECT_EQ(point->GetVertex(0), 2);
    EXPECT_EQ(point->GetVertex(1), 3);
    EXPECT_EQ(point->GetBarycentricCoordinate(1), 1);

    // The weight belongs to the bar's first vertex: 0.25 * 0 + 0.75 * 4 = 3. The two failing calls
    // that follow must leave this placement intact.
    ASSERT_EQ(point->SetCurvePoint(1, 0.25), S_OK);
    EXPECT_EQ(point->SetCurvePoint(3, 0.5), E_FAIL);
    EXPECT_EQ(point->SetCurvePoint(9, 0.5), E_FAIL);
    EXPECT_EQ(Where(*point), KEPMathPoint(3, 0, 0));
    EXPECT_EQ(point->GetVertex(0), 1);
    EXPECT_EQ(point->GetBarycentricCoordinate(0), 0.25);
}

TEST_F(Points, AMeshPointKeepsThePositionItWasPlacedAt)
{
    const auto point = KEPAdopt(KEPPolyMeshPoint::New(*mesh));
    const KEPPolyMeshPointDef definition(2, 0.5, 3, 0.25, 4, 0.25);
    ASSERT_EQ(point->SetMeshPoint(definition), S_OK);
    // Half the weight is on vertex 2, so a position computed afresh would follow it; the point
    // must still report the one from its placement.
    mesh->SetVertexPosition(2, {9, 9, 9});
    KEPPolyMeshPointDef read;
    point->GetMeshPoint(read);
    EXPECT_EQ(read, definition);
    EXPECT_EQ(Where(*point), KEPMathPoint(0.5, 0.25, 0.25));
}

TEST_F(Points, ACurveVertexNeedsANeighbourAndKnowsItsEnds)
{
    const auto onMesh = KEPAdopt(KEPPolyMeshVertexLine::New(*mesh));
    int start = 0, end = 0;
    onMesh->AppendMeshVertex(2, start);
    // The line has no vertex 0 or 7, and start has no neighbour while it is alone on the line.
    for (const int vertex : {0, start, 7})
        EXPECT_EQ(KEPPolyCurveVertex::New(*onMesh, vertex), nullptr);

    onMesh->AppendMeshVertex(3, end);
    const auto point = KEPAdopt(KEPPolyCurveVertex::New(*onMesh, end));
    EXPECT_EQ(point->IsStartVertex(), nullptr);
    EXPECT_EQ(point->IsEndVertex(), onMesh.Get());
    EXPECT_TRUE(point->IsLyingOn(*mesh));
    EXPECT_EQ(Where(*point), KEPMathPoint(0, 1, 0));
}

TEST_F(Points, AFailedMoveIsNotAnnounced)
{
    const auto observer = KEPMake<MoveCounter>();
    // Creation succeeds even for a vertex that the mesh lacks; the failure comes on use. The curve
    // vertex loses its vertex in the merge below, so it has to be created before that.
    const KEPRef<KEPIPolyPoint> orphans[] = {KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 99)),
                                             KEPAdopt(KEPPolyCurveVertex::New(*line, 2))};
    line->MergeVertices(1, 2);
    for (const auto& point : orphans) {
        KEPMathPoint position;
        point->RegisterObserver(*observer);
        EXPECT_EQ(point->GetPosition(position), E_FAIL);
        EXPECT_EQ(point->SetPosition(position), E_FAIL);
    }
    EXPECT_EQ(observer->moves, 0);
}

} // namespace

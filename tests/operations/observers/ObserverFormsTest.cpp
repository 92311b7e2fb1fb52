/*
 * Feeds hand-made events to the observer forms and compares what arrives at the other end. A cell
 * point must tell from its last Set what kind of cell spans it. Entries that come as tagged lists
 * must reach a binary observer in the order of its operands, and proxies must turn unary and
 * binary calls into tagged origins. The tags given to Begins drive both directions, so Begins
 * comes first wherever origins are expected.
 */
#include "gorvik/operations/observers/KEPPolyBodyObserverProxies.h"

#include "tests/support/Bodies.h"
#include "tests/support/BodyEventRecorder.h"

namespace {

using Origins = BodyEventRecorder::Origins;

// Keeps the entries of the latest call, in operand order; each call replaces the former ones. The
// using declaration keeps the inherited BeginVertex overloads visible, which the override would
// otherwise hide.
struct BinaryRecorder : KEPPolyBodyBinaryObserver {
    using KEPPolyBodyBinaryObserver::BeginVertex;
    void BeginVertex(const KEPPolyCellPoint* point0, const KEPPolyCellPoint* point1) override
    {
        points = {point0, point1};
    }
    void MapPolyCells(KEPPolyCell*, KEPPolyCell* origin0, KEPPolyCell* origin1) override { cells = {origin0, origin1}; }

    std::vector<const KEPPolyCellPoint*> points;
    std::vector<KEPPolyCell*> cells;
};

TEST(CellPoint, TellsWhatSpansIt)
{
    KEPPolyCellPoint point;
    EXPECT_EQ(point.GetType(), KEPPoly::eCellEntity);
    point.Set(7, 3, 0.25, 0.75);
    EXPECT_EQ(point.GetType(), KEPPoly::eBarEntity);
    // Index 0 gives vertex 3 with 0.75 although vertex 7 was passed first, so a weight has to move
    // together with its vertex.
    EXPECT_EQ(point.GetVertex(0), 3);
    EXPECT_EQ(point.GetBarycentricCoordinate(0), 0.75);
    point.Set(1, 2, 3, 0.2, 0.3, 0.5);
    EXPECT_EQ(point.GetType(), KEPPoly::eTriangleEntity);
    point.Set(5);
    EXPECT_EQ(point.GetType(), KEPPoly::eVertexEntity);
}

TEST(BinaryObserver, SortsEntriesByTheTagsOfItsOperands)
{
    const auto body = MakeGridBody(1);
    BinaryRecorder recorder;
    KEPPolyBodyNaryObserver& nary = recorder;
    // Both operands are the same body, so nothing but the tags 5 and 9 can tell them apart.
    KEPPolyBodyOperandIteratorOne operands(*body, nullptr, 5, *body, nullptr, 9);
    nary.Begins(operands);
    EXPECT_EQ(nary.GetIndexOfOperandFromTag(7), KEPPolyBodyNaryObserver::NoOperand);

    const KEPPolyCellPoint known, stranger;
    const KEPPolyCellPoint* points[] = {&known, &stranger};
    const KEPPolyBody* bodies[] = {body.Get(), body.Get()};
    const int tags[] = {9, 7};
    // The point tagged 9 belongs in the second place. The one tagged 7 matches no operand and is
    // dropped, which leaves null in the first place.
    KEPPolyNCellPointIterator<2> iterator(points, bodies, tags);
    nary.BeginVertex(&iterator);
    EXPECT_EQ(recorder.points, (std::vector<const KEPPolyCellPoint*>{nullptr, &known}));

    KEPPolyBodyOperandCellIteratorOne cells(body.Get(), body->GetEdge(1), 9, body.Get(), body->GetFace(1), 5);
    nary.End(body->GetVertex(1), &cells);
    EXPECT_EQ(recorder.cells, (std::vector<KEPPolyCell*>{body->GetFace(1), body->GetEdge(1)}));
    // With the same entries, the vertex above took both origins, but a face takes the face and
    // gets null in place of the edge.
    nary.End(body->GetFace(1), &cells);
    EXPECT_EQ(recorder.cells, (std::vector<KEPPolyCell*>{body->GetFace(1), nullptr}));
}

TEST(ObserverProxies, NameTheOperandsUntilTheEndAndKeepGeometryForTheirOwnForm)
{
    const auto body = MakeGridBody(1);
    KEPPolyEdge* edge = body->GetEdge(1);
    KEPPolyVertex* vertex = body->GetVertex(1);
    const KEPPolyCellPoint point;
    BodyEventRecorder recorder;

    KEPPolyBodyUnaryObserverProxy unary(recorder);
    unary.Begins(*body, nullptr, 4);
    unary.BeginVertex(&point);
    unary.AddTriangle(1, nullptr, 1);
    unary.EndVertex(vertex, edge);
    EXPECT_EQ(recorder.origins[vertex], (Origins{{edge, 4}}));
    // The geometry calls leave no mark, because the recorder behind the proxy has another form
    // than the unary one.
    EXPECT_EQ(recorder.trace, "(V");

    KEPPolyBodyBinaryObserverProxy binary(recorder);
    binary.Begins(*body, nullptr, 5, *body, nullptr, 9);
    binary.EndEdge(edge, nullptr, vertex);
    EXPECT_EQ(recorder.origins[edge], (Origins{{vertex, 9}}));
    binary.Ends(S_OK);
    // Ends has made the proxy forget its operands, so the same kind of call now yields no origins.
    binary.EndEdge(edge, vertex, vertex);
    EXPECT_EQ(recorder.origins[edge], Origins());

    BinaryRecorder sameForm;
    // An observer of the proxy's own form gets the points as they are, even without Begins.
    KEPPolyBodyBinaryObserverProxy(sameForm).BeginVertex(&point, nullptr);
    EXPECT_EQ(sameForm.points, (std::vector<const KEPPolyCellPoint*>{&point, nullptr}));
}

} // namespace

/*
 * Tests the stream records of curves and points, both the words written and the objects read back.
 * An Exchange writes an object, reads it again and keeps the words of that last record; meshes and
 * curves sent through it earlier can be named by number in later records, so they must go first.
 * Copies are compared by position, because their vertices may get other ids than the originals
 * had. The last tests use the streamers directly, without the help of Exchange.
 */
#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolyMeshCurve.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableCurve.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableSurfaceVertexLine.h"
#include "gorvik/geometry/points/KEPPolyCurvePoint.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyMeshPoint.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/geometry/tools/KEPPolyNativeKinds.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"

#include "tests/stream/records/Exchange.h"

namespace {

using namespace RecordTests;
using enum KEPPolyCurveTypeVisitor::CurveType;
using testing::ElementsAre;

KEPMathPoint PlaceOf(const KEPIPolyPoint& point)
{
    KEPMathPoint position;
    EXPECT_EQ(point.GetPosition(position), S_OK);
    return position;
}

// Two points: the first is vertex 8 itself, the second lies between vertices 12 and 16, with
// weights 0.25 and 0.75.
KEPRef<KEPPolyMeshCurve> MakeMeshCurve(const KEPIPolyMesh& mesh)
{
    const auto curve = KEPAdopt(KEPPolyMeshCurve::New(mesh));
    int vertex = 0;
    curve->AppendMeshPoint(KEPPolyMeshPointDef(8), vertex);
    curve->AppendMeshPoint({12, 0.25, 16, 0.75}, vertex);
    return curve;
}

KEPRef<KEPIPolyCurve> MakeReadOnlyLine(KEPIPolySurface& surface)
{
    const auto line = KEPAdopt(KEPPolyCompactSurfaceVertexLineConst::New(surface));
    // A read-only line is filled through this builder, and Finalize must follow once both vertices
    // are appended.
    KEPPolyCompactSurfaceVertexLine* builder = line->Initialize(surface, 2, false, false);
    int vertex = 0;
    builder->AppendSurfaceVertex(12, vertex);
    builder->AppendSurfaceVertex(16, vertex);
    line->Finalize(builder);
    return line;
}

TEST(CurveRecord, EveryClassLandsOnTheSameVerticesInALaterStream)
{
    // The versions lie on both sides of 1700 and 1704, where the class that comes back changes for
    // two of the curves.
    for (const int version : {999, 1686, 1700, 1704, 1715}) {
        for (const unsigned int filter : {AllLayers, KeepIds}) {
            SCOPED_TRACE(testing::Message() << version << std::hex << " " << filter);
            const auto mesh = MakeMeshWithHoles();
            const auto proxy = KEPAdopt(KEPPolyProxyMesh::New(*mesh));
            const auto subMesh = MakeSubMesh(*mesh);
            const auto line = MakeLineOn(*mesh, {8, 12, 16});
            const auto freeLine = MakeFreeLine({{0.1, 0, 0}, {1, 2, 3}});
            const bool isProxyReadOnly = version >= 1700;
            // Each curve is paired with the type its copy must have. An overlay comes back as the
            // plain line of its kind. Before 1700 the read-only line comes back as the editable
            // compact one, and before 1704 a mesh curve comes back as a free line. The compact
            // line made here is left without vertices, so the empty curve is covered too.
            const std::pair<KEPRef<KEPIPolyCurve>, KEPPolyCurveTypeVisitor::CurveType> cases[] = {
                {freeLine, eLine},
                {KEPAdopt(KEPPolyEditableCurve::New(*freeLine)), eLine},
                {line, eSurfaceVertexLine},
                {MakeLineOn(*subMesh, {16, 11}), eSurfaceVertexLine},
                {KEPAdopt(KEPPolyEditableSurfaceVertexLine::New(*mesh, *line)), eSurfaceVertexLine},
                {KEPAdopt(KEPPolyCompactSurfaceVertexLine::New(*mesh, 4)), eCompactSurfaceVertexLine},
                {MakeReadOnlyLine(*proxy),
                 isProxyReadOnly ? eCompactSurfaceVertexLineConst : eCompactSurfaceVertexLine},
                {MakeMeshCurve(*mesh), version >= 1704 ? eMeshCurve : eLine}};

            Exchange exchange{.version = version, .filter = filter};
            // All three surfaces go first, since the curves lie on them and versions before 1700
            // do not bring a surface along with a curve.
            ASSERT_TRUE(exchange.Mesh(*mesh) && exchange.Mesh(*proxy) && exchange.Mesh(*subMesh));
            for (const auto& [curve, type] : cases) {
                const auto copy = exchange.Curve(*curve);
                ASSERT_TRUE(copy);
                EXPECT_EQ(KEPPolyCurveTypeVisitor::Type(*copy), type);
                EXPECT_EQ(PositionsAlong(*copy), PositionsAlong(*curve));
            }
        }
    }
}

/// A line on the mesh with holes, of that many vertices, whose ids no longer follow its order: one in front, one
/// taken out of the middle and its id used again further on.
KEPRef<KEPPolySurfaceVertexLine> MakeEditedLineOn(KEPIPolySurface& mesh, int nbVertices)
{
    const int kept[] = {2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<int> surfaceVertices;
    // More vertices than the list has start it over: with 40, rank 14 takes vertex 2 again.
    for (int rank = 0; rank < nbVertices; ++rank)
        surfaceVertices.push_back(kept[rank % std::ssize(kept)]);
    const auto line = MakeLineOn(mesh, surfaceVertices);
    int vertex = 0;
    EXPECT_EQ(line->InsertSurfaceVertex(16, line->GetStartVertex(), vertex), S_OK);
    EXPECT_EQ(line->MergeVerticesSVL(1, 2), S_OK);
    // Follows the merge directly, while the id that it freed is there to be used again.
    EXPECT_EQ(line->InsertSurfaceVertex(9, 3, vertex), S_OK);
    return line;
}

/// The same for a free line.
KEPRef<KEPPolyLine> MakeEditedFreeLine(int nbVertices)
{
    std::vector<KEPMathPoint> positions;
    for (int rank = 0; rank < nbVertices; ++rank)
        positions.emplace_back(rank, rank % 3, 0.5 * rank);
    const auto line = MakeFreeLine(positions);
    int vertex = 0;
    EXPECT_EQ(line->SplitBar(1, 2, vertex), S_OK);
    EXPECT_EQ(line->SetVertexPosition(vertex, {0.5, 7, 0}), S_OK);
    // The new vertex stays and vertex 2 goes, which frees id 2 for the next split.
    EXPECT_EQ(line->MergeVertices(vertex, 2), S_OK);
    // The variable first names the start of the bar and then receives the id of the vertex made
    // inside it, which the next line moves.
    EXPECT_EQ(line->SplitBar(vertex, 3, vertex), S_OK);
    EXPECT_EQ(line->SetVertexPosition(vertex, {1.5, -7, 0}), S_OK);
    return line;
}

TEST(CurveRecord, FollowsTheVerticesInTheirOrderWhateverTheirIdsAndTheirNumber)
{
    const auto mesh = MakeMeshWithHoles();
    // Three is the least that works, as both makers edit up to vertex 3.
    for (const int nbVertices : {3, 40}) {
        SCOPED_TRACE(nbVertices);
        const auto line = MakeEditedLineOn(*mesh, nbVertices);
        const auto freeLine = MakeEditedFreeLine(nbVertices);
        // The overlays are read through their interface, the lines from their storage: both write the same record.
        const std::pair<KEPRef<KEPIPolyCurve>, KEPRef<KEPIPolyCurve>> cases[] = {
            {line, KEPAdopt(KEPPolyEditableSurfaceVertexLine::New(*mesh, *line))},
            {freeLine, KEPAdopt(KEPPolyEditableCurve::New(*freeLine))}};
        for (const auto& [curve, overlay] : cases) {
            Exchange exchange;
            exchange.Mesh(*mesh);
            const auto copy = exchange.Curve(*curve);
            ASSERT_TRUE(copy);
            EXPECT_EQ(PositionsAlong(*copy), PositionsAlong(*curve));
            // Copied now, because the point sent below replaces the words of the exchange.
            const Words written = exchange.words;

            // A vertex inside the curve, whose id is not its place, names the vertex at that place in the copy.
            const int inside = VerticesAlong(*curve)[2];
            // If the id were equal to the place, a record that wrote the id by mistake would pass
            // unnoticed.
            ASSERT_NE(inside, 3);
            const auto point = KEPAdopt(KEPPolyCurveVertex::New(*curve, inside));
            EXPECT_EQ(PlaceOf(*exchange.Point(*point)), PlaceOf(*point));

            Exchange throughInterface;
            throughInterface.Mesh(*mesh);
            EXPECT_EQ(PositionsAlong(*throughInterface.Curve(*overlay)), PositionsAlong(*curve));
            EXPECT_EQ(throughInterface.words, written);
        }
    }
}

TEST(CurveRecord, CarriesTheIdTheTangentsAndTheWValues)
{
    // Made with room for tangents and w values, which the layers below then fill.
    const auto line = KEPAdopt(KEPPolyLine::New(KEPIPolyObject::eFloatPrecision, true, true));
    int vertex = 0;
    line->AppendVertex({1, 0, 0}, vertex);
    line->SetSupport(KEPMake<NumberedSupport>(42).Get());
    KEPRef<KEPIPolyCurveVertexTangentLayer> tangents;
    KEPRef<KEPIPolyCurveVertexWLayer> w;
    line->GetVertexTangentLayer(tangents.Out());
    line->GetVertexWLayer(w.Out());
    tangents->Set(vertex, {0, 0, 1});
    w->Set(vertex, 2);

    Exchange exchange;
    const auto copy = exchange.Curve(*line);
    // The end of the record can be followed by its numbers. After the vertex count 1 comes the
    // position as floats, 0x3F800000 being 1. Then come the tangent and w as doubles of two words
    // each, low word first: 0, 0x3FF00000 is the tangent's z of 1, and 0, 0x40000000 is the w of
    // 2.
    const Words expected = {1, 0x1000002D, 42, 1, 0x3F800000, 0, 0, 0, 0, 0, 0, 0, 0x3FF00000, 0, 0x40000000};
    EXPECT_EQ(exchange.words, expected);
    // Gives the copy a support of the same number, so that its record can equal the first word for
    // word.
    copy->SetSupport(KEPMake<NumberedSupport>(42).Get());
    // The filter applies to reading alone: the tangents are missing from the new copy, yet the
    // words written are still the full ones.
    Exchange again{.readFilter = KEPPolyStreamOptions::ePositions};
    EXPECT_FALSE(Poly::HasVertexTangentLayer(*again.Curve(*copy)));
    EXPECT_EQ(again.words, expected);
}

TEST(CurveRecord, BringsItsSurfaceAlongFromItsLevelOn)
{
    // The mesh is a temporary here, so from the next statement on the line itself must keep it
    // alive.
    const auto line = MakeLineOn(*MakeMeshWithHoles(), {2, 3});
    // No mesh was sent before, and at this version the curve cannot bring it along, so nothing
    // comes back.
    EXPECT_FALSE(Exchange{.version = 1699}.Curve(*line));
    Exchange exchange{.version = 1700};
    EXPECT_EQ(PositionsAlong(*exchange.Curve(*line)), PositionsAlong(*line));
    EXPECT_THAT(std::span(exchange.words).first(3), ElementsAre(1, 0x50000010, 2));
    // Mesh vertices 2 and 3 are written as 0 and 1, their places counted from 0, as the mesh has
    // no vertex 1.
    EXPECT_THAT(std::span(exchange.words).last(4), ElementsAre(2, 2, 0, 1));
    EXPECT_FALSE(exchange.Curve(*MakeLineOn(*line->GetSurface(), {2, 7}))) << "a vertex that the mesh lacks";
}

TEST(PointRecord, EveryClassComesBackAtItsPlace)
{
    const auto mesh = MakeMeshWithHoles();
    const auto line = MakeFreeLine({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    int middle = 0;
    // Puts a vertex with a later id between 1 and 2, so ids and places differ: vertex 2 now stands
    // third.
    line->SplitBar(1, 2, middle);
    line->SetVertexPosition(middle, {2, 1, 0});
    const auto curvePoint = KEPAdopt(KEPPolyCurvePoint::New(*line));
    curvePoint->SetCurvePoint(middle, 0.25);
    const auto meshPoint = KEPAdopt(KEPPolyMeshPoint::New(*mesh));
    KEPPolyMeshPointDef definition(11, 0.5, 16, 0.5);
    definition.triangle = 18;
    meshPoint->SetMeshPoint(definition);

    // The expected words leave out the first word of each record. Mesh and line are named 1 and 2.
    // A vertex alone is given by its place from 0: mesh vertex 8 is 5 and line vertex 2 is 2,
    // while the two ends of the line need no place. Curve and mesh points count from 1, so mesh
    // vertices 11 and 16 are 9 and 14. The weights are doubles: 0x3FD00000 is the high word of
    // 0.25 and 0x3FE00000 that of 0.5.
    const std::pair<KEPRef<KEPIPolyPoint>, Words> cases[] = {
        {KEPAdopt(KEPPolyPoint::New({0, 0, 2})), {0x2, 0, 0, 0, 0, 0, 0x40000000}},
        {KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 8)), {0x4000010, 1, 5}},
        {KEPAdopt(KEPPolyCurveVertex::New(*line, 1)), {0x2000020, 2}},
        {KEPAdopt(KEPPolyCurveVertex::New(*line, 3)), {0x2000040, 2}},
        {KEPAdopt(KEPPolyCurveVertex::New(*line, 2)), {0x2000060, 2, 2}},
        {curvePoint, {0x3000000, 2, 2, 0, 0x3FD00000}},
        {meshPoint,
         {0x1000000, 1, std::uint32_t(mesh->GetNbTriangles()), 9, 14, 0, 0, 0x3FE00000, 0, 0x3FE00000, 0, 0}}};
    for (const auto& [point, words] : cases) {
        EXPECT_TRUE(Poly::IsNative(*point));
        for (const int version : {999, 1703, 1704}) {
            Exchange exchange{.version = version};
            // The order matters: the mesh must be sent first and the line second to get the
            // numbers 1 and 2 that the expected words name.
            exchange.Mesh(*mesh);
            exchange.Curve(*line);
            const auto copy = exchange.Point(*point);
            ASSERT_TRUE(copy);
            EXPECT_EQ(PlaceOf(*copy), PlaceOf(*point));
            // Before 1704 points inside a curve's bar or on a mesh have no record of their own.
            // Both are written under one other code and still come back at the same place.
            if (version < 1704 && (point->CastToCurvePoint() || point->CastToMeshPoint()))
                EXPECT_EQ(exchange.words[1], 0x8000002U);
            else
                EXPECT_EQ(Words(exchange.words.begin() + 1, exchange.words.end()), words);
        }
        // This exchange has seen neither mesh nor line, so what the point lies on has to travel
        // with it.
        EXPECT_EQ(PlaceOf(*Exchange().Point(*point)), PlaceOf(*point)) << "with a dependency record";
    }
}

TEST(ObjectRecords, WithoutAStreamRecordAreFreeAndNeverTakenForEachOther)
{
    const auto mesh = MakeMeshWithHoles();
    const KEPRef<KEPIPolyCurve> curves[] = {MakeLineOn(*mesh, {8, 12}), MakeMeshCurve(*mesh)};
    const KEPRef<KEPIPolyPoint> points[] = {KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 16)),
                                            KEPAdopt(KEPPolyCurveVertex::New(*curves[0], 1))};
    KEPMathStream out;
    for (const int index : {0, 1}) {
        // The null record means that nothing is remembered between the calls, so each object must
        // be complete in itself. Curves and points alternate, and the reading below has to follow
        // the same order.
        EXPECT_EQ(KEPPolyCurveDefaultStreamer().Stream(out, *curves[index], nullptr), S_OK);
        EXPECT_EQ(KEPPolyPointDefaultStreamer().Stream(out, *points[index], nullptr), S_OK);
    }

    KEPMathStream in(out.GetBytes());
    // One record serves all four reads. If the objects were entered in it under the same number,
    // the second curve could come back as the first, and the comparison of positions would show
    // it.
    KEPPolyUnstreamRecord record;
    for (const int index : {0, 1}) {
        KEPRef<KEPIPolyCurve> curve;
        KEPRef<KEPIPolyPoint> point;
        ASSERT_EQ(KEPPolyCurveDefaultUnstreamer().Unstream(in, curve.Out(), &record), S_OK);
        ASSERT_EQ(KEPPolyPointDefaultUnstreamer().Unstream(in, point.Out(), &record), S_OK);
        EXPECT_EQ(PositionsAlong(*curve), PositionsAlong(*curves[index]));
        EXPECT_EQ(PlaceOf(*point), PlaceOf(*points[index]));
    }
}

TEST(ObjectRecords, WhatIsNotNativeIsNotWrittenUnasked)
{
    const auto overlay = KEPAdopt(KEPPolyEditableCurve::New(*MakeFreeLine({{0, 0, 0}, {1, 0, 0}})));
    // The vertex is of a plain class, but the curve under it is an overlay, which is enough to
    // have it refused.
    const auto vertex = KEPAdopt(KEPPolyCurveVertex::New(*overlay, overlay->GetStartVertex()));
    KEPMathStream out;
    KEPGorvikStreamer writer(out);
    EXPECT_EQ(writer.Stream(*overlay), E_FAIL);
    EXPECT_EQ(writer.Stream(*vertex), E_FAIL);
    // A refusal comes before anything is written, so the stream stays empty.
    EXPECT_EQ(WordsOf(out), Words());
    // Exchange does write an overlay that is handed to it as a curve, as the tests above show, but
    // not one that it only meets beneath a point.
    EXPECT_FALSE(Exchange().Point(*vertex));
}

} // namespace

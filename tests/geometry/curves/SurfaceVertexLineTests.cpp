/*
 * Checks curves whose vertices stand on the vertices of a mesh. An edit can start at the line or
 * at the mesh, and either way it has to arrive once on both sides and once at the line's
 * observers. Two sets of ids run through the tests, the line's own vertices and the surface
 * vertices they stand on, and the expected values keep them apart. A relay object can take the
 * place of the line's own surface observer, which can be switched off and on. The last test
 * compares a long line with a plain list through random edits.
 */
#include "gorvik/geometry/curves/KEPPolyCompactSurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolyDefaultCurveTools.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLineSurfaceObserver.h"

#include "tests/support/Curves.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <random>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Counts the splits and merges that reach the mesh's observers, so a test can see an edit arriving
// twice or not at all. Moves are not counted.
class SurfaceEditCounter final : public KEPIPolySurfaceObserver {
public:
    KEPStatus ReactToSplitBar(int, int, int) override { return ++splits, S_OK; }
    KEPStatus PrepareToMergeVertices(int, int) override { return ++merges, S_OK; }

    int splits = 0;
    int merges = 0;
};

/// A grid of 15 vertices, whose middle row is 6 to 10.
class LineOnGrid : public testing::Test {
protected:
    // Four by two cells give the rows 1 to 5, 6 to 10 and 11 to 15, so the first vertex that an
    // edit adds is 16.
    LineOnGrid()
    {
        FillGrid(*mesh, 4, 2);
        mesh->RegisterObserver(*edits);
    }

    // Takes over the reference that comes with the raw pointer. The recorder is registered after
    // the vertices are appended, and it is shared: lines built in the same test write into the
    // same events.
    template <class Line>
    KEPRef<Line> Through(Line* line, std::initializer_list<int> surfaceVertices)
    {
        int vertex = 0;
        for (const int surfaceVertex : surfaceVertices)
            EXPECT_EQ(line->AppendSurfaceVertex(surfaceVertex, vertex), S_OK);
        line->RegisterObserver(*events);
        return KEPAdopt(line);
    }

    KEPRef<KEPPolyMeshImpl> mesh = MakeMesh();
    KEPRef<SurfaceEditCounter> edits = KEPMake<SurfaceEditCounter>();
    KEPRef<CurveEventRecorder> events = KEPMake<CurveEventRecorder>();
};

TEST_F(LineOnGrid, AnEditChangesLineAndSurfaceOnceWhoeverMakesIt)
{
    for (const bool relayed : {false, true}) {
        for (const bool throughLine : {false, true}) {
            SCOPED_TRACE(testing::Message() << "relayed " << relayed << ", through the line " << throughLine);
            const auto grid = MakeMesh();
            const auto counter = KEPMake<SurfaceEditCounter>();
            FillGrid(*grid, 4, 2);
            grid->RegisterObserver(*counter);
            const auto line = Through(KEPPolyMeshVertexLine::New(*grid), {7, 8, 9});
            const auto relay = KEPMake<KEPPolySurfaceVertexLineSurfaceObserver>(line.Get());
            // The relay replaces the line's own observer, so exactly one of the two carries mesh
            // edits to the line.
            if (relayed) {
                line->DisableSurfaceObserver();
                grid->RegisterObserver(*relay);
            }

            int added = 0;
            ASSERT_EQ(throughLine ? line->SplitBar(2, 1, added) : grid->SplitBar(8, 7, added), S_OK);
            // The line answers with its own new vertex id, 4 after 1 to 3, while the mesh answers
            // with the surface vertex, 16 after 1 to 15.
            EXPECT_EQ(added, throughLine ? 4 : 16);
            EXPECT_THAT(SurfaceVerticesAlong(*line), ElementsAre(7, 16, 8, 9));
            ASSERT_EQ(throughLine ? line->MergeVertices(3, 2) : grid->MergeVertices(9, 8), S_OK);
            EXPECT_THAT(SurfaceVerticesAlong(*line), ElementsAre(7, 16, 9));

            EXPECT_THAT(events->Take(), ElementsAre("split 2 1 4", "merge 3 2"));
            EXPECT_EQ(counter->splits, 1);
            EXPECT_EQ(counter->merges, 1);
            EXPECT_EQ(grid->GetNbVertices(), 16) << "a merged vertex stays defined";
        }
    }
}

TEST_F(LineOnGrid, ASplitReachesTheOtherLinesOnTheBarOnly)
{
    const auto line = Through(KEPPolySurfaceVertexLine::New(*mesh), {7, 8, 10});
    const auto reversed = Through(KEPPolySurfaceVertexLine::New(*mesh), {9, 8, 7});
    const auto loop = Through(KEPPolySurfaceVertexLine::New(*mesh), {7, 2, 3, 8});
    // The closing bar from 8 back to 7 lies on the bar that is split below, yet the loop gets no
    // vertex there, as its last expectation shows.
    loop->Close();

    int added = 0;
    ASSERT_EQ(line->SplitBar(1, 2, added), S_OK);
    // The line gets surface vertex 17 between 8 and 10, but no bar of the mesh is split, so the
    // count of splits stays at 1.
    ASSERT_EQ(line->SplitBar(2, 3, added), S_OK) << "8 and 10 are not joined on the mesh";
    EXPECT_EQ(edits->splits, 1);
    EXPECT_THAT(SurfaceVerticesAlong(*line), ElementsAre(7, 16, 8, 17, 10));
    EXPECT_THAT(SurfaceVerticesAlong(*reversed), ElementsAre(9, 8, 16, 7));
    EXPECT_THAT(SurfaceVerticesAlong(*loop), ElementsAre(7, 2, 3, 8));
}

TEST_F(LineOnGrid, InsertsAndRestandsVertices)
{
    const auto line = Through(KEPPolyMeshVertexLine::New(*mesh), {7, 8});
    int vertex = 0;
    EXPECT_EQ(line->InsertMeshVertex(6, 1, vertex), S_OK);
    // 0 as the vertex to insert before means the end of the line, while 12 names no vertex and is
    // refused. The order is now 6, 7, 8, 9, and line vertex 2, which stands on 8, is then put on
    // 3.
    EXPECT_EQ(line->InsertMeshVertex(9, 0, vertex), S_OK);
    EXPECT_EQ(line->InsertMeshVertex(9, 12, vertex), E_FAIL);
    EXPECT_EQ(line->UpdateSurfaceVertex(2, 3), S_OK);
    EXPECT_EQ(line->UpdateSurfaceVertex(12, 3), E_FAIL);
    EXPECT_EQ(line->AppendVertex({1, 2, 3}, vertex), S_OK);
    EXPECT_THAT(SurfaceVerticesAlong(*line), ElementsAre(6, 7, 3, 9, 16));
    EXPECT_EQ(line->GetStartMeshVertex(), 6);
    EXPECT_EQ(PositionOf(*mesh, line->GetEndMeshVertex()), KEPMathPoint(1, 2, 3));
}

TEST_F(LineOnGrid, EveryKindTellsOfMovesThatTakePlaceUnlessDisabled)
{
    const std::function<KEPIPolySurfaceVertexLine*()> makers[] = {
        [&] { return KEPPolySurfaceVertexLine::New(*mesh); }, [&] { return KEPPolyMeshVertexLine::New(*mesh); },
        [&] { return KEPPolyCompactSurfaceVertexLine::New(*mesh, 4); }};
    for (const auto& make : makers) {
        // 99 is not defined on the mesh, so line vertex 3 has no position to set. 8 stands under
        // the line vertices 2 and 4, of which a move names the first.
        auto line = Through(make(), {7, 8, 99, 8});
        const auto heardAfterMoving = [&](int surfaceVertex) {
            mesh->SetVertexPosition(surfaceVertex, {1, 2, 3});
            return events->Take();
        };
        EXPECT_THAT(heardAfterMoving(8), ElementsAre("moved 2"));
        EXPECT_THAT(heardAfterMoving(9), IsEmpty());

        KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
        ASSERT_EQ(line->GetVertexPositionLayer(positions.Out()), S_OK);
        EXPECT_NE(line->SetVertexPosition(3, {}), S_OK);
        EXPECT_NE(positions->Set(3, {}), S_OK);
        EXPECT_THAT(events->Take(), IsEmpty());

        const KEPIPolyCurveTools& tools = *line->GetTools();
        // The compact kind is not a KEPPolySurfaceVertexLine and answers S_FALSE, though the calls
        // below silence and revive it just the same.
        const KEPStatus answer = KEPPolySurfaceVertexLine::Cast(line.Get()) ? S_OK : S_FALSE;
        using Switch = KEPPolyCurveSurfaceObserverVisitor;
        EXPECT_EQ(Switch(Switch::eDisable).Visit(*line), answer);
        EXPECT_EQ(Switch(Switch::eEnable).Visit(*line), answer);
        EXPECT_EQ(tools.EnableSurfaceObserver(*line), answer) << "an unpaired call does nothing";
        EXPECT_EQ(tools.DisableSurfaceObserver(*line), answer);
        // Disabling is counted. The unpaired enable above leaves the count at 0 instead of -1, so
        // after one disable there, this one brings it to 2 and the next enable to 1: still silent.
        // Had it gone to -1, the line would be heard again here.
        tools.DisableSurfaceObserver(*line);
        tools.EnableSurfaceObserver(*line);
        EXPECT_THAT(heardAfterMoving(8), IsEmpty());
        // A write through the line's own layer reaches the mesh and is reported even while the
        // surface observer is off.
        EXPECT_EQ(positions->Set(1, {4, 5, 6}), S_OK);
        EXPECT_EQ(PositionOf(*mesh, 7), KEPMathPoint(4, 5, 6));
        EXPECT_THAT(events->Take(), ElementsAre("moved 1"));
        tools.EnableSurfaceObserver(*line);
        EXPECT_THAT(heardAfterMoving(8), ElementsAre("moved 2"));

        // The mesh lives on after the line, so the line has to leave the mesh's observers when it
        // goes. The layer goes first because such a view can keep its line alive.
        positions.Reset();
        line.Reset();
        EXPECT_THAT(heardAfterMoving(8), IsEmpty());
        EXPECT_EQ(events->GetRefCount(), 1);
    }
}

TEST_F(LineOnGrid, ObserversMayRepeatAndMayLeaveWhileTold)
{
    const auto line = Through(KEPPolySurfaceVertexLine::New(*mesh), {7, 8, 9});
    const auto last = KEPMake<CurveEventRecorder>();
    // Through has registered events already, so it now stands in the list twice and hears the move
    // twice.
    line->RegisterObserver(*events);
    line->RegisterObserver(*last);
    mesh->SetVertexPosition(7, {});
    EXPECT_THAT(events->Take(), ElementsAre("moved 1", "moved 1"));

    last->reaction = [&] { line->UnregisterObserver(*events); };
    line->MergeVerticesSVL(1, 2);
    EXPECT_THAT(events->Take(), ElementsAre("merge 1 2")) << "the last is told first, and takes one entry away";

    last->Take();
    events->reaction = [&] { line->UnregisterObserver(*events); };
    mesh->SetVertexPosition(9, {});
    EXPECT_THAT(last->Take(), ElementsAre("moved 3"));
    EXPECT_EQ(events->GetRefCount(), 1);
}

TEST_F(LineOnGrid, ViewsOfWValuesKeepTheLineAlive)
{
    KEPRef<KEPIPolyCurveVertexWLayer> w;
    // The line is a temporary and would be gone after this statement if the layer did not hold it.
    // A count of 2 on the mesh, one from the fixture and one from the line, shows that it still
    // lives.
    Through(KEPPolySurfaceVertexLine::New(*mesh, true, false), {7})->GetVertexWLayer(w.Out());
    EXPECT_EQ(mesh->GetRefCount(), 2);
    EXPECT_EQ(w->Set(1, 0.5), S_OK);
    w.Reset();
    EXPECT_EQ(mesh->GetRefCount(), 1);
}

TEST_F(LineOnGrid, TheRelayTellsItsOwnObserversUnlessSuspended)
{
    const auto line = Through(KEPPolySurfaceVertexLine::New(*mesh), {7, 8});
    const auto listener = KEPMake<CurveEventRecorder>();
    const auto relay = KEPMake<KEPPolySurfaceVertexLineSurfaceObserver>();
    relay->GetSVLObservers().Append(*listener);
    // The relay has no line yet, so the split is accepted without a word to the listener. It is
    // not registered on the mesh either: the test calls it by hand and the mesh stays as it is.
    EXPECT_EQ(relay->ReactToSplitBar(7, 8, 3), S_OK);
    relay->SetLine(line.Get());
    relay->Suspend();
    relay->ReactToSetVertexPosition(7, {});
    relay->PrepareToMergeVertices(7, 8);
    relay->Resume();
    relay->ReactToSetVertexPosition(8, {});
    EXPECT_EQ(relay->ReactToSplitBar(7, 9, 3), S_FALSE);
    EXPECT_EQ(relay->PrepareToMergeVertices(7, 9), S_FALSE);
    EXPECT_THAT(listener->Take(), ElementsAre("moved 2"));
    EXPECT_THAT(SurfaceVerticesAlong(*line), ElementsAre(7, 8));
}

TEST_F(LineOnGrid, ACompactLineStopsAtItsCapacityAndLeavesTheMeshAlone)
{
    EXPECT_EQ(KEPPolyCompactSurfaceVertexLine::New(*mesh, 0), nullptr);
    const auto line = Through(KEPPolyCompactSurfaceVertexLine::New(*mesh, 2), {7});
    EXPECT_NE(dynamic_cast<KEPPolyPreAllocatedMeshVertexLine*>(line.Get()), nullptr);
    int vertex = 0;
    // Insertion before a vertex is refused even though there is room for one more.
    EXPECT_EQ(line->InsertSurfaceVertex(8, 1, vertex), E_FAIL);
    EXPECT_EQ(line->AppendVertex({1, 2, 3}, vertex), S_OK);
    EXPECT_EQ(line->AppendSurfaceVertex(8, vertex), E_FAIL);
    EXPECT_EQ(line->AppendVertex(vertex), E_FAIL);
    // The capacity has to be checked before a vertex is added to the mesh: this call fails and the
    // mesh still has 16 vertices, the last one from the append that succeeded.
    EXPECT_EQ(line->AppendVertex({}, vertex), E_FAIL);
    EXPECT_THAT(SurfaceVerticesAlong(*line), ElementsAre(7, 16));
    EXPECT_EQ(mesh->GetNbVertices(), 16);
}

TEST_F(LineOnGrid, ACompactLineHandsOutViewsThatACallerCanName)
{
    const auto line = Through(KEPPolyCompactSurfaceVertexLine::New(*mesh, 2, true, true), {7, 8});
    KEPRef<KEPIPolyCurveVertexPositionConstLayer> readPositions;
    KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
    KEPRef<KEPIPolyCurveVertexTangentLayer> tangents;
    KEPRef<KEPIPolyCurveVertexWLayer> w;
    ASSERT_EQ(std::as_const(*line).GetVertexPositionLayer(readPositions.Out()), S_OK);
    ASSERT_EQ(line->GetVertexPositionLayer(positions.Out()), S_OK);
    ASSERT_EQ(line->GetVertexTangentLayer(tangents.Out()), S_OK);
    ASSERT_EQ(line->GetVertexWLayer(w.Out()), S_OK);
    EXPECT_TRUE(dynamic_cast<const KEPPolyCompactCurveVertexPositionConstLayer*>(readPositions.Get()));
    EXPECT_TRUE(dynamic_cast<const KEPPolyCompactCurveVertexPositionLayer*>(positions.Get()));
    EXPECT_TRUE(dynamic_cast<const KEPPolyCompactCurveVertexTangentLayer*>(tangents.Get()));
    EXPECT_TRUE(dynamic_cast<const KEPPolyCompactCurveVertexWLayer*>(w.Get()));

    EXPECT_EQ(w->Set(2, 0.5), S_OK);
    double value = 0;
    EXPECT_EQ(w->Get(2, value), S_OK);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(w->Get(3, value), E_FAIL);
}

TEST_F(LineOnGrid, OnlyACompactLineFindsItsClosingBar)
{
    using Bar = std::optional<std::pair<int, int>>;
    // FindBar is asked in surface vertices and answers in line vertices, in the order of the
    // question: on a line over 7, 8, 9, asking for 9 and 8 gives 3 and 2.
    const auto find = [](const auto& line, int a, int b) {
        std::pair<int, int> bar;
        return line->FindBar(a, b, bar.first, bar.second) == S_OK ? Bar(bar) : std::nullopt;
    };
    const auto compact = Through(KEPPolyCompactSurfaceVertexLine::New(*mesh, 3), {7, 8, 9});
    const auto linked = Through(KEPPolySurfaceVertexLine::New(*mesh), {7, 8, 9});
    EXPECT_EQ(find(compact, 9, 8), Bar({3, 2}));
    EXPECT_EQ(find(linked, 9, 8), Bar({3, 2}));
    EXPECT_EQ(find(compact, 9, 7), std::nullopt);
    compact->Close();
    linked->Close();
    EXPECT_EQ(find(compact, 9, 7), Bar({3, 1}));
    EXPECT_EQ(find(compact, 7, 9), Bar({1, 3}));
    EXPECT_EQ(find(linked, 9, 7), std::nullopt);

    const auto tiny = Through(KEPPolyCompactSurfaceVertexLine::New(*mesh, 1), {});
    // A closed line without vertices still names 1 as its start, and with one vertex the closing
    // bar would join 7 to itself. Neither may count as a bar.
    tiny->Close();
    EXPECT_EQ(tiny->GetStartVertex(), 1);
    EXPECT_EQ(find(tiny, 7, 7), std::nullopt);
    int vertex = 0;
    tiny->AppendSurfaceVertex(7, vertex);
    EXPECT_EQ(find(tiny, 7, 7), std::nullopt);
}

/// Notes the line vertex of each move that a line relays.
struct MoveNotes final : KEPIPolyCurveObserver {
    KEPStatus ReactToCurveVertexMoved(const KEPIPolyCurve&, int vertex, const KEPMathPoint&) override
    {
        moved.push_back(vertex);
        return S_OK;
    }
    std::vector<int> moved;
};

/// FindBar as the plain walk from the start does it, on the line's vertices and their surface vertices in order.
std::tuple<KEPStatus, int, int> WalkForBar(const std::vector<std::pair<int, int>>& line, int a, int b)
{
    // On failure these carry the last line vertex found on each surface vertex, or 0. With a line
    // over 7, 8, 9, asking for 9 and 7 gives S_FALSE, 3 and 1. When a equals b the first branch
    // takes the match, so vertexB stays 0.
    int vertexA = 0, vertexB = 0;
    for (std::size_t index = 0; index < line.size(); ++index) {
        const auto [vertex, surfaceVertex] = line[index];
        // 0 stands for no follower, and the tests against 0 keep a search for surface vertex 0
        // from matching at the end.
        const int next = index + 1 < line.size() ? line[index + 1].second : 0;
        if (surfaceVertex == a) {
            vertexA = vertex;
            if (next != 0 && next == b)
                return {S_OK, vertexA, line[index + 1].first};
        } else if (surfaceVertex == b) {
            vertexB = vertex;
            if (next != 0 && next == a)
                return {S_OK, line[index + 1].first, vertexB};
        }
    }
    return {S_FALSE, vertexA, vertexB};
}

TEST(LongSurfaceVertexLine, FindsItsBarsAndVerticesAsAWalkFromTheStartWouldThroughRandomEdits)
{
    constexpr int Length = 3000;
    constexpr int NbSurfaceVertices = Length + 200;
    // The fixed seed makes each run play the same edits, so a failing step can be repeated.
    std::mt19937 random(11);
    const auto mesh = MakeMesh();
    int id = 0;
    for (int vertex = 1; vertex <= NbSurfaceVertices; ++vertex)
        mesh->AddVertex(KEPMathPoint(vertex, 0, 0), id);
    const auto line = KEPAdopt(KEPPolyMeshVertexLine::New(*mesh));
    const auto notes = KEPMake<MoveNotes>();
    line->RegisterObserver(*notes);

    // The line vertices and their surface vertices, from the start. Now and then a surface vertex comes twice.
    std::vector<std::pair<int, int>> model;
    const auto anySurfaceVertex = [&] { return 1 + static_cast<int>(random() % NbSurfaceVertices); };
    for (int surfaceVertex = 1; surfaceVertex <= Length; ++surfaceVertex) {
        ASSERT_EQ(line->AppendSurfaceVertex(surfaceVertex, id), S_OK);
        model.emplace_back(id, surfaceVertex);
    }
    // A step takes away one vertex at most, so 1000 steps leave at least 2000 of the 3000, and an
    // index counted back from the end by up to 50 cannot drop below 0.
    for (int step = 0; step < 1000; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        // Mostly near the end, where a walk from the start costs the most.
        const std::size_t at = random() % 4 == 0 ? random() % model.size() : model.size() - 1 - random() % 50;
        const int vertex = model[at].first;
        const int surfaceVertex = random() % 3 == 0 ? model[random() % model.size()].second : anySurfaceVertex();
        switch (random() % 5) {
        case 0:
            ASSERT_EQ(line->InsertSurfaceVertex(surfaceVertex, vertex, id), S_OK);
            // The new vertex comes before the given one, while the split below puts it after. The
            // model has to follow with the matching index.
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), {id, surfaceVertex});
            break;
        case 1:
            ASSERT_EQ(line->UpdateSurfaceVertex(vertex, surfaceVertex), S_OK);
            model[at].second = surfaceVertex;
            break;
        case 2:
            if (at + 1 < model.size()) {
                ASSERT_EQ(line->SplitBarWithSurfaceVertex(vertex, model[at + 1].first, surfaceVertex, id), S_OK);
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(at) + 1, {id, surfaceVertex});
            }
            break;
        case 3:
            if (at > 0) {
                // The earlier vertex survives and the one at this index is erased, which is why
                // the first vertex is left out.
                ASSERT_EQ(line->MergeVerticesSVL(model[at - 1].first, vertex), S_OK);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
            break;
        default:
            ASSERT_EQ(line->AppendSurfaceVertex(surfaceVertex, id), S_OK);
            model.emplace_back(id, surfaceVertex);
        }

        ASSERT_EQ(line->GetNbVertices(), static_cast<int>(model.size()));
        for (int vertexOnLine = line->GetStartVertex(); const auto& [expected, expectedSurfaceVertex] : model) {
            ASSERT_EQ(vertexOnLine, expected);
            ASSERT_EQ(line->GetSurfaceVertex(vertexOnLine), expectedSurfaceVertex);
            vertexOnLine = line->GetNextVertex(vertexOnLine);
        }
        // Bars of the line either way round, and pairs that are none.
        for (int probe = 0; probe < 4; ++probe) {
            const std::size_t index = model.size() - 1 - random() % std::min<std::size_t>(model.size(), 60);
            const int a = model[index].second;
            const int b = probe % 2 == 0 && index + 1 < model.size() ? model[index + 1].second : anySurfaceVertex();
            for (const auto& [first, second] : {std::pair(a, b), std::pair(b, a), std::pair(a, a)}) {
                // Starting from -1 shows that FindBar writes both results on failure too, as the
                // walk answers 0 for a surface vertex it did not find.
                int vertexA = -1, vertexB = -1;
                const KEPStatus status = line->FindBar(first, second, vertexA, vertexB);
                ASSERT_EQ(std::tuple(status, vertexA, vertexB), WalkForBar(model, first, second))
                    << "bar " << first << " " << second;
            }
            // A relayed move names the first vertex that stands on the moved surface vertex.
            notes->moved.clear();
            mesh->SetVertexPosition(b, KEPMathPoint(b, 1, 0));
            const auto first = std::ranges::find(model, b, &std::pair<int, int>::second);
            ASSERT_EQ(notes->moved, first == model.end() ? std::vector<int>() : std::vector{first->first});
        }
    }
    line->UnregisterObserver(*notes);
}

} // namespace

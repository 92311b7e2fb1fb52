/*
 * Checks editable overlays: curves that start as a copy of a parent, take edits of their own and
 * leave the parent unchanged. Inherited vertices keep their ids, and new ones get negative ids
 * counted down from -1. The plain curve does not hand out a merged-away id again, while the
 * surface line does. That line also works on an editable surface, so edits pass in both directions
 * and must land once. An overlay can be rebuilt from a list of ids, and an unusable list gives
 * null.
 */
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/curves/KEPPolySurfaceVertexLine.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableCurve.h"
#include "gorvik/geometry/curves/overlay/KEPPolyEditableSurfaceVertexLine.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"

#include "tests/support/Curves.h"
#include "tests/support/MeshEventRecorder.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

namespace {

using testing::Each;
using testing::ElementsAre;

std::vector<double> XsAlong(const KEPIPolyCurve& curve)
{
    std::vector<double> xs;
    for (const int vertex : VerticesAlong(curve)) {
        KEPMathPoint position;
        EXPECT_EQ(KEPPolyPositionsOf(curve)->Get(vertex, position), S_OK);
        xs.push_back(position.x);
    }
    return xs;
}

KEPRef<KEPIPolyCurveVertexTangentLayer> TangentsOf(KEPIPolyCurve& curve)
{
    KEPRef<KEPIPolyCurveVertexTangentLayer> layer;
    curve.GetVertexTangentLayer(layer.Out());
    return layer;
}

class EditableCurve : public testing::Test {
protected:
    // The parent is closed before the overlay is made from it, so a test can see that the overlay
    // starts open all the same.
    EditableCurve()
    {
        int vertex = 0;
        for (const double x : {10, 20, 30})
            parent->AppendVertex({x, 0, 0}, vertex);
        TangentsOf(*parent)->Set(2, {0, 2, 0});
        parent->Close();
        overlay = KEPAdopt(KEPPolyEditableCurve::New(*parent));
        overlay->RegisterObserver(*events);
    }

    const KEPRef<KEPPolyLine> parent = KEPAdopt(KEPPolyLine::New(true, true));
    const KEPRef<CurveEventRecorder> events = KEPMake<CurveEventRecorder>();
    KEPRef<KEPPolyEditableCurve> overlay;
};

TEST_F(EditableCurve, EditsACopyUnderIdsThatAreNeverReused)
{
    int vertex = 0;
    // The overlay is open, so 1 and 3 are not neighbours although they are joined on the closed
    // parent, and 9 is no vertex. A braced list is evaluated from left to right, so the edits run
    // in the order written.
    EXPECT_THAT(
        (std::array{overlay->SplitBar(1, 3, vertex), overlay->MergeVertices(1, 3), overlay->MergeVertices(3, 9)}),
        Each(S_FALSE));
    EXPECT_EQ(overlay->SplitBar(2, 1, vertex), S_OK);
    EXPECT_EQ(overlay->MergeVertices(1, -1), S_OK);
    // The new vertex is -2: -1 was given out by the split and merged away, and does not return.
    // Neither this append nor the direct SetVertexPosition shows up among the events, but the
    // write through the layer does.
    overlay->AppendVertex({40, 0, 0}, vertex);
    overlay->MergeVertices(1, 2);
    overlay->SetVertexPosition(1, {11, 0, 0});
    KEPRef<KEPIPolyCurveVertexPositionLayer> positions;
    overlay->GetVertexPositionLayer(positions.Out());
    positions->Set(3, 33, 0, 0);
    EXPECT_EQ(positions->Set(2, 0, 0, 0), E_FAIL);

    EXPECT_THAT(events->Take(), ElementsAre("split 2 1 -1", "merge 1 -1", "merge 1 2", "moved 3"));
    EXPECT_THAT(VerticesAlong(*overlay), ElementsAre(1, 3, -2));
    EXPECT_THAT(XsAlong(*overlay), ElementsAre(11, 33, 40));
    EXPECT_THAT(XsAlong(*parent), ElementsAre(10, 20, 30));
    EXPECT_EQ(overlay->GetPrevVertex(overlay->GetEndVertex()), 3);

    // An overlay of an overlay goes on counting from its parent, so -2 is inherited here and -3 is
    // new.
    const auto second = KEPAdopt(KEPPolyEditableCurve::New(*overlay));
    second->AppendVertex(vertex);
    EXPECT_EQ(vertex, -3);
    EXPECT_TRUE(second->IsParentVertex(-2) && !second->IsParentVertex(-3));
}

TEST_F(EditableCurve, StartsOpenAndUneditedUntilALayerIsWritten)
{
    KEPMathVector tangent;
    TangentsOf(*overlay)->Get(2, tangent);
    EXPECT_EQ(tangent.y, 2);
    overlay->SetSupport(KEPMake<NumberedSupport>(1).Get());
    EXPECT_FALSE(overlay->IsClosed() || overlay->IsEdited());

    KEPRef<KEPIPolyCurveVertexWLayer> wValues;
    overlay->GetVertexWLayer(wValues.Out());
    EXPECT_EQ(wValues->Set(1, 0.5), S_OK);
    EXPECT_TRUE(overlay->IsEdited());
    EXPECT_FALSE(TangentsOf(*KEPAdopt(KEPPolyEditableCurve::New(*KEPAdopt(KEPPolyLine::New())))));
}

TEST_F(EditableCurve, IsRebuiltFromADescription)
{
    const auto rebuild = [&](const int* labels, const std::vector<int>& ids) {
        return KEPAdopt(KEPPolyEditableCurve::New(*parent, labels, ids.data(), ids.size(), -1));
    };
    // The labels stand for the parent's vertices in order, so 7 and 9 become 1 and 3. -4 is no
    // label and becomes a new vertex whose x reads as 0, and the next new id goes below it, to -5.
    const int labels[] = {7, 8, 9};
    const auto rebuilt = rebuild(labels, {7, -4, 9});
    int vertex = 0;
    rebuilt->AppendVertex(vertex);
    EXPECT_THAT(VerticesAlong(*rebuilt), ElementsAre(1, -4, 3, -5));
    EXPECT_THAT(XsAlong(*rebuilt), ElementsAre(10, 0, 30, 0));
    EXPECT_TRUE(rebuild(nullptr, {2, 3}));
    // Refused in turn: ids against the parent's order, an inherited vertex named twice, an id that
    // is no label, and a new id named twice.
    EXPECT_FALSE(rebuild(nullptr, {3, 2}) || rebuild(nullptr, {2, 2}) || rebuild(labels, {1}) ||
                 rebuild(labels, {-1, -1}));
}

/// A line along the lower side of a grid, over the vertices 1 to 4, and an overlay of each.
class EditableLine : public testing::Test {
protected:
    EditableLine()
    {
        FillGrid(*grid, 3, 1);
        int vertex = 0;
        for (const int surfaceVertex : {1, 2, 3, 4})
            parent->AppendSurfaceVertex(surfaceVertex, vertex);
        TangentsOf(*parent)->Set(2, {0, 2, 0});
        surface = KEPAdopt(KEPPolyEditableMesh::New(*grid));
        line = KEPAdopt(KEPPolyEditableSurfaceVertexLine::New(*surface, *parent));
        line->RegisterObserver(*events);
    }

    // Declared first and so destroyed last, after the surface whose recorder writes into it.
    std::vector<std::string> surfaceLog;
    const KEPRef<KEPPolyMeshImpl> grid = MakeMesh();
    const KEPRef<KEPPolySurfaceVertexLine> parent = KEPAdopt(KEPPolySurfaceVertexLine::New(*grid, false, true));
    const KEPRef<CurveEventRecorder> events = KEPMake<CurveEventRecorder>();
    KEPRef<KEPPolyEditableMesh> surface;
    KEPRef<KEPPolyEditableSurfaceVertexLine> line;
    int added = 0;
};

TEST_F(EditableLine, DrivesItsSurfaceAndFollowsIt)
{
    surface->RegisterObserver(*KEPMake<MeshEventRecorder>(surfaceLog));
    EXPECT_EQ(line->SplitBar(2, 1, added), S_OK);
    surface->SplitBar(4, 3, added);
    EXPECT_EQ(line->MergeVertices(2, 3), S_OK);
    surface->MergeVertices(4, -2);
    surface->SetVertexPosition(-1, {0.5, 0, 0});
    // Vertex -1 stands between 1 and 2, and 3 has been merged away, so these three are refused and
    // the surface log keeps its two merges.
    EXPECT_THAT((std::array{line->SplitBar(1, 2, added), line->MergeVertices(1, 2), line->MergeVerticesSVL(1, 3)}),
                Each(S_FALSE));

    EXPECT_THAT(events->Take(), ElementsAre("split 2 1 -1", "split 4 3 -2", "merge 2 3", "merge 4 -2", "moved -1"));
    EXPECT_THAT(XsAlong(*line), ElementsAre(0, 0.5, 1, 3));
    EXPECT_THAT(surfaceLog, testing::Contains(testing::StartsWith("Merge")).Times(2));
    EXPECT_THAT(SurfaceVerticesAlong(*parent), ElementsAre(1, 2, 3, 4));

    // The id of the new vertex comes back; that of the inherited one does not.
    line->AppendSurfaceVertex(5, added);
    // Line and surface ids part here: line vertex -2 stands on surface vertex 5, and line vertex
    // -3 on the new surface vertex -3.
    line->AppendVertex({7, 0, 0}, added);
    EXPECT_THAT(VerticesAlong(*line), ElementsAre(1, -1, 2, 4, -2, -3));
    // The surface has no bar between 4 and 5.
    EXPECT_EQ(line->SplitBar(4, -2, added), S_OK);
    EXPECT_THAT(SurfaceVerticesAlong(*line), ElementsAre(1, -1, 2, 4, -4, 5, -3));
}

TEST_F(EditableLine, TakesTheEchoOfItsOwnEditsOnce)
{
    // As on a body edge: the line's own observer is off, and the face replays each edit of the surface on the line.
    line->GetTools()->DisableSurfaceObserver(*line);
    // Turning the surface observer off also made the line let go of the recorder, and it will not
    // take it back meanwhile.
    EXPECT_EQ(events->GetRefCount(), 1);
    EXPECT_EQ(line->RegisterObserver(*events), S_FALSE);
    const auto face = KEPMake<KEPPolySurfaceVertexLineSurfaceObserver>(line.Get());
    surface->RegisterObserver(*face);

    // The line splits the surface, the surface tells the face, and the face hands the same split
    // back to the line. The line must recognise the echo, or a second vertex would appear between
    // 1 and 2.
    EXPECT_EQ(line->SplitBar(1, 2, added), S_OK);
    EXPECT_EQ(added, -1);
    EXPECT_EQ(line->MergeVertices(1, -1), S_OK);
    line->SplitBar(2, 3, added);
    line->SplitBar(3, 4, added);
    EXPECT_EQ(line->SetVertexPosition(-2, {2.5, 0, 0}), S_OK);
    EXPECT_THAT(VerticesAlong(*line), ElementsAre(1, 2, -1, 3, -2, 4));
    // The line used its id -1 again after the merge but the surface went on counting, so line
    // vertex -2 stands on surface vertex -3.
    EXPECT_EQ(PositionOf(*surface, -3).x, 2.5);

    surface->UnregisterObserver(*face);
    line->GetTools()->EnableSurfaceObserver(*line);
    surface->MergeVertices(1, 2);
    EXPECT_EQ(line->GetNextVertex(1), -1);
}

TEST_F(EditableLine, StaysClosedWithATrueEndAndNoClosingBar)
{
    parent->Close();
    line = KEPAdopt(KEPPolyEditableSurfaceVertexLine::New(*surface, *parent, true));
    int first = 0, second = 0;
    EXPECT_EQ(line->GetEndVertex(), 4);
    EXPECT_EQ(line->FindBar(4, 1, first, second), S_FALSE);
    EXPECT_EQ(line->FindBar(4, 3, first, second), S_OK);
    EXPECT_EQ(std::pair(first, second), std::pair(4, 3));
    EXPECT_THAT((std::array{line->AppendSurfaceVertex(8, added), line->AppendVertex(added),
                            line->InsertSurfaceVertex(8, 0, added)}),
                Each(S_FALSE));
    // The refusal has to come before the surface is asked for a new vertex, or the surface would
    // count as edited.
    EXPECT_FALSE(surface->IsEdited());
    EXPECT_EQ(line->InsertSurfaceVertex(5, 1, added), S_OK);
    EXPECT_TRUE(line->IsClosed());
    EXPECT_THAT(SurfaceVerticesAlong(*line), ElementsAre(5, 1, 2, 3, 4));
}

TEST_F(EditableLine, KeepsTangentsOfItsOwn)
{
    const auto tangents = TangentsOf(*line);
    KEPMathVector tangent;
    EXPECT_EQ(tangents->Get(2, tangent), S_OK);
    EXPECT_EQ(tangent.y, 2);
    EXPECT_FALSE(line->IsEdited());
    tangents->Set(2, {});
    EXPECT_TRUE(line->IsEdited());
    TangentsOf(*parent)->Get(2, tangent);
    EXPECT_EQ(tangent.y, 2);

    line->SplitBar(1, 2, added);
    tangents->Set(added, {1, 0, 0});
    EXPECT_EQ(tangents->Get(added, tangent), S_OK);
    line->MergeVertices(1, added);
    // The new vertex takes the id of the one merged away, -1, and must not inherit its tangent:
    // S_FALSE says that it has none.
    line->SplitBar(3, 4, added);
    EXPECT_EQ(tangents->Get(added, tangent), S_FALSE);
}

TEST_F(EditableLine, IsRebuiltFromADescription)
{
    const int ids[] = {2, -2, 4, 3}, surfaceVertices[] = {5, 6, 7, 8};
    const auto rebuild = [&](unsigned int count) {
        return KEPAdopt(
            KEPPolyEditableSurfaceVertexLine::New(*surface, *parent, nullptr, ids, surfaceVertices, count, -1, true));
    };
    line = rebuild(3);
    line->AppendSurfaceVertex(1, added);
    EXPECT_THAT(VerticesAlong(*line), ElementsAre(2, -2, 4, -3));
    EXPECT_THAT(SurfaceVerticesAlong(*line), ElementsAre(5, 6, 7, 1));
    EXPECT_TRUE(rebuild(1)->IsClosed());
    // With the fourth id, 3 follows 4 against the parent's order, so nothing is built.
    EXPECT_FALSE(rebuild(4));
}

} // namespace

/*
 * Tests the editing calls of KEPPolyMeshImpl: what they do to the triangles, what they return and
 * which events observers receive. The fixture tests start from two triangles that share bar 2-3
 * and compare a text log, cleared where earlier steps would clutter it. The fan tests put many
 * triangles around vertex 1 to exercise its neighbor lists through removals, flips and compaction.
 * The orientation tests run on separate components and compare the resulting corners.
 */
#include "tests/support/MeshEventRecorder.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Triangles = std::vector<Corners>;

// All vertices share the point 1, 1, 1, as these tests are about connections; a vertex placed at
// the origin therefore stands out.
KEPRef<KEPPolyMeshImpl> MeshOf(int nbVertices, const Triangles& triangles)
{
    auto mesh = MakeMesh();
    FillMesh(*mesh, std::vector<KEPMathPoint>(nbVertices, {1, 1, 1}), triangles);
    return mesh;
}

class MeshImplEdit : public testing::Test {
protected:
    // Registers once the mesh is filled, so the setup leaves no events. The recorder is declared
    // before the mesh and therefore outlives the fixture's reference to it.
    MeshImplEdit() { mesh->RegisterObserver(recorder); }

    std::vector<std::string> log;
    MeshEventRecorder recorder{log};
    KEPRef<KEPPolyMeshImpl> mesh = MeshOf(4, {{1, 2, 3}, {3, 2, 4}});
    int id = -1;
};

TEST_F(MeshImplEdit, PreparesBackwardAndReactsForward)
{
    MeshEventRecorder second(log, "second ");
    mesh->RegisterObserver(second);
    // Both triangles use vertex 2 and go with it, without events of their own. The ids become
    // free: the next vertex is 2 again and the next triangle is 1.
    mesh->RemoveVertex(2);
    mesh->AddVertex(id);
    EXPECT_EQ(mesh->UnregisterObserver(second), S_OK);
    mesh->AddTriangle(Corners{4, 2, 1}.data(), id);
    EXPECT_THAT(log, ElementsAre("second WillRemoveVertex 2", "WillRemoveVertex 2", "Move 2", "second Move 2",
                                 "AddVertex 2", "second AddVertex 2", "AddTriangle 4 2 1 1"));
}

TEST_F(MeshImplEdit, RemovesOrphanedVerticesOnRequest)
{
    // Vertex 1 belongs to this triangle alone and goes too, while 2 and 3 are still used by
    // triangle 2.
    EXPECT_EQ(mesh->RemoveTriangle(1, true), S_OK);
    EXPECT_THAT(log, ElementsAre("WillRemoveTriangle 1", "WillRemoveVertex 1"));
}

TEST_F(MeshImplEdit, Flips)
{
    EXPECT_EQ(mesh->FlipBar(2, 3), S_OK);
    EXPECT_EQ(CornersOf(*mesh), (Triangles{{1, 2, 4}, {3, 1, 4}}));
    EXPECT_THAT(log, ElementsAre("FlipBar 1 4"));
}

TEST_F(MeshImplEdit, SplitsAtTheOrigin)
{
    // Without a given position the new vertex lands at the origin, not at the middle of the bar.
    // Triangles 1 and 2 keep one half each, and the other halves become 3 and 4.
    EXPECT_EQ(mesh->SplitBar(2, 3, id), S_OK);
    EXPECT_EQ(PositionOf(*mesh, id), KEPMathPoint());
    EXPECT_EQ(CornersOf(*mesh), (Triangles{{1, 2, 5}, {5, 2, 4}, {1, 5, 3}, {3, 5, 4}}));
    EXPECT_THAT(log, ElementsAre("AddVertex 5", "SplitTriangle 1 1 3", "SplitTriangle 2 2 4", "SplitBar 2 3 5"));
}

TEST_F(MeshImplEdit, Merges)
{
    mesh->AddVertex(id);
    mesh->AddTriangle(Corners{3, 4, 5}.data(), id);
    log.clear();
    EXPECT_EQ(mesh->MergeVertices(2, 2), S_OK);
    EXPECT_EQ(mesh->GetNbTriangles(), 3);
    log.clear();
    // Triangles 1 and 2 contain both vertices and would collapse, so they are removed. Triangle 3,
    // 4, 5 survives with 2 in place of 3.
    EXPECT_EQ(mesh->MergeVertices(2, 3), S_OK);
    EXPECT_EQ(CornersOf(*mesh), (Triangles{{2, 4, 5}}));
    EXPECT_THAT(log, ElementsAre("WillMerge 2 3", "WillRemoveTriangle 2", "WillRemoveTriangle 1",
                                 "UpdateTriangle 3 3 2 3", "Merge 2 3"));
}

TEST_F(MeshImplEdit, RefusalsAndSilentEditsAnnounceNothing)
{
    for (const Corners corners : {Corners{1, 1, 2}, Corners{0, 1, 2}, Corners{1, 2, 5}}) {
        EXPECT_EQ(mesh->AddTriangle(corners.data(), id), S_FALSE);
        EXPECT_EQ(id, 0);
        EXPECT_EQ(mesh->AddTriangle(corners.data(), id, 7), E_FAIL);
    }
    // Bar 1-2 has a triangle on one side only, so there is nothing to flip; 1-4 is not a bar at
    // all.
    EXPECT_EQ(mesh->FlipBar(1, 2), S_FALSE);
    EXPECT_EQ(mesh->SplitBar(1, 4, id), S_FALSE);
    EXPECT_EQ(mesh->SetVertexPosition(5, {}), E_FAIL);
    EXPECT_EQ(mesh->InvertTriangle(1), S_OK);
    EXPECT_EQ(mesh->UpdateTriangle(2, Corners{1, 2, 4}.data()), S_OK);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(MeshImplEdit, CompactsIntoArraysSilentlyAndIntoMapsAloud)
{
    mesh->RemoveTriangle(1, true);
    log.clear();
    // A null pointer makes Compact allocate the map, which the caller frees with delete[]; a given
    // array is filled in place. Maps are indexed by old id, with slot 0 unused and 0 for removed
    // ids, so vertices 2, 3, 4 map to 1, 2, 3.
    int* vertexMap = nullptr;
    std::array<int, 3> given = {9, 9, 9};
    int* triangleMap = given.data();
    ASSERT_EQ(mesh->Compact(vertexMap, triangleMap), S_OK);
    const std::unique_ptr<int[]> made(vertexMap);
    EXPECT_THAT(std::vector(vertexMap, vertexMap + 5), ElementsAre(0, 0, 1, 2, 3));
    EXPECT_THAT(given, ElementsAre(0, 0, 1));
    vertexMap = triangleMap = KEPIPolyMesh::Unwanted<int>();
    EXPECT_EQ(mesh->Compact(vertexMap, triangleMap), S_OK);
    EXPECT_EQ(mesh->Compact(), S_OK);
    EXPECT_THAT(log, ElementsAre("Compact 3 1"));
}

TEST_F(MeshImplEdit, AddsAndReadsInBulk)
{
    const double coordinates[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int outOfRange[] = {0, 1, 3};
    // Indices count from 0 within the given points. The first triangle repeats a corner and is
    // skipped, so the second becomes triangle 3, the only one of face 5.
    const int indices[] = {0, 0, 1, 2, 1, 0};
    EXPECT_EQ(mesh->AddTriangles(3, coordinates, 1, outOfRange, 5), E_FAIL);
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(mesh->AddTriangles(3, coordinates, 2, indices, 5), S_OK);
    KEPRawCollint ofFace;
    mesh->GetTrianglesFromFace(5, ofFace);
    EXPECT_THAT(ofFace, ElementsAre(3));

    // The unknown id 9 makes the call fail, yet triangle 1 is still removed. Two triangles remain,
    // and their corners are renumbered from 0 in order of first use.
    EXPECT_EQ(mesh->RemoveTriangles({9, 1}, false), E_FAIL);
    std::array<int, 6> corners{};
    std::array<KEPMathPoint, 6> points;
    int* outCorners = corners.data();
    KEPMathPoint* outPoints = points.data();
    int nbVertices = 0;
    int nbTriangles = 0;
    EXPECT_EQ(mesh->GetTriangles(nbVertices, outPoints, nbTriangles, outCorners), S_OK);
    EXPECT_EQ(nbVertices, 6);
    EXPECT_THAT(corners, ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_EQ(points[3], KEPMathPoint(0, 1, 0));
}

TEST(MeshImplFan, HoldsAnyNumberOfTriangles)
{
    // More triangles at one vertex than a 16-bit count can hold.
    constexpr int Count = 70'000;
    Triangles fan;
    for (int rim = 2; rim < Count + 2; ++rim)
        fan.push_back({1, rim, rim + 1});
    const auto mesh = MeshOf(Count + 2, fan);
    KEPRawCollint neighbors;
    mesh->GetVertexNeighborsOfVertex(1, neighbors);
    EXPECT_EQ(neighbors.Size(), Count + 1);
    mesh->RemoveVertex(1);
    EXPECT_EQ(mesh->GetNbTriangles(), 0);
}

/// The ids followed by those from first to last.
std::vector<int> Then(std::vector<int> ids, int first, int last)
{
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

TEST(MeshImplFan, ListsNeighborsInTheOrderLeftByRemovalsAndFlips)
{
    // Each removal moves the last triangle of the centre into the place that it leaves, in a list that is searched
    // and in one long enough to keep the places of its triangles.
    struct Case {
        int count;
        std::vector<int> afterRemovals, afterFlip, afterRemovingTheLast;
    };
    // Triangle t joins vertex 1 to t + 1 and t + 2. With ten triangles, the removals leave the
    // order 10, 9, 8, 4, 5, 6, 7, and listing each new vertex once gives 11, 12, 10, 9, 5, 6, 7,
    // 8.
    const Case cases[] = {
        {10, {11, 12, 10, 9, 5, 6, 7, 8}, {11, 12, 10, 9, 5, 7, 8}, {7, 8, 10, 11, 9, 5}},
        {40, Then({41, 42, 40, 39}, 5, 38), Then({41, 42, 40, 39, 5, 7, 38}, 8, 37),
         Then({37, 38, 40, 41, 39, 5, 7}, 8, 36)},
    };
    for (const auto& [count, afterRemovals, afterFlip, afterRemovingTheLast] : cases) {
        const auto mesh = MakeMesh();
        FillFan(*mesh, count);
        const auto neighborsOfTheCentre = [&] {
            KEPRawCollint neighbors;
            mesh->GetVertexNeighborsOfVertex(1, neighbors);
            return std::vector<int>(neighbors.begin(), neighbors.end());
        };
        for (const int triangle : {1, 2, 3})
            mesh->RemoveTriangle(triangle, false);
        EXPECT_EQ(neighborsOfTheCentre(), afterRemovals) << count;
        // Triangles 1, 5, 6 and 1, 6, 7 become 1, 5, 7 and 5, 6, 7. The centre loses one triangle,
        // whose place the last one takes, and vertex 6 is no longer a neighbor.
        ASSERT_EQ(mesh->FlipBar(1, 6), S_OK);
        EXPECT_THAT(CornersOf(*mesh), testing::IsSupersetOf({Corners{1, 5, 7}, Corners{5, 6, 7}}));
        EXPECT_EQ(neighborsOfTheCentre(), afterFlip) << count;
        mesh->RemoveTriangle(count, false);
        EXPECT_EQ(neighborsOfTheCentre(), afterRemovingTheLast) << count;
    }
}

TEST(MeshImplFan, RemovesByTheNewIdsAfterACompaction)
{
    const auto mesh = MakeMesh();
    FillFan(*mesh, 40);
    mesh->RemoveTriangle(1, false);
    mesh->RemoveTriangle(20, false);
    ASSERT_EQ(mesh->Compact(), S_OK);
    // The two earlier removals leave 38 triangles, renumbered 1 to 38. Taking out the first and
    // last must leave 2 to 37, which fails if places are still looked up by old ids.
    for (const int triangle : {1, 38})
        mesh->RemoveTriangle(triangle, false);
    KEPRawCollint triangles;
    mesh->GetTriangleNeighborsOfVertex(1, triangles);
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.end()), Then({}, 2, 37));
}

TEST(MeshImplOrientation, FollowsTheSeedOrTheMajorityOfEachComponent)
{
    // In the first component the seed is outvoted; the second is a tie.
    const Triangles mixed = {{1, 2, 3}, {2, 3, 4}, {4, 3, 5}, {6, 7, 8}, {7, 8, 9}};
    const Triangles bySeeds = {{1, 2, 3}, {2, 4, 3}, {4, 5, 3}, {6, 7, 8}, {7, 9, 8}};
    const struct {
        int start;
        int mode;
        // Not a bool, so that the case with 2 can check that a nonzero value other than 1 also
        // inverts.
        unsigned char invert;
        KEPStatus status;
        Triangles result;
    } cases[] = {
        {0, 1, true, S_OK, bySeeds},
        {0, 1, 2, S_OK, bySeeds},
        {0, 2, true, S_OK, bySeeds},
        {0, 3, true, S_OK, {{1, 3, 2}, {2, 3, 4}, {4, 3, 5}, {6, 7, 8}, {7, 9, 8}}},
        {5, 1, true, S_OK, {{1, 2, 3}, {2, 3, 4}, {4, 3, 5}, {6, 8, 7}, {7, 8, 9}}},
        {0, 1, false, S_OK, mixed},
        {0, 0, true, E_FAIL, mixed},
        {0, 4, true, E_FAIL, mixed},
        {6, 1, true, E_FAIL, mixed},
        {-1, 1, true, E_FAIL, mixed},
    };
    // Start 0 covers every component, while start 5 orients just the one holding triangle 5.
    // Neighbors agree when they run along their shared bar in opposite directions: 1, 2, 3 and 2,
    // 3, 4 both go from 2 to 3, so one must swap its last two corners. Mode 3 inverts the outvoted
    // triangle 1 and lets the seed settle the tie.
    for (const auto& [start, mode, invert, status, result] : cases) {
        SCOPED_TRACE(testing::Message() << "start " << start << ", mode " << mode);
        const auto mesh = MeshOf(9, mixed);
        EXPECT_EQ(KEPPolyMeshImplPropagateOrientation(mesh.Get(), start, KEPIPolyMesh::Orientation(mode), invert),
                  status);
        EXPECT_EQ(CornersOf(*mesh), result);
    }
    EXPECT_EQ(MakeMesh()->PropagateOrientation(0, KEPIPolyMesh::eUnknownOrientation, true), S_OK);
}

TEST(MeshImplOrientation, AMoebiusBandLeavesEveryComponentAlone)
{
    // The last five triangles form the band, which has no consistent orientation. The first two
    // could be fixed and come first, so leaving them unchanged requires that nothing be inverted
    // before the whole mesh is known to work.
    const Triangles triangles = {{6, 7, 8}, {7, 8, 9}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 1}, {5, 1, 2}};
    const auto mesh = MeshOf(9, triangles);
    EXPECT_EQ(mesh->PropagateOrientation(0, KEPIPolyMesh::eSeedOrientation, true), E_FAIL);
    EXPECT_EQ(CornersOf(*mesh), triangles);
}

} // namespace

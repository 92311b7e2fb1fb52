/*
 * Tests an overlay that lets a parent mesh be edited without changing it. Parent vertices and
 * triangles keep their ids in the overlay, while elements that the overlay adds to such a parent
 * get negative ids. Some tests compare it with a second mesh or a plain list that receives the
 * same edits, and others spell out the ids, events or values expected after a few calls. Parent
 * vertices that no triangle uses do not belong to the overlay, which explains several of the
 * refusals and bounding boxes below.
 */
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/MeshEventRecorder.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <map>
#include <numeric>
#include <random>
#include <set>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

KEPRef<KEPPolyEditableMesh> Over(const KEPIPolyMesh& parent)
{
    return KEPAdopt(KEPPolyEditableMesh::New(parent));
}

/// The triangles (1, 2, 3) and (3, 2, 4), and the unused vertex 5.
KEPRef<KEPPolyMeshImpl> MakeParent()
{
    auto mesh = MakeMesh(KEPIPolyObject::eDoublePrecision, true, true);
    FillMesh(*mesh, {{1, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 1, 0}, {50, 50, 50}}, {{1, 2, 3}, {3, 2, 4}});
    return mesh;
}

std::vector<int> IdsOf(const KEPRef<KEPIPolyIndexIterator>& iterator)
{
    // Collecting the ids first lets callers edit the mesh while they go through them.
    std::vector<int> ids;
    for (const int id : KEPEach(iterator))
        ids.push_back(id);
    return ids;
}

KEPRef<KEPIPolySurfaceVertexNormalLayer> NormalsOf(KEPIPolyMesh& mesh)
{
    KEPRef<KEPIPolySurfaceVertexNormalLayer> layer;
    mesh.GetVertexNormalLayer(layer.Out());
    return layer;
}

KEPMathVector NormalOf(KEPIPolyMesh& mesh, int vertex)
{
    KEPMathVector normal;
    EXPECT_EQ(NormalsOf(mesh)->Get(vertex, normal), S_OK);
    return normal;
}

/// Makes each edit on an overlay and on an editable mesh, which starts equal to its parent.
class Twins {
public:
    Twins(KEPPolyEditableMesh& overlay, KEPIPolyMesh& mesh, unsigned int seed)
        : _overlay(overlay), _mesh(mesh), _random(seed)
    {
        for (const int vertex : IdsOf(KEPPolyVerticesOf(mesh)))
            _twinOf[vertex] = vertex;
    }

    void Edit()
    {
        // The edit is chosen from a triangle of the overlay, so at least one has to be left.
        const auto triangles = IdsOf(KEPPolyTrianglesOf(_overlay));
        const int triangle = triangles[_random() % triangles.size()];
        Corners corners;
        _overlay.GetTriangle(triangle, corners.data());
        // These are copies, so they keep their values when corners is overwritten for the new
        // triangle below.
        const auto [a, b, c] = corners;
        const KEPMathPoint point(_random() % 99, 1, 2);
        int added = 0, twin = 0;
        switch (_random() % 9) {
        case 0:
        case 1:
            ASSERT_EQ(_overlay.SplitBar(a, b, added), _mesh.SplitBar(_twinOf[a], _twinOf[b], twin));
            _twinOf[added] = twin;
            break;
        case 2:
            ASSERT_EQ(_overlay.MergeVertices(b, c), _mesh.MergeVertices(_twinOf[b], _twinOf[c]));
            // Merging leaves c behind as an unused vertex in both meshes, so it is removed
            // explicitly before its pair is forgotten.
            ASSERT_EQ(_overlay.RemoveVertex(c), _mesh.RemoveVertex(_twinOf[c]));
            _twinOf.erase(c);
            break;
        case 3:
            // Triangle ids are not mapped, so the counterpart is found by its corners. False keeps
            // vertices that lose their last triangle.
            ASSERT_EQ(_overlay.RemoveTriangle(triangle, false), _mesh.RemoveTriangle(FindTwin(corners), false));
            break;
        case 4:
        case 5:
            _overlay.AddVertex(point, added);
            _mesh.AddVertex(point, twin);
            // Recorded before AddTriangle, which writes triangle ids into the same two variables.
            _twinOf[added] = twin;
            corners = {b, a, added};
            ASSERT_EQ(_overlay.AddTriangle(corners.data(), added), _mesh.AddTriangle(Translate(corners).data(), twin));
            break;
        case 6:
            ASSERT_EQ(_overlay.SetVertexPosition(a, point), _mesh.SetVertexPosition(_twinOf[a], point));
            break;
        case 7:
            ASSERT_EQ(NormalsOf(_overlay)->Set(a, point.ToVector()),
                      NormalsOf(_mesh)->Set(_twinOf[a], point.ToVector()));
            break;
        default:
            // The overlay turns all triangles at once; the other mesh has to invert them one by
            // one.
            _overlay.FlipTriangles();
            for (const int each : IdsOf(KEPPolyTrianglesOf(_mesh)))
                _mesh.InvertTriangle(each);
        }
    }

    void ExpectAlike()
    {
        // Multisets, because random edits may produce several triangles with the same corners.
        std::multiset<Corners> ofOverlay, ofMesh;
        for (const Corners& corners : CornersOf(_overlay))
            ofOverlay.insert(SmallestFirst(Translate(corners)));
        for (const Corners& corners : CornersOf(_mesh))
            ofMesh.insert(SmallestFirst(corners));
        ASSERT_EQ(ofOverlay, ofMesh);
        ASSERT_EQ(_overlay.GetNbTriangles(), _mesh.GetNbTriangles());
        ASSERT_EQ(_overlay.GetNbVertices(), _mesh.GetNbVertices());
        for (const auto& [vertex, twin] : _twinOf) {
            ASSERT_EQ(PositionOf(_overlay, vertex), PositionOf(_mesh, twin));
            ASSERT_EQ(NormalOf(_overlay, vertex), NormalOf(_mesh, twin));
            KEPRawCollint fan, twinFan;
            ASSERT_EQ(_overlay.GetTriangleNeighborsOfVertex(vertex, fan),
                      _mesh.GetTriangleNeighborsOfVertex(twin, twinFan));
            // The sizes alone are compared, as the triangle ids in the two lists differ.
            ASSERT_EQ(fan.Size(), twinFan.Size());
        }
    }

private:
    static Corners SmallestFirst(Corners corners)
    {
        // Rotation drops the choice of first corner but keeps the winding: (3, 1, 2) becomes (1,
        // 2, 3), while (3, 2, 1) becomes (1, 3, 2).
        std::ranges::rotate(corners, std::ranges::min_element(corners));
        return corners;
    }

    Corners Translate(const Corners& corners) const
    {
        // A vertex without a twin throws here instead of quietly being given the twin 0.
        return {_twinOf.at(corners[0]), _twinOf.at(corners[1]), _twinOf.at(corners[2])};
    }

    int FindTwin(const Corners& corners) const
    {
        for (const int triangle : IdsOf(KEPPolyTrianglesOf(_mesh))) {
            Corners found;
            _mesh.GetTriangle(triangle, found.data());
            if (SmallestFirst(found) == SmallestFirst(Translate(corners)))
                return triangle;
        }
        return 0;
    }

    KEPPolyEditableMesh& _overlay;
    KEPIPolyMesh& _mesh;
    std::mt19937 _random;
    std::map<int, int> _twinOf;
};

TEST(EditableMesh, RandomEditsMatchAnEditableCopyAndLeaveTheParentAlone)
{
    for (unsigned int seed = 1; seed <= 4; ++seed) {
        // The parent and the comparison mesh start equal and carry normals. The third mesh has the
        // same shape, is never edited and shows at the end what the parent must still look like.
        const auto parent = MakeMesh(KEPIPolyObject::eFloatPrecision, true),
                   mesh = MakeMesh(KEPIPolyObject::eFloatPrecision, true), untouched = MakeMesh();
        for (const auto& each : {parent, mesh, untouched})
            FillTorus(*each, 5, 4);
        const auto overlay = Over(*parent);
        Twins twins(*overlay, *mesh, seed);
        for (int step = 0; step < 150; ++step) {
            // A failed ASSERT in Edit merely returns from Edit; this wrapper ends the test as
            // well.
            ASSERT_NO_FATAL_FAILURE(twins.Edit());
            ASSERT_NO_FATAL_FAILURE(twins.ExpectAlike()) << "seed " << seed << ", step " << step;
        }
        EXPECT_EQ(CornersOf(*parent), CornersOf(*untouched));
        for (const int vertex : IdsOf(KEPPolyVerticesOf(*untouched)))
            EXPECT_EQ(std::pair(PositionOf(*parent, vertex), NormalOf(*parent, vertex)),
                      std::pair(PositionOf(*untouched, vertex), KEPMathVector()));
    }
}

/// An overlay of a fan of 40 triangles round vertex 1 of its parent.
struct OverlaidFan {
    KEPRef<KEPPolyMeshImpl> parent = MakeMesh();
    KEPRef<KEPPolyEditableMesh> overlay;
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> neighborhood;

    OverlaidFan()
    {
        FillFan(*parent, 40);
        overlay = Over(*parent);
        // An ASSERT cannot be used in a constructor, so the tests check the neighbourhood
        // themselves before they use it. It is fetched once, ahead of the edits, and has to keep
        // up with them.
        EXPECT_EQ(overlay->GetVertexFacetNeighborhood(neighborhood.Out()), S_OK);
    }

    /// The triangles round the centre, in the order of its list.
    std::vector<int> Centre() const
    {
        KEPRawCollint fan;
        EXPECT_EQ(neighborhood->GetFacetNeighborsOfVertex(1, fan), S_OK);
        return {fan.begin(), fan.end()};
    }
};

TEST(EditableMesh, KeepsTheFanOfAVertexInTheOrderThatRemovalsLeave)
{
    const OverlaidFan fan;
    ASSERT_TRUE(fan.neighborhood);
    const auto& overlay = fan.overlay;
    const auto counting = [](std::vector<int> ids, int first, int last) {
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
        return ids;
    };
    // The last triangle of the fan takes the place of each one removed.
    for (const int triangle : {1, 2, 3})
        overlay->RemoveTriangle(triangle, false);
    // Removing 1 brings 40 to the front, removing 2 puts 39 in second place, and removing 3 puts
    // 38 in third.
    EXPECT_EQ(fan.Centre(), counting({40, 39, 38}, 4, 37));
    overlay->RemoveTriangle(40, false);
    EXPECT_EQ(fan.Centre(), counting({37, 39, 38}, 4, 36));
}

TEST(EditableMesh, KeepsTheFanOfAVertexInOrderWhileItSwellsAndEmptiesAgain)
{
    // The centre's list keeps the places of its triangles while it is long and lets them go once it is short, again
    // and again; its order stays that of a plain list, in which the last triangle fills each gap.
    const OverlaidFan fan;
    ASSERT_TRUE(fan.neighborhood);
    const auto& overlay = fan.overlay;
    std::vector<int> model(40);
    std::iota(model.begin(), model.end(), 1);
    std::mt19937 random(7);
    const auto pick = [&](int first, int last) { return std::uniform_int_distribution(first, last)(random); };
    bool isSwelling = false;
    int turns = 0;
    for (int step = 0; step < 4'000; ++step) {
        // The size swings between more than 60 and fewer than 4. At 70 against 30 per cent it
        // changes by about 0.4 a step on average, so a sweep takes some 140 steps and the 4000
        // steps give well over 20 turns.
        if (isSwelling ? model.size() > 60 : model.size() < 4) {
            isSwelling = !isSwelling;
            ++turns;
        }
        if (model.empty() || pick(0, 99) < (isSwelling ? 70 : 30)) {
            // The same rim bar may be drawn repeatedly, so identical corners can occur under
            // different triangle ids.
            const int rim = pick(2, 41);
            const Corners corners = {1, rim, rim + 1};
            int triangle = 0;
            ASSERT_EQ(overlay->AddTriangle(corners.data(), triangle), S_OK);
            model.push_back(triangle);
        } else {
            const auto removed = model.begin() + pick(0, static_cast<int>(model.size()) - 1);
            // The mesh comes first, since the next statement overwrites the id that removed points
            // to.
            ASSERT_EQ(overlay->RemoveTriangle(*removed, false), S_OK);
            *removed = model.back();
            model.pop_back();
        }
        ASSERT_EQ(fan.Centre(), model) << "step " << step;
    }
    EXPECT_GT(turns, 20);
}

TEST(EditableMesh, IdsCountDownAreReusedAndAloneFixTheOrder)
{
    // The parent's ids are sparse, and its triangle names them in descending order.
    const auto parent = MakeMesh();
    FillMesh(*parent, std::vector<KEPMathPoint>(90), {{90, 40, 7}});
    const auto overlay = Over(*parent);
    int id = 0;
    for (const int expected : {-1, -2, -3}) {
        overlay->AddVertex({9, 9, 9}, id);
        EXPECT_EQ(id, expected);
    }
    EXPECT_EQ(overlay->RemoveVertex(-1), S_OK);
    EXPECT_EQ(overlay->RemoveVertex(-1), S_FALSE);
    overlay->AddVertex(id);
    // The reused id starts at the origin, not at the (9, 9, 9) of the vertex that had it before.
    EXPECT_EQ(std::pair(id, PositionOf(*overlay, id)), std::pair(-1, KEPMathPoint()));
    overlay->AddVertex(id);
    // Parent vertices come first in ascending order, without the 87 that no triangle uses, and
    // then the overlay's own from -1 downwards.
    EXPECT_THAT(IdsOf(KEPPolyVerticesOf(*overlay)), ElementsAre(7, 40, 90, -1, -2, -3, -4));
    EXPECT_FALSE(overlay->IsVertexDefined(8) || overlay->IsParentVertex(-1));

    EXPECT_EQ(overlay->AddTriangle(Corners{7, 7, 40}.data(), id), S_FALSE);
    EXPECT_EQ(overlay->AddTriangle(Corners{7, 40, -3}.data(), id), S_OK);
    const auto second = Over(*overlay);
    second->SplitBar(7, -3, id);
    // For the second overlay the first one is the parent. It sees -3, which a triangle uses, but
    // not the unused -1, -2 and -4, so its own first vertex can take the id -4.
    EXPECT_THAT(IdsOf(KEPPolyVerticesOf(*second)), ElementsAre(-3, 7, 40, 90, -4));
    // The split bar belongs to triangle -1 of the first overlay, which is replaced by the new -2
    // and -3.
    EXPECT_THAT(IdsOf(KEPPolyTrianglesOf(*second)), ElementsAre(1, -2, -3));
    EXPECT_EQ(second->ApplyVertexOffset(2), -6);

    Corners corners;
    for (const int triangle : {1, -1}) {
        EXPECT_EQ(overlay->RemoveTriangle(triangle, true), S_OK);
        EXPECT_FALSE(overlay->IsTriangleDefined(triangle));
        // A removed parent triangle is no longer defined, yet its corners can still be read; a
        // removed triangle of the overlay's own cannot.
        EXPECT_EQ(overlay->GetTriangle(triangle, corners.data()), triangle > 0 ? S_OK : E_FAIL);
    }
}

TEST(EditableMesh, AnnouncesItsEditsAndNothingOfThoseItRefuses)
{
    // Declared before the overlay, and so destroyed after it, because the registered recorder
    // writes to this vector.
    std::vector<std::string> log;
    const auto overlay = Over(*MakeParent());
    overlay->RegisterObserver(*KEPMake<MeshEventRecorder>(log));
    int id = 0;
    // In order: no bar joins 1 and 4, a bar needs two different ends, a vertex cannot be merged
    // with itself, triangle -1 does not exist yet, and 5 is unused in the parent.
    EXPECT_THAT((std::array{overlay->SplitBar(1, 4, id), overlay->SplitBar(2, 2, id), overlay->MergeVertices(2, 2),
                            overlay->RemoveTriangle(-1, false), overlay->RemoveVertex(5)}),
                testing::Each(S_FALSE));
    EXPECT_THAT((std::array{overlay->MergeVertices(1, 5), overlay->SetVertexPosition(5, {})}), testing::Each(E_FAIL));
    EXPECT_THAT(log, IsEmpty());

    overlay->SplitBar(2, 3, id);
    EXPECT_THAT(std::exchange(log, {}),
                ElementsAre("AddVertex -1", "SplitTriangle 1 -1 -2", "SplitTriangle 2 -3 -4", "SplitBar 2 3 -1"));
    // Both halves of a split parent triangle are new, as the parent's own cannot be altered: 1
    // gives -1 and -2, and 2 gives -3 and -4.
    EXPECT_THAT(CornersOf(*overlay),
                ElementsAre(Corners{1, -1, 3}, Corners{1, 2, -1}, Corners{3, -1, 4}, Corners{-1, 2, 4}));
    KEPRef<KEPIPolySurfaceVertexFacetNeighborhood> neighborhood;
    overlay->GetVertexFacetNeighborhood(neighborhood.Out());
    KEPRawCollint around;
    neighborhood->GetFacetNeighborsOfFacet(-1, around);
    // The open bar 3-1 is left out of this list, whereas the editable mesh reports such a bar as
    // 0.
    EXPECT_THAT(around, ElementsAre(-2, -3));

    overlay->SplitBar(2, 4, id);
    EXPECT_EQ(overlay->SetParentTriangle(-99, 1), S_FALSE);
    // Triangle -5 comes from splitting -4, which itself came from 2. The answer is the triangle of
    // the parent mesh, not the one split last.
    EXPECT_THAT(
        (std::array{overlay->GetParentTriangle(-2), overlay->GetParentTriangle(-5), overlay->GetParentTriangle(-99)}),
        ElementsAre(1, 2, 0));

    log.clear();
    overlay->MergeVertices(1, 3);
    overlay->AddVertex({1, 1, 1}, id);
    overlay->RemoveVertex(3);
    // Triangle -1 held both 1 and 3 and is removed; -3 held just 3 and is updated. Adding a vertex
    // with a position is announced as an addition and then a move.
    EXPECT_THAT(log, ElementsAre("WillMerge 1 3", "WillRemoveTriangle -1", "UpdateTriangle -3 -3 1 3", "Merge 1 3",
                                 "AddVertex -3", "Move -3", "WillRemoveVertex 3"));
}

TEST(EditableMesh, UnregistersTheOldestRegistrationOfAnObserverAsACompactMeshDoes)
{
    const KEPRef<KEPIPolyMesh> overlay = Over(*MakeParent());
    const KEPRef<KEPIPolyMesh> compact = KEPAdopt(KEPPolyCompactMesh::New(0, 0, false, false));
    // The same steps run on both kinds of mesh, to hold them to the same rule.
    for (const auto& mesh : {overlay, compact}) {
        std::vector<std::string> log;
        const auto twice = KEPMake<MeshEventRecorder>(log, "twice "), once = KEPMake<MeshEventRecorder>(log, "once ");
        for (const auto& observer : {twice, once, twice})
            mesh->RegisterObserver(*observer);
        EXPECT_EQ(mesh->UnregisterObserver(*twice), S_OK);
        int vertex = 0;
        mesh->AddVertex(vertex);
        const std::string added = "AddVertex " + std::to_string(vertex);
        // Had the newer registration been dropped, "twice" would be reported before "once".
        EXPECT_THAT(log, ElementsAre("once " + added, "twice " + added));
    }
}

TEST(EditableMesh, SeesTheParentUntilAVertexOfItIsWritten)
{
    const auto parent = MakeParent();
    auto overlay = Over(*parent);
    int vertex = 0;
    overlay->AddVertex({7, 7, 7}, vertex);
    // Adding a vertex of its own has not cut the overlay off from the parent, so this move is
    // still seen through it.
    parent->SetVertexPosition(1, {-1, 0, 0});
    EXPECT_EQ(PositionOf(*overlay, 1).x, -1);
    // Writing the position of a parent vertex fixes the others as well: the later move of vertex 1
    // to -2 goes unseen, and the box keeps its -1.
    overlay->SetVertexPosition(2, {0, 0, 0});
    parent->SetVertexPosition(1, {-2, 0, 0});
    KEPMathBox box;
    overlay->GetBoundingBox(box);
    // Vertex 5 and the new vertex at (7, 7, 7) lie outside, since no triangle uses them.
    EXPECT_EQ(box, KEPMathBox({-1, 0, 0}, {4, 1, 0}));

    const auto lateNormals = NormalsOf(*overlay);
    EXPECT_EQ(lateNormals->Set(vertex, {0, 1, 0}), S_OK);
    overlay.Reset();
    EXPECT_EQ(lateNormals->Set(vertex, {0, 1, 0}), E_FAIL);
    // The parent has no position layer here, so a vertex with a position cannot be added.
    EXPECT_EQ(Over(*KEPAdopt(KEPPolyMeshImpl::New()))->AddVertex({}, vertex), E_FAIL);
}

TEST(EditableMesh, AUniqueNormalLastsUntilAnotherIsWritten)
{
    const KEPMathVector up(0, 0, 1), aside(1, 0, 0);
    const auto parent = KEPAdopt(KEPPolyCompactMesh::New(4, 2, false, false));
    FillGrid(*parent, 1, 1);
    parent->AddVertexNormalLayer(true);
    NormalsOf(*parent)->Set(1, up);
    const auto overlay = Over(*parent);
    KEPMathVector unique;
    // Writing the normal that all vertices already share changes nothing, so it stays unique and
    // the overlay does not count as edited.
    NormalsOf(*overlay)->Set(2, up);
    ASSERT_EQ(NormalsOf(*overlay)->HasUniqueNormal(unique), S_OK);
    EXPECT_FALSE(overlay->IsEdited());

    int vertex = 0;
    overlay->AddVertex(vertex);
    overlay->AddVertex(vertex);
    // The first different normal ends the sharing. Vertices 3 and -1 were never written and must
    // keep the former common value.
    NormalsOf(*overlay)->Set(-2, aside);
    EXPECT_EQ(NormalsOf(*overlay)->HasUniqueNormal(unique), S_FALSE);
    EXPECT_THAT((std::array{NormalOf(*overlay, 3), NormalOf(*overlay, -1), NormalOf(*overlay, -2)}),
                ElementsAre(up, up, aside));
}

TEST(EditableMesh, FlipsAndNormalsAreEditsButLayersOfItsOwnAreNot)
{
    const auto parent = MakeParent();
    const auto flipped = Over(*parent), turned = Over(*parent), certified = Over(*parent);
    flipped->FlipTriangles();
    NormalsOf(*turned)->Set(1, {1, 0, 0});
    // A layer added to the overlay itself does not alter the mesh, so IsEdited stays false.
    certified->AddLayer(*KEPMake<KEPPolySurfaceFlagLayer>(), nullptr);
    EXPECT_THAT((std::array{flipped->IsEdited(), turned->IsEdited(), certified->IsEdited()}),
                ElementsAre(true, true, false));
    EXPECT_TRUE(certified->HasLayer(KEPPolySurfaceFlagLayer::GetFlagLayerID()));
    // The overlay also answers for the normals, although none were added to it here.
    EXPECT_TRUE(certified->HasLayer(KEPIPolySurfaceVertexNormalConstLayer::ClassID()));
    EXPECT_FALSE(certified->HasLayer(KEPIPolySurfaceVertexUVConstLayer::ClassID()));
    EXPECT_EQ(KEPPolyEditableMesh::Cast(certified.Get()), certified.Get());
    EXPECT_EQ(KEPPolyEditableMesh::Cast(parent.Get()), nullptr);
}

} // namespace

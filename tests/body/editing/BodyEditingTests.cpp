/*
 * Tests what changes a body: deletions, transformations, triangle flips, conversions between
 * editable and read-only geometry, splits and collapses. The helpers at the top turn a body into
 * plain lists of positions, triangles, tags and orbit counts, which a test takes before an edit
 * and compares after it, while IsWhole checks that cells and geometry still agree. For splits and
 * collapses, S_OK is an edit done, S_FALSE one refused with the body unchanged, and a negative
 * status a failure.
 */
#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/attributes/KEPPolyBodyQueries.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/editing/KEPPolyBodyContent.h"
#include "gorvik/body/editing/KEPPolyBodyDeletions.h"
#include "gorvik/body/editing/KEPPolyBodyFlipTrianglesOper.h"
#include "gorvik/body/editing/KEPPolyBodyTransformOper.h"
#include "gorvik/body/editing/KEPPolyEditability.h"
#include "gorvik/body/editing/KEPPolyEditableBodies.h"
#include "gorvik/body/editing/KEPPolyGeometryCopies.h"
#include "gorvik/body/editing/KEPPolyGeometryEdits.h"
#include "gorvik/body/walks/KEPPolyBodyUtil.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/layers/texture/KEPPolyTextureVertexCoords2DLayer.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/points/KEPPolyCurveVertex.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"

#include <algorithm>
#include <random>

namespace {

std::vector<KEPRef<KEPPolyBody>> AllBodies()
{
    // Built anew on each call, so a test may change them. A loop over them must allow for a body
    // without edges and for one without faces.
    return {MakeCubeBody(),
            MakeGridBody(3),
            MakeThreeFacesOnOneEdgeBody(),
            MakeFaceWithHoleBody(),
            MakeTwoFacesOnOneMeshBody(),
            MakeWireBody(),
            MakeWireBody(5, true),
            MakeFacesOnlyBody()};
}

/// The positions of every point, curve and mesh, as often as the body leads to them.
std::vector<KEPMathPoint> PositionsOf(KEPPolyBody& body)
{
    // emplace_back() adds an empty slot and passes it on to be filled. The order is that of the
    // darts and then of the faces, so two lists match entry by entry only while the body keeps its
    // lists in order.
    std::vector<KEPMathPoint> positions;
    for (const KEPPolyDart* dart : body.GetDarts()) {
        dart->GetPoint()->GetPosition(positions.emplace_back());
        if (const KEPIPolyCurve* curve = dart->GetCurve()) {
            for (const int vertex : KEPEach(KEPPolyVerticesOf(*curve)))
                curve->GetVertexPosition(vertex, positions.emplace_back());
        }
    }
    for (KEPPolyFace* face : body.GetFaces()) {
        for (const int vertex : KEPEach(KEPPolyVerticesOf(face->GetSurface())))
            positions.push_back(PositionOf(MeshOf(*face), vertex));
    }
    return positions;
}

std::vector<Corners> TrianglesOf(KEPPolyBody& body)
{
    // A mesh under two faces is listed once for each, so flipping it twice would show as no flip
    // at all.
    std::vector<Corners> triangles;
    for (KEPPolyFace* face : body.GetFaces())
        std::ranges::copy(CornersOf(MeshOf(*face)), std::back_inserter(triangles));
    return triangles;
}

std::vector<std::pair<unsigned int, unsigned int>> TagsAndOrbitsOf(const KEPPolyBody& body)
{
    std::vector<std::pair<unsigned int, unsigned int>> cells;
    const auto add = [&](const auto& list) {
        for (const KEPPolyCell* cell : list)
            cells.emplace_back(cell->GetCellTag(), cell->GetNbOrbits());
    };
    // The faces' loops are brought up to date before the orbit counts are read, so that lists
    // taken before and after an edit are comparable.
    for (const KEPPolyFace* face : body.GetFaces())
        face->UpdateLoops();
    add(body.GetFaces());
    add(body.GetEdges());
    add(body.GetVertices());
    return cells;
}

/// Also: each dart stands on an end of its line, and both on its face's surface.
testing::AssertionResult IsWhole(const KEPPolyBody& body)
{
    for (const KEPPolyDart* dart : body.GetDarts()) {
        const KEPIPolySurfaceVertexLine* line = dart->GetLine();
        if (!line || !dart->GetFace())
            continue;
        // The dart's end of the line follows from its vertex: the edge's start vertex goes with
        // the line's start, any other with the line's end.
        const int end =
            dart->GetVertex() == dart->GetEdge()->GetStartVertex() ? line->GetStartVertex() : line->GetEndVertex();
        const KEPIPolySurface& surface = dart->GetFace()->GetSurface();
        // The line's end and the dart's own surface vertex have to be the same vertex of the mesh,
        // not merely two at one place.
        if (!line->IsLyingOn(surface) || !dart->GetPoint()->IsLyingOn(surface) ||
            line->GetSurfaceVertex(end) != dart->GetSurfaceVertex()->GetSurfaceVertexIndex())
            return testing::AssertionFailure()
                   << "a dart of edge " << dart->GetEdge()->GetCellTag() << " is off its line";
    }
    const testing::AssertionResult sound = IsSoundBody(body);
    return sound ? IsGeometryTogether(body) : sound;
}

KEPStatus SplitAtSecondVertex(KEPPolyBody& body, KEPPolyEdge*& edge)
{
    // Needs an edge of three or more curve vertices: with two, the one after the start would
    // already be the end. On success the body sets the caller's edge to null, as the random test
    // below checks.
    KEPPolyVertex* vertex = nullptr;
    KEPPolyEdge *first = nullptr, *second = nullptr;
    return body.SplitEdge(edge, KEPPolyGetACurve(edge)->GetNextVertex(edge->GetStartPoint()), vertex, first, second);
}

/// A face without triangles between two edges that run opposite ways, and a face beyond each if asked.
struct Sliver {
    Sliver(bool beyondKept, bool beyondLost)
    {
        face = AddFace();
        kept = body->MakeFaceEdge(*face, *start, *end, *MakeLineOn(face->GetSurface(), {1, 2, 3}));
        // The same three mesh vertices backwards, from end to start, so the face has an edge out
        // and an edge back with no area between.
        KEPPolyEdge* lost = body->MakeFaceEdge(*face, *end, *start, *MakeLineOn(face->GetSurface(), {3, 2, 1}));
        if (KEPPolyFace* neighbour = beyondKept ? AddFace() : nullptr)
            body->FaceAddEdge(*neighbour, *kept, *MakeLineOn(neighbour->GetSurface(), {1, 2, 3}));
        if (KEPPolyFace* neighbour = beyondLost ? AddFace() : nullptr)
            body->FaceAddEdge(*neighbour, *lost, *MakeLineOn(neighbour->GetSurface(), {3, 2, 1}));
    }

    KEPPolyFace* AddFace()
    {
        const auto mesh = MakeMesh();
        FillMesh(*mesh, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {});
        KEPPolyFace* added = body->MakeFace(*mesh);
        // Start and end are still null on the first call, which makes them at mesh vertices 1 and
        // 3. A later face is tied to those same vertices at its own 1 and 3, and so joins the
        // others there.
        for (const auto& [vertex, index] : {std::pair(&start, 1), std::pair(&end, 3)}) {
            if (*vertex)
                Poly::CustomFaceAddVertex(*body, *added, index, **vertex);
            else
                *vertex = Poly::MakeFaceVertex(*body, *added, index);
        }
        return added;
    }

    KEPRef<KEPPolyBody> body = KEPAdopt(KEPPolyBody::NewNative());
    KEPPolyVertex *start = nullptr, *end = nullptr;
    KEPPolyFace* face = nullptr;
    KEPPolyEdge* kept = nullptr;
};

} // namespace

TEST(BodyEditing, DeletesCellsWithTheirOrphans)
{
    const auto body = MakeGridBody(2);
    KEPPolyCell* cell = body->GetVertex(1);
    // A vertex still in use is not deleted, and the caller's pointer stays set.
    EXPECT_EQ(Poly::DeleteCell(*body, cell), S_FALSE);
    ASSERT_NE(cell, nullptr);
    cell = body->GetFace(1);
    EXPECT_EQ(Poly::DeleteCell(*body, cell), S_OK);
    EXPECT_EQ(cell, nullptr);
    // A 2 by 2 grid has 12 edges and 9 vertices. The corner face takes along the two edges and the
    // one vertex that no other face uses: 12 - 2 = 10 and 9 - 1 = 8.
    EXPECT_EQ(body->GetNbEdges(), 10);
    EXPECT_EQ(body->GetNbVertices(), 8);
    // Each deletion may take orphans with it, so the next cell is asked for afresh. Edges come
    // first, since a vertex on an edge would be refused.
    while ((cell = body->GetEdge(1)) || (cell = body->GetVertex(1)) || (cell = body->GetFace(1))) {
        ASSERT_EQ(Poly::DeleteCell(*body, cell), S_OK);
        ASSERT_TRUE(IsSoundBody(*body));
    }
    EXPECT_TRUE(Poly::IsEmpty(body.Get()));
}

TEST(BodyEditing, EveryDeletionResetsTheLabelOfEachFaceSurfaceHoweverItCame)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
    KEPPolyCompactMesh* builder = mesh->Initialize(KEPIPolyObject::eFloatPrecision, 0, 0, false, false);
    builder->AddLayer(*KEPMake<KEPPolySurfaceFlagLayer>(5, 241), nullptr);
    body->MakeFace(*mesh);
    const auto certificate = [&] {
        std::pair<int, int> versionAndLabel;
        KEPPolyBodyGeoServicesHelper::GetCertificate(*mesh, versionAndLabel.first, versionAndLabel.second);
        return versionAndLabel;
    };

    // This deletion finds no label on the mesh, whose layers are still with the builder. The next
    // one must look again: a note that the mesh was already dealt with would leave 241 in place.
    KEPPolyVertex* vertex = body->MakeVertex(*KEPAdopt(KEPPolyPoint::New()));
    ASSERT_EQ(Poly::DeleteVertex(*body, vertex), S_OK);
    // The label arrives without being written: the mesh takes over the builder's layers.
    ASSERT_EQ(mesh->Finalize(builder), S_OK);
    ASSERT_EQ(certificate(), std::pair(5, 241));
    vertex = body->MakeVertex(*KEPAdopt(KEPPolyPoint::New()));
    ASSERT_EQ(Poly::DeleteVertex(*body, vertex), S_OK);
    // Deleting a vertex that is on no face still resets the label to 0, and leaves the version at
    // 5.
    EXPECT_EQ(certificate(), std::pair(5, 0));
}

TEST(BodyEditing, CountsAndNumbersWhatABodyHolds)
{
    const auto book = MakeThreeFacesOnOneEdgeBody();
    // The shared edge and one border edge of each of the three faces: 1 + 3 = 4.
    EXPECT_EQ(Poly::GetValence(*book->GetEdge(1)->GetStartVertex()), 4u);
    EXPECT_EQ(Poly::GetNbEdgeSegments(*book), 20u);
    // Counted per face, 3 x 9, so the vertices along the shared edge count three times. The 20
    // segments above are counted per edge, 10 x 2.
    EXPECT_EQ(Poly::GetNbSurfaceVertices(*book), 27u);
    static_assert(std::is_same_v<decltype(Poly::GetNbFacets(*book)), unsigned int>);
    EXPECT_EQ(Poly::GetNbFacets(*book), 24u);
    KEPPolyBodySurfaceIterator surfaces(*book);
    std::vector<KEPIPolySurface*> walked;
    for (surfaces.Begin(); !surfaces.End(); ++surfaces)
        walked.push_back(*surfaces);
    EXPECT_EQ(walked, (std::vector{&book->GetFace(1)->GetSurface(), &book->GetFace(2)->GetSurface(),
                                   &book->GetFace(3)->GetSurface()}));
    KEPMapOfPtrToInt numbers;
    Poly::CreateFaceToIteratorId(*book, numbers);
    // Numbering the edges replaces what the map held, so the face numbers from the call above are
    // gone.
    Poly::CreateEdgeToIteratorId(*book, numbers);
    EXPECT_EQ(numbers.GetOr(book->GetEdge(7)), 7);
    EXPECT_FALSE(numbers.Contains(book->GetFace(1)));

    EXPECT_FALSE(Poly::DoesContainWire(book.Get()) || Poly::DoesContainPoint(book.Get()) ||
                 Poly::DoesContainPoint(nullptr));
    Poly::MakeVertex(*book, {});
    EXPECT_TRUE(Poly::DoesContainPoint(book.Get()));
    const auto wire = MakeWireBody();
    EXPECT_TRUE(Poly::DoesContainWire(wire.Get()));
    Poly::SetWireType(*wire);
    EXPECT_EQ(KEPPolyIsWireBody(*wire), S_OK);
    Poly::SetSkinType(*wire);
    EXPECT_EQ(KEPPolyIsSkinBody(*wire), S_FALSE);
}

TEST(BodyEditing, AMirrorMovesEachPositionOnceAndFlipsEachMeshOnce)
{
    // The determinant is negative, so the triangles turn over. The factor 2 tells one move from
    // two: x = 1 goes to -2 + 1 = -1, and a second time to 3.
    const KEPMathTransformation mirror(KEPMath3x3Matrix({-2, 0, 0}, {0, 1, 0}, {0, 0, 1}), {1, 2, 3});
    for (const auto& body : AllBodies()) {
        std::vector<KEPMathPoint> expected = PositionsOf(*body);
        for (KEPMathPoint& position : expected)
            position = mirror * position;
        const auto overlaid = KEPAdopt(Poly::NewEditableBody(*body));
        // Transforms the editable copy alone. The original is transformed only further down and
        // must then match the same expected positions, which fails if the copy had passed its move
        // on.
        EXPECT_GE(KEPPolyBodyTransformOper().Transform(*overlaid, mirror), 0);
        EXPECT_EQ(PositionsOf(*overlaid), expected);

        const std::vector<Corners> triangles = TrianglesOf(*body);
        std::vector<Corners> flipped = triangles;
        for (Corners& corners : flipped)
            std::swap(corners[1], corners[2]);
        EXPECT_GE(KEPPolyBodyTransformOper().Transform(*body, mirror), 0);
        EXPECT_EQ(PositionsOf(*body), expected);
        EXPECT_EQ(TrianglesOf(*body), flipped);
        EXPECT_EQ(KEPPolyBodyFlipTrianglesOper().Run(*body, true), S_OK);
        EXPECT_EQ(TrianglesOf(*body), triangles);
    }
}

TEST(BodyEditing, AFlipKeepsEachCornerOnItsTextureVertex)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    const auto texture =
        KEPAdopt(KEPPolyTextureVertexCoords2DLayer::AddNewLayer(mesh.Get(), KEPIPolyObject::eFloatPrecision, 0, ""));
    // One texture vertex for each of the four mesh vertices, so the mesh's own corners serve as
    // texture corners. A flip that reorders only one of the two lists breaks the match below.
    for (int count = 0, vertex = 0; count < 4; ++count)
        texture->Add(count, 0, vertex);
    for (int triangle = 1; triangle <= 2; ++triangle)
        ASSERT_EQ(texture->SetTriangle(triangle, CornersOf(*mesh)[triangle - 1].data()), S_OK);

    ASSERT_EQ(KEPPolyBodyFlipTrianglesOper().Run(*mesh, false), S_OK);
    for (int triangle = 1; triangle <= 2; ++triangle) {
        Corners textureCorners{};
        ASSERT_EQ(texture->GetTriangle(triangle, textureCorners.data()), S_OK);
        EXPECT_EQ(textureCorners, CornersOf(*mesh)[triangle - 1]);
    }
}

TEST(BodyEditing, CopiesAFlippedMeshWithItsNormalsReversed)
{
    const auto mesh = MakeMesh(KEPIPolyObject::eDoublePrecision, true);
    FillMesh(*mesh, {{0.1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    mesh->GetVertexNormalLayer(normals.Out());
    normals->Set(1, {0, 0, 1});
    KEPRef<KEPPolyCompactMeshConst> copy;
    ASSERT_EQ(Poly::CreateCopy(*mesh, copy.Out(), true), S_OK);
    EXPECT_EQ(CornersOf(*copy), (std::vector<Corners>{{1, 3, 2}}));
    // 0.1 has no exact float, so equality shows that the copy keeps double precision.
    EXPECT_EQ(PositionOf(*copy, 1).x, 0.1);
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> copied;
    std::as_const(*copy).GetVertexNormalLayer(copied.Out());
    KEPMathVector normal;
    copied->Get(1, normal);
    EXPECT_EQ(normal.z, -1);
}

TEST(BodyEditing, ConversionsKeepCellsAndShape)
{
    for (const auto& body : AllBodies()) {
        const auto cells = TagsAndOrbitsOf(*body);
        const auto positions = PositionsOf(*body);
        // A conversion may replace the geometry objects but no cell: tags, orbit counts and
        // positions must be equal, not just close. The predicate then tests that the surfaces and
        // curves are of the kind asked for.
        const auto expectSame = [&](KEPPolyBody& converted, bool (*isOfKind)(const KEPIPolyObject&)) {
            EXPECT_TRUE(IsWhole(converted));
            EXPECT_EQ(TagsAndOrbitsOf(converted), cells);
            EXPECT_EQ(PositionsOf(converted), positions);
            for (const KEPPolyFace* face : converted.GetFaces())
                EXPECT_TRUE(isOfKind(face->GetSurface()));
            for (const KEPPolyEdge* edge : converted.GetEdges())
                EXPECT_TRUE(isOfKind(*KEPPolyGetACurve(edge)));
        };
        KEPMapOfPtrToPtr map;
        ASSERT_EQ(Poly::SubstituteWithEditableGeometry(*body, &map), S_OK);
        // The sample bodies are editable from the start, so nothing is replaced and the map stays
        // empty.
        EXPECT_TRUE(map.IsEmpty());
        ASSERT_EQ(Poly::SubstituteWithNonEditableGeometry(*body), S_OK);
        expectSame(*body, Poly::IsNotEditable);
        expectSame(*KEPAdopt(Poly::NewEditableBody(*body)), Poly::IsFullyEditable);

        // A body of faces alone has no curve to follow, so its first surface is followed instead.
        const void* readOnly = body->GetNbEdges() != 0 ? static_cast<void*>(KEPPolyGetACurve(body->GetEdge(1)))
                                                       : &body->GetFace(1)->GetSurface();
        ASSERT_EQ(Poly::SubstituteWithEditableGeometry(*body, &map), S_OK);
        expectSame(*body, Poly::IsFullyEditable);
        // The map leads from a replaced object to its replacement: read-only to overlay here, and
        // overlay to read-only after the way back. An overlay that was not edited gives back the
        // very object it was laid over.
        const void* overlay = map.GetOr(readOnly);
        ASSERT_EQ(Poly::SubstituteWithNonEditableGeometry(*body, &map), S_OK);
        expectSame(*body, Poly::IsNotEditable);
        EXPECT_EQ(map.GetOr(overlay), readOnly);
    }
}

TEST(BodyEditing, TellsANativeObjectAsItsKindDoes)
{
    std::array<int, 2> nbAnswers{};
    const auto expectSameAnswer = [&](const auto& geometry) {
        const bool native = Poly::IsNative(geometry);
        // The cast chooses the overload for the general interface, which has to find out the kind
        // by itself.
        EXPECT_EQ(Poly::IsNative(static_cast<const KEPIPolyObject&>(geometry)), native);
        ++nbAnswers[native];
    };
    for (const auto& body : AllBodies()) {
        KEPMapOfPtrToPtr map;
        ASSERT_EQ(Poly::SubstituteWithNonEditableGeometry(*body), S_OK);
        ASSERT_EQ(Poly::SubstituteWithEditableGeometry(*body, &map), S_OK);
        for (const KEPPolyDart* dart : body->GetDarts()) {
            expectSameAnswer(*dart->GetPoint());
            if (dart->GetCurve())
                expectSameAnswer(*dart->GetCurve());
            if (dart->GetFace())
                expectSameAnswer(dart->GetFace()->GetSurface());
        }
    }
    // Agreement proves little if one answer never came up, so both must have occurred.
    EXPECT_GT(nbAnswers[0], 0);
    EXPECT_GT(nbAnswers[1], 0);
}

TEST(BodyEditing, RandomSplitsAndCollapsesKeepABodyWhole)
{
    std::mt19937 random(1);
    int nbSplits = 0, nbCollapses = 0;
    for (int round = 0; round < 8; ++round) {
        for (const auto& original : AllBodies()) {
            const auto body = round % 2 == 0 ? original : KEPAdopt(Poly::NewEditableBody(*original));
            for (int step = 0; step < 40 && body->GetNbEdges() != 0; ++step) {
                SCOPED_TRACE(testing::Message()
                             << "round " << round << ", faces " << body->GetNbFaces() << ", step " << step);
                KEPPolyEdge* edge = body->GetEdge(1 + random() % body->GetNbEdges());
                KEPPolyVertex *kept = edge->GetStartVertex(), *emptied = edge->GetEndVertex();
                if (random() % 2 == 0)
                    std::swap(kept, emptied);
                const auto before = TagsAndOrbitsOf(*body);
                // An edge with two curve vertices has nowhere to be split, so it is collapsed; a
                // longer one is split. Each split leaves a first part of two vertices, which a
                // later step may collapse.
                const bool collapses = Poly::GetNbCurveVertices(*edge) == 2;
                const KEPStatus status = collapses ? body->CollapseEdge(kept, edge) : SplitAtSecondVertex(*body, edge);
                // S_FALSE is positive and passes here: a refusal is allowed, a failure is not.
                ASSERT_GE(status, 0);
                if (status == S_FALSE) {
                    ASSERT_EQ(TagsAndOrbitsOf(*body), before);
                    continue;
                }
                ++(collapses ? nbCollapses : nbSplits);
                ASSERT_EQ(edge, nullptr);
                // A collapse strips the emptied vertex of its darts but leaves it in the body, so
                // the caller deletes it. After a split both ends are still in use.
                ASSERT_EQ(emptied->HasDarts(), !collapses);
                if (collapses)
                    body->DeleteVertex(emptied);
                ASSERT_TRUE(IsWhole(*body));
            }
            EXPECT_EQ(Poly::SubstituteWithNonEditableGeometry(*body), S_OK);
            EXPECT_TRUE(IsWhole(*body));
        }
    }
    // At most 8 x 7 x 40 = 2240 steps are taken, as the eighth body, of faces alone, has no edge
    // to pick.
    EXPECT_GT(nbSplits, 100);
    EXPECT_GT(nbCollapses, 100);
}

TEST(BodyEditing, CollapsingAWireJoinsItsNeighbours)
{
    const auto body = MakeWireBody();
    for (const KEPPolyEdge* wire : body->GetEdges()) {
        KEPIPolyCurve& curve = *KEPPolyGetACurve(wire);
        curve.MergeVertices(curve.GetStartVertex(), curve.GetNextVertex(curve.GetStartVertex()));
    }
    KEPPolyVertex *kept = body->GetVertex(2), *emptied = body->GetVertex(3);
    KEPPolyEdge* edge = body->GetEdge(2);
    // Vertex 1 is not on edge 2, which runs between vertices 2 and 3. The refusal leaves the edge
    // pointer set for the next call.
    EXPECT_EQ(body->CollapseEdge(body->GetVertex(1), edge), S_FALSE);
    ASSERT_EQ(body->CollapseEdge(kept, edge), S_OK);
    EXPECT_EQ(body->DeleteVertex(emptied), S_OK);
    EXPECT_TRUE(IsWhole(*body));
    // The list closes up, so edge 2 is now the former edge 3. Its first dart must have been sewn
    // to edge 1 across the vertex kept.
    EXPECT_EQ(body->GetEdge(2)->GetVeryFirstDart()->GetAlpha1()->GetEdge(), body->GetEdge(1));
    while ((edge = body->GetEdge(1))) {
        emptied = edge->GetStartVertex();
        ASSERT_EQ(body->CollapseEdge(edge->GetEndVertex(), edge), S_OK);
        EXPECT_EQ(body->DeleteVertex(emptied), S_OK);
        EXPECT_TRUE(IsWhole(*body));
    }
}

TEST(BodyEditing, CollapsesASliverOntoOneOfItsEdges)
{
    for (const auto& [beyondKept, beyondLost] :
         {std::pair(true, true), std::pair(true, false), std::pair(false, true)}) {
        Sliver sliver(beyondKept, beyondLost);
        ASSERT_EQ(sliver.body->CollapseFace(sliver.kept, sliver.face), S_OK);
        EXPECT_EQ(sliver.face, nullptr);
        EXPECT_EQ(sliver.body->GetNbEdges(), 1);
        EXPECT_EQ(sliver.kept->GetStartVertex(), sliver.start);
        // Faces on both sides are sewn along the edge that remains; with a single face its dart
        // has no partner.
        EXPECT_EQ(sliver.kept->GetVeryFirstDart()->IsFree2(), beyondKept != beyondLost);
        EXPECT_TRUE(IsWhole(*sliver.body));
    }
    Sliver alone(false, false);
    // With no face beyond either edge the collapse is refused, and the sliver stays usable for the
    // checks below.
    EXPECT_EQ(alone.body->CollapseFace(alone.kept, alone.face), S_FALSE);
    KEPIPolySurfaceVertexLine& line = *alone.kept->GetVeryFirstDart()->GetLine();
    // A new line must end where the old one does: 1 to 2 is refused, 1 to 3 accepted. The latter
    // leaves out vertex 2, so the edge drops from three curve vertices to two.
    EXPECT_EQ(alone.body->Substitute(*alone.face, *alone.kept, line, *MakeLineOn(alone.face->GetSurface(), {1, 2})),
              S_FALSE);
    EXPECT_EQ(alone.body->Substitute(*alone.face, *alone.kept, line, *MakeLineOn(alone.face->GetSurface(), {1, 3})),
              S_OK);
    EXPECT_EQ(Poly::GetNbCurveVertices(*alone.kept), 2u);
}

TEST(BodyEditing, SplitsOnlyLinesAndOnlyAtTheirVertices)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 4, 1);
    const auto line = MakeLineOn(*mesh, {1, 2, 3, 4, 5});
    KEPRef<KEPIPolyCurve> first, second;
    // Vertex 9 is past the line's five vertices. The free line after it lies on no surface and is
    // refused as well.
    EXPECT_EQ(Poly::SplitCurve(*line, 9, first.Out(), second.Out()), S_FALSE);
    EXPECT_EQ(Poly::SplitCurve(*MakeFreeLine({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), 2, first.Out(), second.Out()),
              S_FALSE);
    ASSERT_EQ(Poly::SplitCurve(*line, 2, first.Out(), second.Out()), S_OK);
    EXPECT_EQ(first->GetNbVertices(), 2);
    // The vertex split at belongs to both halves, so 5 vertices become 2 + 4.
    EXPECT_EQ(second->GetNbVertices(), 4);

    const auto point = KEPAdopt(KEPPolyPoint::New({7, 7, 7}));
    EXPECT_EQ(Poly::ReconcilePosition(*point, *second, second->GetStartVertex()), S_OK);
    // Both halves meet on mesh vertex 2, so after the first call nothing is left to bring
    // together.
    EXPECT_EQ(Poly::ReconcilePosition(*point, *first, first->GetEndVertex()), S_FALSE);
}

TEST(BodyEditing, SplitsAnEdgeTwiceOnAFaceOnlyWhereBothSidesMeetOneSurfaceVertex)
{
    // Two sides of one edge bound a face. The second follows the first, or runs through a twin of its middle vertex,
    // as along a seam; a vertex there would stand on two vertices of the face's surface.
    for (const int secondMiddle : {2, 4}) {
        SCOPED_TRACE(testing::Message() << "second middle " << secondMiddle);
        const auto body = KEPAdopt(KEPPolyBody::NewNative());
        const auto mesh = MakeMesh();
        // Vertices 2 and 4 are the twins, both at (1, 0, 0).
        FillMesh(*mesh, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{1, 2, 5}, {2, 3, 5}, {4, 1, 5}});
        KEPPolyFace& face = *body->MakeFace(*mesh);
        KEPPolyVertex& start = *body->MakeFaceVertex(face, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 1)));
        KEPPolyVertex& end = *body->MakeFaceVertex(face, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 3)));
        KEPPolyEdge* edge = body->MakeFaceEdge(face, start, nullptr, end, nullptr, *MakeLineOn(*mesh, {1, 2, 3}));
        ASSERT_TRUE(edge);
        ASSERT_EQ(body->FaceAddEdge(face, edge, *edge, edge, *MakeLineOn(*mesh, {1, secondMiddle, 3}), nullptr), S_OK);
        ASSERT_TRUE(IsWhole(*body));

        const auto before = TagsAndOrbitsOf(*body);
        const KEPStatus status = SplitAtSecondVertex(*body, edge);
        if (secondMiddle == 2) {
            EXPECT_EQ(status, S_OK);
            EXPECT_EQ(body->GetNbEdges(), 2);
        } else {
            EXPECT_EQ(status, S_FALSE);
            EXPECT_EQ(TagsAndOrbitsOf(*body), before);
        }
        EXPECT_TRUE(IsWhole(*body));
    }
}

TEST(BodyEditing, AddsTextureLayersOfEachKind)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    KEPRef<KEPIPolyLayer> layer;
    const _GUID& seamed = KEPIPolyTextureVertexCoords2DLayer::ClassID();
    // This kind is refused by the general call and has to be added through
    // AddNewTextureVertexLayer, which also takes a number and a name.
    EXPECT_EQ(Poly::AddNewLayer(*mesh, seamed, layer.Out()), S_FALSE);
    EXPECT_EQ(Poly::AddNewLayer(*mesh, KEPIPolySurfaceVertexTextureCoordConstLayer::ClassID(), layer.Out()), S_OK);
    for (const _GUID& classID : {seamed, KEPPolySurfaceVertexTexCoordFloat1DLayer::ClassID()}) {
        ASSERT_EQ(Poly::AddNewTextureVertexLayer(*mesh, classID, 1, "set", layer.Out()), S_OK);
        EXPECT_TRUE(layer->GetClassID() == classID && mesh->HasLayer(classID));
    }
}

namespace {

/// A read-only line through the positions.
KEPRef<KEPPolyLineConst> MakeReadOnlyLine(const std::vector<KEPMathPoint>& positions)
{
    const auto line = KEPAdopt(KEPPolyLineConst::New());
    KEPPolyLine* builder = line->Initialize(KEPIPolyObject::eDoublePrecision, false, false);
    // The line is filled through the builder before Finalize ends the filling; the loop's own
    // variable only receives the number of each new vertex.
    for (int vertex = 0; const KEPMathPoint& position : positions)
        EXPECT_EQ(builder->AppendVertex(position, vertex), S_OK);
    EXPECT_EQ(line->Finalize(builder), S_OK);
    return line;
}

/// Two wires end to end, whose middle vertex also holds a point of a read-only line.
KEPRef<KEPPolyBody> MakeWiresWithAFixedPoint()
{
    auto body = MakeTwoWiresEndToEnd();
    const auto fixed = MakeReadOnlyLine({{1, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(
        body->VertexAddPoint(*body->GetVertex(2), *KEPAdopt(KEPPolyCurveVertex::New(*fixed, fixed->GetStartVertex()))),
        S_OK);
    return body;
}

} // namespace

TEST(BodyEditing, ACollapseThatCannotMoveAPointMovesNone)
{
    // The middle vertex's point on the read-only line refuses the move, which the first line's end has taken by then.
    const auto body = MakeWiresWithAFixedPoint();
    KEPPolyEdge* edge = body->GetEdge(1);
    // Below zero is a failure, unlike the S_FALSE of a plain refusal, and here too the edge
    // pointer must stay.
    EXPECT_LT(body->CollapseEdge(edge->GetStartVertex(), edge), 0);
    EXPECT_EQ(edge, body->GetEdge(1));
    // A second body built the same way stands for the state before the collapse.
    EXPECT_EQ(DescribeDifference(*MakeWiresWithAFixedPoint(), *body), "");
    EXPECT_TRUE(IsWhole(*body));
}

TEST(BodyEditing, ACollapseThatCannotDeleteASideOffItsFacesChangesNothing)
{
    // The side off the face is sewn to the other, which a side must not be to be deleted alone.
    for (const bool keepsStart : {true, false}) {
        SCOPED_TRACE(keepsStart ? "start kept" : "end kept");
        const auto body = MakeFaceAddedOntoAWire();
        ASSERT_TRUE(IsWhole(*body));
        KEPPolyEdge* edge = body->GetEdge(1);
        KEPPolyVertex* kept = keepsStart ? edge->GetStartVertex() : edge->GetEndVertex();
        EXPECT_EQ(body->CollapseEdge(kept, edge), S_FALSE);
        EXPECT_EQ(edge, body->GetEdge(1));
        // Mesh vertex 2 must still be at (1, 0, 0): a refusal that came only after the points had
        // moved would show here.
        EXPECT_EQ(PositionOf(MeshOf(*body->GetFace(1)), 2), KEPMathPoint(1, 0, 0));
        EXPECT_EQ(DescribeDifference(*MakeFaceAddedOntoAWire(), *body), "");
        EXPECT_TRUE(IsWhole(*body));
    }
}

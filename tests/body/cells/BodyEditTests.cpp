/*
 * Exercises the editing of a body's cells: making and deleting vertices, edges and faces, putting
 * them on one another, and the refusals on the way. Edits work on darts, the small links that tie
 * a vertex, an edge and a face together, and a face finds its loops from them when it is asked.
 * Two habits run through the cases. A delete answers S_FALSE and does nothing while something else
 * still uses the cell, and E_FAIL when the request can't be met. Many cases end with a check that
 * the whole body is still sound.
 */
#include "gorvik/body/attributes/KEPPolyBodyDiagnosis.h"
#include "gorvik/body/building/KEPPolyBodyBuilder.h"
#include "gorvik/body/cells/internal/KEPPolyBodyTags.h"
#include "gorvik/body/walks/KEPPolyBodyUtil.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/geometry/points/KEPPolyPoint.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/platform/base/KEPEnvironment.h"

#include "tests/support/Assertions.h"
#include "tests/support/Bodies.h"

namespace {

// Finds the line by which an edge lies on this face. Both the lookup and the cast are dereferenced
// untested, so the edge must be a side of the face.
KEPIPolySurfaceVertexLine& LineOf(KEPPolyFace& face, const KEPPolyEdge& edge)
{
    return *KEPPolyBodyUtil::GetCurve(face.GetSurface(), edge)->CastToSurfaceVertexLine();
}

// The same for a vertex: it must already be on the face by a point of its surface.
KEPIPolySurfaceVertex& PointOf(KEPPolyFace& face, const KEPPolyVertex& vertex)
{
    return *KEPPolyBodyUtil::GetPoint(face.GetSurface(), vertex)->CastToSurfaceVertex();
}

// The order is vertices, edges, faces, and the expected arrays below depend on it.
std::array<int, 3> CountsOf(const KEPPolyBody& body)
{
    return {body.GetNbVertices(), body.GetNbEdges(), body.GetNbFaces()};
}

} // namespace

TEST(Body, TellsTheHooksOfItsLife)
{
    // Being static, the vector can be reached by lambdas that capture nothing. It also outlives
    // the test, so it is cleared first in case the test is repeated in one process.
    static std::vector<int> counts;
    counts.clear();
    KEPPolyBodyLogger::s_Constructor = [](const KEPPolyBody& body) { counts.push_back(body.SizeOf()); };
    KEPPolyBodyLogger::s_Release = [](const KEPPolyBody&, int count) { counts.push_back(count); };
    // Sharing raises the count to 2. Reset drops it to 1, and the end of the statement destroys
    // the adopted reference and drops it to 0. With the size reported at construction, that gives
    // 112, 1, 0.
    KEPShare(KEPAdopt(KEPPolyBody::New()).Get()).Reset();
    // The hooks are global, so leaving them set would make bodies of later tests report into this
    // vector.
    KEPPolyBodyLogger::s_Constructor = nullptr;
    KEPPolyBodyLogger::s_Release = nullptr;
    EXPECT_EQ(counts, (std::vector{112, 1, 0}));
}

TEST(Body, LetsTheLoggingLibraryInWhenTheEnvironmentAsksAtLoad)
{
    // The library reads the switch as it is loaded, so the case runs in a process that starts with it set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string searchPath = KEPGetEnv("LD_LIBRARY_PATH") ? KEPGetEnv("LD_LIBRARY_PATH") : "";
    setenv("LD_LIBRARY_PATH", (FAKE_DREMIK_FOLDER ":" + searchPath).c_str(), 1);
    setenv("KEPPolyBodyLogger", "every body", 1);
    // Runs in the child, where its exit code is the one thing that gets back to the test: 0 if the
    // value of the switch was passed on intact, 1 if it was missing or different.
    const auto seen = [] {
        const char* value = KEPGetEnv("KEPPolyBodyLoggerValueSeen");
        std::exit(value && std::string_view(value) == "every body" ? 0 : 1);
    };
    EXPECT_EXIT(seen(), testing::ExitedWithCode(0), "");
    unsetenv("KEPPolyBodyLogger");
    setenv("LD_LIBRARY_PATH", searchPath.c_str(), 1);
}

TEST(Body, KeepsItsAttributesWhenGivenNoneOrTheSame)
{
    const auto body = KEPAdopt(KEPPolyBody::NewNative());
    // Giving nothing answers S_FALSE, and giving back the body's own attributes answers S_OK. The
    // second must not release what it is about to keep, so the body is checked to be native
    // afterwards and to count 112 + 72 = 184 bytes.
    EXPECT_EQ(body->AbsorbAttributes(nullptr), S_FALSE);
    EXPECT_EQ(body->AbsorbAttributes(body->GetAttributes()), S_OK);
    EXPECT_TRUE(body->IsNative());
    EXPECT_EQ(body->SizeOf(), 112u + 72u);
    EXPECT_FALSE(KEPAdopt(KEPPolyBody::New())->IsNative());
}

TEST(Body, RefusesBadPositionsAndTheCellsOfAnotherBody)
{
    const auto body = MakeGridBody(1), other = MakeGridBody(1);
    const AssertionRecorder assertions;
    // Positions start at 1. The body has four vertices, so 5 is just past the end and quietly
    // gives null, while 0 is a caller's mistake and raises an assertion as well.
    EXPECT_EQ(body->GetVertex(5), nullptr);
    EXPECT_EQ(assertions.Count(), 0);
    EXPECT_EQ(body->GetFace(0), nullptr);
    EXPECT_EQ(assertions.Count(), 1);

    KEPPolyFace* foreign = other->GetFace(1);
    // The refused delete has to leave the pointer as it was, since the next line still
    // dereferences it.
    EXPECT_EQ(body->DeleteFace(foreign), E_FAIL);
    EXPECT_EQ(Poly::MakeFaceVertex(*body, *foreign, 9), nullptr);
}

TEST(Body, NumbersItsCellsAndSpendsNoTagOnARefusedEdge)
{
    const auto body = KEPAdopt(KEPPolyBody::New());
    KEPPolyVertex& a = *Poly::MakeVertex(*body, {0, 0, 0});
    KEPPolyVertex& b = *Poly::MakeVertex(*body, {1, 0, 0});
    const auto line = MakeFreeLine({{0, 0, 0}, {1, 0, 0}});
    // Two refusals, one for an edge that ends where it starts and one for a line without vertices.
    // The two vertices used tags 0 and 1, so the edge that succeeds gets 2, which shows that the
    // refusals used none.
    EXPECT_EQ(body->MakeEdge(a, a, *line), nullptr);
    EXPECT_EQ(body->MakeEdge(a, b, *MakeFreeLine({})), nullptr);
    KEPPolyEdge* edge = body->MakeEdge(a, b, *line);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->GetCellTag(), 2u);
    // Asking again with the same vertices and line returns the existing edge instead of a twin.
    EXPECT_EQ(body->MakeEdge(a, b, *line), edge);
    EXPECT_EQ(body->VertexAddPoint(a, *KEPPolyBodyUtil::GetAPoint(a)), S_FALSE);
}

TEST(Body, LetsGoOfTheGeometryThatOutlivesIt)
{
    const auto point = KEPAdopt(KEPPolyPoint::New());
    const auto line = MakeFreeLine({{0, 0, 0}, {1, 0, 0}});
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    const auto side = MakeLineOn(*mesh, {1, 2});
    {
        const auto body = KEPAdopt(KEPPolyBody::New());
        KEPPolyFace& face = *body->MakeFace(*mesh);
        KEPPolyVertex& a = *Poly::MakeFaceVertex(*body, face, 1);
        KEPPolyVertex& b = *Poly::MakeFaceVertex(*body, face, 2);
        body->VertexAddPoint(a, *point);
        ASSERT_TRUE(body->MakeEdge(a, b, *line) && body->MakeFaceEdge(face, a, b, *side));
    }
    // The body is gone by now, while the point, the line and the mesh live on. As pieces of one
    // vertex they moved together; now each must move alone, so the mesh vertex stays at the origin
    // and nothing calls back into the destroyed body.
    point->SetPosition({0, 0, 1});
    line->SetVertexPosition(1, {0, 0, 2});
    EXPECT_EQ(PositionOf(*mesh, 1), KEPMathPoint());
    int middle = 0;
    // The tie between the line and its own mesh is not the body's to cut: splitting the bar still
    // gives the line a third vertex.
    ASSERT_EQ(mesh->SplitBar(1, 2, middle), S_OK);
    EXPECT_EQ(side->GetNbVertices(), 3);
}

TEST(Body, FindsTheLoopsOfItsFacesWhenOneIsWalked)
{
    const auto body = MakeFaceWithHoleBody();
    const KEPPolyFace& face = *body->GetFace(1);
    EXPECT_EQ(face.GetPolyBody(), body.Get());
    // Asking for the count does not start the search for loops, so it is 0 until the iterator
    // below walks the face.
    EXPECT_EQ(face.GetNbOrbit01(), 0u);

    // The youngest loop comes first, and each starts from its least dart.
    std::vector<KEPPolyEdge*> met, expected;
    for (const KEPPolyDart* side : KEPEach(KEPPolyFaceEdgeIterator(face)))
        met.push_back(side->GetEdge());
    for (const int position : {5, 6, 7, 8, 1, 2, 3, 4})
        expected.push_back(body->GetEdge(position));
    EXPECT_EQ(met, expected);
    // While its loops are unknown, the face holds a link to its body in place of them. The walk
    // replaces that link, after which the two loops can be counted.
    EXPECT_FALSE(face.IsDirty() || face.HasBodyLink());
    EXPECT_EQ(face.GetNbOrbit01(), 2u);
}

TEST(Body, RemovingSidesOpensAndSplitsALoop)
{
    const auto body = MakeGridBody(1);
    KEPPolyFace& face = *body->GetFace(1);
    face.UpdateLoops();
    // Taking side 4 opens the loop but leaves one chain. Taking side 2 cuts the chain in two.
    // Taking side 1 leaves side 3 and two vertices on their own, which count as loops too, hence
    // three. Going from high positions to low keeps the later ones valid.
    for (const auto& [position, nbLoops] : {std::pair(4, 1u), std::pair(2, 2u), std::pair(1, 3u)}) {
        KEPPolyEdge* edge = body->GetEdge(position);
        // The face still uses the edge, so it can't be deleted directly. Taking it off its last
        // face deletes it as well and sets the caller's pointer to null.
        EXPECT_EQ(body->DeleteEdge(edge), S_FALSE);
        EXPECT_EQ(body->DeleteFaceEdge(face, edge, LineOf(face, *edge)), S_OK);
        EXPECT_EQ(edge, nullptr);
        EXPECT_EQ(face.GetNbOrbit01(), nbLoops);
    }

    KEPPolyVertex *lone = body->GetVertex(1), *used = body->GetVertex(3);
    // A vertex on a face has to be taken off it, not deleted. That works for the lone one and
    // removes it from the body, while the other still ends a side and is refused.
    EXPECT_EQ(body->DeleteVertex(lone), S_FALSE);
    EXPECT_EQ(body->DeleteFaceVertex(face, used, PointOf(face, *used)), E_FAIL);
    EXPECT_EQ(body->DeleteFaceVertex(face, lone, PointOf(face, *lone)), S_OK);
    EXPECT_EQ(CountsOf(*body), (std::array{3, 1, 1}));
    EXPECT_TRUE(IsSoundBody(*body));
}

TEST(Body, DeletingAFaceKeepsWhatOthersUseAndForgetsItsFindings)
{
    const auto body = MakeThreeFacesOnOneEdgeBody();
    KEPPolyEdge* shared = body->GetEdge(1);
    KEPPolyFace* face = body->GetFace(1);
    KEPPolyBodyDiagnosis& diagnosis = *KEPPolyGetDiagnosis(*body);
    for (KEPPolyCell* cell : std::array<KEPPolyCell*, 4>{face, shared, body->GetEdge(2), body->GetVertex(3)})
        diagnosis.LogError(cell, KEPPolyBodyDiagnosis::eWarning);
    KEPPolyGetGeoDiagnosis(*body)->LogError(shared, face, KEPPolyBodyGeoDiagnosis::eWarning);

    // Two four-sided faces on one edge remain: 2 + 2 * 2 = 6 vertices and 1 + 2 * 3 = 7 edges. Of
    // the four findings just the shared edge's stays, and the pair goes because one of its cells
    // is gone.
    EXPECT_EQ(body->DeleteFace(face), S_OK);
    EXPECT_EQ(CountsOf(*body), (std::array{6, 7, 2}));
    EXPECT_EQ(diagnosis.GetNbCellErrors(), 1);
    EXPECT_EQ(KEPPolyGetGeoDiagnosis(*body)->GetNbCellErrors(), 0);
    EXPECT_EQ(body->DeleteFace(face), S_FALSE);

    face = body->GetFace(2);
    // Another face still uses the edge, so the side goes but the edge stays. S_FALSE tells the two
    // outcomes apart, and the pointer remains usable.
    EXPECT_EQ(body->DeleteFaceEdge(*face, shared, LineOf(*face, *shared)), S_FALSE);
    EXPECT_TRUE(shared->IsManifold());
    EXPECT_TRUE(IsSoundBody(*body));
}

TEST(Body, KeepsAFaceThatItCannotEmpty)
{
    const auto body = MakeCubeBody();
    KEPPolyDart& dart = *body->GetEdge(1)->GetVeryFirstDart();
    // Cutting the link on one side of an edge leaves the darts inconsistent, which is what stops
    // the face from being emptied. A failed delete has to leave the face in its place.
    KEPPolyDart::Unsew2(dart, *dart.GetAlpha2());
    KEPPolyFace* face = dart.GetFace();
    EXPECT_EQ(body->DeleteFace(face), E_FAIL);
    EXPECT_EQ(body->GetFace(1), face);
}

TEST(Body, DeletingAWireLeavesItsVerticesTheirPositions)
{
    const auto body = MakeWireBody(2);
    KEPPolyVertex* middle = body->GetVertex(2);
    for (int left = 2; left > 0; --left) {
        EXPECT_EQ(body->DeleteVertex(middle), S_FALSE);
        // Position 1 is right both times, because the second edge moves up once the first is gone.
        KEPPolyEdge* edge = body->GetEdge(1);
        EXPECT_EQ(body->DeleteEdge(edge), S_OK);
    }
    // The vertex had its position from the lines of its edges. With both deleted it must have kept
    // a point of its own, or the position would be lost.
    KEPMathPoint position;
    KEPPolyBodyUtil::GetPoint(*middle)->GetPosition(position);
    EXPECT_EQ(position, KEPMathPoint(1, 1, 0));
    EXPECT_EQ(body->DeleteVertex(middle), S_OK);
    EXPECT_EQ(body->GetDarts().Size(), 2);
}

TEST(BodyBuilder, PutsVerticesOnFacesAsEdgesNeedThem)
{
    KEPPolyBodyBuilder builder;
    const auto left = MakeMesh(), right = MakeMesh();
    KEPPolyFace *first = nullptr, *second = nullptr;
    FillGrid(*left, 1, 1);
    FillGrid(*right, 1, 1);
    builder.MakeFace(*left, first);
    builder.MakeFace(*right, second);
    KEPPolyVertex *a = nullptr, *b = nullptr;
    // The mesh given must be the face's own, so the right-hand mesh is refused for the left-hand
    // face.
    EXPECT_EQ(builder.MakeFaceVertex(*first, *right, 1, a), E_FAIL);
    ASSERT_EQ(builder.MakeFaceVertex(*first, *left, 1, a), S_OK);
    ASSERT_EQ(builder.MakeVertex({1, 0, 0}, b), S_OK);

    KEPPolyEdge* edge = nullptr;
    EXPECT_EQ(builder.MakeFaceEdge(*first, *a, *a, *MakeLineOn(*left, {1, 2}), edge), E_FAIL);
    // The second vertex was made in space and is not on the face yet. Making the side puts it
    // there at mesh vertex 2, so adding it again agrees and putting the other vertex at that place
    // fails.
    ASSERT_EQ(builder.MakeFaceEdge(*first, *a, *b, *MakeLineOn(*left, {1, 2}), edge), S_OK);
    EXPECT_EQ(builder.FaceAddVertex(*first, 2, *b), S_OK);
    EXPECT_EQ(builder.FaceAddVertex(*first, 2, *a), E_FAIL);

    // A layer that is made late still knows a vertex that has no edge yet.
    EXPECT_EQ(builder.FaceAddVertex(*second, 1, *a), S_OK);
    // Dropping the layer forces the next call to build a new one. The vertex has no side on this
    // face, so it would be missed if the layer were built from sides alone.
    second->FlushSurfaceVertexCellLayer();
    EXPECT_EQ(builder.FaceAddEdge(*second, *edge, *MakeLineOn(*right, {1, 2})), S_OK);
    // The edge now lies on both faces, so its dart has to be joined to one across the edge.
    EXPECT_FALSE(edge->GetVeryFirstDart()->IsFree2());

    const auto body = KEPAdopt(builder.DetachBody());
    EXPECT_TRUE(IsSoundBody(*body));
    // Once the body is detached, the builder refuses further work and sets the output to null
    // instead of leaving the old pointer in it.
    EXPECT_EQ(builder.MakeVertex({}, a), E_FAIL);
    EXPECT_EQ(a, nullptr);
}

namespace {

// A lone dart belongs to the vertex and the face but to no edge.
int CountLoneDartsOn(const KEPPolyVertex& vertex, const KEPPolyFace& face)
{
    int count = 0;
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(vertex)))
        count += dart->GetFace() == &face && !dart->GetEdge() ? 1 : 0;
    return count;
}

} // namespace

// Readers count on it: a vertex put on a face has one lone dart there until a side takes it, and each lone fan adds
// one.
TEST(Body, LeavesAVertexOnAFaceTheLoneDartsThatItsReadersCount)
{
    const auto body = MakeFacesOnlyBody(1);
    KEPPolyFace& face = *body->GetFace(1);
    KEPIPolySurface& mesh = face.GetSurface();
    KEPPolyVertex* sided = Poly::MakeFaceVertex(*body, face, 1);
    KEPPolyVertex* other = Poly::MakeFaceVertex(*body, face, 2);
    KEPPolyVertex* lone = body->MakeVertex(*KEPAdopt(KEPPolyPoint::New({1, 1, 0})));
    ASSERT_TRUE(sided && other && lone);
    EXPECT_EQ(body->FaceAddVertex(face, *lone, *KEPAdopt(KEPPolySurfaceVertex::New(mesh, 3))), S_OK);
    EXPECT_EQ(CountLoneDartsOn(*lone, face), KEPPolyBodyTags::CountLoneDarts(false, 0));
    // The side takes the single lone dart that each of its two end vertices had on the face.
    ASSERT_TRUE(body->MakeFaceEdge(face, *sided, *other, *MakeLineOn(mesh, {1, 2})));

    // A lone fan goes only where the vertex is on the face by that very point.
    EXPECT_EQ(KEPPolyBodyTags::AddLoneFan(*body, face, *sided, *KEPAdopt(KEPPolySurfaceVertex::New(mesh, 1))), E_FAIL);
    for (KEPPolyVertex* vertex : {sided, lone}) {
        for (int fan = 0; fan < 2; ++fan)
            EXPECT_EQ(KEPPolyBodyTags::AddLoneFan(*body, face, *vertex, PointOf(face, *vertex)), S_OK);
    }
    // With one dart for a vertex that no side has taken and one for each fan, the counts are 0 + 2
    // = 2, 0 + 0 = 0 and 1 + 2 = 3.
    EXPECT_EQ(CountLoneDartsOn(*sided, face), KEPPolyBodyTags::CountLoneDarts(true, 2));
    EXPECT_EQ(CountLoneDartsOn(*other, face), KEPPolyBodyTags::CountLoneDarts(true, 0));
    EXPECT_EQ(CountLoneDartsOn(*lone, face), KEPPolyBodyTags::CountLoneDarts(false, 2));
    EXPECT_TRUE(IsSoundBody(*body));
}

namespace {

// Turns a call that would not compile into a false value, so the test can assert that outside code
// can't make it.
template <class Body>
concept CanActivateLogger = requires { Body::ActivateLogger(); };

} // namespace

TEST(Body, ActivatesTheLoggerOnlyAtLoad)
{
    EXPECT_FALSE(CanActivateLogger<KEPPolyBody>);
}

/// What every reader of a face's orbits answers, read in one order.
struct OrbitAnswers {
    // Members are initialised in the order of their declaration, which makes this the order in
    // which the readers are called. The comparison covers all six, with pointers compared by
    // identity.
    bool hasDarts;
    const KEPPolyDart* veryFirstDart;
    const KEPPolyDartLink* dartLink;
    unsigned int nbDartLinks;
    unsigned int nbOrbits;
    bool hasOrbit01;

    explicit OrbitAnswers(const KEPPolyFace& face)
        : hasDarts(face.HasDarts()),
          veryFirstDart(face.GetVeryFirstDart()),
          dartLink(face.GetDartLink()),
          nbDartLinks(face.GetNbDartLinks()),
          nbOrbits(face.GetNbOrbits()),
          hasOrbit01(face.HasOrbit01())
    {}
    bool operator==(const OrbitAnswers&) const = default;
};

TEST(Body, TheReadersOfAFaceAgreeWhicheverIsAskedFirst)
{
    using Reader = void (*)(const KEPPolyFace&);
    const std::pair<const char*, Reader> readers[] = {
        {"HasDarts", [](const KEPPolyFace& face) { face.HasDarts(); }},
        {"GetVeryFirstDart", [](const KEPPolyFace& face) { face.GetVeryFirstDart(); }},
        {"GetDartLink", [](const KEPPolyFace& face) { face.GetDartLink(); }},
        {"GetNbDartLinks", [](const KEPPolyFace& face) { face.GetNbDartLinks(); }},
        {"GetNbOrbits", [](const KEPPolyFace& face) { face.GetNbOrbits(); }},
        {"HasOrbit01", [](const KEPPolyFace& face) { face.HasOrbit01(); }},
    };
    // Its loops removed one side, and wait to be found again.
    const auto editedFace = [](KEPPolyBody& body) -> KEPPolyFace& {
        KEPPolyFace& face = *body.GetFace(1);
        face.UpdateLoops();
        KEPPolyEdge* edge = body.GetEdge(2);
        EXPECT_EQ(body.FaceRemoveEdge(face, *edge, *edge->GetVeryFirstDart()->GetLine()), S_OK);
        EXPECT_TRUE(face.IsDirty() && !face.HasBodyLink());
        return face;
    };
    // The reference result comes from an explicit UpdateLoops on an identical body. It keeps a
    // cell tag and not a pointer, because pointers of one body mean nothing in another.
    const auto renewed = [&] {
        const auto body = MakeFaceWithHoleBody();
        KEPPolyFace& face = editedFace(*body);
        face.UpdateLoops();
        const KEPPolyEdge* firstEdge = face.GetVeryFirstDart()->GetEdge();
        return std::pair(firstEdge->GetCellTag(), OrbitAnswers(face).nbOrbits);
    }();
    ASSERT_EQ(renewed.second, 2u);

    for (const auto& [name, read] : readers) {
        SCOPED_TRACE(name);
        // A face that holds its body answers nothing, and keeps it.
        const auto linked = MakeFaceWithHoleBody();
        const KEPPolyFace& face = *linked->GetFace(1);
        ASSERT_TRUE(face.HasBodyLink());
        // The reader under test goes first, so that any work it sets off is done before the others
        // are asked. Reading twice then shows that the answers do not drift.
        read(face);
        const OrbitAnswers first(face), again(face);
        EXPECT_EQ(first, again);
        EXPECT_FALSE(first.hasDarts || first.veryFirstDart || first.dartLink || first.hasOrbit01);
        EXPECT_EQ(first.nbDartLinks + first.nbOrbits, 0u);
        EXPECT_TRUE(face.HasBodyLink() && face.IsDirty());

        // An edited face finds its loops first, whichever reader asks.
        const auto body = MakeFaceWithHoleBody();
        const KEPPolyFace& edited = editedFace(*body);
        read(edited);
        EXPECT_FALSE(edited.IsDirty());
        const OrbitAnswers answers(edited);
        EXPECT_TRUE(answers.hasDarts && answers.hasOrbit01);
        ASSERT_NE(answers.dartLink, nullptr);
        EXPECT_EQ(answers.veryFirstDart, answers.dartLink->dart);
        EXPECT_EQ(answers.veryFirstDart->GetEdge()->GetCellTag(), renewed.first);
        EXPECT_EQ(answers.veryFirstDart, *KEPPolyFaceOrbitIterator(edited));
        EXPECT_EQ(answers.nbDartLinks, renewed.second);
        EXPECT_EQ(answers.nbOrbits, renewed.second);
    }
}

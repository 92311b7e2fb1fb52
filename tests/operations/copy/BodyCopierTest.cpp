/*
 * Copies bodies with KEPPolyBodyCopier and holds each copy to its source. Small hand-built bodies
 * pin down single behaviours, and randomly edited ones cover combinations. The helpers at the top
 * read positions, index maps and loops by the position of a cell in its list, so they expect a
 * copy to keep the order of the source's cells. ExpectFaithfulCopy is the strictest check. The
 * random tests first sort out bodies that a copy may change by design, and hold those to weaker
 * conditions.
 */
#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/editing/KEPPolyBodyDeletions.h"
#include "gorvik/body/frames/KEPPolyBodyPreAllocatedFrameLayers.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/body/walks/KEPPolyEdgeIterators.h"
#include "gorvik/body/walks/KEPPolyFaceIterators.h"
#include "gorvik/body/walks/KEPPolyOrbitIterators.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/operations/checks/KEPPolyBodyComparator.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/operations/copy/KEPPolyBodyCopierIndicesObserver.h"
#include "gorvik/operations/observers/KEPPolyBodyObserverProxies.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

#include "tests/support/Bodies.h"
#include "tests/support/BodyEventRecorder.h"
#include "tests/support/RandomBodyEditor.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Tests that loop over these run once for each mesh implementation; the others take the copier's
// default.
constexpr std::array Implementations{KEPPolyBodyCopier::eEditableMesh, KEPPolyBodyCopier::eCompactMesh};

// Leaves out one cell, told by its address. A null pointer matches no cell, so the same filter
// also serves for a full copy.
struct Excluding final : KEPPolyBodyCopier::Filter {
    explicit Excluding(const KEPPolyCell* cell) : excluded(cell) {}
    bool IsExcluded(KEPPolyCell* cell) override { return cell == excluded; }
    const KEPPolyCell* excluded;
};

// Reads a single point of the vertex. Where a vertex holds points apart, the result stands for one
// of them only, so tests on such bodies walk the darts instead. The vertex must have a point.
KEPMathPoint PositionOf(const KEPPolyVertex* vertex)
{
    KEPMathPoint position;
    EXPECT_EQ(KEPPolyGetAPoint(vertex)->GetPosition(position), S_OK);
    return position;
}

// The outer map goes from a cell to a map of ints held as an untyped pointer. The cell needs an
// entry, since the result is dereferenced at once.
const KEPMapOfIntToInt& IndicesOf(const KEPMapOfPtrToPtr* maps, const KEPPolyCell* cell)
{
    return *static_cast<const KEPMapOfIntToInt*>(maps->GetOr(cell));
}

// Pairs faces by list position, but triangles and mesh vertices through the observer's maps, since
// a copied mesh may number them otherwise. The copy must therefore have been made without leaving
// out a face. A failed ASSERT ends this helper only, and the calling test goes on.
void ExpectSameFaces(const KEPPolyBody& source, const KEPPolyBody& copy,
                     const KEPPolyBodyCopierIndicesObserver& indices)
{
    const KEPMapOfPtrToPtr *vertices = nullptr, *triangles = nullptr;
    ASSERT_EQ(indices.GetFaceVertexIndicesMap(vertices), S_OK);
    ASSERT_EQ(indices.GetFaceTriangleIndicesMap(triangles), S_OK);
    for (int position = 1; KEPPolyFace * face : source.GetFaces()) {
        KEPPolyFace& newFace = *copy.GetFace(position++);
        EXPECT_EQ(newFace.GetNbOrbit01(), face->GetNbOrbit01());
        for (const int triangle : KEPEach(KEPPolyTrianglesOf(MeshOf(*face)))) {
            Corners corners{}, newCorners{};
            MeshOf(*face).GetTriangle(triangle, corners.data());
            ASSERT_EQ(MeshOf(newFace).GetTriangle(IndicesOf(triangles, face).GetOr(triangle), newCorners.data()), S_OK);
            // Corners are compared one by one, so the copy must keep both the winding and the
            // first corner. With vertices mapped to themselves, a triangle 1 2 3 copied as 2 3 1
            // would fail.
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(IndicesOf(vertices, face).GetOr(corners[i]), newCorners[i]);
                EXPECT_EQ(::PositionOf(MeshOf(newFace), newCorners[i]), ::PositionOf(MeshOf(*face), corners[i]));
            }
        }
    }
}

/// The loops of each face, as the edges and vertices of their darts by position in their lists. Each loop starts
/// where it reads least, either way round, and the loops of a face are sorted.
std::vector<std::vector<std::vector<std::pair<int, int>>>> LoopsOf(const KEPPolyBody& body)
{
    // Edges and vertices share this map but are numbered separately, so edge 1 and vertex 1 both
    // read 1. They stay distinct because a dart's pair always has the edge first and the vertex
    // second.
    std::map<const KEPPolyCell*, int> positions;
    for (int position = 1; const KEPPolyEdge* edge : body.GetEdges())
        positions[edge] = position++;
    for (int position = 1; const KEPPolyVertex* vertex : body.GetVertices())
        positions[vertex] = position++;
    std::vector<std::vector<std::vector<std::pair<int, int>>>> faces;
    for (const KEPPolyFace* face : body.GetFaces()) {
        auto& loops = faces.emplace_back();
        for (const KEPPolyDart* loop : KEPEach(KEPPolyFaceOrbitIterator(*face))) {
            std::vector<std::pair<int, int>> darts;
            // A dart without an edge, such as that of a lone vertex, gets 0, which no edge has
            // since positions start at 1.
            for (const KEPPolyDart* dart : KEPEach(KEPPolyOrbit01Iterator(loop)))
                darts.emplace_back(dart->GetEdge() ? positions[dart->GetEdge()] : 0, positions[dart->GetVertex()]);
            // Tries every start in both directions. Darts (2,5) (1,4) (3,6) turn into (1,4) (3,6)
            // (2,5); reversed and turned once they read (1,4) (2,5) (3,6), which is less and is
            // kept. Two bodies thus compare equal even if their iterators begin at different
            // darts.
            auto least = darts;
            for (int way = 0; way < 2; ++way, std::ranges::reverse(darts)) {
                // After as many turns as there are darts the list is back in its first order,
                // ready to be reversed. An empty loop makes no turn, so begin() + 1 is never
                // formed on it.
                for (size_t turn = 0; turn < darts.size(); ++turn, std::ranges::rotate(darts, darts.begin() + 1))
                    least = std::min(least, darts);
            }
            loops.push_back(least);
        }
        // Only the loops within a face are sorted. The faces stay in list order, so a copy that
        // swapped two differing faces would still be noticed.
        std::ranges::sort(loops);
    }
    return faces;
}

/// A copy of a sound body is sound, equal to it and has the same loops.
void ExpectFaithfulCopy(const KEPPolyBody& source)
{
    // Callers must pass a body whose shapes and points a copy keeps as they are. The soundness
    // check comes before the comparison because both the comparator and LoopsOf walk the copy's
    // cells and darts.
    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(KEPPolyBodyCopier().Copy(source, copy.Out()), S_OK);
    ASSERT_TRUE(IsSoundBody(*copy));
    EXPECT_EQ(KEPPolyBodyComparator().Compare(source, *copy), 0);
    EXPECT_EQ(LoopsOf(*copy), LoopsOf(source));
}

// Makes sixteen copies, eight shapes by two implementations. Cells are matched by position, so
// this also fixes that vertices and edges come out in the source's order.
TEST(BodyCopier, CopiesEveryKindOfBody)
{
    for (const auto implementation : Implementations) {
        for (const auto& source :
             {MakeCubeBody(), MakeGridBody(3), MakeThreeFacesOnOneEdgeBody(), MakeFaceWithHoleBody(),
              MakeTwoFacesOnOneMeshBody(), MakeWireBody(), MakeWireBody(3, true), MakeFacesOnlyBody()}) {
            KEPRef<KEPPolyBody> copy;
            KEPPolyBodyCopierIndicesObserver indices;
            ASSERT_EQ(KEPPolyBodyCopier(implementation).Copy(*source, nullptr, copy.Out(), &indices), S_OK);
            ASSERT_TRUE(IsSoundBody(*copy));
            EXPECT_TRUE(IsGeometryTogether(*copy));
            ASSERT_EQ(copy->GetNbCells(), source->GetNbCells());
            ExpectSameFaces(*source, *copy, indices);
            for (int i = 1; i <= source->GetNbVertices(); ++i) {
                EXPECT_EQ(PositionOf(copy->GetVertex(i)), PositionOf(source->GetVertex(i)));
                // The vertex of a wire is copied onto a free point, which is a fan of its own.
                if (source->GetNbFaces() != 0) {
                    EXPECT_EQ(copy->GetVertex(i)->GetNbOrbits(), source->GetVertex(i)->GetNbOrbits());
                }
            }
            for (int i = 1; i <= source->GetNbEdges(); ++i)
                EXPECT_EQ(copy->GetEdge(i)->GetNbOrbits(), source->GetEdge(i)->GetNbOrbits());
            EXPECT_EQ(KEPPolyBodyComparator().Compare(*source, *copy), 0);
            // Validity and watertightness are compared with the source's answers, not with fixed
            // values, so open shapes and wires can go through the same loop as the cube.
            EXPECT_EQ(KEPPolyIsValid(*copy), KEPPolyIsValid(*source));
            EXPECT_EQ(KEPPolyIsTopologicallyWatertight(*copy), KEPPolyIsTopologicallyWatertight(*source));
        }
    }
}

// The expected strings fix the whole order of events, so an added, dropped or moved notification
// fails the test.
TEST(BodyCopier, ReportsFacesThenVerticesThenEdgesAndWhatItLeftOut)
{
    const auto source = MakeGridBody(1);
    // Each call has its own recorder and copy, so no trace runs on from the one before. The
    // recorder is declared before the proxy that refers to it and so outlives it.
    const auto traceOf = [&](const KEPPolyCell* excluded) {
        BodyEventRecorder recorder;
        KEPPolyBodyUnaryObserverProxy proxy(recorder);
        Excluding filter(excluded);
        KEPRef<KEPPolyBody> copy;
        EXPECT_EQ(KEPPolyBodyCopier().Copy(*source, nullptr, copy.Out(), &proxy, &filter), S_OK);
        EXPECT_TRUE(IsSoundBody(*copy));
        return recorder.trace;
    };
    EXPECT_EQ(traceOf(nullptr), "(fFuVuVuVuVueEueEueEueEuR)");
    EXPECT_EQ(traceOf(source->GetVertex(1)), "(fFuVuVuVueEeEueEueER)");
    // Leaving out the face does not leave out its border: the four V and four eE remain, while f,
    // F and every u are gone.
    EXPECT_EQ(traceOf(source->GetFace(1)), "(VVVVeEeEeEeER)");
}

// The mesh has five vertices: 1 is used by nothing, 2 carries only the body's vertex, and 3 to 5
// form the triangle. The copy keeps four, so a mesh vertex survives through a triangle or through
// a body vertex on it.
TEST(BodyCopier, PlacesAndTexturesAFaceWithALoneVertex)
{
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(6, 2, false, false));
    mesh->AddVertexTextureCoordLayer(1, KEPPolyDefaultTextureSet);
    FillMesh(*mesh, {{9, 9, 9}, {5, 5, 5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{3, 4, 5}});
    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> texture;
    ASSERT_EQ(mesh->GetVertexTextureCoordLayer(texture.Out()), S_OK);
    texture->SetCoords(3, 0.5, 0);
    const auto source = KEPAdopt(KEPPolyBody::NewNative());
    source->MakeFaceVertex(*source->MakeFace(*mesh), *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 2)));
    const auto shift = KEPMathTransformation::Translation({1, 2, 3});

    for (const auto implementation : Implementations) {
        KEPRef<KEPPolyBody> copy;
        KEPMapOfPtrToPtr cells;
        ASSERT_EQ(KEPPolyBodyCopier(implementation).Copy(*source, copy.Out(), &cells, &shift), S_OK);
        EXPECT_EQ(cells.GetOr(source->GetVertex(1)), copy->GetVertex(1));
        // The lone vertex at (5, 5, 5) moved by (1, 2, 3) lands on (6, 7, 8), which shows that the
        // transformation also reaches points outside the triangles.
        EXPECT_EQ(PositionOf(copy->GetVertex(1)), KEPMathPoint(6, 7, 8));
        KEPIPolyMesh& newMesh = MeshOf(*copy->GetFace(1));
        EXPECT_EQ(newMesh.GetNbVertices(), 4);
        double u = 0, v = 0;
        // From here the reference holds the copy's layer in place of the source's. Source vertex 3
        // has become vertex 1 of the copy, as the unused vertices before it no longer come first,
        // so its 0.5 is looked for there.
        ASSERT_EQ(newMesh.GetVertexTextureCoordLayer(texture.Out()), S_OK);
        texture->GetCoords(1, u, v);
        EXPECT_EQ(u, 0.5);
    }
}

// Joining sides by their neighbouring edge alone is not enough here, since that neighbour is the
// same edge for several of them.
TEST(BodyCopier, CopiesAnEdgeThatRunsAlongItsFaceThreeTimes)
{
    // Three sides of one edge follow each other round the face, so that the neighbour of a side is the edge itself.
    const auto source = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 1);
    KEPPolyFace& face = *source->MakeFace(*mesh);
    KEPPolyVertex& start = *source->MakeFaceVertex(face, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 1)));
    KEPPolyVertex& end = *source->MakeFaceVertex(face, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 3)));
    // All three lines run from mesh vertex 1 to 3, the places of the two body vertices, so each
    // can be a side of the same edge. They differ only in the vertices between.
    KEPPolyEdge* edge = source->MakeFaceEdge(face, start, nullptr, end, nullptr, *MakeLineOn(*mesh, {1, 2, 3}));
    ASSERT_TRUE(edge);
    ASSERT_EQ(source->FaceAddEdge(face, nullptr, *edge, edge, *MakeLineOn(*mesh, {1, 5, 3}), nullptr), S_OK);
    ASSERT_EQ(source->FaceAddEdge(face, edge, *edge, nullptr, *MakeLineOn(*mesh, {1, 4, 6, 3}), nullptr), S_OK);
    ASSERT_TRUE(IsSoundBody(*source));

    // The sides by the number of vertices of their lines, in the order of the edge's orbits.
    const auto sidesOf = [](const KEPPolyEdge& of) {
        std::vector<int> sides;
        for (const KEPPolyDart* orbit : KEPEach(KEPPolyCellOrbitIterator(of)))
            sides.push_back(orbit->GetLine()->GetNbVertices());
        return sides;
    };
    // The four-vertex line was added last yet comes first among the orbits. The copy must give
    // this same order, not merely the same three sides.
    ASSERT_EQ(sidesOf(*edge), (std::vector{4, 3, 3}));

    // ExpectFaithfulCopy keeps its copy to itself, so a second one is made here to read the order
    // of its sides.
    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(KEPPolyBodyCopier().Copy(*source, copy.Out()), S_OK);
    ExpectFaithfulCopy(*source);
    EXPECT_EQ(sidesOf(*copy->GetEdge(1)), sidesOf(*edge));
}

// Checks that a face that meets one edge twice is closed into the same single loop.
TEST(BodyCopier, JoinsTheSidesOfASeamAsTheSourceDoes)
{
    // A tube of four quads round the z axis, bottom ring 1 to 4 and top ring 5 to 8, cut along the seam 1 - 5. The face
    // runs B1 B2 S T1 T2 S: at each end of the seam two of its sides are open, and only the darts tell them apart.
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, -1, 1}},
             {{1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}});
    const auto source = KEPAdopt(KEPPolyBody::NewNative());
    KEPPolyFace& face = *source->MakeFace(*mesh);
    const auto vertexAt = [&](int meshVertex) {
        return source->MakeFaceVertex(face, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, meshVertex)));
    };
    KEPPolyVertex &p = *vertexAt(1), &r = *vertexAt(3), &q = *vertexAt(5), &u = *vertexAt(7);
    KEPPolyEdge* b1 = source->MakeFaceEdge(face, p, nullptr, r, nullptr, *MakeLineOn(*mesh, {1, 2, 3}));
    KEPPolyEdge* b2 = source->MakeFaceEdge(face, r, b1, p, nullptr, *MakeLineOn(*mesh, {3, 4, 1}));
    KEPPolyEdge* t1 = source->MakeFaceEdge(face, q, nullptr, u, nullptr, *MakeLineOn(*mesh, {5, 6, 7}));
    KEPPolyEdge* t2 = source->MakeFaceEdge(face, u, t1, q, nullptr, *MakeLineOn(*mesh, {7, 8, 5}));
    // The seam's first side joins B2 to T1. The FaceAddEdge below lays its second side along the
    // same mesh vertices and closes the remaining gap between T2 and B1.
    KEPPolyEdge* seam = source->MakeFaceEdge(face, p, b2, q, t1, *MakeLineOn(*mesh, {1, 5}));
    ASSERT_TRUE(b1 && b2 && t1 && t2 && seam);
    ASSERT_EQ(source->FaceAddEdge(face, b1, *seam, t2, *MakeLineOn(*mesh, {1, 5})), S_OK);
    // Splitting the rings puts their edges after the seam, so that the copy lays the seam first.
    for (KEPPolyEdge* ring : {b1, b2, t1, t2}) {
        KEPPolyVertex* middle = nullptr;
        KEPPolyEdge *first = nullptr, *second = nullptr;
        // Each ring line has one vertex between its ends, such as 2 on 1 2 3, and is split there.
        // The four ring edges become eight, and the seam, made fifth, moves up to position 1.
        ASSERT_EQ(source->SplitEdge(ring, KEPPolyGetACurve(ring)->GetNextVertex(ring->GetStartPoint()), middle, first,
                                    second),
                  S_OK);
    }
    ASSERT_TRUE(IsSoundBody(*source));
    ASSERT_EQ(source->GetEdge(1), seam);
    // One loop of ten darts is expected, eight from the ring pieces and two from the seam. Two
    // loops would mean that the rings had been closed apart from each other.
    ASSERT_EQ(face.GetNbOrbit01(), 1u);

    ExpectFaithfulCopy(*source);
}

/// Two shapes that the copy does not carry over as they are, since it makes an edge of each wire side and copies each
/// point of a vertex once: a wire side beside the face sides of an edge, which becomes an edge of its own, and several
/// darts of one vertex at one point of one face without an edge, which become one, as adding the vertex to the face
/// again would.
bool HasShapesThatCopiesMerge(const KEPPolyBody& body)
{
    // The darts of one edge are sorted into those with a face and those without; finding both
    // kinds is enough. An edge made only of wire sides, or only of face sides, does not count.
    for (const KEPPolyEdge* edge : body.GetEdges()) {
        bool onFace = false, onNone = false;
        for (const KEPPolyDart* dart : KEPEach(KEPPolyEdgeDartIterator(*edge)))
            (dart->GetFace() ? onFace : onNone) = true;
        if (onFace && onNone)
            return true;
    }
    for (const KEPPolyVertex* vertex : body.GetVertices()) {
        // Filled anew for each vertex, and only by darts with a face and no edge. Two such darts
        // at the same face and point make the second insertion fail, which is the shape sought;
        // the same face with two different points is not.
        std::set<std::pair<const KEPPolyFace*, const KEPIPolyPoint*>> points;
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(*vertex))) {
            if (dart->GetFace() && !dart->GetEdge() && !points.insert({dart->GetFace(), dart->GetPoint()}).second)
                return true;
        }
    }
    return false;
}

namespace {

/// Deletes the edges and vertices without darts that edits leave, which have no geometry to copy.
void DeleteBareCells(KEPPolyBody& body)
{
    // Runs from the last position down, so a deletion can shift only cells that were already
    // looked at. Counting up would step over the cell that moves into the freed place.
    for (int position = body.GetNbEdges(); position >= 1; --position) {
        if (KEPPolyEdge* edge = body.GetEdge(position); !edge->HasDarts())
            body.DeleteEdge(edge);
    }
    for (int position = body.GetNbVertices(); position >= 1; --position) {
        if (KEPPolyVertex* vertex = body.GetVertex(position); !vertex->HasDarts())
            body.DeleteVertex(vertex);
    }
}

} // namespace

// Each of the 40 seeds is looked at every tenth of 300 steps, which gives at most 1200 copies. The
// lower bounds at the end keep the test from passing because nearly all bodies were skipped.
TEST(BodyCopier, CopiesRandomBodiesFaithfully)
{
    int nbCopies = 0, nbFaithful = 0;
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        RandomBodyEditor editor(seed);
        for (int count = 0; count < 300; ++count) {
            editor.Run(editor.ChooseStep());
            // An unsound body is passed over, not failed, since the claim under test is about
            // sound ones. Editing goes on from it, and a later step may be sound again.
            if (count % 10 != 9 || !IsSoundBody(*editor.body))
                continue;
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << count);
            // This changes the editor's own body, so the following steps continue from the cleaned
            // one.
            DeleteBareCells(*editor.body);
            ++nbCopies;
            // For a body that a copy alters by design only soundness is required; the comparison
            // and the loops would rightly differ.
            if (HasShapesThatCopiesMerge(*editor.body)) {
                KEPRef<KEPPolyBody> copy;
                ASSERT_EQ(KEPPolyBodyCopier().Copy(*editor.body, copy.Out()), S_OK);
                ASSERT_TRUE(IsSoundBody(*copy));
                continue;
            }
            ++nbFaithful;
            ExpectFaithfulCopy(*editor.body);
        }
    }
    EXPECT_GT(nbCopies, 1000);
    EXPECT_GT(nbFaithful, 800);
}

// Starts from a sound body whose vertices 2 and 3 each have points on the rim and at the origin,
// and expects the copy to bring each vertex to one place.
TEST(BodyCopier, GathersThePointsThatAVertexHoldsApart)
{
    // Two rim vertices of a fan joined by a wire at the origin. The free curves are copied after the faces, so their
    // positions are set last and carried to the faces.
    const auto source = MakeFanBody(3);
    KEPPolyVertex &first = *source->GetVertex(2), &second = *source->GetVertex(3);
    // Were the rim vertex already at the origin, the wire would hold nothing apart and the checks
    // below would prove nothing.
    ASSERT_NE(PositionOf(&first), KEPMathPoint(0, 0, 0));
    ASSERT_TRUE(source->MakeEdge(first, second, *MakeFreeLine({{0, 0, 0}, {0, 0, 0}})));
    ASSERT_TRUE(IsSoundBody(*source));
    ASSERT_FALSE(IsGeometryTogether(*source));

    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(KEPPolyBodyCopier().Copy(*source, copy.Out()), S_OK);
    ASSERT_TRUE(IsSoundBody(*copy));
    EXPECT_TRUE(IsGeometryTogether(*copy));
    // Looks at every dart, because one point at the origin would not show that those on the faces
    // followed.
    for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(*copy->GetVertex(2)))) {
        KEPMathPoint position;
        ASSERT_EQ(dart->GetPoint()->GetPosition(position), S_OK);
        EXPECT_EQ(position, KEPMathPoint(0, 0, 0));
    }
    // The comparator must see a difference here, since the rim has moved. This is why
    // ExpectFaithfulCopy is unfit for bodies with geometry apart.
    EXPECT_NE(KEPPolyBodyComparator().Compare(*source, *copy), 0);
}

// Uses a fan built with 2000 so that one vertex has very many darts. Two seeds with three checks
// each make six copies.
TEST(BodyCopier, CopiesTheCellsOfARandomlyEditedFan)
{
    // The edits meet the apex at every other step. Their points and lines start at the origin, away from the fan, so
    // that a vertex or an edge often holds geometry apart. Setting a position of the copy moves the matching points of
    // its cell on the other faces and curves, so the copy gathers that geometry: it is then held to the source's cells
    // and loops only.
    int nbFaithful = 0;
    for (unsigned int seed = 1; seed <= 2; ++seed) {
        RandomBodyEditor editor(seed, MakeFanBody(2000));
        for (int count = 0; count < 30; ++count) {
            editor.Run(editor.ChooseStep());
            if (count % 10 != 9)
                continue;
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << count);
            // Unlike the test on random bodies, an unsound body fails here instead of being
            // skipped.
            ASSERT_TRUE(IsSoundBody(*editor.body));
            DeleteBareCells(*editor.body);
            if (!HasShapesThatCopiesMerge(*editor.body) && IsGeometryTogether(*editor.body)) {
                ++nbFaithful;
                ExpectFaithfulCopy(*editor.body);
                continue;
            }
            KEPRef<KEPPolyBody> copy;
            ASSERT_EQ(KEPPolyBodyCopier().Copy(*editor.body, copy.Out()), S_OK);
            ASSERT_TRUE(IsSoundBody(*copy));
            EXPECT_EQ(copy->GetNbCells(), editor.body->GetNbCells());
            EXPECT_EQ(LoopsOf(*copy), LoopsOf(*editor.body));
        }
    }
    // At least one of the six copies must have gone through the full comparison, or the strict
    // branch would be untested.
    EXPECT_GT(nbFaithful, 0);
}

// The layer is filled under key 2, and the copy is asked for the same key. Mesh vertex 3 then
// reads (0, 0, 7), a position that comes from the frame and not from the source's mesh.
TEST(BodyCopier, TakesPositionsFromAFrame)
{
    const auto source = MakeFacesOnlyBody(1);
    const auto frames = KEPMake<KEPPolyBodyPreAllocatedFrameLayers>();
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    ASSERT_EQ(frames->GetVertexPositionLayer(source->GetFace(1), 2, positions.Out()), S_OK);
    for (int vertex = 1; vertex <= 4; ++vertex)
        positions->Set(vertex, 0, 0, 7);
    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(KEPPolyBodyCopier().Copy(*source, *frames, 2, copy.Out()), S_OK);
    EXPECT_EQ(::PositionOf(MeshOf(*copy->GetFace(1)), 3), KEPMathPoint(0, 0, 7));
}

TEST(BodyCopier, AddsToABodyOnlyWhenItHasDefaultAttributes)
{
    const auto source = MakeCubeBody();
    // A pointer that is set on entry names the body to add to, while a null one asks for a new
    // body. Here the target is the source itself, so its faces double to 12, and the copier must
    // not go on to copy the faces it has just added.
    KEPPolyBody* target = source.Get();
    EXPECT_EQ(KEPPolyBodyCopier().Copy(*source, target), S_OK);
    EXPECT_EQ(source->GetNbFaces(), 12);
    EXPECT_TRUE(IsSoundBody(*source));

    const auto bare = KEPAdopt(KEPPolyBody::New());
    KEPPolyBodyCopierIndicesObserver indices;
    // The refusal has to come before anything is made: the target stays without cells, and the
    // observer has no cell map to give.
    EXPECT_EQ(KEPPolyBodyCopier().Copy(*source, nullptr, target = bare.Get(), &indices), E_FAIL);
    EXPECT_EQ(bare->GetNbCells(), 0u);
    KEPMapOfPtrToPtr cells;
    EXPECT_EQ(indices.GetCellMap(cells), E_FAIL);
}

// A label here is a flag layer for which IsGeoValid answers S_OK. Copying carries it along, and
// deleting any one face then clears it from all the faces of the body.
TEST(BodyCopier, TheLabelsItCopiesIntoABodyGoAtItsNextDeletion)
{
    using Helper = KEPPolyBodyGeoServicesHelper;
    const auto source = MakeFacesOnlyBody(2);
    for (KEPPolyFace* face : source->GetFaces())
        face->GetSurface().AddLayer(*KEPMake<KEPPolySurfaceFlagLayer>(3, Poly::eGeoValidOrigin), nullptr);
    const auto body = MakeFacesOnlyBody(1);
    ASSERT_EQ(Helper::UnsetFlags(*body), S_OK);
    const auto labelled = [&] {
        return std::ranges::count_if(body->GetFaces(),
                                     [](KEPPolyFace* face) { return Helper::IsGeoValid(face->GetSurface()) == S_OK; });
    };

    // Both passes use the same body. The first leaves two faces without labels, and the second
    // adds two labelled ones, so a count of 2 also shows that the cleared labels have not come
    // back.
    for (const auto implementation : Implementations) {
        KEPPolyBody* target = body.Get();
        ASSERT_EQ(KEPPolyBodyCopier(implementation).Copy(*source, target), S_OK);
        ASSERT_EQ(labelled(), 2);
        KEPPolyFace* first = body->GetFace(1);
        // One deletion takes the count from 2 to 0, so the labels go from faces that stay in the
        // body too.
        ASSERT_EQ(Poly::DeleteFace(*body, first), S_OK);
        EXPECT_EQ(labelled(), 0);
    }
}

TEST(BodyCopier, IsFollowedByTheRecordFacilityWhoseObserverItDeletes)
{
    // Static because the member functions of a local class cannot use the automatic variables of
    // the function around it.
    static std::string trace;
    struct Follower final : KEPPolyBodyCopierObserver {
        ~Follower() override { trace += "freed"; }
        void ReactToInput(const KEPPolyBody&) override { trace += "input "; }
        void ReactToOutput(KEPPolyBody*) override { trace += "output "; }
        void ReactToSettings(KEPPolyBodyCopier::MeshImplementation) override { trace += "settings "; }
        // Assigns where the others append, so each new copier starts the trace afresh.
        void ReactToCreation() override { trace = "made "; }
        void ReactToCopyStart() override { trace += "start "; }
        void ReactToCopyEnd() override { trace += "end "; }
        void ReactToDeletion() override { trace += "deleted "; }
    };
    struct Facility final : KEPechHandle::Handler {
        int IsMonitoringEnabled(const KEPString&, KEPechCode) override { return 0; }
        void ManageBehavior(const KEPString&, KEPechCode, void* object, KEPechExt*, void*) override
        {
            // The copier takes ownership of the observer, as the closing "freed" shows. The cast
            // takes every recorded object for a copier, so no other kind may be recorded while
            // this handler is set.
            static_cast<KEPPolyBodyCopier*>(object)->SetObserver(new Follower);
        }
    } facility;

    KEPRef<KEPPolyBody> copy;
    KEPechHandle::SetHandler(&facility);
    // The copier is a temporary that dies at the end of this statement, so its deletion and the
    // observer's are already in the trace when it is compared.
    KEPPolyBodyCopier().Copy(*MakeWireBody(), copy.Out());
    // The facility is local to the test, so the handler must be taken back before the function
    // returns or it would point to a dead object.
    KEPechHandle::SetHandler(nullptr);
    EXPECT_EQ(trace, "made settings input start output end deleted freed");
}

} // namespace

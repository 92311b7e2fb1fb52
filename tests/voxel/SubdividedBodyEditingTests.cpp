#include "gorvik/body/editing/KEPPolyBodyContent.h"
#include "gorvik/body/editing/KEPPolyEditableBodies.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/body/walks/KEPPolyVertexIterators.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/operations/copy/KEPPolyBodyCopier.h"
#include "gorvik/platform/io/KEPMathStream.h"
#include "gorvik/stream/binary/bodies/KEPPolyBodyStreams.h"
#include "gorvik/voxel/subdivision/KEPPolySurfaceSubdividor.h"

#include "tests/support/Bodies.h"
#include "tests/support/BodyComparison.h"

#include <functional>
#include <random>

// Bodies that the subdividor cuts lie on sub-meshes, which refuse every edit: an edit of such a body that would have to
// change a face's mesh is refused before it changes anything.

namespace {

struct SideDefiner final : KEPPolyTrianglePartitionDefiner {
    explicit SideDefiner(std::vector<int> values) : valueOf(std::move(values)) {}
    int GetPartitionValue(int triangle) const override { return valueOf.at(triangle - 1); }

    std::vector<int> valueOf;
};

/// A body whose faces are the pieces that the values cut the mesh into, each on a sub-mesh of it.
struct CutBody {
    CutBody(const std::vector<KEPMathPoint>& points, const std::vector<Corners>& triangles, std::vector<int> values)
        : CutBody([&](KEPIPolyMesh& filled) { FillMesh(filled, points, triangles); }, std::move(values))
    {}

    CutBody(const std::function<void(KEPIPolyMesh&)>& fill, std::vector<int> values)
        : mesh(MakeMesh()), body(KEPAdopt(KEPPolyBody::NewNative()))
    {
        fill(*mesh);
        const SideDefiner definer(std::move(values));
        KEPPolySurfaceSubdividor subdividor(*mesh, definer);
        EXPECT_EQ(subdividor.Run(body.Get()), S_OK);
    }

    KEPRef<KEPPolyMeshImpl> mesh;
    KEPRef<KEPPolyBody> body;
};

/// The unit cube, two triangles a side, cut into its six sides: 6 faces, 12 edges of one bar, 8 vertices.
CutBody MakeCutCube()
{
    return CutBody({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                   {{1, 3, 2},
                    {1, 4, 3},
                    {5, 6, 7},
                    {5, 7, 8},
                    {1, 2, 6},
                    {1, 6, 5},
                    {3, 4, 8},
                    {3, 8, 7},
                    {1, 5, 8},
                    {1, 8, 4},
                    {2, 3, 7},
                    {2, 7, 6}},
                   {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6});
}

/// A half disc round its centre c, vertex 1 on its straight side: four triangles round c, on rims 2 to 6, and eight in
/// the ring beyond them, on rims 7 to 11. Round c lie a triangle of A, the one of B, a triangle of A and the one of C.
CutBody MakeCutHalfDisc()
{
    return CutBody(FillHalfDisc, {1, 2, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1});
}

using BodyMaker = std::function<CutBody()>;

struct CutBodyCase {
    const char* name;
    BodyMaker make;
    /// The collapses that succeed once the faces lie on editable meshes. Each edge of the cube is one bar between two
    /// corners; the half disc's only edge of one bar shares its ends with another edge.
    int nbCollapsible;
};

const CutBodyCase s_cutBodies[] = {{"cube", MakeCutCube, 24}, {"half disc", MakeCutHalfDisc, 0}};

/// Every collapse that the edges of a fresh body offer: an edge by its position, and whether its end is kept.
template <class Try>
void ForEachCollapse(const BodyMaker& make, Try tryCollapse)
{
    const int nbEdges = make().body->GetNbEdges();
    for (int position = 1; position <= nbEdges; ++position) {
        for (const bool keepsStart : {true, false}) {
            SCOPED_TRACE(testing::Message() << "edge " << position << (keepsStart ? ", start kept" : ", end kept"));
            CutBody cut = make();
            KEPPolyEdge* edge = cut.body->GetEdge(position);
            tryCollapse(cut, keepsStart ? edge->GetStartVertex() : edge->GetEndVertex(), edge);
        }
    }
}

TEST(SubdividedBodyEditing, RefusesACollapseThatWouldEditASubMeshAndChangesNothing)
{
    for (const auto& [name, make, nbCollapsible] : s_cutBodies) {
        SCOPED_TRACE(name);
        const CutBody original = make();
        ASSERT_EQ(KEPPolyIsValid(*original.body), S_OK);
        int nbTried = 0;
        ForEachCollapse(make, [&](CutBody& cut, KEPPolyVertex* kept, KEPPolyEdge* edge) {
            KEPPolyEdge* const collapsed = edge;
            EXPECT_EQ(cut.body->CollapseEdge(kept, edge), S_FALSE);
            EXPECT_EQ(edge, collapsed);
            EXPECT_EQ(DescribeDifference(*original.body, *cut.body), "");
            EXPECT_EQ(KEPPolyIsValid(*cut.body), S_OK);
            ++nbTried;
        });
        EXPECT_GT(nbTried, 0);
    }
}

TEST(SubdividedBodyEditing, CollapsesOnceTheFacesLieOnEditableMeshes)
{
    for (const auto& [name, make, nbCollapsible] : s_cutBodies) {
        SCOPED_TRACE(name);
        int nbDone = 0;
        const BodyMaker editable = [&make] {
            CutBody cut = make();
            EXPECT_EQ(Poly::SubstituteWithEditableGeometry(*cut.body), S_OK);
            return cut;
        };
        const CutBody original = editable();
        ForEachCollapse(editable, [&](CutBody& cut, KEPPolyVertex* kept, KEPPolyEdge* edge) {
            KEPPolyVertex* emptied = kept == edge->GetStartVertex() ? edge->GetEndVertex() : edge->GetStartVertex();
            const KEPStatus status = cut.body->CollapseEdge(kept, edge);
            ASSERT_TRUE(status == S_OK || status == S_FALSE) << status;
            if (status == S_FALSE) {
                EXPECT_EQ(DescribeDifference(*original.body, *cut.body), "");
                return;
            }
            ++nbDone;
            EXPECT_EQ(edge, nullptr);
            EXPECT_EQ(cut.body->GetNbEdges(), original.body->GetNbEdges() - 1);
            EXPECT_EQ(cut.body->DeleteVertex(emptied), S_OK);
            EXPECT_TRUE(IsSoundBody(*cut.body));
            EXPECT_TRUE(IsGeometryTogether(*cut.body));
        });
        EXPECT_EQ(nbDone, nbCollapsible);
    }
}

/// One edit: a collapse of an edge of one bar, else a split at its curve's second vertex. The edge and the kept end
/// are given by position, so that the edit can be made again on a twin of the body.
KEPStatus Edit(KEPPolyBody& body, int position, bool keepsStart, KEPPolyVertex*& emptied)
{
    KEPPolyEdge* edge = body.GetEdge(position);
    KEPPolyVertex* kept = keepsStart ? edge->GetStartVertex() : edge->GetEndVertex();
    emptied = keepsStart ? edge->GetEndVertex() : edge->GetStartVertex();
    if (Poly::GetNbCurveVertices(*edge) == 2)
        return body.CollapseEdge(kept, edge);
    emptied = nullptr;
    KEPPolyVertex* middle = nullptr;
    KEPPolyEdge *first = nullptr, *second = nullptr;
    return body.SplitEdge(edge, KEPPolyGetACurve(edge)->GetNextVertex(edge->GetStartPoint()), middle, first, second);
}

TEST(SubdividedBodyEditing, RandomEditsOfCutToriChangeNothingWhenRefused)
{
    std::mt19937 random(3);
    std::array<int, 2> nbCollapses{};
    for (int round = 0; round < 8; ++round) {
        const bool isEditable = round % 2 == 1;
        std::vector<int> values(2 * 9 * 7);
        for (int& value : values)
            value = random() % (2 + round % 3) == 0 ? 1 + random() % 2 : 0;
        // The twin takes the edits that succeed, and so stays what the body was before each step.
        const auto make = [&] {
            CutBody cut([](KEPIPolyMesh& mesh) { FillTorus(mesh, 9, 7); }, values);
            EXPECT_EQ(isEditable ? Poly::SubstituteWithEditableGeometry(*cut.body) : S_OK, S_OK);
            return cut;
        };
        const CutBody cut = make();
        const CutBody twin = make();
        KEPPolyBody& body = *cut.body;
        for (int step = 0; step < 30 && body.GetNbEdges() != 0; ++step) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", step " << step);
            const int position = 1 + static_cast<int>(random() % body.GetNbEdges());
            const bool keepsStart = random() % 2 == 0;
            KEPPolyVertex* emptied = nullptr;
            const KEPStatus status = Edit(body, position, keepsStart, emptied);
            ASSERT_TRUE(status == S_OK || status == S_FALSE) << status;
            if (status == S_FALSE) {
                ASSERT_EQ(DescribeDifference(*twin.body, body), "");
                continue;
            }
            if (emptied) {
                ++nbCollapses[isEditable];
                ASSERT_EQ(body.DeleteVertex(emptied), S_OK);
            }
            ASSERT_TRUE(IsSoundBody(body));
            ASSERT_TRUE(IsGeometryTogether(body));
            ASSERT_EQ(Edit(*twin.body, position, keepsStart, emptied), S_OK);
            if (emptied)
                twin.body->DeleteVertex(emptied);
        }
    }
    // A collapse merges two vertices of a face's mesh, which a sub-mesh refuses.
    EXPECT_EQ(nbCollapses[0], 0);
    EXPECT_GT(nbCollapses[1], 10);
}

constexpr int StreamVersions[] = {999, 1600, 1686, 1699, 1700, 1704, 1712, 1715};

/// A square of two triangles cut into them, on editable meshes, whose diagonal is then collapsed: each face keeps its
/// two vertices that are not at the kept corner's, and no triangle; the body keeps one vertex, on vertex 1 of each.
CutBody MakeCollapsedSquare()
{
    CutBody cut({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{1, 2, 3}, {1, 3, 4}}, {1, 2});
    EXPECT_EQ(Poly::SubstituteWithEditableGeometry(*cut.body), S_OK);
    KEPPolyEdge* diagonal = cut.body->GetEdge(1);
    EXPECT_EQ(cut.body->GetNbEdges(), 1);
    KEPPolyVertex* emptied = diagonal->GetEndVertex();
    EXPECT_EQ(cut.body->CollapseEdge(diagonal->GetStartVertex(), diagonal), S_OK);
    EXPECT_EQ(cut.body->DeleteVertex(emptied), S_OK);
    return cut;
}

/// The body read back from a stream of that version, or null when it was not written.
KEPRef<KEPPolyBody> WrittenAndRead(const KEPPolyBody& body, int version)
{
    KEPMathStream stream;
    stream.SetVersion(version);
    if (KEPPolyStreamPolyBody(stream, body) != S_OK)
        return {};
    KEPMathStream written(stream.GetBytes());
    KEPRef<KEPPolyBody> read;
    EXPECT_EQ(KEPPolyUnstreamPolyBody(written, read.Out()), S_OK);
    return read;
}

/// The positions of the points of each vertex, in the order of the vertices; none when a point has no position.
std::vector<std::vector<KEPMathPoint>> PointsOf(const KEPPolyBody& body)
{
    std::vector<std::vector<KEPMathPoint>> points;
    for (const KEPPolyVertex* vertex : body.GetVertices()) {
        std::vector<KEPMathPoint>& ofVertex = points.emplace_back();
        for (const KEPPolyDart* dart : KEPEach(KEPPolyVertexDartIterator(*vertex))) {
            if (KEPMathPoint position; dart->GetPoint()->GetPosition(position) == S_OK)
                ofVertex.push_back(position);
            else
                return {};
        }
    }
    return points;
}

TEST(SubdividedBodyEditing, CopiesOfAFaceWithoutTrianglesKeepTheSurfaceVerticesOfItsPoints)
{
    const CutBody square = MakeCollapsedSquare();
    const KEPPolyBody& original = *square.body;
    ASSERT_EQ(original.GetNbFaces(), 2);
    for (KEPPolyFace* face : original.GetFaces()) {
        EXPECT_EQ(face->GetSurface().GetNbFacets(), 0);
        EXPECT_EQ(face->GetSurface().GetNbVertices(), 2);
    }
    const auto points = PointsOf(original);
    ASSERT_FALSE(points.empty());

    const struct {
        const char* name;
        std::function<KEPRef<KEPPolyBody>()> copy;
    } copies[] = {
        {"editable copy", [&] { return KEPAdopt(Poly::NewEditableBody(original)); }},
        {"copier's copy",
         [&] {
             KEPRef<KEPPolyBody> copy;
             EXPECT_EQ(KEPPolyBodyCopier().Copy(original, copy.Out()), S_OK);
             return copy;
         }},
        {"made read-only, then editable again",
         [] {
             const CutBody again = MakeCollapsedSquare();
             EXPECT_EQ(Poly::SubstituteWithNonEditableGeometry(*again.body), S_OK);
             EXPECT_FALSE(PointsOf(*again.body).empty());
             EXPECT_EQ(Poly::SubstituteWithEditableGeometry(*again.body), S_OK);
             return again.body;
         }},
    };
    for (const auto& [name, makeCopy] : copies) {
        SCOPED_TRACE(name);
        const KEPRef<KEPPolyBody> copy = makeCopy();
        ASSERT_TRUE(copy);
        // A copy leaves out the vertex of each mesh that nothing uses.
        EXPECT_EQ(PointsOf(*copy), points);
        for (const int version : StreamVersions) {
            SCOPED_TRACE(testing::Message() << "version " << version);
            const KEPRef<KEPPolyBody> originalRead = WrittenAndRead(original, version);
            const KEPRef<KEPPolyBody> copyRead = WrittenAndRead(*copy, version);
            ASSERT_TRUE(originalRead);
            ASSERT_TRUE(copyRead);
            EXPECT_EQ(DescribeDifference(*copy, *copyRead, BodyLosses::OfStreamVersion(version)), "");
            EXPECT_EQ(PointsOf(*copyRead), PointsOf(*originalRead));
        }
    }
}

} // namespace

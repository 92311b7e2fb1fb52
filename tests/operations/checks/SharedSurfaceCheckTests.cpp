/*
 * Builds bodies whose faces share a spoilt mesh, runs five checks on them and compares everything
 * observable with one long expected text. A maker function supplies a new body for each check;
 * TranscriptOf runs the check, prints the diagnosis and appends what two registered observers
 * heard. Transcript turns each callback into a line, with cells and geometry given as short names
 * in place of addresses, so that the text is the same from run to run. EachOf spares the expected
 * texts the repetition of equal findings for several faces.
 */
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyRawBuffersMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/operations/checks/KEPPolyBodyChecker.h"
#include "gorvik/operations/checks/KEPPolyBodyDiagnosisPrinter.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/operations/checks/Soups.h"

#include <functional>
#include <limits>
#include <string_view>

// Faces that lie on one surface: what the checks find there, told to each face in turn, and in the same order as when
// every face has a surface of its own. The expected transcripts were taken from a checker that examined the surface
// anew for each of its faces.

namespace {

/// Writes down what the checker tells it, naming cells by their place in the body and geometry by the order in which
/// it was first met.
class Transcript final : public KEPPolyBodyCheckerObserver {
public:
    // Keeps only a reference, so the body must outlive the transcript's use.
    explicit Transcript(const KEPPolyBody& body) : _body(body) {}

    KEPStatus ReactToVertexOnEdge(const KEPPolyCell* edge, int index, const KEPPolyCell* vertex) override
    {
        return Note("vertex on edge", {Name(edge), std::to_string(index), Name(vertex)});
    }
    KEPStatus ReactToInvalidSurfaceVertex(KEPPolyEdge* edge, KEPIPolyCurve* curve, int vertex) override
    {
        return Note("invalid", {Name(edge), NameOf(curve), std::to_string(vertex)});
    }
    KEPStatus ReactToSelfIntersectingEdge(const KEPPolyCell* edge, int index) override
    {
        return Note("loop", {Name(edge), std::to_string(index)});
    }
    KEPStatus ReactToNonManifoldBar(KEPPolyFace* face, const KEPIPolyMesh& mesh, int a, int b) override
    {
        return Note("bar", {Name(face), NameOf(&mesh), std::to_string(a), std::to_string(b)});
    }
    KEPStatus ReactToBadTriangle(KEPPolyFace* face, const KEPIPolyMesh& mesh, int triangle) override
    {
        return Note("bad", {Name(face), NameOf(&mesh), std::to_string(triangle)});
    }
    KEPStatus ReactToUnreferencedVertex(KEPPolyFace* face, const KEPIPolyMesh& mesh, int vertex) override
    {
        return Note("unused", {Name(face), NameOf(&mesh), std::to_string(vertex)});
    }
    KEPStatus ReactToDuplicateTriangle(KEPPolyFace* face, const KEPIPolyMesh& mesh, int a, int b) override
    {
        return Note("twin", {Name(face), NameOf(&mesh), std::to_string(a), std::to_string(b)});
    }

    std::string text;

private:
    // Writes one line per callback, the event followed by its arguments, and returns S_OK so that
    // the checker is never told of a problem by the observer.
    KEPStatus Note(const char* event, std::initializer_list<std::string> arguments)
    {
        text.append(event);
        for (const std::string& argument : arguments)
            text.append(" ").append(argument);
        text.append("\n");
        return S_OK;
    }

    // Counts places from 1, so the third edge becomes e3. A cell that is not in the body's list
    // gives the kind with a question mark instead of failing, and the comparison of the text then
    // shows it.
    template <class Cell>
    static std::string PlaceIn(const KEPPolyBodyList<Cell>& cells, const KEPPolyCell* cell, const char* kind)
    {
        for (int place = 1; const Cell* candidate : cells) {
            if (candidate == cell)
                return kind + std::to_string(place);
            ++place;
        }
        return std::string(kind) + "?";
    }

    std::string Name(const KEPPolyCell* cell) const
    {
        if (!cell)
            return "null";
        if (cell->IsFace())
            return PlaceIn(_body.GetFaces(), cell, "f");
        return cell->IsEdge() ? PlaceIn(_body.GetEdges(), cell, "e") : PlaceIn(_body.GetVertices(), cell, "v");
    }

    // Geometry is known by its address alone and numbered from 1 when first met, so the numbers
    // depend on what this observer has heard. In the full check of the spoilt grid the first
    // observer meets the mesh before the curve and calls the curve g2; the second hears nothing of
    // the mesh and calls the same curve g1.
    std::string NameOf(const void* geometry)
    {
        const auto met = std::ranges::find(_geometry, geometry);
        if (met == _geometry.end())
            _geometry.push_back(geometry);
        // Searches again rather than using met, which push_back may have invalidated.
        return "g" + std::to_string(std::distance(_geometry.begin(), std::ranges::find(_geometry, geometry)) + 1);
    }

    const KEPPolyBody& _body;
    std::vector<const void*> _geometry;
};

using Check = KEPStatus (KEPPolyBodyChecker::*)(const KEPPolyBody&) const;

/// The status of one check on a body of its own, the diagnosis it leaves, and what two observers heard.
std::string TranscriptOf(const KEPPolyBody& body, Check check)
{
    // Held here because the checker is given plain pointers, and because their text is read after
    // the check. Two observers show which findings go to both: in the texts below edge findings
    // do, while mesh findings reach only the one registered first.
    const auto first = KEPMake<Transcript>(body), second = KEPMake<Transcript>(body);
    KEPPolyBodyChecker checker;
    checker.RegisterObserver(first.Get());
    checker.RegisterObserver(second.Get());

    // The check has to run before the report is printed, as it fills the diagnosis. The printed
    // report is added behind the status line, and the observers' lines follow it.
    std::string text = "status " + std::to_string((checker.*check)(body)) + "\n";
    KEPZOLOutput output = KEPZOLOutput::ToString(text);
    KEPPolyBodyDiagnosisPrinter::Print(body, output);
    return text + "first:\n" + first->text + "second:\n" + second->text;
}

// The order here is the order of the sections in the expected texts. FullCheck comes first, and
// the later entries show which single check a finding of the full check belongs to.
const std::pair<const char*, Check> Checks[] = {
    {"FullCheck", &KEPPolyBodyChecker::FullCheck},
    {"CheckSurfaceOrientations", &KEPPolyBodyChecker::CheckSurfaceOrientations},
    {"CheckSurfaceMeshes", &KEPPolyBodyChecker::CheckSurfaceMeshes},
    {"CheckSurfaceVertexLines", &KEPPolyBodyChecker::CheckSurfaceVertexLines},
    {"CheckBoundingBoxes", &KEPPolyBodyChecker::CheckBoundingBoxes},
};

/// Every check in turn, each on a new body.
std::string TranscriptOfEveryCheck(const std::function<KEPRef<KEPPolyBody>()>& makeBody)
{
    std::string text;
    // Checks log into the diagnosis of the body, so a body used twice would show the errors of the
    // earlier check in the later section. The temporary body lives until its transcript is
    // complete.
    for (const auto& [name, check] : Checks)
        text.append("== ").append(name).append("\n").append(TranscriptOf(*makeBody(), check));
    return text;
}

/// The lines once for each name in turn, the name standing in each {}: what the checker tells of each face of a
/// surface.
std::string EachOf(std::initializer_list<std::string_view> names, std::string_view lines)
{
    std::string text;
    for (const std::string_view name : names) {
        // Copies the text up to the next {} and then the name, and goes on behind the two braces.
        // With f1 and f2, "bad {} g1 3" becomes a line for f1 and then one for f2. After the last
        // {} the rest is appended before the loop ends, so lines without any {} are copied whole
        // for each name.
        for (std::size_t from = 0;;) {
            const std::size_t hole = lines.find("{}", from);
            text.append(lines.substr(from, hole - from));
            if (hole == std::string_view::npos)
                break;
            text.append(name);
            from = hole + 2;
        }
    }
    return text;
}

/// A position that no box holds.
constexpr KEPMathPoint Nowhere(std::numeric_limits<double>::quiet_NaN(), 0, 0);

/// Adds a vertex that no triangle uses, a second copy of triangle 2, turns triangle 1 over and puts the vertex at
/// `inner` nowhere.
void SpoilMesh(KEPIPolyMesh& mesh, int inner)
{
    int id = 0;
    EXPECT_EQ(mesh.AddVertex(KEPMathPoint(9, 9, 0), id), S_OK);
    Corners corners{};
    // Needs a mesh with at least two triangles. The copy is appended, so its number is the old
    // triangle count plus 1: 33 on the grid with 32 triangles, 9 on the one with 8.
    EXPECT_EQ(mesh.GetTriangle(2, corners.data()), S_OK);
    EXPECT_EQ(mesh.AddTriangle(corners.data(), id), S_OK);
    // Comes after the copy and touches triangle 1 only, so triangle 2 and its twin keep their
    // winding. The turned triangle now passes its inner bars in the same direction as its
    // neighbours, which is what the orientation check reports.
    EXPECT_EQ(mesh.InvertTriangle(1), S_OK);
    // A NaN coordinate fails every comparison, so no box can contain the vertex. It must be a
    // vertex in use, or the triangles would not carry it.
    EXPECT_EQ(mesh.SetVertexPosition(inner, Nowhere), S_OK);
}

/// Gives the first side of an edge a line through the surface vertices, which may be ones that the mesh lacks.
void Reroute(KEPPolyEdge& edge, KEPIPolyMesh& mesh, const std::vector<int>& surfaceVertices)
{
    // The two darts are the two ends of one side of the edge, and both have to carry the same line
    // object. A face on the other side of the edge keeps its line, which is why the full check
    // blames only face 1 for a line that does not match.
    KEPPolyDart* start = edge.GetVeryFirstDart();
    const auto line = MakeLineOn(mesh, surfaceVertices);
    for (KEPPolyDart* dart : {start, start->GetAlpha0()}) {
        dart->DetachCurve();
        dart->SetCurve(*line);
    }
}

/// Four squares on one editable mesh, which all share its defects; the first edge runs through a vertex that the mesh
/// no longer has, and the last through one vertex twice.
KEPRef<KEPPolyBody> MakeSpoiltGridOnOneMesh()
{
    const auto body = MakeGridOnOneMeshBody(2);
    KEPIPolyMesh& mesh = MeshOf(*body->GetFace(1));
    // Vertex 7 lies inside the grid of 5 by 5 vertices. The spoiling adds vertex 26, which stays
    // in the mesh unused, and triangle 33.
    SpoilMesh(mesh, 7);
    // Gets number 27, behind the unused vertex 26. Taking the number from the mesh keeps it right
    // if the grid changes, and removing the vertex below leaves the line of edge 1 with a number
    // that the mesh no longer knows. That is the 27 in the "invalid" lines; as it is gone, it is
    // not reported as unused.
    int lost = 0;
    EXPECT_EQ(mesh.AddVertex(KEPMathPoint(1, -1, 0), lost), S_OK);
    Reroute(*body->GetEdge(1), mesh, {1, lost, 3});
    EXPECT_EQ(mesh.RemoveVertex(lost), S_OK);
    // The last edge passes twice through the middle of its line, and through the corner that the squares share.
    KEPPolyEdge& last = *body->GetEdge(body->GetNbEdges());
    // The old line is read before Reroute detaches it. Its vertices are turned into numbers of the
    // surface mesh, which are what the new line is made of.
    std::vector<int> along;
    for (const int vertex : KEPEach(KEPPolyVerticesOf(*last.GetVeryFirstDart()->GetLine())))
        along.push_back(last.GetVeryFirstDart()->GetLine()->GetSurfaceVertex(vertex));
    // Vertex 13 is the centre of the 5 by 5 grid, where the four squares meet. As the third vertex
    // of the line it gives "vertex on edge e12 3 v3", and the second visit to along[1], as the
    // fourth, gives "loop e12 4". The ends stay as they were, so the edge still joins the same
    // vertices.
    Reroute(last, mesh, {along.front(), along[1], 13, along[1], along.back()});
    return body;
}

/// Faces without edges: three on one soup, interleaved with two on meshes of their own.
KEPRef<KEPPolyBody> MakeSharedAndOwnMeshes()
{
    // Vertex 4 is in no triangle, 1 and 2 are twins with opposite winding, and triangle 3 repeats
    // a corner. All three triangles hold the bar 1-2, which makes it non-manifold, while 1-3 and
    // 2-3 have two holders and are not reported.
    const auto shared = MakeSoup(std::vector<KEPMathPoint>(4), {{1, 2, 3}, {3, 2, 1}, {1, 1, 2}});
    // Twins of equal winding and two unused vertices, 4 and 5. No bar has more than two holders,
    // so this mesh gives no "bar" line.
    const auto soup = MakeSoup({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}}, {{1, 2, 3}, {1, 2, 3}});
    const auto square = MakeMesh();
    FillGrid(*square, 1, 1);
    // The square's only defect is its orientation, so face 4 is missing from the errors of the
    // mesh check and its observers hear nothing of it.
    EXPECT_EQ(square->InvertTriangle(2), S_OK);
    // The shared mesh serves faces 1, 3 and 5, with another mesh between each two. Handling all
    // faces of one surface together would change the order in the text.
    return MakeBodyOn({shared, soup, shared, square, shared});
}

/// Faces without edges on a mesh, on an overlay of it that holds a second patch, and on a view of some of its
/// triangles, twice each.
KEPRef<KEPPolyBody> MakeFacesOnViews()
{
    const auto parent = MakeMesh();
    FillGrid(*parent, 2, 2);
    const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*parent));
    // Goes into the overlay alone: the parent still has 9 vertices and 8 triangles, as the numbers
    // 10 and 9 of its later additions show. The second patch is what makes the overlay faces
    // non-contiguous.
    FillTetrahedron(*overlay);
    const auto part = KEPAdopt(KEPPolySubMesh::New(*parent));
    for (const int triangle : {1, 2, 3, 4})
        EXPECT_EQ(part->AddParentTriangle(triangle), S_OK);
    // Done last, with the overlay and the view already standing on the parent. Both show the moved
    // vertex 5 and the turned triangle 1, but not the added vertex 10 or the twin triangle 9, so
    // their faces get box and orientation errors without unused vertices or duplicates. Spoiling
    // the parent first would give them a different starting mesh.
    SpoilMesh(*parent, 5);
    return MakeBodyOn({overlay, parent, part, overlay, part, parent});
}

/// A mesh of display buffers, which gives no vertex walk and no neighbourhood, shared by two faces.
KEPRef<KEPPolyBody> MakeFacesOnUnreadableMesh()
{
    // Static because the mesh is made from raw pointers into these vectors and outlives this
    // function.
    static const std::vector<float> positions{0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The entries are places in the array of floats, not vertex numbers: with three floats to a
    // vertex, the corners start at 0, 3 and 6.
    static const std::vector<int> triangles{0, 3, 6};
    const auto buffers =
        KEPMake<KEPPolyRawBuffersMesh>(positions.data(), 3, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr,
                                       triangles.data(), 1, nullptr, 0, nullptr, nullptr, 0, nullptr, false);
    const auto square = MakeMesh();
    FillGrid(*square, 1, 1);
    return MakeBodyOn({buffers, square, buffers});
}

TEST(SharedSurfaceCheck, TellsEachFaceOfAGridOnOneMeshWhatItsMeshHolds)
{
    // What the mesh checker finds on the mesh, told of each of its faces; the full check tells the same.
    const std::string meshFindings = EachOf({"f1", "f2", "f3", "f4"}, R"(unused {} g1 26
bar {} g1 1 7
bar {} g1 7 6
twin {} g1 2 33
twin {} g1 33 2
)");
    // The word of a face in the full check is the union of what the single checks log. For face 1,
    // 0x00040042, 0x00610042, 0x00020042 and 0x00000142 join to 0x00670142; the other faces lack
    // the line error and have 0x00650142. Bars 1-7 and 7-6 are held by triangle 2, its twin 33 and
    // one neighbour each, so they have three holders. The third side, 1-6, lies on the border and
    // has just two. CheckSurfaceMeshes ends with status 0 despite its findings, so the status
    // alone does not show them.
    EXPECT_EQ(TranscriptOfEveryCheck(MakeSpoiltGridOnOneMesh), R"(== FullCheck
status 1
Diagnosis KEPPolyBody (ID 0)
  9 vertices
  12 edges
  4 faces
  7 logged errors.
  1 vertex error.
    Vertex (ID 0, Index 3): 0x00010012, On E
  2 edge errors
    Edge (ID 0, Index 12): 0x00600022, Intersecting, On V
    Edge (ID 0, Index 1): 0x00100022, No SV
  4 face errors
    Face (ID 0, Index 1): 0x00670142, Non-Manifold, No Match SVL, Outside bounding box, Non consistent orientation, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 2): 0x00650142, Non-Manifold, Outside bounding box, Non consistent orientation, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 3): 0x00650142, Non-Manifold, Outside bounding box, Non consistent orientation, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 4): 0x00650142, Non-Manifold, Outside bounding box, Non consistent orientation, Unreferenced vertices, Duplicate triangles
End Diagnosis KEPPolyBody
first:
vertex on edge e12 3 v3
loop e12 4
)" + meshFindings + R"(invalid e1 g2 27
second:
vertex on edge e12 3 v3
loop e12 4
invalid e1 g1 27
== CheckSurfaceOrientations
status 1
Diagnosis KEPPolyBody (ID 0)
  9 vertices
  12 edges
  4 faces
  4 logged errors.
  4 face errors
    Face (ID 0, Index 1): 0x00040042, Non consistent orientation
    Face (ID 0, Index 2): 0x00040042, Non consistent orientation
    Face (ID 0, Index 3): 0x00040042, Non consistent orientation
    Face (ID 0, Index 4): 0x00040042, Non consistent orientation
End Diagnosis KEPPolyBody
first:
second:
== CheckSurfaceMeshes
status 0
Diagnosis KEPPolyBody (ID 0)
  9 vertices
  12 edges
  4 faces
  4 logged errors.
  4 face errors
    Face (ID 0, Index 1): 0x00610042, Non-Manifold, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 2): 0x00610042, Non-Manifold, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 3): 0x00610042, Non-Manifold, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 4): 0x00610042, Non-Manifold, Unreferenced vertices, Duplicate triangles
End Diagnosis KEPPolyBody
first:
)" + meshFindings + R"(second:
== CheckSurfaceVertexLines
status 1
Diagnosis KEPPolyBody (ID 0)
  9 vertices
  12 edges
  4 faces
  2 logged errors.
  1 edge error.
    Edge (ID 0, Index 1): 0x00100022, No SV
  1 face error.
    Face (ID 0, Index 1): 0x00020042, No Match SVL
End Diagnosis KEPPolyBody
first:
invalid e1 g1 27
second:
invalid e1 g1 27
== CheckBoundingBoxes
status 1
Diagnosis KEPPolyBody (ID 0)
  9 vertices
  12 edges
  4 faces
  4 logged errors.
  4 face errors
    Face (ID 0, Index 1): 0x00000142, Outside bounding box
    Face (ID 0, Index 2): 0x00000142, Outside bounding box
    Face (ID 0, Index 3): 0x00000142, Outside bounding box
    Face (ID 0, Index 4): 0x00000142, Outside bounding box
End Diagnosis KEPPolyBody
first:
second:
)");
}

TEST(SharedSurfaceCheck, KeepsTheOrderOfFacesOnSharedAndOwnMeshes)
{
    // The shared soup tells the same to each of its faces, around what the other soup tells of its own.
    const std::string sharedSoup = R"(unused {} g1 4
bar {} g1 1 2
twin {} g1 1 2
twin {} g1 2 1
bad {} g1 3
)";
    // Findings follow the order of the faces: f1, then f2 with the other soup, then f3 and f5.
    // Face 4 has no lines because its mesh is only turned. The shared soup stays g1 throughout, as
    // the observer names it when it is first met.
    const std::string meshFindings = EachOf({"f1"}, sharedSoup) + R"(unused f2 g2 4
unused f2 g2 5
twin f2 g2 1 2
twin f2 g2 2 1
)" + EachOf({"f3", "f5"}, sharedSoup);
    // Neither the line check nor the box check logs anything here: the faces have no edges, and no
    // position was moved out of reach. The full word of face 1, 0x007d0042, is thus 0x00040042
    // from the orientations joined with 0x00790042 from the meshes.
    EXPECT_EQ(TranscriptOfEveryCheck(MakeSharedAndOwnMeshes), R"(== FullCheck
status 1
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  5 faces
  5 logged errors.
  5 face errors
    Face (ID 0, Index 1): 0x007d0042, Non-Manifold, Non consistent orientation, Non contiguous, Bad triangles, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 2): 0x00640042, Non consistent orientation, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 3): 0x007d0042, Non-Manifold, Non consistent orientation, Non contiguous, Bad triangles, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 4): 0x00040042, Non consistent orientation
    Face (ID 0, Index 5): 0x007d0042, Non-Manifold, Non consistent orientation, Non contiguous, Bad triangles, Unreferenced vertices, Duplicate triangles
End Diagnosis KEPPolyBody
first:
)" + meshFindings + R"(second:
== CheckSurfaceOrientations
status 1
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  5 faces
  5 logged errors.
  5 face errors
    Face (ID 0, Index 1): 0x00040042, Non consistent orientation
    Face (ID 0, Index 2): 0x00040042, Non consistent orientation
    Face (ID 0, Index 3): 0x00040042, Non consistent orientation
    Face (ID 0, Index 4): 0x00040042, Non consistent orientation
    Face (ID 0, Index 5): 0x00040042, Non consistent orientation
End Diagnosis KEPPolyBody
first:
second:
== CheckSurfaceMeshes
status 0
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  5 faces
  4 logged errors.
  4 face errors
    Face (ID 0, Index 1): 0x00790042, Non-Manifold, Non contiguous, Bad triangles, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 2): 0x00600042, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 3): 0x00790042, Non-Manifold, Non contiguous, Bad triangles, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 5): 0x00790042, Non-Manifold, Non contiguous, Bad triangles, Unreferenced vertices, Duplicate triangles
End Diagnosis KEPPolyBody
first:
)" + meshFindings + R"(second:
== CheckSurfaceVertexLines
status 0
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  5 faces
  0 logged errors.
End Diagnosis KEPPolyBody
first:
second:
== CheckBoundingBoxes
status 0
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  5 faces
  0 logged errors.
End Diagnosis KEPPolyBody
first:
second:
)");
}

TEST(SharedSurfaceCheck, TellsTheFacesOfOverlaysAndViewsApart)
{
    // What the mesh checker finds on the mesh, told of each of its faces; the full check tells the same.
    const std::string meshFindings = EachOf({"f2", "f6"}, R"(unused {} g1 10
bar {} g1 1 5
bar {} g1 5 4
twin {} g1 2 9
twin {} g1 9 2
)");
    // Only faces 2 and 6 lie on the parent itself and have lines from the mesh check. The overlay
    // faces 1 and 4 are non-contiguous, which is logged in the diagnosis without a line for the
    // observers. Faces 3 and 5 on the partial view have neither, so findings must not be carried
    // over from a mesh to the views that stand on it.
    EXPECT_EQ(TranscriptOfEveryCheck(MakeFacesOnViews), R"(== FullCheck
status 1
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  6 faces
  6 logged errors.
  6 face errors
    Face (ID 0, Index 1): 0x000c0142, Outside bounding box, Non consistent orientation, Non contiguous
    Face (ID 0, Index 2): 0x00650142, Non-Manifold, Outside bounding box, Non consistent orientation, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 3): 0x00040142, Outside bounding box, Non consistent orientation
    Face (ID 0, Index 4): 0x000c0142, Outside bounding box, Non consistent orientation, Non contiguous
    Face (ID 0, Index 5): 0x00040142, Outside bounding box, Non consistent orientation
    Face (ID 0, Index 6): 0x00650142, Non-Manifold, Outside bounding box, Non consistent orientation, Unreferenced vertices, Duplicate triangles
End Diagnosis KEPPolyBody
first:
)" + meshFindings + R"(second:
== CheckSurfaceOrientations
status 1
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  6 faces
  6 logged errors.
  6 face errors
    Face (ID 0, Index 1): 0x00040042, Non consistent orientation
    Face (ID 0, Index 2): 0x00040042, Non consistent orientation
    Face (ID 0, Index 3): 0x00040042, Non consistent orientation
    Face (ID 0, Index 4): 0x00040042, Non consistent orientation
    Face (ID 0, Index 5): 0x00040042, Non consistent orientation
    Face (ID 0, Index 6): 0x00040042, Non consistent orientation
End Diagnosis KEPPolyBody
first:
second:
== CheckSurfaceMeshes
status 0
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  6 faces
  4 logged errors.
  4 face errors
    Face (ID 0, Index 1): 0x00080042, Non contiguous
    Face (ID 0, Index 2): 0x00610042, Non-Manifold, Unreferenced vertices, Duplicate triangles
    Face (ID 0, Index 4): 0x00080042, Non contiguous
    Face (ID 0, Index 6): 0x00610042, Non-Manifold, Unreferenced vertices, Duplicate triangles
End Diagnosis KEPPolyBody
first:
)" + meshFindings + R"(second:
== CheckSurfaceVertexLines
status 0
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  6 faces
  0 logged errors.
End Diagnosis KEPPolyBody
first:
second:
== CheckBoundingBoxes
status 1
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  6 faces
  6 logged errors.
  6 face errors
    Face (ID 0, Index 1): 0x00000142, Outside bounding box
    Face (ID 0, Index 2): 0x00000142, Outside bounding box
    Face (ID 0, Index 3): 0x00000142, Outside bounding box
    Face (ID 0, Index 4): 0x00000142, Outside bounding box
    Face (ID 0, Index 5): 0x00000142, Outside bounding box
    Face (ID 0, Index 6): 0x00000142, Outside bounding box
End Diagnosis KEPPolyBody
first:
second:
)");
}

TEST(SharedSurfaceCheck, RepeatsAFailureForEachFaceOfTheSurface)
{
    // The buffer mesh is at faces 1 and 3, with a good square between them. Its orientation error
    // must appear for both faces, and the square must stay without one, so a result kept for one
    // surface may not leak to another. The line check, and with it the full check, ends in a
    // negative failure status. The mesh and box checks give status 1 and log nothing, so there the
    // status is the only sign that something was not as it should be.
    EXPECT_EQ(TranscriptOfEveryCheck(MakeFacesOnUnreadableMesh), R"(== FullCheck
status -2147467259
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  3 faces
  2 logged errors.
  2 face errors
    Face (ID 0, Index 1): 0x00040042, Non consistent orientation
    Face (ID 0, Index 3): 0x00040042, Non consistent orientation
End Diagnosis KEPPolyBody
first:
second:
== CheckSurfaceOrientations
status 1
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  3 faces
  2 logged errors.
  2 face errors
    Face (ID 0, Index 1): 0x00040042, Non consistent orientation
    Face (ID 0, Index 3): 0x00040042, Non consistent orientation
End Diagnosis KEPPolyBody
first:
second:
== CheckSurfaceMeshes
status 1
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  3 faces
  0 logged errors.
End Diagnosis KEPPolyBody
first:
second:
== CheckSurfaceVertexLines
status -2147467259
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  3 faces
  0 logged errors.
End Diagnosis KEPPolyBody
first:
second:
== CheckBoundingBoxes
status 1
Diagnosis KEPPolyBody (ID 0)
  0 vertices
  0 edges
  3 faces
  0 logged errors.
End Diagnosis KEPPolyBody
first:
second:
)");
}

} // namespace

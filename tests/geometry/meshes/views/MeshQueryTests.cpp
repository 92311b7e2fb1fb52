/*
 * Puts one fixed list of mesh queries to several mesh classes and requires the same results from
 * them. MakeGrid builds the same small grid in the class named by its argument, on top of a
 * compact mesh where the class is a view or an overlay. Answers runs the queries in its
 * constructor and keeps the results as ordered, labelled lists of doubles, so two meshes compare
 * with one container match. The test takes its reference from a plain eMeshImpl grid, then lets
 * four threads query one shared mesh at once.
 */
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/meshes/overlay/KEPPolyEditableMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPIPolyTools.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/spatial/KEPPolyBoundingVolume.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using enum KEPPolyMeshTypeVisitor::MeshType;
using MeshType = KEPPolyMeshTypeVisitor::MeshType;

// This gives 4 * 3 = 12 vertices and 2 * 3 * 2 = 12 triangles. Answers relies on ids running from
// 1 to these counts.
constexpr int Columns = 3;
constexpr int Rows = 2;
constexpr int NbVertices = (Columns + 1) * (Rows + 1);
constexpr int NbTriangles = 2 * Columns * Rows;

KEPRef<KEPIPolyMesh> Reversed(KEPIPolyMesh& mesh)
{
    const auto proxy = KEPAdopt(KEPPolyProxyMesh::New(mesh));
    proxy->SetOrientation(false, true);
    return proxy;
}

/// The same grid, under the same ids, in each class.
KEPRef<KEPIPolyMesh> MakeGrid(MeshType type)
{
    if (type == eCompactMeshConst) {
        const auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
        // The constant mesh is filled through the builder that it hands out, so filling has to
        // come between Initialize and Finalize.
        KEPPolyCompactMesh* builder = mesh->Initialize(KEPIPolyObject::eFloatPrecision, 0, 0, false, false);
        FillGrid(*builder, Columns, Rows);
        mesh->Finalize(builder);
        return mesh;
    }
    if (type == eEditableMesh)
        return KEPAdopt(KEPPolyEditableMesh::New(*MakeGrid(eCompactMeshConst)));
    // Two reversals cancel out, so a proxy of a proxy must answer like the grid itself. The
    // temporary references end with the statement, so the result depends on each proxy keeping its
    // parent alive.
    if (type == eProxyMesh)
        return Reversed(*Reversed(*MakeGrid(eCompactMesh)));
    if (type == eSubMesh) {
        const auto mesh = KEPAdopt(KEPPolySubMesh::New(*MakeGrid(eCompactMeshConst)));
        for (int triangle = 1; triangle <= NbTriangles; ++triangle)
            mesh->AddParentTriangle(triangle);
        return mesh;
    }
    KEPRef<KEPIPolyMesh> mesh = MakeMesh();
    if (type == eCompactMesh)
        mesh = KEPAdopt(KEPPolyCompactMesh::New(1, 1, false, false));
    FillGrid(*mesh, Columns, Rows);
    return mesh;
}

/// Everything that can be asked of a mesh, as named lists of numbers. Lists of neighbours are sorted.
class Answers {
public:
    explicit Answers(const KEPIPolyMesh& mesh) : _mesh(mesh)
    {
        AskWhole();
        // Ids 0 and 13 lie just outside the grid, so the answers for missing triangles are
        // compared as well.
        for (int triangle = 0; triangle <= NbTriangles + 1; ++triangle)
            AskTriangle(triangle);
        for (int vertex = 1; vertex <= NbVertices; ++vertex) {
            AskVertex(vertex);
            // Keeping other below vertex asks about each pair once, 12 * 11 / 2 = 66 pairs,
            // whether or not a bar joins them.
            for (int other = 1; other < vertex; ++other)
                AskBar(vertex, other);
        }
    }

    std::vector<std::pair<std::string, std::vector<double>>> all;

private:
    void Note(const std::string& question, int id, auto... values)
    {
        all.emplace_back(question + ' ' + std::to_string(id), std::vector<double>{static_cast<double>(values)...});
    }
    void NoteSet(const std::string& question, int id, KEPStatus status, KEPRawCollint& ids)
    {
        // Note has to run first, because the ids are appended to the entry it has just put at the
        // back. Sorting hides the order in which a class finds neighbours, and it reorders the
        // caller's collection in place.
        Note(question, id, status);
        std::ranges::sort(ids);
        all.back().second.insert(all.back().second.end(), ids.begin(), ids.end());
    }
    void NotePoint(const std::string& question, int id, KEPStatus status, const KEPMathPoint& point)
    {
        Note(question, id, status, point.x, point.y, point.z);
    }

    void AskWhole()
    {
        Note("counts", 0, _mesh.GetNbVertices(), _mesh.GetNbTriangles(), _mesh.GetNbFacets());
        Note("bounds", 0, _mesh.GetMinVertexIndex(), _mesh.GetMaxVertexIndex(), _mesh.GetMinTriangleIndex(),
             _mesh.GetMaxTriangleIndex());
        Note("outside", 0, _mesh.IsVertexDefined(0), _mesh.IsVertexDefined(NbVertices + 1));
        Note("dense", 0, KEPPolyHasCompactVertexRange(_mesh), KEPPolyHasCompactFacetRange(_mesh));
        Note("layers", 0, Poly::HasVertexNormalLayer(_mesh),
             _mesh.HasLayer(KEPIPolyVertexPositionConstLayer::ClassID()));
        for (const Corners& corners : CornersOf(_mesh))
            Note("walk", 0, corners[0], corners[1], corners[2]);

        const KEPIPolySurfaceConstTools& tools = *_mesh.GetConstTools();
        int range[4] = {};
        tools.GetVertexRange(_mesh, range[0], range[1]);
        tools.GetFacetRange(_mesh, range[2], range[3]);
        Note("ranges", 0, range[0], range[1], range[2], range[3]);
        KEPMathPoint point(9, 9, 9);
        // NotePoint takes the point by reference and reads it after the query has run. Starting
        // from (9, 9, 9) makes a query that leaves the point alone show up.
        NotePoint("point on mesh", 0, tools.GetPointOnMesh(_mesh, point), point);

        KEPMathBox box;
        NotePoint("box", 0, _mesh.GetBoundingBox(box), box.GetHigh());
        KEPPolyAABB aabb;
        KEPPolyBoundingSphere sphere;
        Note("volumes", 0, KEPPolyGetAABB(_mesh, aabb), KEPPolyGetBoundingSphere(_mesh, sphere));
        NotePoint("AABB", 0, S_OK, aabb.GetMathBox().GetHigh());
        Note("radius", 0, sphere.GetRadius());
    }

    void AskTriangle(int triangle)
    {
        int corners[3] = {};
        int neighbors[3] = {};
        // The query needs a statement of its own: Note takes its values by copy, and the order in
        // which arguments are evaluated is unspecified.
        const KEPStatus status = _mesh.GetTriangle(triangle, corners, neighbors);
        Note("triangle", triangle, status, _mesh.IsTriangleDefined(triangle), corners[0], corners[1], corners[2],
             neighbors[0], neighbors[1], neighbors[2]);
        KEPMathPoint points[3];
        NotePoint("points", triangle, _mesh.GetTrianglePoints(triangle, points[0], points[1], points[2]), points[2]);
    }

    void AskVertex(int vertex)
    {
        KEPMathPoint position;
        NotePoint("position", vertex, _mesh.GetVertexPosition(vertex, position), position);
        Note("vertex", vertex, _mesh.IsVertexDefined(vertex), _mesh.IsVertexReferenced(vertex),
             _mesh.IsVertexManifold(vertex), _mesh.IsHoleVertex(vertex));
        KEPRawCollint ids;
        NoteSet("vertices around", vertex, _mesh.GetVertexNeighborsOfVertex(vertex, ids), ids);
        NoteSet("triangles around", vertex, _mesh.GetTriangleNeighborsOfVertex(vertex, ids), ids);
    }

    void AskBar(int a, int b)
    {
        Note("bar", a, b, _mesh.IsBarValid(a, b), _mesh.IsHoleBar(a, b));
        if (KEPRawCollint ids; _mesh.IsBarValid(a, b))
            NoteSet("triangles along", a, _mesh.GetTriangleNeighborsOfBar(a, b, ids), ids);
    }

    const KEPIPolyMesh& _mesh;
};

class EveryMeshClass : public testing::TestWithParam<MeshType> {};

TEST_P(EveryMeshClass, AnswersAsTheEditableMeshDoesToConcurrentReaders)
{
    const auto expected = Answers(*MakeGrid(eMeshImpl)).all;
    const auto mesh = MakeGrid(GetParam());
    EXPECT_EQ(KEPPolyMeshTypeVisitor::Type(*mesh), GetParam());
    EXPECT_EQ(Poly::HasFloatVertexPositionLayer(*mesh), GetParam() != eEditableMesh);
    EXPECT_EQ(KEPPolyCompactMesh::Cast(mesh.Get()) != nullptr, GetParam() == eCompactMesh);
    EXPECT_EQ(KEPPolyCompactMeshConst::Cast(mesh.Get()) != nullptr, GetParam() == eCompactMeshConst);

    // The readers are declared last, so their destructors join the threads before mesh and
    // expected go away. No neighbour query has been made on this mesh yet, so anything a class
    // works out on first use is worked out under contention.
    std::vector<std::jthread> readers;
    while (readers.size() < 4)
        readers.emplace_back([&] { EXPECT_THAT(Answers(*mesh).all, testing::ContainerEq(expected)); });
}

// eMeshImpl is left out because it supplies the expected answers.
INSTANTIATE_TEST_SUITE_P(, EveryMeshClass,
                         testing::Values(eCompactMesh, eCompactMeshConst, eSubMesh, eProxyMesh, eEditableMesh));

} // namespace

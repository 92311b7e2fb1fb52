/*
 * Tests the editable KEPPolyCompactMesh and the read-only KEPPolyCompactMeshConst through their
 * calls and status codes. The KEPPolyCompactMesh tests mostly fill a mesh with shared helpers,
 * edit it and read it back through layers, iterators, observers and the bounding box. The
 * KEPPolyCompactMeshConst tests call Initialize, fill the builder that it returns and hand that to
 * Finalize, which moves the data into the mesh. Vertex and triangle ids start at 1.
 */
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceVertexTexCoordLayers.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactViews.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <climits>

namespace {

using testing::ElementsAre;
constexpr auto Float = KEPIPolyObject::eFloatPrecision;

KEPRef<KEPPolyCompactMesh> MakeCompact(int nbVertices = 0, int nbTriangles = 0, bool withNormalsAndUVs = false)
{
    return KEPAdopt(KEPPolyCompactMesh::New(nbVertices, nbTriangles, withNormalsAndUVs, withNormalsAndUVs));
}

KEPMathBox BoxOf(const KEPIPolyMesh& mesh)
{
    KEPMathBox box;
    EXPECT_EQ(mesh.GetBoundingBox(box), S_OK);
    return box;
}

// Writes the three overridden callbacks as a word and an id, so that a test can compare kind and
// order of events as plain text.
struct EventLog : KEPIPolyMeshObserver {
    KEPStatus Note(const char* event, int id)
    {
        events.push_back(event + std::to_string(id));
        return S_OK;
    }
    KEPStatus ReactToAddVertex(int vertex) override { return Note("vertex ", vertex); }
    KEPStatus ReactToSetVertexPosition(int vertex, const KEPMathPoint&) override { return Note("move ", vertex); }
    KEPStatus ReactToAddTriangle(int, int, int, int triangle) override { return Note("triangle ", triangle); }

    std::vector<std::string> events;
};

TEST(CompactMesh, SizesItsArraysAsAsked)
{
    EXPECT_EQ(MakeCompact()->SizeOf(), MakeCompact(32, 64)->SizeOf());
    // A triangle count of 0 makes room for two triangles per vertex, so 10 vertices bring 20
    // triangles, one more than the 19 opposite. The 52 bytes are thus one vertex, with a float
    // position of 12, a float normal of 12 and a double UV of 16, plus 12 for a triangle's three
    // ints.
    EXPECT_EQ(MakeCompact(10, 0, true)->SizeOf() - MakeCompact(9, 19, true)->SizeOf(), 12U + 12 + 16 + 12);
    // Negative counts are refused, and so are those whose byte size overflows an int: INT_MAX / 2
    // triangles of 12 bytes need about six times INT_MAX.
    for (const auto& [nbVertices, nbTriangles] : {std::pair(-1, 1), {1, -1}, {INT_MAX, 1}, {1, INT_MAX / 2}})
        EXPECT_FALSE(MakeCompact(nbVertices, nbTriangles));

    const auto mesh = MakeCompact();
    FillTetrahedron(*mesh);
    // The tetrahedron uses 4 vertices and 4 triangles, so room for 3 vertices would cut off data.
    // The refused calls must leave the room for 32 vertices as it was.
    EXPECT_EQ(mesh->Reserve(3, 4), S_FALSE);
    EXPECT_EQ(mesh->Reserve(-1, 4), E_OUTOFMEMORY);
    EXPECT_EQ(mesh->Reserve(INT_MAX, 4), E_OUTOFMEMORY);
    EXPECT_EQ(mesh->GetNbAllocatedVertices(), 32);
    // An exact fit is accepted and shrinks the arrays; the last vertex must survive the move.
    EXPECT_EQ(mesh->Reserve(4, 4), S_OK);
    EXPECT_EQ(mesh->SizeOf(), MakeCompact(4, 4)->SizeOf());
    EXPECT_EQ(PositionOf(*mesh, 4), KEPMathPoint(0, 0, 1));
}

TEST(CompactMesh, GrowsAllVertexDataTogetherUnderItsViews)
{
    const auto mesh = MakeCompact(4, 1, true);
    ASSERT_EQ(mesh->AddVertexTextureCoordLayer(2, "skin"), S_OK);
    FillTetrahedron(*mesh);
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    KEPRef<KEPIPolySurfaceVertexUVLayer> uvs;
    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> texture;
    ASSERT_EQ(mesh->GetVertexNormalLayer(normals.Out()), S_OK);
    ASSERT_EQ(mesh->GetVertexUVLayer(uvs.Out()), S_OK);
    ASSERT_EQ(mesh->GetVertexTextureCoordLayer(texture.Out()), S_OK);
    normals->Set(4, {1, 2, 3});
    uvs->Set(4, 0.1, 0.2);
    texture->SetCoords(4, 5, 6);
    // Access is checked against the vertices in use, 1 to 4 here, not against the room, so the
    // next id and 0 both fail.
    EXPECT_EQ(normals->Set(5, {}), E_FAIL);
    EXPECT_EQ(uvs->Set(0, 0, 0), E_FAIL);

    int added = 0;
    ASSERT_EQ(mesh->AddVertex(added), S_OK);
    EXPECT_EQ(mesh->GetNbAllocatedVertices(), 8);
    const auto dataOf = [&](int vertex) {
        std::array<double, 7> data{};
        EXPECT_EQ(normals->Get(vertex, data[0], data[1], data[2]), S_OK);
        EXPECT_EQ(uvs->Get(vertex, data[3], data[4]), S_OK);
        EXPECT_EQ(texture->GetCoords(vertex, data[5], data[6]), S_OK);
        return data;
    };
    // Views fetched before the growth from 4 to 8 must read the moved data. Matching 0.1 and 0.2
    // exactly also needs UVs kept as doubles.
    EXPECT_THAT(dataOf(4), ElementsAre(1, 2, 3, 0.1, 0.2, 5, 6));
    EXPECT_THAT(dataOf(added), testing::Each(0));
}

TEST(CompactMesh, SharesAUniqueNormalAmongAllVertices)
{
    const auto mesh = MakeCompact(1);
    EXPECT_EQ(mesh->HasUniqueVertexNormal(), 0u);
    ASSERT_EQ(mesh->AddVertexNormalLayer(true), S_OK);
    EXPECT_EQ(mesh->AddVertexNormalLayer(false), S_FALSE);
    EXPECT_EQ(mesh->HasUniqueVertexNormal(), 8u);
    FillTetrahedron(*mesh);
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    mesh->GetVertexNormalLayer(normals.Out());
    // Writing through vertex 2 replaces the one shared normal, so vertex 4 reads the same vector.
    // Ids are still checked: 5 fails with four vertices, and 1 fails in an empty mesh.
    normals->Set(2, {0, 1, 0});

    KEPMathVector ofVertex;
    KEPMathVector unique;
    EXPECT_EQ(normals->Get(4, ofVertex), S_OK);
    EXPECT_EQ(normals->HasUniqueNormal(unique), S_OK);
    EXPECT_THAT((std::array{ofVertex, unique}), testing::Each(KEPMathVector(0, 1, 0)));
    EXPECT_EQ(normals->Get(5, ofVertex), E_FAIL);

    const auto empty = MakeCompact();
    empty->AddVertexNormalLayer(true);
    empty->GetVertexNormalLayer(normals.Out());
    EXPECT_EQ(normals->Get(1, ofVertex), E_FAIL);
}

TEST(CompactMesh, AnnouncesAdditionsAndMovesButNotRefusals)
{
    const auto log = KEPMake<EventLog>();
    const auto mesh = MakeCompact();
    mesh->RegisterObserver(*log);
    int id = 0;
    // Vertex 1 is added without a position and logs just its addition. Vertices 2 and 3 come with
    // positions, and their move is logged before the addition.
    mesh->AddVertex(id);
    FillMesh(*mesh, {{1, 0, 0}, {0, 1, 0}}, {});
    for (const Corners& corners : {Corners{1, 1, 2}, {1, 2, 4}, {0, 1, 2}}) {
        EXPECT_EQ(mesh->AddTriangle(corners.data(), id), S_FALSE);
        EXPECT_EQ(id, 0);
    }
    EXPECT_EQ(mesh->AddTriangle(Corners{1, 2, 3}.data(), id), S_OK);
    EXPECT_EQ(mesh->UpdateTriangle(2, Corners{1, 2, 3}.data()), E_FAIL);
    EXPECT_EQ(mesh->UpdateTriangle(1, Corners{1, 2, 4}.data()), E_FAIL);
    EXPECT_EQ(mesh->SetVertexPosition(4, {}), E_FAIL);
    // Triangle 1 exists, yet its removal is refused, unlike the update of an existing triangle
    // with valid corners.
    EXPECT_EQ(mesh->RemoveTriangle(1, false), E_FAIL);
    mesh->UnregisterObserver(*log);
    mesh->SetVertexPosition(1, {});
    EXPECT_THAT(log->events, ElementsAre("vertex 1", "move 2", "vertex 2", "move 3", "vertex 3", "triangle 1"));
    EXPECT_THAT(CornersOf(*mesh), ElementsAre(Corners{1, 2, 3}));
}

// The box and vertex use are queried before the edits as well as after them, so an answer kept
// from an earlier state would be caught.
TEST(CompactMesh, RefreshesItsBoxAndNeighborhoodAfterEdits)
{
    const auto mesh = MakeCompact();
    FillMesh(*mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}}, {});
    // The box covers the vertices that triangles use, so four loose vertices give an empty one.
    EXPECT_TRUE(BoxOf(*mesh).IsEmpty());
    EXPECT_FALSE(mesh->IsVertexReferenced(3));
    int triangle = 0;
    mesh->AddTriangle(Corners{1, 2, 3}.data(), triangle);
    EXPECT_EQ(BoxOf(*mesh).GetHigh(), KEPMathPoint(1, 1, 0));
    EXPECT_TRUE(mesh->IsVertexReferenced(3));
    // Replacing vertex 3 by vertex 4 lowers the upper y from 1 to 0 and raises z from 0 to 5, so
    // merely extending the old box would fail.
    mesh->UpdateTriangle(triangle, Corners{1, 2, 4}.data());
    EXPECT_EQ(BoxOf(*mesh).GetHigh(), KEPMathPoint(1, 0, 5));
    EXPECT_FALSE(mesh->IsVertexReferenced(3));
    mesh->SetVertexPosition(2, {3, 0, 0});
    EXPECT_EQ(BoxOf(*mesh).GetHigh(), KEPMathPoint(3, 0, 5));
}

TEST(CompactMesh, ListsBuiltInLayersBeforeAddedOnes)
{
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(0, 0, true, false));
    const auto flags = KEPMake<KEPPolySurfaceFlagLayer>();
    EXPECT_EQ(mesh->RemoveLayer(*flags), S_FALSE);
    mesh->AddLayer(*flags, nullptr);
    mesh->AddVertexTextureCoordLayer(1, "");

    KEPRef<KEPIPolyLayerIterator> layers;
    ASSERT_EQ(mesh->GetLayerIterator(layers.Out()), S_OK);
    std::vector<_GUID> classes;
    for (const KEPIPolyLayer* layer : KEPEach(layers)) {
        classes.push_back(layer->GetClassID());
        EXPECT_TRUE(mesh->HasLayer(classes.back()));
    }
    // Positions come first, then the built-in normals, then added layers in the order of their
    // addition. One coordinate per vertex selects the 1D float class.
    EXPECT_THAT(classes, ElementsAre(KEPIPolyVertexPositionConstLayer::ClassID(),
                                     KEPIPolySurfaceVertexNormalConstLayer::ClassID(), flags->GetClassID(),
                                     KEPPolySurfaceVertexTexCoordFloat1DLayer::ClassID()));
    mesh->GetLayerIterator(KEPIPolySurfaceVertexUVConstLayer::ClassID(), layers.Out());
    EXPECT_TRUE(layers->End());
    EXPECT_EQ(mesh->RemoveLayer(*flags), S_OK);
    EXPECT_FALSE(mesh->HasLayer(flags->GetClassID()));
}

TEST(CompactMesh, MayBeOutlivedByItsPositionsAndConstNormals)
{
    auto mesh = MakeCompact(0, 0, true);
    FillTetrahedron(*mesh);
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    mesh->GetVertexPositionLayer(positions.Out());
    mesh->GetVertexNormalLayer(normals.Out());
    // The layers still held must keep the data they use alive once the test lets go of the mesh.
    mesh.Reset();
    KEPMathVector normal;
    EXPECT_EQ(normals->Get(1, normal), S_OK);
    normals.Reset();
    EXPECT_EQ(positions->Set(1, 1, 2, 3), S_OK);
}

TEST(CompactMesh, CopiesAnyMeshDenselyInItsPrecision)
{
    const auto source = MakeMesh(KEPIPolyObject::eDoublePrecision);
    EXPECT_TRUE(BoxOf(*KEPAdopt(KEPPolyCompactMesh::New(*source))).IsEmpty());
    // Removing vertex 1 also takes triangle 1 and leaves a gap in the ids. The copy closes it:
    // vertices 2, 3 and 4 become 1, 2 and 3, so triangle 4, 2, 3 is stored as 3, 1, 2.
    FillMesh(*source, {{9, 9, 9}, {0.1, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}, {4, 2, 3}});
    source->RemoveVertex(1);
    const auto copy = KEPAdopt(KEPPolyPreAllocatedMesh::New(*source));
    EXPECT_THAT(CornersOf(*copy), ElementsAre(Corners{3, 1, 2}));
    // Passes with double storage alone, as 0.1 rounded to float is a different number.
    EXPECT_EQ(PositionOf(*copy, 1).x, 0.1);
    EXPECT_FALSE(Poly::HasFloatVertexPositionLayer(*copy));
    EXPECT_EQ(BoxOf(*copy), KEPMathBox({0, 0, 0}, {1, 1, 0}));

    const auto degenerate = MakeCompact();
    FillTetrahedron(*degenerate);
    // The update accepts a repeated corner, but copying leaves such a triangle out, so 3 of the 4
    // arrive.
    degenerate->UpdateTriangle(2, Corners{4, 4, 1}.data());
    const auto cleaned = KEPAdopt(KEPPolyCompactMesh::New(*degenerate));
    EXPECT_EQ(cleaned->GetNbTriangles(), 3);
    EXPECT_TRUE(Poly::HasFloatVertexPositionLayer(*cleaned));

    EXPECT_EQ(KEPPolyCompactMesh::New(*KEPAdopt(KEPPolyMeshImpl::New())), nullptr);
    // Parent triangle 1 went away with vertex 1 of the source, so this sub mesh refers to nothing
    // that can be copied, and New returns null.
    const auto dangling = KEPAdopt(KEPPolySubMesh::New(*source));
    dangling->AddParentTriangle(1);
    EXPECT_EQ(KEPPolyCompactMesh::New(*dangling), nullptr);
}

TEST(CompactMeshConst, TakesOverItsOwnBuilderOnce)
{
    const auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
    KEPPolyCompactMesh* builder = mesh->Initialize(Float, 100, 50, true, false);
    // The extra reference keeps the builder alive past Finalize, so that its emptied state can be
    // examined at the end.
    const auto emptied = KEPShare(builder);
    EXPECT_EQ(mesh->Initialize(Float, 1, 1, false, false), nullptr);
    FillTetrahedron(*builder);
    builder->AddVertexTextureCoordLayer(2, "skin");
    // Until Finalize, the mesh answers as an empty one, however full its builder is.
    EXPECT_TRUE(BoxOf(*mesh).IsEmpty());
    EXPECT_FALSE(mesh->IsVertexReferenced(1));
    const unsigned int emptySize = mesh->SizeOf();

    const auto stranger = MakeCompact();
    KEPPolyCompactMesh* other = stranger.Get();
    // A builder from elsewhere is refused. Success sets the caller's pointer to null, after which
    // the mesh can be neither finalized nor initialized again.
    EXPECT_EQ(mesh->Finalize(other), S_FALSE);
    ASSERT_EQ(mesh->Finalize(builder), S_OK);
    EXPECT_EQ(builder, nullptr);
    EXPECT_EQ(mesh->Finalize(builder), S_FALSE);
    EXPECT_EQ(mesh->Initialize(Float, 1, 1, false, false), nullptr);

    EXPECT_EQ(mesh->GetNbTriangles(), 4);
    EXPECT_TRUE(mesh->IsVertexReferenced(1));
    EXPECT_EQ(BoxOf(*mesh), KEPMathBox({0, 0, 0}, {1, 1, 1}));
    EXPECT_TRUE(mesh->HasVertexNormalLayer() && mesh->HasVertexTextureCoordLayer());
    // Room for 100 vertices and 50 triangles is trimmed to the 4 and 4 in use: 96 bytes of
    // positions and normals, 48 of triangles, plus the position layer object.
    EXPECT_EQ(mesh->SizeOf() - emptySize, sizeof(KEPPolyCompactFloatVertexPositionLayer) + 4 * (12 + 12) + 4 * 12);
    int id = 0;
    EXPECT_EQ(mesh->AddVertex({}, id), E_FAIL);
    EXPECT_EQ(mesh->SetVertexPosition(1, {}), E_FAIL);

    // The builder left behind still answers S_OK here, but its vertex count stays 0.
    EXPECT_EQ(emptied->AddVertex(id), S_OK);
    EXPECT_EQ(emptied->GetNbVertices(), 0);
    EXPECT_EQ(emptied->Reserve(5, 5), E_FAIL);
}

TEST(CompactMeshConst, KeepsLayersAddedWhileBuilding)
{
    const auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
    KEPPolyCompactMesh* builder = mesh->Initialize(Float, 4, 4, false, false);
    const auto flags = KEPMake<KEPPolySurfaceFlagLayer>();
    // This layer goes to the mesh itself and the texture coordinates go to the builder; Finalize
    // must keep both.
    ASSERT_EQ(mesh->AddLayer(*flags, nullptr), S_OK);
    FillTetrahedron(*builder);
    builder->AddVertexTextureCoordLayer(2, "skin");
    ASSERT_EQ(mesh->Finalize(builder), S_OK);

    EXPECT_TRUE(mesh->HasLayer(flags->GetClassID()));
    EXPECT_TRUE(mesh->HasVertexTextureCoordLayer());
}

TEST(CompactMeshConst, HandsOutViewsThatACallerCanName)
{
    const auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
    KEPPolyCompactMesh* builder = mesh->Initialize(Float, 4, 4, true, true);
    FillTetrahedron(*builder);
    ASSERT_EQ(mesh->Finalize(builder), S_OK);

    KEPRef<KEPIPolySurfaceVertexIterator> vertices;
    KEPRef<KEPIPolyVertexFloatNormalConstLayer> normals;
    KEPRef<KEPIPolySurfaceVertexUVConstLayer> uvs;
    ASSERT_EQ(mesh->GetVertexIterator(vertices.Out()), S_OK);
    ASSERT_EQ(mesh->GetVertexNormalLayer(normals.Out()), S_OK);
    ASSERT_EQ(mesh->GetVertexUVLayer(uvs.Out()), S_OK);
    // The casts pin the concrete classes behind the interfaces, since callers may name those types
    // themselves.
    EXPECT_TRUE(dynamic_cast<const KEPPolyCompactConstVertexIterator*>(vertices.Get()));
    EXPECT_TRUE(dynamic_cast<const KEPPolyCompactConstVertexFloatNormalConstLayer*>(normals.Get()));
    EXPECT_TRUE(dynamic_cast<const KEPPolyCompactConstVertexUVConstLayer*>(uvs.Get()));
}

} // namespace

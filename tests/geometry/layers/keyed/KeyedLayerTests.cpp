/*
 * Tests layers that store several normals or coordinate pairs at one vertex, told apart by an
 * integer key, and layers that give one normal for all vertices. The helpers read a layer back in
 * two ways, as the list of keys at a vertex and as the x of one normal, so each test marks its
 * normals with different x values. The mesh tests attach a layer to a mesh, let an observer carry
 * vertex merges over to it, and build one from plain vertex normals.
 */
#include "gorvik/geometry/layers/KEPPolyUniqueNormalLayers.h"
#include "gorvik/geometry/layers/keyed/KEPPolyAttributeVertexNormal.h"
#include "gorvik/geometry/layers/keyed/KEPPolyMeshVertexNCoordsLayers.h"
#include "gorvik/geometry/layers/keyed/KEPPolyMeshVertexNNormalsLayer.h"
#include "gorvik/geometry/meshes/views/KEPPolyProxyMesh.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Also checks that the number of normals agrees with the number of keys listed.
KEPRawCollint KeysOf(const KEPPolySurfaceVertexNNormalsLayer& layer, int vertex)
{
    KEPRawCollint keys;
    EXPECT_EQ(layer.GetIndices(vertex, keys), S_OK);
    EXPECT_EQ(layer.GetNbNormals(vertex), keys.Size());
    return keys;
}

/// The x of a normal, which is 0 when it is missing.
double XOf(const KEPPolySurfaceVertexNNormalsLayer& layer, int vertex, int key)
{
    // Starts at -1 so that a failed read that left the normal untouched would be noticed. Stored
    // normals must have an x other than 0 for this check to work.
    KEPMathVector normal(-1, 0, 0);
    const KEPStatus status = layer.Get(vertex, normal, key);
    EXPECT_EQ(status, normal.x == 0 ? E_FAIL : S_OK);
    return normal.x;
}

TEST(KeyedNormals, KeepTheirOrderAndTellLargeKeysApart)
{
    // 2 to the power 24 is where a float stops telling neighbouring integers apart, so keys that
    // passed through a float would merge here.
    constexpr int Large = 1 << 24;
    KEPPolySurfaceVertexNNormalsLayer layer;
    double x = 0;
    // x counts from 1 to 5, so key 9 first gets 2 and then 5. It keeps its place as the second
    // key.
    for (const int key : {7, 9, Large, Large + 1, 9})
        EXPECT_EQ(layer.Set(3, {++x, 0, 0}, key), S_OK);
    EXPECT_THAT(KeysOf(layer, 3), ElementsAre(7, 9, Large, Large + 1));
    EXPECT_THAT(KeysOf(layer, 2), ElementsAre());
    EXPECT_THAT(
        (std::array{XOf(layer, 3, 9), XOf(layer, 3, Large), XOf(layer, 3, 8), XOf(layer, 2, 0), XOf(layer, 4, 7)}),
        ElementsAre(5, 3, 0, 0, 0));

    // Removal need not keep the order of the others: Large + 1 now comes before Large. Each key
    // must still lead to its own normal, 4 and 3.
    layer.Unset(3, 9);
    layer.Unset(3, 7);
    EXPECT_THAT(KeysOf(layer, 3), ElementsAre(Large + 1, Large));
    EXPECT_EQ(XOf(layer, 3, Large + 1), 4);
    layer.Unset(3, Large);
    layer.Unset(3, Large + 1);
    EXPECT_THAT(KeysOf(layer, 3), ElementsAre());

    KEPRawCollint keys;
    // A key already removed, vertex 0, and a vertex past the last one set are all refused.
    EXPECT_THAT((std::array{layer.Unset(3, 7), layer.Set(0, {}, 1), layer.GetIndices(4, keys)}), testing::Each(E_FAIL));
}

TEST(KeyedNormals, AreCarriedByAMeshAndFollowItsMerges)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    const auto layer = KEPAdopt(KEPPolyMeshVertexNNormalsLayer::NewVertexNNormalsLayer(*mesh));
    ASSERT_TRUE(layer);
    // The mesh already carries such a layer, and a second one is not made.
    EXPECT_EQ(KEPPolyMeshVertexNNormalsLayer::NewVertexNNormalsLayer(*mesh), nullptr);
    KEPRef<KEPPolySurfaceVertexNNormalsLayer> found;
    KEPPolyMeshVertexNNormalsLayer::GetVertexNNormalsLayer(*mesh, found.Out());
    EXPECT_EQ(found, layer);

    auto* attribute = KEPPolyAttributeVertexNormal::Cast(mesh->GetVertexAttribute(0));
    // Vertex 1 has key 5 with x 1; vertex 2 has key 5 with x 2 and key 6 with x 3.
    attribute->SetNormal(1, 1, 0, 0, 5);
    attribute->SetNormal(2, 2, 0, 0, 5);
    attribute->SetNormal(2, 3, 0, 0, 6);
    // The observer is a temporary, so the mesh has to hold its own reference after this statement.
    mesh->RegisterObserver(*KEPMake<KEPPolyMeshVertexNNormalsLayerMeshObserver>(*mesh, *layer));
    // Merging a vertex with itself must not lose its normals. The real merge then moves those of 2
    // to 1, where key 5 changes from 1 to 2, key 6 arrives, and vertex 2 is left without keys.
    mesh->MergeVertices(2, 2);
    mesh->MergeVertices(1, 2);
    EXPECT_THAT((std::array{XOf(*layer, 1, 5), XOf(*layer, 1, 6)}), ElementsAre(2, 3));
    EXPECT_THAT(KeysOf(*layer, 2), ElementsAre());
}

TEST(KeyedNormals, AreMadeFromThePlainNormalsOfOtherMeshes)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    const auto proxy = KEPAdopt(KEPPolyProxyMesh::New(*mesh));
    KEPRef<KEPPolySurfaceVertexNNormalsLayer> layer;
    // The proxy cannot carry a layer of its own, and as long as the mesh below has no normals
    // there is nothing to make one from.
    EXPECT_EQ(KEPPolyMeshVertexNNormalsLayer::NewVertexNNormalsLayer(*proxy), nullptr);
    EXPECT_EQ(KEPPolyMeshVertexNNormalsLayer::GetVertexNNormalsLayer(*proxy, layer.Out()), E_FAIL);

    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    mesh->AddVertexNormalLayer();
    mesh->GetVertexNormalLayer(normals.Out());
    normals->Set(4, {1, 0, 0});
    // The plain normals of the mesh are now reached through the proxy, and each is stored under
    // key 0.
    ASSERT_EQ(KEPPolyMeshVertexNNormalsLayer::GetVertexNNormalsLayer(*proxy, layer.Out()), S_OK);
    EXPECT_EQ(XOf(*layer, 4, 0), 1);
}

TEST(KeyedCoords, ReplaceThePairOfTheirKeyOnly)
{
    KEPPolyMeshVertexNUVsLayer layer;
    layer.SetCoords(2, 1, 2, 10);
    layer.SetCoords(2, 3, 4, 11);
    layer.SetCoords(2, 5, 6, 11);
    std::array<double, 4> read{};
    EXPECT_EQ(layer.GetCoords(2, read[0], read[1], 10), S_OK);
    EXPECT_EQ(layer.GetCoords(2, read[2], read[3], 11), S_OK);
    // The failed read must leave 1 and 2 in place, as the comparison below expects them.
    EXPECT_EQ(layer.GetCoords(1, read[0], read[1], 10), E_FAIL);
    EXPECT_THAT(read, ElementsAre(1, 2, 5, 6));
}

TEST(UniqueNormals, ACopyAnswersForEveryVertexAndRefusesWrites)
{
    // The original is released at the end of this statement, so the copy must have its own values.
    KEPPolySurfaceVertexUniqueNormalLayer copy(*KEPMake<KEPPolySurfaceVertexUniqueNormalLayer>(1, 2, 3));
    KEPMathVector normal;
    EXPECT_EQ(copy.Set(1, {}), E_FAIL);
    // The vertex number plays no part in the answer, so even -5 gets the normal.
    EXPECT_EQ(copy.Get(-5, normal.x, normal.y, normal.z), S_OK);
    EXPECT_EQ(normal, KEPMathVector(1, 2, 3));

    KEPPolyVertexUniqueFloatNormalConstLayer assigned(0, 0, 0);
    assigned = KEPPolyVertexUniqueFloatNormalConstLayer(4, 5, 6);
    KEPMathPointf narrow;
    EXPECT_EQ(assigned.Get(99, narrow.x, narrow.y, narrow.z), S_OK);
    EXPECT_EQ(narrow, KEPMathPointf(4, 5, 6));
}

} // namespace

/*
 * Writes layers into plain arrays and copies them between meshes, and pins down how far an
 * operation gets when a layer, a vertex or an iterator is missing. Serialized curve values follow
 * the walk along the curve, not the vertex numbers. Buffers and a map iterator carry over from one
 * call to the next within a test, so the entries left untouched can be checked and the calls
 * cannot be reordered.
 */
#include "gorvik/geometry/curves/KEPPolyLine.h"
#include "gorvik/geometry/layers/transfer/KEPPolyLayerCopiers.h"
#include "gorvik/geometry/layers/transfer/KEPPolyLayerSerializers.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/geometry/copy/DressedMesh.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

TEST(LayerSerializers, WriteACurveInItsOwnOrder)
{
    const auto line = KEPAdopt(KEPPolyLine::New(true, true));
    const KEPPolyCurveVertexTangentLayerSerializer ofTangents;
    const KEPPolyCurveVertexWLayerSerializer ofW;
    float* made = nullptr;
    double w[3] = {};
    int count = 0, vertex = 0;
    EXPECT_EQ(ofTangents.Serialize(*line, made, count), S_FALSE);
    EXPECT_EQ(ofTangents.Serialize(*line, w), E_FAIL);

    line->AppendVertex(vertex);
    line->AppendVertex(vertex);
    // The split puts vertex 3 between 1 and 2, so the output order is 1, 3, 2.
    line->SplitBar(1, 2, vertex);
    KEPRef<KEPIPolyCurveVertexTangentLayer> tangents;
    KEPRef<KEPIPolyCurveVertexWLayer> wValues;
    line->GetVertexTangentLayer(tangents.Out());
    line->GetVertexWLayer(wValues.Out());
    for (const int v : {1, 2, 3}) {
        tangents->Set(v, {1.0 * v, 0, -1.0 * v});
        wValues->Set(v, v / 2.0);
    }
    // Given a null pointer, the serializer allocates the array. count receives the number of
    // floats, nine for three tangents, and the caller must free the array with delete[].
    ASSERT_EQ(ofTangents.Serialize(*line, made, count), S_OK);
    const std::unique_ptr<float[]> owner(made);
    EXPECT_THAT(std::vector(made, made + count), ElementsAre(1, 0, -1, 3, 0, -3, 2, 0, -2));
    EXPECT_EQ(ofW.Serialize(*line, w), S_OK);
    EXPECT_THAT(w, ElementsAre(0.5, 1.5, 1));

    const KEPPolyLine bare({KEPMathPoint()});
    EXPECT_EQ(ofTangents.Serialize(bare, w), E_FAIL);
    EXPECT_EQ(ofW.Serialize(bare, w), S_FALSE);
}

TEST(LayerSerializers, WriteASurfaceWithZerosForWhatCannotBeRead)
{
    const auto mesh = MakeDressedMesh();
    // Vertices 2 and 5 remain, and their values are packed without gaps for the removed ones.
    for (const int vertex : {1, 3, 4})
        mesh->RemoveVertex(vertex);
    const KEPPolySurfaceVertexTextureLayerSerializer ofTexture;
    std::array<double, 6> values{};
    EXPECT_EQ(ofTexture.SerializeTexCoords(*mesh, values.data(), 2), S_OK);
    EXPECT_THAT(values, ElementsAre(32, 42, 35, 45, 0, 0));
    EXPECT_EQ(ofTexture.SerializeTexCoords(*mesh, values.data(), 3), S_OK);
    EXPECT_THAT(values, ElementsAre(32, 42, 52, 35, 45, 55));
    EXPECT_EQ(ofTexture.SerializeTanBinormals(*mesh, nullptr, values.data()), S_OK);
    EXPECT_THAT(values, ElementsAre(0, 72, 0, 0, 75, 0));
    EXPECT_EQ(ofTexture.SerializeTexCoords(*MakeMesh(), values.data(), 2), S_FALSE);

    const KEPPolySurfaceVertexUVLayerSerializer ofUVs;
    EXPECT_EQ(ofUVs.Serialize(*mesh, values.data()), S_OK);
    // Two vertices fill four entries; 75 and 0 are left over from the binormals above.
    EXPECT_THAT(values, ElementsAre(12, 22, 15, 25, 75, 0));
    EXPECT_EQ(ofUVs.Serialize(*MakeMeshWithLayers(), values.data()), E_FAIL);

    struct FromVertexThree final : KEPIPolySurfaceVertexUVConstLayer {
        KEPStatus Get(int vertex, double& u, double& v) const override
        {
            // Values are written even when the read fails, so the zeros expected for vertex 2 show
            // that the output of a failed read is dropped. Vertex 5 is still written after it.
            u = v = vertex;
            return vertex < 3 ? E_FAIL : S_OK;
        }
    };
    EXPECT_EQ(ofUVs.Serialize(FromVertexThree(), *KEPPolyVerticesOf(*mesh), values.data()), E_FAIL);
    EXPECT_THAT(values, ElementsAre(0, 0, 5, 5, 75, 0));
}

TEST(LayerSerializers, AskForTheLayerAndTheIteratorInTheirOrder)
{
    // Texture coordinates ask for the layer first, UVs for the iterator first. Here both are missing.
    struct WithoutIterator final : KEPPolySubMesh {
        explicit WithoutIterator(KEPIPolyMesh& parent) : KEPPolySubMesh(parent) {}
        KEPStatus GetVertexIterator(KEPIPolySurfaceVertexIterator*& iterator) const override
        {
            iterator = nullptr;
            // No other step of this test returns this code, so it reveals that the iterator was
            // asked for first.
            return E_OUTOFMEMORY;
        }
    };
    const auto surface = KEPMake<WithoutIterator>(*MakeMesh());
    double values[3] = {};
    EXPECT_EQ(KEPPolySurfaceVertexTextureLayerSerializer().SerializeTexCoords(*surface, values, 2), S_FALSE);
    EXPECT_EQ(KEPPolySurfaceVertexTextureLayerSerializer().SerializeTanBinormals(*surface, values, values), S_FALSE);
    EXPECT_EQ(KEPPolySurfaceVertexUVLayerSerializer().Serialize(*surface, values), E_OUTOFMEMORY);
}

TEST(LayerCopiers, PositionsStopAtAFailedReadWhichNormalsSkip)
{
    const auto source = MakeDressedMesh(), target = MakeDressedMesh();
    KEPMapOfIntToInt map;
    map[5] = 1;
    map[99] = 2;
    map[4] = 3;

    KEPMapOfIntToIntIterator vertices(map);
    // The map is walked in insertion order: 5 goes to 1, the missing 99 stops the copy, and 4 is
    // not reached, so vertex 3 keeps its x of 3.
    EXPECT_EQ(KEPPolySurfaceVertexPositionLayerCopier().Copy(*source, *target, vertices), E_FAIL);
    EXPECT_EQ(vertices->key, 99);
    EXPECT_THAT((std::array{PositionOf(*target, 1).x, PositionOf(*target, 3).x}), ElementsAre(5, 3));

    // The copier goes on from where the iterator stands: 99 is skipped, 4 goes to 3, and vertex 1
    // keeps its normal because the entry for 5 was already passed.
    EXPECT_EQ(KEPPolySurfaceVertexNormalLayerCopier().Copy(*source, *target, vertices), S_OK);
    EXPECT_TRUE(vertices.End());
    KEPMathVector normals[3];
    for (const int vertex : {1, 2, 3})
        LayersOf(*target).normals->Get(vertex, normals[vertex - 1]);
    EXPECT_THAT((std::array{normals[0].x, normals[1].x, normals[2].x}), ElementsAre(1, 2, 4));

    const auto bare = MakeMesh(), other = MakeMesh();
    EXPECT_EQ(KEPPolySurfaceVertexCoordLayerCopier().Copy(*bare, *other, vertices), S_FALSE);
    EXPECT_FALSE(bare->HasVertexTextureCoordLayer() || other->HasVertexTextureCoordLayer());
}

} // namespace

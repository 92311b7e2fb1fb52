/*
 * Checks a mesh laid over caller-supplied arrays of coordinates, triangles, strips and fans.
 * Buffers holds the arrays and passes their pointers and sizes to a new mesh, so a test fills them
 * first. The tests cover how triangle ids are assigned, what happens when those ids overflow,
 * which vertex indices can be read and which queries are declined. A vertex index is the position
 * of its first coordinate in the array, so vertices are 0, 3, 6 and so on.
 */
#include "gorvik/geometry/meshes/views/KEPPolyRawBuffersMesh.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Assertions.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

#include <map>
#include <numeric>

namespace {

struct Buffers {
    // One array serves several roles: triples for positions, normals and tangents, pairs for both
    // kinds of texture coordinates. The pointers and counts are those at the moment of the call,
    // so resizing a vector afterwards can leave the passed pointers stale.
    KEPRef<KEPPolyRawBuffersMesh> MakeMesh() const
    {
        const auto count = [](const auto& values, int width) { return static_cast<int>(values.size()) / width; };
        return KEPMake<KEPPolyRawBuffersMesh>(
            triples.data(), count(triples, 3), triples.data(), nbNormals, pairs.data(), 0, pairs.data(), 2,
            triples.data(), nullptr, triangles.data(), count(triangles, 3), strips.data(), count(stripLengths, 1),
            stripLengths.data(), fans.data(), count(fanLengths, 1), fanLengths.data(), false);
    }

    std::vector<float> triples;
    std::vector<float> pairs;
    int nbNormals = 0;
    std::vector<int> triangles, strips, stripLengths, fans, fanLengths;
};

TEST(RawBuffersMesh, NumbersTrianglesStripsAndFansInBlocks)
{
    Buffers buffers;
    buffers.triangles = {3, 6, 9};
    buffers.strips = {10, 20, 30, 40, 50, 1, 2, 60, 70, 80};
    buffers.stripLengths = {5, 2, 3};
    buffers.fans = {11, 21, 31, 10, 20, 30, 40};
    buffers.fanLengths = {3, 4};
    const auto mesh = buffers.MakeMesh();
    // Each strip gets as many ids as the longest one needs, 5 - 2 = 3, and each fan 4 - 2 = 2.
    // After the lone triangle 1, strips start at 2, 5 and 8 and fans at 11 and 13; ids that no
    // triangle fills, such as 5 to 7, are not readable. The second triangle of a strip swaps its
    // first two corners to keep the orientation, so 20, 30, 40 becomes 30, 20, 40.
    const std::map<int, Corners> expected = {{1, {3, 6, 9}},     {2, {10, 20, 30}}, {3, {30, 20, 40}},
                                             {4, {30, 40, 50}},  {8, {60, 70, 80}}, {11, {11, 21, 31}},
                                             {13, {10, 20, 30}}, {14, {10, 30, 40}}};

    std::map<int, Corners> readable;
    for (int triangle = -1; triangle < 20; ++triangle) {
        if (Corners corners; mesh->GetTriangle(triangle, corners.data()) == S_OK)
            readable[triangle] = corners;
    }
    EXPECT_EQ(readable, expected);
    std::vector<int> walked;
    for (const int triangle : KEPEach(KEPPolyFacetsOf(*mesh)))
        walked.push_back(triangle);
    EXPECT_THAT(walked, testing::ElementsAre(1, 2, 3, 4, 8, 11, 13, 14));
    EXPECT_EQ(mesh->GetNbTriangles(), 8);
    // Indices 1 and 2 sit in the strip of length 2, which forms no triangle, so the minimum is 3.
    EXPECT_EQ(std::pair(mesh->GetMinVertexIndex(), mesh->GetMaxVertexIndex()), std::pair(3, 80));
    // The first argument counts from 0 and the second from 1: 2 + 2 * 3 = 8, and 11 + 1 * 2 + 1 =
    // 14.
    EXPECT_EQ(std::pair(mesh->MakeStripTriangleIndex(2, 1), mesh->MakeFanTriangleIndex(1, 2)), std::pair(8, 14));
    EXPECT_EQ(mesh->GetMaxNbVertices(), 20);
}

TEST(RawBuffersMesh, HoldsNoTriangleWhenTheirNumbersOverflow)
{
    Buffers buffers;
    buffers.strips.resize(100'000);
    buffers.stripLengths.resize(30'000);
    // One strip of 100,000 makes each of the 30,000 strips reserve 99,998 ids, about 3.0e9 in all,
    // beyond the range of a 32-bit int.
    buffers.stripLengths[0] = 100'000;
    const AssertionRecorder assertions;
    const auto mesh = buffers.MakeMesh();
    EXPECT_EQ(assertions.Count(), 1);
    EXPECT_EQ(mesh->GetNbTriangles(), 0);
    EXPECT_EQ(mesh->GetTriangle(1, Corners().data()), E_FAIL);
    EXPECT_EQ(std::pair(mesh->GetMinVertexIndex(), mesh->GetMaxVertexIndex()), std::pair(1, 0));
}

TEST(RawBuffersMesh, ReadsOnlyValuesThatLieWhollyInTheBuffers)
{
    Buffers buffers;
    buffers.triples.resize(12);
    std::iota(buffers.triples.begin(), buffers.triples.end(), 0.F);
    buffers.pairs = {20, 21, 22, 23, 24, 25, 26, 27};
    buffers.nbNormals = 4;
    buffers.triangles = {-3, 9, 30};
    const auto mesh = buffers.MakeMesh();
    const auto positions = KEPPolyPositionsOf(*mesh);
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    KEPRef<KEPIPolySurfaceVertexUVConstLayer> uvs;
    KEPRef<KEPIPolySurfaceVertexTextureCoordConstLayer> texture;
    mesh->GetVertexNormalLayer(normals.Out());
    mesh->GetVertexUVLayer(uvs.Out());
    mesh->GetVertexTextureCoordLayer(texture.Out());

    std::array<double, 13> v{};
    const auto readAll = [&](int vertex) {
        return std::array{positions->Get(vertex, v[0], v[1], v[2]), normals->Get(vertex, v[3], v[4], v[5]),
                          texture->GetTangent(vertex, v[6], v[7], v[8]), uvs->Get(vertex, v[9], v[10]),
                          texture->GetCoords(vertex, v[11], v[12])};
    };
    // Index 9 is the fourth vertex, so triples give 9, 10, 11 and pairs give their elements 6 and
    // 7, which are 26 and 27.
    EXPECT_THAT(readAll(9), testing::Each(S_OK));
    EXPECT_THAT(v, testing::ElementsAre(9, 10, 11, 9, 10, 11, 9, 10, 11, 26, 27, 26, 27));
    // -3 is negative, 10 is not a multiple of 3, and 12 and 30 start past the 12 floats.
    for (const int outside : {-3, 10, 12, 30})
        EXPECT_THAT(readAll(outside), testing::Each(E_FAIL)) << outside;
    EXPECT_EQ(texture->GetCoords(9, v[0], v[1], v[2]), E_FAIL);
    EXPECT_EQ(texture->GetBinormal(9, v[0], v[1], v[2]), E_FAIL);

    // With 3 normals for 4 vertices the layer offers a single normal, the first triple.
    buffers.nbNormals = 3;
    buffers.MakeMesh()->GetVertexNormalLayer(normals.Out());
    KEPMathVector unique;
    EXPECT_EQ(normals->HasUniqueNormal(unique), S_OK);
    EXPECT_EQ(unique, KEPMathVector(0, 1, 2));
}

TEST(RawBuffersMesh, RefusesEverythingButTrianglesAndLayers)
{
    Buffers buffers;
    buffers.triangles = {0, 3, 6};
    const auto mesh = buffers.MakeMesh();
    auto* positions = KEPIPolyMesh::Unwanted<KEPIPolySurfaceVertexPositionConstLayer>();
    EXPECT_EQ(mesh->GetVertexPositionLayer(positions), S_FALSE);
    EXPECT_EQ(positions, nullptr);

    // Triangle 1 does use these vertices and this bar; false here means that the mesh does not
    // answer such questions.
    EXPECT_FALSE(mesh->IsVertexReferenced(3) || mesh->IsVertexManifold(3) || mesh->IsHoleVertex(3));
    EXPECT_FALSE(mesh->IsBarValid(0, 3) || mesh->IsBarManifold(0, 3) || mesh->IsHoleBar(0, 3));
    KEPRawCollint ids;
    Corners out{};
    KEPMathPoint point;
    EXPECT_THAT((std::array{mesh->GetVertexNeighborsOfVertex(3, ids), mesh->GetTriangleNeighborsOfVertex(3, ids),
                            mesh->GetTriangleNeighborsOfBar(0, 3, out[0], out[1]),
                            mesh->GetTriangleNeighborsOfTriangle(1, out.data()), mesh->GetFaceFromTriangle(1, out[0]),
                            mesh->InvertTriangle(1), mesh->SetVertexPosition(3, point),
                            mesh->GetTrianglePoints(1, point, point, point)}),
                testing::Each(E_FAIL));
}

} // namespace

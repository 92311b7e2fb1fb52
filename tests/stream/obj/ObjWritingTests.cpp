/*
 * Tests the text that KEPPolyFileOBJ writes and what is left on disk when a save fails. The
 * fixture names the output path once, and Put then writes the mesh or body there. Most
 * expectations compare exact text, and TextOf also reads the file back through a second object to
 * show that the triangles survive.
 */
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/geometry/layers/keyed/KEPPolySurfaceVertexNNormalsLayer.h"
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"

#include "tests/support/Files.h"
#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

class ObjWriting : public testing::Test {
protected:
    // Write only sets the path; the file appears with Put, which is why a bad path is reported by
    // Put.
    ObjWriting() { _file.Write(_folder.Path("out.obj")); }

    /// The text that was written, after checking that it reads back to the triangles of the mesh.
    std::string TextOf(const KEPIPolyMesh& mesh)
    {
        KEPPolyFileOBJ reader;
        const auto copy = MakeMesh();
        EXPECT_EQ(reader.Read(_folder.Path("out.obj")), S_OK);
        EXPECT_EQ(reader.Get(copy.Get(), nullptr), S_OK);
        // Compared by position and in any order, because the file numbers vertices anew and
        // grouping may reorder the triangles.
        EXPECT_THAT(PointsOf(*copy), testing::UnorderedElementsAreArray(PointsOf(mesh)));
        return _folder.Read("out.obj");
    }

    // Each triangle keeps the order of its corners, so one that came back turned over would not
    // match.
    static std::vector<std::array<KEPMathPoint, 3>> PointsOf(const KEPIPolyMesh& mesh)
    {
        std::vector<std::array<KEPMathPoint, 3>> points;
        for (const auto& [a, b, c] : CornersOf(mesh))
            points.push_back({PositionOf(mesh, a), PositionOf(mesh, b), PositionOf(mesh, c)});
        return points;
    }

    TemporaryFolder _folder;
    KEPPolyFileOBJ _file;
};

/// One triangle, on vertices 2 to 4: vertex 1 was removed.
KEPRef<KEPPolyMeshImpl> MakeTriangle(bool withNormals)
{
    auto mesh = MakeMesh(KEPIPolyObject::eFloatPrecision, withNormals);
    FillMesh(*mesh, {{9, 9, 9}, {0.1, 0, 0}, {1, 0, 0}, {0, -1, 0}}, {{2, 3, 4}});
    // Leaves a gap in the numbering, so vertices 2, 3 and 4 must be written as 1, 2 and 3.
    mesh->RemoveVertex(1);
    return mesh;
}

TEST_F(ObjWriting, WritesAMeshPlainlyWithTwentyDecimals)
{
    const auto mesh = MakeTriangle(true);
    ASSERT_EQ(_file.Put(*mesh), S_OK);
    // The mesh stores floats, so 0.1 is written as the nearest float, 0.10000000149011611938. This
    // form of Put leaves out the normals although the mesh has them.
    EXPECT_EQ(TextOf(*mesh), "g default\n"
                             "v 0.10000000149011611938 0.00000000000000000000 0.00000000000000000000\n"
                             "v 1.00000000000000000000 0.00000000000000000000 0.00000000000000000000\n"
                             "v 0.00000000000000000000 -1.00000000000000000000 0.00000000000000000000\n"
                             "g face_0\nf 1 2 3\n");
}

TEST_F(ObjWriting, ChoosesTheCornerFormFromTheLayers)
{
    // The number is the vertex that is given texture coordinates, 0 meaning that no layer is asked
    // for. With 4, the last vertex, the corners name coordinates; with 3, vertex 4 stays without
    // any and the plain form is written.
    const std::tuple<bool, int, const char*> cases[] = {
        {false, 0, "f 1 2 3\n"},          {true, 0, "f 1//1 2//2 3//3\n"},
        {false, 4, "f 1/1/ 2/2/ 3/3/\n"}, {true, 4, "f 1/1/1 2/2/2 3/3/3\n"},
        {false, 3, "f 1 2 3\n"},
    };
    for (const auto& [withNormals, lastTextured, expected] : cases) {
        const auto mesh = MakeTriangle(withNormals);
        KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> texture;
        if (lastTextured != 0 && mesh->GetVertexTextureCoordLayer(texture.Out()) == S_OK)
            texture->SetCoords(lastTextured, 0.5, 1);
        ASSERT_EQ(_file.Put(mesh.Get(), nullptr, false, nullptr), S_OK);
        EXPECT_THAT(TextOf(*mesh), EndsWith(expected));
    }
}

TEST_F(ObjWriting, GroupsByFaceWithTheNormalsOfEachFace)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{2, 3, 4}});
    int triangle = 0;
    mesh->AddTriangle(Corners{1, 3, 2}.data(), triangle, 7);
    mesh->AddTriangle(Corners{1, 2, 4}.data(), triangle, 5);
    KEPRef<KEPPolySurfaceVertexNNormalsLayer> normals;
    mesh->AddNewVertexNNormalsLayer(normals.Out());
    // The normals are numbered in this order, which explains the corners below: vertex 1 has
    // normal 1 for face 7 and 2 for face 5, vertex 2 has 3 and 4, vertex 3 has 5 and vertex 4 has
    // 6.
    for (const auto& [vertex, face] : {std::pair(1, 7), {1, 5}, {2, 7}, {2, 5}, {3, 7}, {4, 5}})
        normals->Set(vertex, {0, 0, 1}, face);

    // The reader refuses a file whose material library is absent, so the library must exist before
    // TextOf reads the text back.
    _folder.Write("paints.mtl", "");
    // One name for three groups: the first group written takes it, and the others are called
    // face_5 and face_0.
    const KEPListValKEPUnicodeString names{"floor"};
    const KEPListValKEPMathPointf colors{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0.5F}};
    ASSERT_EQ(_file.Put(mesh.Get(), colors, normals.Get(), true, &names, "paints.mtl"), S_OK);
    const std::string text = TextOf(*mesh);
    EXPECT_THAT(text, StartsWith("# OBJ_groups_are_smooth\ng default\nmtllib ./paints.mtl\nusemtl material_0\n"));
    // The colour follows the position on a vertex line, so the last vertex ends with its blue of
    // 0.5, directly before the first normal.
    EXPECT_THAT(text, HasSubstr(" 0.50000000000000000000\nvn "));
    EXPECT_THAT(text, EndsWith("g floor\nf 1//1 3//5 2//3\ng face_5\nf 1//2 2//4 4//6\ng face_0\nf 2 3 4\n"));
}

TEST_F(ObjWriting, NumbersTheVerticesOfABodyAcrossItsFaces)
{
    const auto body = KEPAdopt(KEPPolyBody::New());
    // A body without faces has nothing to write and is refused.
    EXPECT_EQ(_file.Put(*body), E_FAIL);
    body->MakeFace(*MakeTriangle(true));
    body->MakeFace(*MakeTriangle(false));
    ASSERT_EQ(_file.Put(*body), S_OK);
    // Vertex numbers run on over the whole file: the first face uses 1 to 3 and the second 4 to 6.
    EXPECT_THAT(_folder.Read("out.obj"), testing::AllOf(StartsWith("g default\ng face_1\nv "),
                                                        HasSubstr("f 1 2 3\ng face_2\n"), EndsWith("f 4 5 6\n")));
}

TEST_F(ObjWriting, APutThatFailsLeavesTheEarlierFile)
{
    ASSERT_EQ(_file.Put(*MakeTriangle(false)), S_OK);
    const std::string earlier = _folder.Read("out.obj");
    const auto unchanged = [&] {
        EXPECT_EQ(_folder.Read("out.obj"), earlier);
        // The folder must hold nothing else, so a failed Put may not leave a partial file behind
        // either.
        EXPECT_THAT(_folder.List(), testing::ElementsAre("out.obj"));
    };
    // A body without a triangle mesh.
    EXPECT_EQ(_file.Put(*KEPAdopt(KEPPolyBody::New())), E_FAIL);
    unchanged();

    const auto grid = MakeMesh();
    FillGrid(*grid, 20, 20);
    // The limit is the size of the small file, which the text of the grid exceeds, so the save
    // breaks off while writing.
    EXPECT_TRUE(FailsUnderFileSizeLimit(earlier.size(), [&] { return _file.Put(*grid) == S_OK; }));
    unchanged();
}

TEST_F(ObjWriting, TellsOfEveryFileThatWasNotWritten)
{
    const auto mesh = MakeTriangle(false);
    // No path was ever set on this object.
    EXPECT_EQ(KEPPolyFileOBJ().Put(*mesh), E_FAIL);
    // The first path cannot be opened, as its folder is absent. On Linux /dev/full opens but
    // refuses the data, so the error shows only when it is written out.
    for (const std::string& path : {_folder.Path("absent/out.obj"), std::string("/dev/full")}) {
        _file.Write(path);
        EXPECT_EQ(_file.Put(*mesh), E_FAIL) << path;
    }
}

} // namespace

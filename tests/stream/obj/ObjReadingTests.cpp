/*
 * Tests how OBJ text becomes meshes, groups, materials and bodies. A test writes a file into a
 * temporary folder and reads it into a KEPPolyFileOBJ, which holds the content until Get or
 * FillMeshFromDefaultGroup turns it into triangles. Some tests read several files into the same
 * object, as a failed read must also drop what an earlier one left. KEPPolyBodyFromOBJReader is
 * tested on the whole way from a path to a body.
 */
#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/geometry/layers/keyed/KEPPolySurfaceVertexNNormalsLayer.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/stream/obj/KEPPolyBodyFromOBJReader.h"
#include "gorvik/stream/obj/KEPPolyFileOBJ.h"

#include "tests/support/Files.h"
#include "tests/support/Meshes.h"
#include "tests/support/SparseFiles.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Vertices 1 to 4 without a face. The closing newline lets a test append its own lines directly.
const std::string Square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

class ObjReading : public testing::Test {
protected:
    // Uses the same file name at each call, so a later text takes the place of the earlier one.
    KEPStatus Read(const std::string& text) { return _file.Read(_folder.Write("model.obj", text)); }

    TemporaryFolder _folder;
    KEPPolyFileOBJ _file;
    KEPRef<KEPPolyMeshImpl> _mesh = MakeMesh(KEPIPolyObject::eFloatPrecision, true);
};

KEPMathVector NormalOf(const KEPIPolyMesh& mesh, int vertex)
{
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    mesh.GetVertexNormalLayer(normals.Out());
    KEPMathVector normal;
    EXPECT_EQ(normals->Get(vertex, normal), S_OK);
    return normal;
}

TEST_F(ObjReading, TakesWhatRealToolsWrite)
{
    ASSERT_EQ(Read("\xEF\xBB\xBFv\t+1e1  -2.5E-1 1e-60 0.2 0.3 0.4\r\n"
                   "# " +
                   std::string(500, 'x') +
                   " v 9 9 9\r\n"
                   "f 1 2 3 4 5 # a pentagon, before its vertices\r\n"
                   "v 1 0 0 v 7 7 7\r\n\r\no thing\r\ns off\r\nvp 0.5\r\nl 1 2\r\np 1\r\n"
                   "  v 1 1 0\r\nv 0 1 0\r\nv 0 2 0"),
              S_OK);
    ASSERT_EQ(_file.Get(_mesh.Get(), nullptr), S_OK);
    // The 9 9 9 inside the long comment and the 7 7 7 after a complete vertex add nothing; the
    // last vertex counts although no newline ends it.
    EXPECT_EQ(_mesh->GetNbVertices(), 5);
    // The z of 1e-60 is too small for float precision and becomes 0.
    EXPECT_EQ(PositionOf(*_mesh, 1), KEPMathPoint(10, -0.25, 0));
    EXPECT_EQ(PositionOf(*_mesh, 5), KEPMathPoint(0, 2, 0));
    // A polygon is cut into a fan around its first corner, so n corners give n - 2 triangles:
    // three for the pentagon.
    EXPECT_THAT(CornersOf(*_mesh), ElementsAre(Corners{1, 2, 3}, Corners{1, 3, 4}, Corners{1, 4, 5}));
}

TEST_F(ObjReading, RefusesBadFilesAndThenHoldsNothing)
{
    // Among these are a corner 5 where only four vertices exist, indices of zero and below, an
    // index too large for an int, a coordinate beyond float, normals and texture coordinates that
    // are not there, and a folder in place of a material library.
    for (const char* bad :
         {"f 1 2", "f", "f 1 2 5", "f 0 1 2", "f -1 -2 -3", "f 1 2 99999999999", "f 1 2 3x", "v 1 2", "v 1e99 0 0",
          "vx 1", "vn 0 0 1\nf 1//2 2//1 3//1", "vt 0 0\nf 1/-1 2/1 3/1", "mtllib absent.mtl", "mtllib .", "mtllib"}) {
        // The good read comes first so that S_FALSE below shows that its content was dropped, not
        // that there never was any.
        ASSERT_EQ(Read(Square + "f 1 2 3\n"), S_OK);
        EXPECT_EQ(Read(Square + bad), E_FAIL) << bad;
        EXPECT_EQ(_file.FillMeshFromDefaultGroup(*_mesh, false), S_FALSE) << bad;
    }
    EXPECT_EQ(_file.Read(_folder.Path("absent.obj")), E_FAIL);
    EXPECT_EQ(Read(Square + "f 1/7/-8 2/7/8 3/7/8"), S_OK) << "indices into tables that the file lacks are ignored";
}

TEST_F(ObjReading, SharesAVertexByPositionOrByWholeCorner)
{
    ASSERT_EQ(Read(Square + "vn 0 0 1\nvn 0 1 0\nvt 0.5 0.25 9\nf 1/1/1 2/1/1 3/1/1\nf 1/1/1 3/1/2 4/1/2\n"), S_OK);
    EXPECT_EQ(_file.FillMeshFromDefaultGroup(*_mesh, false), S_OK);
    EXPECT_THAT(CornersOf(*_mesh), ElementsAre(Corners{1, 2, 3}, Corners{1, 3, 4}));
    // The file gives vertex 3 normal 1 in the first triangle and normal 2 in the second; a vertex
    // shared by position keeps the first.
    EXPECT_EQ(NormalOf(*_mesh, 3), KEPMathVector(0, 0, 1));

    const auto split = MakeMesh(KEPIPolyObject::eFloatPrecision, true);
    EXPECT_EQ(_file.FillMeshFromDefaultGroup(*split, true), S_OK);
    // Corner 1/1/1 is the same in both triangles and is shared. 3/1/2 differs from 3/1/1 in its
    // normal and becomes vertex 4, and 4/1/2 becomes vertex 5.
    EXPECT_THAT(CornersOf(*split), ElementsAre(Corners{1, 2, 3}, Corners{1, 4, 5}));
    EXPECT_EQ(NormalOf(*split, 4), KEPMathVector(0, 1, 0));

    KEPRef<KEPIPolySurfaceVertexTextureCoordConstLayer> texture;
    ASSERT_EQ(split->GetVertexTextureCoordLayer(texture.Out()), S_OK);
    // w starts at 1 so that the 0 below must come from the call; the third coordinate 9 of the
    // file is not kept.
    double u = 0, v = 0, w = 1;
    texture->GetCoords(5, u, v, w);
    EXPECT_EQ(KEPMathPoint(u, v, w), KEPMathPoint(0.5, 0.25, 0));
}

TEST_F(ObjReading, KeysNormalsBySmoothGroupOrByTriangle)
{
    const std::string model = Square + "vn 0 0 1\nvn 0 1 0\ng a\nf 1//1 2//1 3//1\ng b\nf 1//2 3//2 4//2\n";
    // With the comment spelled exactly, the normals of group a have key 2. Without its space it is
    // an ordinary comment, and they have the triangle's number, 1.
    for (const auto& [comment, keyOfFirst] :
         {std::pair("# OBJ_groups_are_smooth\n", 2), {"#OBJ_groups_are_smooth\n", 1}}) {
        const auto mesh = MakeMesh();
        // The four vertices already there shift those of the file by four, so its triangle 1, 3, 4
        // comes out as 5, 7, 8.
        FillTetrahedron(*mesh);
        KEPRef<KEPPolySurfaceVertexNNormalsLayer> normals;
        mesh->AddNewVertexNNormalsLayer(normals.Out());
        ASSERT_EQ(Read(comment + model), S_OK);
        ASSERT_EQ(_file.Get(mesh.Get(), normals.Get()), S_OK);

        KEPMathVector normal;
        EXPECT_EQ(CornersOf(*mesh).back(), (Corners{5, 7, 8}));
        EXPECT_EQ(normals->Get(7, normal, keyOfFirst), S_OK);
        EXPECT_EQ(normal, KEPMathVector(0, 0, 1)) << comment;

        // This text has no normals, so a request to fill a normals layer from it fails.
        ASSERT_EQ(Read(Square + "f 1 2 3"), S_OK);
        EXPECT_EQ(_file.Get(mesh.Get(), normals.Get()), E_FAIL);
    }
}

TEST_F(ObjReading, FindsTheMaterialsBesideTheFile)
{
    _folder.Write("my paints.mtl",
                  "newmtl red\r\nKd 1 0 0\r\nNs 500\r\nmap_Kd x.png\r\nnewmtl glass\r\nNs 500\r\nNi 1.5");
    // The library is named last, after the materials are used, and its name holds a space; the
    // names must still be resolved.
    ASSERT_EQ(Read(Square + "usemtl red\ng a\ng b\nusemtl glass\ng c\nusemtl none\nmtllib my paints.mtl\n"), S_OK);

    std::vector<std::string> used;
    for (const ObjGroup& group : _file.GetContent().groups)
        used.push_back(group.name + ":" + _file.GetContent().materials[group.material].name);
    // Groups come last first. Group b takes the glass named after its own line, a keeps the red in
    // force before it, and c falls back to the default because the library has no material "none".
    EXPECT_THAT(used, ElementsAre("c:default", "b:glass", "a:red", "default:red"));

    const std::vector<ObjMaterial>& materials = _file.GetContent().materials;
    EXPECT_THAT(materials[1].diffuse, ElementsAre(1, 0, 0));
    EXPECT_THAT(materials[1].ambient, ElementsAre(0.3F, 0.3F, 0.3F));
    // Both materials say Ns 500 but end at 64 and 0.192, so the other lines of a material have a
    // part in its shininess.
    EXPECT_EQ(materials[1].shininess, 64);
    EXPECT_FLOAT_EQ(materials[2].shininess, 0.192F);
}

TEST_F(ObjReading, MakesAFaceOfEachGroupLastFirst)
{
    KEPRef<KEPPolyBody> body;
    // The second "g a" adds to the first, giving two triangles, and a bare "g" goes back to the
    // default group, whose five corners give three. The empty group makes no face, hence the sizes
    // 1, 2, 3 from last to first.
    const std::string model = Square + "vn 0 0 1\ng a\nf 1 2 3\ng empty\ng b\nf 2 3 4\ng a\nf 1 3 4\ng\nf 1 2 3 4 2";
    ASSERT_EQ(KEPPolyBodyFromOBJReader::Read(_folder.Write("groups.obj", model), body.Out()), S_OK);
    std::vector<int> sizes;
    for (const KEPPolyFace* face : body->GetFaces()) {
        sizes.push_back(face->GetSurface().GetNbFacets());
        EXPECT_TRUE(Poly::HasVertexNormalLayer(face->GetSurface()));
    }
    EXPECT_THAT(sizes, ElementsAre(1, 2, 3));
    EXPECT_TRUE(body->IsNative());

    // Vertices without faces are no error, but the result is an empty reference, even though body
    // held the previous result.
    EXPECT_EQ(KEPPolyBodyFromOBJReader::Read(_folder.Write("points.obj", Square), body.Out()), S_OK);
    EXPECT_FALSE(body);
    EXPECT_EQ(KEPPolyBodyFromOBJReader::Read(_folder.Path("absent.obj"), body.Out()), E_FAIL);
}

TEST_F(ObjReading, AFileBeyondMemoryIsRefusedAndLeavesNothing)
{
    // Gives the object content, so that the S_FALSE after the refusal shows that it was let go.
    ASSERT_EQ(Read(Square + "f 1 2 3\n"), S_OK);
    const std::string path = WriteSparseFile(_folder, "huge.obj", Terabyte, Square + "f 1 2 3\n");
    ASSERT_FALSE(path.empty()) << "the file system makes no sparse file of a terabyte";
    EXPECT_EQ(_file.Read(path), E_OUTOFMEMORY);
    EXPECT_EQ(_file.FillMeshFromDefaultGroup(*_mesh, false), S_FALSE);

    // Nor does a material library of that size give more than a refusal.
    ASSERT_FALSE(WriteSparseFile(_folder, "huge.mtl", Terabyte, "newmtl red\n").empty());
    EXPECT_EQ(Read(Square + "mtllib huge.mtl\nf 1 2 3\n"), E_OUTOFMEMORY);

    KEPRef<KEPPolyBody> body;
    EXPECT_EQ(KEPPolyBodyFromOBJReader::Read(path, body.Out()), E_OUTOFMEMORY);
    EXPECT_FALSE(body);
}

} // namespace

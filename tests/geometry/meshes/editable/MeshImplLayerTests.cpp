/*
 * Checks how the per-vertex and per-bar layers of an editable mesh behave while the mesh is
 * edited, compacted or released. The fixture fills a grid of four vertices, takes references to
 * the built-in layers and writes each vertex's id into its normal, UV and texture coordinates, so
 * that a later read tells which vertex the data came from. References taken before an edit are
 * used again after it, so they have to follow what the mesh does. Two further tests build their
 * own meshes, to cover precision and a mesh without positions.
 */
#include "gorvik/geometry/layers/keyed/KEPPolyAttributeVertexNormal.h"
#include "gorvik/platform/base/KEPEach.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"

#include "tests/support/Meshes.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class MeshImplLayer : public testing::Test {
protected:
    MeshImplLayer()
    {
        FillGrid(*mesh, 1, 1);
        mesh->GetVertexPositionLayer(positions.Out());
        mesh->GetVertexNormalLayer(normals.Out());
        mesh->GetVertexUVLayer(uvs.Out());
        mesh->GetVertexTextureCoordLayer(texture.Out());
        mesh->GetOrientedBarTangentLayer(tangents.Out());
        for (int vertex = 1; vertex <= 4; ++vertex) {
            normals->Set(vertex, KEPMathVector(vertex, 0, 0));
            uvs->Set(vertex, vertex, 0);
            texture->SetCoords(vertex, vertex, 0);
        }
    }

    /// The first number of the normal, the UV and the texture coordinates; -1 for each that cannot be read.
    std::array<double, 3> MarksOf(int vertex) const
    {
        // The -1 survives because a read that fails leaves its output untouched. It cannot be
        // mistaken for data, since the stored marks are zero or a vertex id.
        std::array<double, 3> marks = {-1, -1, -1};
        double other = 0;
        normals->Get(vertex, marks[0], other, other);
        uvs->Get(vertex, marks[1], other);
        texture->GetCoords(vertex, marks[2], other);
        return marks;
    }

    KEPRef<KEPPolyMeshImpl> mesh = MakeMesh(KEPIPolyObject::eFloatPrecision, true, true);
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    KEPRef<KEPIPolySurfaceVertexUVLayer> uvs;
    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> texture;
    KEPRef<KEPIPolySurfaceOrientedBarTangentLayer> tangents;
    KEPMathVector vector;
    int id = 0;
};

TEST_F(MeshImplLayer, DataFollowsItsVertexThroughCompact)
{
    // The texture layer is already built in and is handed to AddLayer as well. The marks expected
    // below show that its data still moves exactly once.
    mesh->AddLayer(*texture, nullptr);
    // Tangents belong to a directed bar: this one runs from 3 to 4. Once vertex 2 is gone, Compact
    // renumbers 3 to 2 and 4 to 3, so the value has to turn up under (2, 3).
    tangents->Set(3, 4, {7, 0, 0});
    tangents->Set(2, 1, {8, 0, 0});
    mesh->RemoveVertex(2);
    mesh->Compact();
    EXPECT_THAT(MarksOf(1), ElementsAre(1, 1, 1));
    EXPECT_THAT(MarksOf(2), ElementsAre(3, 3, 3));
    EXPECT_THAT(MarksOf(3), ElementsAre(4, 4, 4));
    EXPECT_THAT(MarksOf(4), ElementsAre(-1, -1, -1));
    EXPECT_EQ(tangents->Get(2, 3, vector), S_OK);
    EXPECT_EQ(vector.x, 7);
    // The reverse direction of the same bar has no value of its own.
    EXPECT_EQ(tangents->Get(3, 2, vector), S_FALSE);
    // The value written under (2, 1) went with the old vertex 2 and must not reappear on the
    // vertex that now bears that id.
    EXPECT_EQ(tangents->Get(2, 1, vector), S_FALSE);
    EXPECT_EQ(tangents->Remove(2, 3), S_OK);
    EXPECT_EQ(tangents->Remove(2, 3), S_FALSE);
}

TEST_F(MeshImplLayer, AReusedVertexStartsAtZero)
{
    mesh->RemoveVertex(2);
    // While an id is free, writes to it are refused, so nothing can be left there for the next
    // vertex that takes it.
    EXPECT_EQ(positions->Set(2, 1, 1, 1), E_FAIL);
    EXPECT_EQ(normals->Set(2, vector), E_FAIL);
    EXPECT_EQ(uvs->Set(2, 1, 1), E_FAIL);
    // The freed id 2 is handed out again, and the former marks of 2 must read as zero rather than
    // as the old data.
    mesh->AddVertex(id);
    EXPECT_THAT(MarksOf(2), ElementsAre(0, 0, 0));
}

TEST_F(MeshImplLayer, LayersOutliveTheirMesh)
{
    KEPRef<KEPIPolyVertexFloatNormalConstLayer> view;
    mesh->GetVertexNormalLayer(view.Out());
    // The layers stay valid objects because the fixture holds references to them, but without
    // their mesh they refuse these calls.
    mesh.Reset();
    EXPECT_EQ(positions->Set(1, 0, 0, 0), E_FAIL);
    EXPECT_EQ(normals->Get(1, vector), E_FAIL);
    EXPECT_EQ(uvs->Set(1, 0, 0), E_FAIL);
    normals.Reset();
    float x = 0, y = 0, z = 0;
    // The float view reads the stored normals directly. It needs neither the mesh nor the normal
    // layer, whose reference has just been dropped.
    EXPECT_EQ(view->Get(3, x, y, z), S_OK);
    EXPECT_EQ(x, 3);
}

TEST_F(MeshImplLayer, BuiltInLayersAreWalkedFirstAndFoundLast)
{
    // Called without an argument it walks all layers, and with a class id just those of that
    // class.
    const auto walk = [&](auto... classID) {
        KEPRef<KEPIPolyLayerIterator> iterator;
        EXPECT_EQ(mesh->GetLayerIterator(classID..., iterator.Out()), S_OK);
        std::vector<KEPIPolyLayer*> layers;
        for (KEPIPolyLayer* layer : KEPEach(iterator))
            layers.push_back(layer);
        return layers;
    };
    // The mesh that owned this layer is a temporary and is gone after this statement; the layer
    // lives on through the reference.
    const auto added = KEPPolyPositionsOf(*MakeMesh());
    mesh->AddLayer(*added, nullptr);
    EXPECT_THAT(walk(),
                ElementsAre(positions.Get(), normals.Get(), uvs.Get(), texture.Get(), tangents.Get(), added.Get()));
    EXPECT_THAT(walk(added->GetClassID()), ElementsAre(positions.Get(), added.Get()));
    KEPRef<KEPIPolyLayer> found;
    mesh->GetLayer(added->GetClassID(), found.Out());
    // With two layers of one class the lookup yields the one added last, so an added layer hides
    // the built-in one until it is removed.
    EXPECT_EQ(found, added.Get());
    mesh->RemoveLayer(*added);
    mesh->GetLayer(added->GetClassID(), found.Out());
    EXPECT_EQ(found, positions.Get());
}

TEST_F(MeshImplLayer, TheTextureLayerIsMadeOnceAndGrowsOnDemand)
{
    EXPECT_EQ(texture->GetIdentifier(), "DEFAULT_TC_SET");
    EXPECT_EQ(mesh->AddVertexTextureCoordLayer("other"), S_FALSE);
    EXPECT_FALSE(texture->HasTangents());
    EXPECT_EQ(texture->SetTangent(0, 1, 2, 3), E_FAIL);
    // Ids start at 1, so 0 was refused, but 9 is accepted although the mesh has four vertices: the
    // layer grows to hold it.
    EXPECT_EQ(texture->SetTangent(9, 1, 2, 3), S_OK);
    EXPECT_TRUE(texture->HasTangents() && !texture->HasBinormals());
    // Growing for the tangent of 9 also made room for coordinates, so vertex 8 reads as zero
    // instead of failing.
    EXPECT_EQ(MarksOf(8)[2], 0);
    texture->Empty();
    EXPECT_FALSE(texture->HasCoords());
    // After Empty the layer reports no coordinates, yet the value of vertex 2 can still be read.
    EXPECT_EQ(MarksOf(2)[2], 2);
}

TEST_F(MeshImplLayer, HasOneNormalAttribute)
{
    KEPRef<KEPPolySurfaceVertexNNormalsLayer> made, found;
    EXPECT_EQ(mesh->GetVertexNNormalsLayer(found.Out()), S_FALSE);
    EXPECT_EQ(mesh->AddNewVertexNNormalsLayer(made.Out()), S_OK);
    EXPECT_EQ(mesh->AddNewVertexNNormalsLayer(found.Out()), S_FALSE);
    // An attribute registered by hand counts as the same one as that made by
    // AddNewVertexNNormalsLayer, so it is turned down too.
    EXPECT_EQ(mesh->RegisterVertexAttribute(KEPMake<KEPPolyAttributeVertexNormal>().Get()), S_FALSE);
    EXPECT_EQ(mesh->GetVertexNNormalsLayer(found.Out()), S_OK);
    EXPECT_EQ(found, made);
}

// A minimal observer that does no more than store the cell layer it is given. The mesh hands out a
// cell layer once such a record is registered.
struct FaceRecord : KEPIPolyFaceSurface {
    KEPPolyFace* GetFace() const override { return nullptr; }
    KEPStatus GetSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer*& layer) override
    {
        return KEPHandOut(cells, layer);
    }
    KEPIPolySurfaceVertexCellConstLayer* GetCurrentVertexCellLayer() const override { return cells.Get(); }
    void SetSurfaceVertexCellLayer(KEPIPolySurfaceVertexCellConstLayer* layer) override { cells = KEPShare(layer); }

    KEPRef<KEPIPolySurfaceVertexCellConstLayer> cells;
};

TEST_F(MeshImplLayer, AFaceRecordGetsACellLayer)
{
    KEPRef<KEPIPolySurfaceVertexCellLayer> cells;
    EXPECT_EQ(mesh->GetVertexCellLayer(cells.Out()), S_FALSE);
    mesh->RegisterObserver(*KEPMake<FaceRecord>());
    ASSERT_EQ(mesh->GetVertexCellLayer(cells.Out()), S_OK);
    EXPECT_EQ(cells->Set(1, nullptr, 4), S_OK);
    // S_FALSE tells that the vertex already had this value and nothing changed.
    EXPECT_EQ(cells->Set(1, nullptr, 4), S_FALSE);
    EXPECT_EQ(cells->Set(1, nullptr, 5), S_OK);
    KEPPolyCell* cell = nullptr;
    EXPECT_EQ(cells->Get(1, cell, id), S_OK);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(cells->Get(2, cell, id), S_FALSE);
}

TEST(MeshImplPrecision, DecidesWhatIsStored)
{
    for (const auto precision : {KEPIPolyObject::eFloatPrecision, KEPIPolyObject::eDoublePrecision}) {
        const bool isFloat = precision == KEPIPolyObject::eFloatPrecision;
        const auto mesh = MakeMesh(precision);
        FillMesh(*mesh, {{0.1, 0, 0}}, {});
        // In a float mesh 0.1 comes back as about 0.10000000149, which differs from the double
        // 0.1, so an exact comparison shows which type was stored.
        EXPECT_EQ(PositionOf(*mesh, 1).x, isFloat ? 0.1F : 0.1);
        KEPRef<KEPIPolyVertexFloatPositionConstLayer> view;
        EXPECT_EQ(mesh->GetVertexPositionLayer(view.Out()), isFloat ? S_OK : S_FALSE);
    }
}

TEST(MeshImplPrecision, AMeshWithoutPositionsStillHasATopology)
{
    const auto mesh = KEPAdopt(KEPPolyMeshImpl::New());
    FillTetrahedron(*mesh);
    int vertex = 0;
    mesh->RemoveVertex(1);
    // Adding a vertex without a position works here, since topology does not depend on the
    // position layer.
    EXPECT_EQ(mesh->AddVertex(vertex), S_OK);
    mesh->RemoveVertex(2);
    EXPECT_EQ(mesh->Compact(), S_OK);
    KEPMathPoint position;
    KEPMathBox box;
    EXPECT_EQ(mesh->GetVertexPosition(1, position), E_FAIL);
    EXPECT_EQ(mesh->GetBoundingBox(box), S_FALSE);

    EXPECT_EQ(mesh->AddVertexNormalLayer(), S_OK);
    EXPECT_EQ(mesh->AddVertexNormalLayer(), S_FALSE);
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    mesh->GetVertexNormalLayer(normals.Out());
    // Starting from a non-zero vector proves that Get really writes the zero. Vertex 3 existed
    // before the layer was added, so a late layer has to cover the vertices already there.
    KEPMathVector normal(1, 1, 1);
    EXPECT_EQ(normals->Get(3, normal), S_OK);
    EXPECT_EQ(normal, KEPMathVector());
}

} // namespace

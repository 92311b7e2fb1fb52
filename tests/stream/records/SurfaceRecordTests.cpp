/*
 * Sends surfaces through a stream and compares what comes back with what was sent, across
 * versions, filters and mesh classes. An Exchange keeps its two records from one send to the next,
 * so an object sent earlier can be referred to by tag, while a new Exchange starts with nothing
 * known. Where ids may change, the comparison goes by positions and normals at the corners; where
 * they must survive, it goes by the ids themselves. Some cases check the written words one by one,
 * others that a write is refused.
 */
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/tools/KEPPolyTypeVisitors.h"
#include "gorvik/stream/binary/layers/KEPPolyStreamLayers.h"

#include "tests/stream/records/Exchange.h"

namespace {

using namespace RecordTests;
using enum KEPPolyMeshTypeVisitor::MeshType;
using testing::ElementsAre;

/// The position and the normal at each corner of each triangle, which no renumbering changes.
std::vector<KEPMathVector> ShapeOf(const KEPIPolyMesh& mesh)
{
    // A mesh without normals gives positions alone, so losing the normals changes the length of
    // the result and cannot pass as equal.
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    mesh.GetVertexNormalLayer(normals.Out());
    std::vector<KEPMathVector> shape;
    for (const Corners& corners : CornersOf(mesh)) {
        for (const int vertex : corners) {
            shape.push_back(PositionOf(mesh, vertex).ToVector());
            if (normals)
                normals->Get(vertex, shape.emplace_back());
        }
    }
    return shape;
}

std::vector<int> VertexIdsOf(const KEPIPolyMesh& mesh)
{
    return KEPPolyCollectIds(KEPPolyVerticesOf(mesh));
}

std::vector<int> TriangleIdsOf(const KEPIPolyMesh& mesh)
{
    return KEPPolyCollectIds(KEPPolyTrianglesOf(mesh));
}

TEST(SurfaceRecord, HasAFixedLayout)
{
    const auto mesh = MakeMesh();
    FillMesh(*mesh, {{1, 0, 0}, {0, 2, 0}, {}, {}, {0, 0, -1}}, {{1, 2, 3}, {1, 2, 5}});
    // Removing vertex 3 takes triangle 1 along, which leaves the vertices 1, 2 and 5 and the
    // triangle 2.
    mesh->RemoveVertex(3);
    mesh->RemoveVertex(4);
    // The bit patterns of the floats 1, 2 and -1, as the words are compared without converting
    // them.
    const std::uint32_t one = 0x3F800000, two = 0x40000000, minusOne = 0xBF800000;

    Exchange renumbered;
    renumbered.Mesh(*mesh);
    // Tag, header word, three vertices with their positions, then one triangle by ranks. Vertex 5
    // is the third one left, so it becomes rank 2.
    EXPECT_EQ(renumbered.words, (Words{1, 0x20000040, 3, one, 0, 0, 0, two, 0, 0, 0, minusOne, 1, 0, 1, 2}));
    Exchange kept{.filter = KeepIds};
    kept.Mesh(*mesh);
    // The ids 1, 2 and 5 now stand before the positions, and the triangle's id 2 before its
    // corners. The corners are ids less one instead of ranks, so vertex 5 is written as 4.
    EXPECT_EQ(kept.words, (Words{1, 0x20000C40, 3, 1, 2, 5, one, 0, 0, 0, two, 0, 0, 0, minusOne, 1, 2, 0, 1, 4}));

    const auto subMesh = KEPAdopt(KEPPolySubMesh::New(*mesh));
    subMesh->AddParentTriangle(2);
    // The same exchange has already sent the mesh, so the sub-mesh names its parent by tag 1. Its
    // last word is the rank 0 of the parent's sole triangle, whose id is 2.
    kept.Mesh(*subMesh);
    EXPECT_EQ(kept.words, (Words{2, 0x20020000, 1, 3, 1, 0}));
}

TEST(SurfaceRecord, EveryClassComesBackAtEveryVersion)
{
    // The versions lie around the steps at which a class gets a record of its own: 1686 for
    // sub-meshes, 1700 for proxies and 1715 for overlays. From 1704 on, a mesh written in full
    // under the default filter comes back as a read-only compact one.
    for (const int version : {999, 1686, 1700, 1704, 1712, 1715}) {
        for (const unsigned int filter : {AllLayers, KeepVertices, KeepFacets, KeepIds}) {
            SCOPED_TRACE(testing::Message() << version << std::hex << " " << filter);
            const auto mesh = MakeMeshWithHoles();
            const auto proxy = KEPAdopt(KEPPolyProxyMesh::New(*mesh));
            proxy->SetOrientation(false, true);
            const auto subMesh = MakeSubMesh(*proxy);
            const auto compact = KEPAdopt(KEPPolyCompactMesh::New(*mesh));
            const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*compact));
            overlay->SetVertexPosition(5, {7, 7, 7});

            // The class that a view turns into when the version has no record for it and its
            // content is written out instead. Keeping ids of either kind calls for the editable
            // class.
            const auto inFull = filter != AllLayers ? eMeshImpl : (version >= 1704 ? eCompactMeshConst : eCompactMesh);
            const std::pair<const KEPIPolyMesh*, KEPPolyMeshTypeVisitor::MeshType> cases[] = {
                {mesh.Get(), eMeshImpl},
                {proxy.Get(), version >= 1700 ? eProxyMesh : inFull},
                {subMesh.Get(), version >= 1686 ? eSubMesh : inFull},
                {compact.Get(), eCompactMesh},
                {overlay.Get(), version >= 1715 ? eEditableMesh : inFull}};
            // One exchange serves all the cases, and their order matters: a view comes after the
            // mesh it rests on, so its parent is already known by tag.
            Exchange exchange{.version = version, .filter = filter};
            for (const auto& [original, type] : cases) {
                const auto copy = exchange.Mesh(*original);
                ASSERT_TRUE(copy);
                if (original != overlay.Get() || filter == AllLayers || version >= 1715) {
                    EXPECT_EQ(KEPPolyMeshTypeVisitor::Type(*copy), type);
                }
                EXPECT_EQ(copy->GetNbVertices(), original->GetNbVertices());
                EXPECT_THAT(ShapeOf(*copy), testing::UnorderedElementsAreArray(ShapeOf(*original)));
                // With the default filter the triangles keep their order too. Once ids are kept,
                // the order may differ, and only the set of triangles is compared.
                if (filter == AllLayers) {
                    EXPECT_EQ(ShapeOf(*copy), ShapeOf(*original));
                } else if (filter == KeepIds) {
                    EXPECT_THAT(CornersOf(*copy), testing::UnorderedElementsAreArray(CornersOf(*original)));
                    EXPECT_THAT(TriangleIdsOf(*copy), testing::UnorderedElementsAreArray(TriangleIdsOf(*original)));
                }
            }
        }
    }
}

TEST(SurfaceRecord, TheEnvironmentAsksForOverlaysBeforeTheirVersion)
{
    // The switch is read once in a process, so the case runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Called just inside EXPECT_EXIT, so the variable is set in the child process and does not
    // reach the other tests.
    const auto run = [] {
        setenv("DebugKEPPolyBodyOverlay", "1", 1);
        // The count of failures becomes the exit code, so that the parent process sees 0 only if
        // all three versions behaved.
        int failures = 0;
        {
            // The inner scope releases the meshes before std::exit, which does not destroy local
            // objects.
            const auto compact = KEPAdopt(KEPPolyCompactMesh::New(*MakeMeshWithHoles()));
            const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*compact));
            overlay->SetVertexPosition(5, {7, 7, 7});
            for (const int version : {1712, 1714}) {
                Exchange exchange{.version = version};
                const auto copy = exchange.Mesh(*overlay);
                failures += !copy || KEPPolyMeshTypeVisitor::Type(*copy) != eEditableMesh ||
                            ShapeOf(*copy) != ShapeOf(*overlay);
            }
            Exchange older{.version = 1704};
            // Even with the switch on, version 1704 must not give an overlay back.
            failures += KEPPolyMeshTypeVisitor::Type(*older.Mesh(*overlay)) == eEditableMesh;
        }
        std::exit(failures);
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}
TEST(SurfaceRecord, ASecondWriteIsABackReferenceFromItsLevelOn)
{
    const auto mesh = MakeMeshWithHoles();
    Exchange exchange{.version = 1700};
    const auto first = exchange.Mesh(*mesh);
    // The second write consists of the tag and a bare header word, and the reader answers it with
    // the very object that it made the first time.
    EXPECT_EQ(exchange.Mesh(*mesh), first);
    EXPECT_EQ(exchange.writeStatus, S_FALSE);
    EXPECT_THAT(exchange.words, ElementsAre(1, 0x20000000));

    // One version earlier there are no such references, so the mesh is written in full again under
    // the new tag 2.
    exchange.version = 1699;
    EXPECT_NE(exchange.Mesh(*mesh), first);
    EXPECT_EQ(exchange.words.front(), 2U);
}

TEST(SurfaceRecord, CarriesUVsAndTexturesUnlessAFilterDropsThem)
{
    const auto mesh = MakeMeshWithHoles();
    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> texture;
    mesh->GetVertexTextureCoordLayer(texture.Out());
    texture->SetCoords(8, 0.25, 0.5, 0.75);
    texture->SetBinormal(8, 1, 2, 3);
    texture->SetScale(2.5);
    // The vertices 2, 3, 4, 5, 6 and 8 come back as 1 to 6, as 1 and 7 are missing, so vertex 8 is
    // read as 6.
    const int vertexAsRead = 6;

    Exchange exchange;
    const KEPRef<const KEPIPolyMesh> copy = exchange.Mesh(*mesh);
    EXPECT_EQ(exchange.words[1], 0x200002D0U);
    KEPRef<KEPIPolySurfaceVertexUVConstLayer> uvs;
    KEPRef<KEPIPolySurfaceVertexTextureCoordConstLayer> read;
    ASSERT_EQ(copy->GetVertexUVLayer(uvs.Out()), S_OK);
    ASSERT_EQ(copy->GetVertexTextureCoordLayer(read.Out()), S_OK);
    std::array<double, 9> values{};
    uvs->Get(vertexAsRead, values[0], values[1]);
    read->GetCoords(vertexAsRead, values[2], values[3], values[4]);
    read->GetBinormal(vertexAsRead, values[5], values[6], values[7]);
    read->GetScale(values[8]);
    // The first two values are the UVs that the mesh was made with, 0.1 * 8 and -8; the others
    // were set above.
    EXPECT_THAT(values, ElementsAre(0.8, -8, 0.25, 0.5, 0.75, 1, 2, 3, 2.5));
    EXPECT_FALSE(read->HasTangents());

    // At this version the proxy is written out in full, so the texture has to be fetched through
    // the view.
    const KEPRef<const KEPIPolyMesh> inFull = Exchange{.version = 999}.Mesh(*KEPAdopt(KEPPolyProxyMesh::New(*mesh)));
    ASSERT_EQ(inFull->GetVertexTextureCoordLayer(read.Out()), S_OK);
    read->GetCoords(vertexAsRead, values[0], values[1]);
    EXPECT_EQ(std::pair(values[0], values[1]), std::pair(0.25, 0.5));
    read.Reset();

    const unsigned int positions = KEPPolyStreamOptions::ePositions;
    // The filter is applied once by the writer and once by the reader alone, and both must leave
    // the same bare mesh.
    for (Exchange filtered : {Exchange{.filter = positions}, Exchange{.readFilter = positions}}) {
        const KEPRef<const KEPIPolyMesh> bare = filtered.Mesh(*mesh);
        EXPECT_EQ(PositionOf(*bare, vertexAsRead), PositionOf(*mesh, 8));
        EXPECT_FALSE(Poly::HasVertexNormalLayer(*bare));
        EXPECT_EQ(bare->GetVertexUVLayer(uvs.Out()), S_FALSE);
        EXPECT_EQ(bare->GetVertexTextureCoordLayer(read.Out()), S_FALSE);
    }
}

/// A 3 x 3 grid whose vertices share the normal (0, 0, 1).
void FillGridWithOneNormal(KEPPolyCompactMesh& mesh)
{
    FillGrid(mesh, 3, 3);
    // The layer is added as one normal for the whole mesh, so setting it at vertex 1 sets it for
    // all.
    mesh.AddVertexNormalLayer(true);
    KEPRef<KEPIPolySurfaceVertexNormalLayer> normals;
    mesh.GetVertexNormalLayer(normals.Out());
    normals->Set(1, {0, 0, 1});
}

KEPRef<KEPPolyCompactMesh> MakeCompactGridWithOneNormal()
{
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(0, 0, false, false));
    FillGridWithOneNormal(*mesh);
    return mesh;
}

KEPRef<KEPPolyCompactMeshConst> MakeReadOnlyGridWithOneNormal()
{
    const auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
    // The read-only mesh is filled through the builder that Initialize hands out, so the filling
    // has to come before Finalize takes the builder back.
    KEPPolyCompactMesh* builder = mesh->Initialize(KEPIPolyObject::eFloatPrecision, 0, 0, false, false);
    FillGridWithOneNormal(*builder);
    mesh->Finalize(builder);
    return mesh;
}

/// The normal that all the mesh's vertices share, if they share one.
std::optional<KEPMathVector> SharedNormalOf(const KEPIPolyMesh& mesh)
{
    KEPRef<KEPIPolySurfaceVertexNormalConstLayer> normals;
    KEPMathVector normal;
    // A missing layer ends the test here, before the null reference would be used. Normals that
    // differ also give no value.
    if (mesh.GetVertexNormalLayer(normals.Out()) != S_OK || normals->HasUniqueNormal(normal) != S_OK)
        return std::nullopt;
    return normal;
}

TEST(SurfaceRecord, KeepsAUniqueNormalShared)
{
    const KEPRef<KEPIPolyMesh> meshes[] = {MakeCompactGridWithOneNormal(), MakeReadOnlyGridWithOneNormal()};
    for (const auto& mesh : meshes) {
        for (const int version : {999, 1700, 1704, 1715}) {
            SCOPED_TRACE(testing::Message() << KEPPolyMeshTypeVisitor::Type(*mesh) << ", version " << version);
            Exchange exchange{.version = version};
            const auto copy = exchange.Mesh(*mesh);
            EXPECT_EQ(ShapeOf(*copy), ShapeOf(*mesh));
            // Tag, header and vertex count, 16 positions, a single normal, the triangle count and
            // 18 triangles make 109 words. A normal for each vertex would take 48 words instead of
            // 3.
            EXPECT_EQ(exchange.words.size(), 3U + 3 * 16 + 3 + 1 + 3 * 18);
            EXPECT_EQ(SharedNormalOf(*copy), KEPMathVector(0, 0, 1));
            // Written again, the copy still writes its normal once.
            Exchange again{.version = version};
            EXPECT_EQ(ShapeOf(*again.Mesh(*copy)), ShapeOf(*mesh));
            EXPECT_EQ(again.words, exchange.words);
        }
    }

    const auto compact = MakeCompactGridWithOneNormal();
    KEPMathStream out;
    // Without records a surface is streamed by itself, and this path has to keep the normal shared
    // as well.
    ASSERT_EQ(KEPPolyStreamSurface(out, *compact, AllLayers), S_OK);
    KEPMathStream in(out.GetBytes());
    KEPRef<KEPPolyCompactMesh> alone;
    ASSERT_EQ(KEPPolyUnstreamSurface(in, alone.Out(), AllLayers), S_OK);
    EXPECT_EQ(SharedNormalOf(*alone), KEPMathVector(0, 0, 1));
    EXPECT_EQ(ShapeOf(*alone), ShapeOf(*compact));

    // Normals that the filter drops are not shared either.
    Exchange withoutNormals{.readFilter = AllLayers & ~static_cast<unsigned int>(KEPPolyStreamOptions::eNormals)};
    EXPECT_FALSE(SharedNormalOf(*withoutNormals.Mesh(*compact)));

    // An overlay on it writes its own normal once too, and shares it again with the parent that comes back.
    const auto overlay = MakeEditedOverlay(*compact);
    Exchange withParent;
    // The parent goes first, so that the overlay refers to it and the words checked below are the
    // overlay's own.
    withParent.Mesh(*compact);
    const auto overlayCopy = withParent.Mesh(*overlay);
    EXPECT_EQ(ShapeOf(*overlayCopy), ShapeOf(*overlay));
    EXPECT_EQ(withParent.words[1], 0x2004200EU);
    EXPECT_EQ(SharedNormalOf(*overlayCopy), KEPMathVector(0, 0, 1));
}

TEST(OverlayRecord, KeepsEveryIdThroughAChainOfOverlays)
{
    const auto mesh = MakeMeshWithHoles();
    const auto lower = MakeEditedOverlay(*mesh);
    const auto upper = KEPAdopt(KEPPolyEditableMesh::New(*lower));
    int middle = 0;
    ASSERT_EQ(upper->SplitBar(15, 16, middle), S_OK);
    upper->MergeVertices(9, 13);
    upper->RemoveVertex(13);

    Exchange exchange;
    // Only the upper overlay is sent, and what lies under it travels along. The filter asks for no
    // ids to be kept, yet the mesh at the bottom has holes, so its ids must survive for those of
    // the overlays to stay right.
    const auto copy = exchange.Mesh(*upper);
    ASSERT_TRUE(copy);
    EXPECT_EQ(VertexIdsOf(*copy), VertexIdsOf(*upper));
    EXPECT_EQ(TriangleIdsOf(*copy), TriangleIdsOf(*upper));
    EXPECT_EQ(CornersOf(*copy), CornersOf(*upper));
    EXPECT_EQ(ShapeOf(*copy), ShapeOf(*upper));

    // Sent over the same exchange, so the line and the sub-mesh rest on the copy made above and
    // must find the same ids in it.
    const auto line = MakeLineOn(*upper, {15, middle, 16});
    EXPECT_EQ(SurfaceVerticesAlong(*exchange.Curve(*line)->CastToSurfaceVertexLine()), SurfaceVerticesAlong(*line));
    const auto subMesh = MakeSubMesh(*upper);
    EXPECT_EQ(TriangleIdsOf(*exchange.Mesh(*subMesh)), TriangleIdsOf(*subMesh));
}

TEST(OverlayRecord, KeepsTheVerticesThatItShowsBesidesThoseOfItsTriangles)
{
    // The lower overlay shows the square's four corners and a new vertex of no triangle; the parent's vertex 5, of no
    // triangle either, it does not show.
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 1, 1);
    int unused = 0;
    ASSERT_EQ(mesh->AddVertex({2, 2, 0}, unused), S_OK);
    const auto lower = KEPAdopt(KEPPolyEditableMesh::New(*mesh));
    int added = 0;
    ASSERT_EQ(lower->AddVertex({3, 3, 0}, added), S_OK);
    // Vertex 5 and the id 99 are asked for as well, but the lower overlay shows neither, so they
    // do not appear in the upper one.
    const int shown[] = {added, unused, 99};
    const auto upper = KEPAdopt(KEPPolyEditableMesh::New(*lower, shown));
    EXPECT_EQ(VertexIdsOf(*upper), (std::vector<int>{added, 1, 2, 3, 4}));
    int ownVertex = 0;
    ASSERT_EQ(upper->AddVertex({4, 4, 0}, ownVertex), S_OK);
    // New ids count down, so a vertex of the upper overlay lies below the one added to the lower
    // overlay.
    EXPECT_LT(ownVertex, added);

    const auto copy = Exchange().Mesh(*upper);
    ASSERT_TRUE(copy);
    EXPECT_EQ(VertexIdsOf(*copy), VertexIdsOf(*upper));
    EXPECT_EQ(ShapeOf(*copy), ShapeOf(*upper));

    // Its new ids count down from below a vertex that it no longer shows, which the reader could not tell.
    const auto emptied = KEPAdopt(KEPPolyEditableMesh::New(*lower, shown));
    ASSERT_EQ(emptied->RemoveVertex(added), S_OK);
    // As long as the overlay has no new vertex of its own, nothing depends on where its ids would
    // start, and the copy comes back.
    EXPECT_EQ(VertexIdsOf(*Exchange().Mesh(*emptied)), VertexIdsOf(*emptied));
    ASSERT_EQ(emptied->AddVertex({4, 4, 0}, ownVertex), S_OK);
    EXPECT_FALSE(Exchange().Mesh(*emptied));
}

TEST(OverlayRecord, WritesOnlyTheMovedPositionsWhileThatIsShorter)
{
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 9, 9);
    // The grid has 100 vertices, and a position takes six words. A moved vertex adds one word to
    // name it, so 74 of them take 7 + 1 + 518 = 526 words. From 75 on, all positions are written,
    // which makes 607.
    for (const auto& [nbMoved, nbWords] : {std::pair(1, 7 + 1 + 7), {74, 7 + 1 + 74 * 7}, {75, 7 + 100 * 6}}) {
        const auto overlay = KEPAdopt(KEPPolyEditableMesh::New(*mesh));
        for (int vertex = 1; vertex <= nbMoved; ++vertex)
            overlay->SetVertexPosition(vertex, {0.1, 0, 1.0 * vertex});
        Exchange exchange;
        // Sending the parent first keeps it out of the count, as the exchange holds the words of
        // its last send.
        exchange.Mesh(*mesh);
        EXPECT_EQ(ShapeOf(*exchange.Mesh(*overlay)), ShapeOf(*overlay));
        EXPECT_EQ(std::ssize(exchange.words), nbWords);
    }
}

TEST(SurfaceRecord, RefusesWhatCouldNotBeReadBack)
{
    const auto mesh = MakeMeshWithHoles();
    const auto overlay = MakeEditedOverlay(*mesh);
    EXPECT_FALSE((Exchange{.version = 1704, .filter = KeepVertices}.Mesh(*overlay))) << "negative ids";
    // At this version a sub-mesh does go through when its parent was sent before, as in the test
    // of every class. Here the parent is unknown and would have to be written along with it.
    EXPECT_FALSE(Exchange{.version = 1686}.Mesh(*MakeSubMesh(*mesh))) << "no dependency records yet";

    Exchange exchange;
    exchange.Mesh(*mesh);
    // Too late for the mesh, which was sent under the default filter and has already been
    // renumbered. The overlay's ids would point to the wrong vertices of that copy.
    exchange.filter = KeepIds;
    EXPECT_FALSE(exchange.Mesh(*overlay)) << "renumbered parent";
    EXPECT_FALSE(exchange.Mesh(*KEPAdopt(KEPPolyEditableMesh::New(*MakeSubMesh(*mesh))))) << "renumbered root";
    const auto stray = MakeSubMesh(*mesh);
    stray->AddParentTriangle(1);
    EXPECT_FALSE(Exchange().Mesh(*stray)) << "a triangle that the parent lacks";
    // Vertex 16 is still a corner of some triangle, which then has no vertex to refer to.
    overlay->RemoveVertex(16);
    EXPECT_FALSE(Exchange().Mesh(*overlay)) << "a triangle without its vertex";

    KEPRef<KEPIPolyMesh> chain = mesh;
    for (int length = 1; length <= 129; ++length) {
        chain = KEPAdopt(KEPPolyProxyMesh::New(*chain));
        // The bound is checked from both sides: a chain of 128 proxies still passes, and one more
        // is refused.
        if (length >= 128) {
            EXPECT_EQ(bool(Exchange().Mesh(*chain)), length == 128);
        }
    }
}

TEST(LayerSection, KeepsFlagsAndTheBytesOfUnknownLayers)
{
    const auto mesh = MakeMeshWithHoles();
    mesh->AddLayer(*KEPMake<KEPPolySurfaceFlagLayer>(3, 17), nullptr);
    mesh->AddLayer(*KEPMake<KEPPolyDummyLayer>(0x04030201), nullptr);

    Exchange first;
    const auto copy = first.Mesh(*mesh);
    KEPRef<KEPIPolyLayer> layer;
    ASSERT_EQ(copy->GetLayer(KEPPolySurfaceFlagLayer::GetFlagLayerID(), layer.Out()), S_OK);
    const auto& flags = dynamic_cast<const KEPPolySurfaceFlagLayer&>(*layer);
    EXPECT_EQ(std::pair(flags.GetCheckerVersion(), flags.GetOriginLabel()), std::pair(3, 17));
    // A layer whose kind the reader does not know comes back as a black box with the original
    // class id and bytes. The value 0x04030201 is stored lowest byte first, hence 1, 2, 3, 4.
    ASSERT_EQ(copy->GetLayer(KEPPolyBlackBoxLayer::GetBlackBoxClassID(), layer.Out()), S_OK);
    const auto& box = dynamic_cast<const KEPPolyBlackBoxLayer&>(*layer);
    EXPECT_EQ(box.GetStoredClassID(), KEPPolyDummyLayer::GetDummyClassID());
    EXPECT_THAT(box.GetBytes(), ElementsAre(1, 2, 3, 4));

    Exchange second;
    second.Mesh(*copy);
    // Writing the black box again gives the same words as the original layer, so data passes
    // unchanged through a program that does not understand it.
    EXPECT_EQ(second.words, first.words);
    // Before version 1712 the flag layer is left out of the stream.
    EXPECT_FALSE(Exchange{.version = 1711}.Mesh(*mesh)->HasLayer(KEPPolySurfaceFlagLayer::GetFlagLayerID()));

    const auto other = MakeMesh();
    other->AddLayer(*KEPMake<KEPPolyBlackBoxLayer>(_GUID{}, 0), nullptr);
    EXPECT_FALSE(Exchange().Mesh(*other)->HasLayer(KEPPolyBlackBoxLayer::GetBlackBoxClassID()));
}

TEST(LayerSection, LeavesOutTheTextureCoordinatesOfTheSurfaceItself)
{
    constexpr std::uint32_t LayerSectionBit = 1U << 12;
    const auto mesh = MakeMeshWithHoles();
    const auto compact = KEPAdopt(KEPPolyCompactMesh::New(*mesh));
    const struct {
        const char* name;
        // Runs when its case is reached, not when the table is built. The changes add up: the
        // third case writes the compact mesh that already got its default set in the second.
        std::function<void()> addLayer;
        const KEPIPolyMesh& written;
        bool hasLayerSection;
    } cases[] = {
        {"editable", [&] { mesh->AddVertexTextureCoordLayer(KEPPolyDefaultTextureSet); }, *mesh, false},
        {"compact", [&] { compact->AddVertexTextureCoordLayer(2, KEPPolyDefaultTextureSet); }, *compact, false},
        {"compact, another set", [&] { compact->AddVertexTextureCoordLayer(1, KEPUnicodeString("OTHER")); }, *compact,
         true},
    };
    for (const auto& [name, addLayer, written, hasLayerSection] : cases) {
        SCOPED_TRACE(name);
        addLayer();
        Exchange exchange;
        exchange.Mesh(written);
        // The word after the tag is the header word, whose bit tells whether a layer section
        // follows.
        EXPECT_EQ((exchange.words[1] & LayerSectionBit) != 0, hasLayerSection);
    }
}

TEST(SingleMesh, ComesBackOnlyAsTheClassAskedFor)
{
    const auto overlay = MakeEditedOverlay(*MakeMeshWithHoles());
    for (const int version : {1700, 1704, 1715}) {
        KEPMathStream out;
        out.SetVersion(version);
        ASSERT_EQ(KEPPolyStreamSurface(out, *overlay, AllLayers), S_OK);

        KEPMathStream in(out.GetBytes());
        KEPRef<KEPPolyEditableMesh> copy;
        // Asked for by its class, the overlay comes back as an overlay even at versions 1700 and
        // 1704, where sending it through the records gives a mesh in full.
        ASSERT_EQ(KEPPolyUnstreamSurface(in, copy.Out(), AllLayers), S_OK);
        EXPECT_EQ(ShapeOf(*copy), ShapeOf(*overlay));

        // A second stream over the same bytes, since the first has been read to its end. Asking
        // for another class must fail and leave the reference empty.
        KEPMathStream again(out.GetBytes());
        KEPRef<KEPPolyMeshImpl> wrong;
        EXPECT_EQ(KEPPolyUnstreamSurface(again, wrong.Out(), AllLayers), E_FAIL);
        EXPECT_FALSE(wrong);
    }
}

} // namespace

#include "gorvik/body/frames/KEPPolyBodyPreAllocatedFrameLayers.h"
#include "gorvik/body/walks/KEPPolyCellQueries.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/points/KEPPolySurfaceVertex.h"
#include "gorvik/operations/checks/KEPPolyBodyComparator.h"
#include "gorvik/operations/checks/KEPPolyBodyValidity.h"
#include "gorvik/operations/copy/KEPPolyBodyCopierIndicesObserver.h"
#include "gorvik/operations/observers/KEPPolyBodyObserverProxies.h"
#include "gorvik/platform/interfaces/KEPPolyQueries.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

#include "tests/support/Bodies.h"
#include "tests/support/BodyEventRecorder.h"

namespace {

constexpr std::array Implementations{KEPPolyBodyCopier::eEditableMesh, KEPPolyBodyCopier::eCompactMesh};

struct Excluding final : KEPPolyBodyCopier::Filter {
    explicit Excluding(const KEPPolyCell* cell) : excluded(cell) {}
    bool IsExcluded(KEPPolyCell* cell) override { return cell == excluded; }
    const KEPPolyCell* excluded;
};

KEPMathPoint PositionOf(const KEPPolyVertex* vertex)
{
    KEPMathPoint position;
    EXPECT_EQ(KEPPolyGetAPoint(vertex)->GetPosition(position), S_OK);
    return position;
}

const KEPMapOfIntToInt& IndicesOf(const KEPMapOfPtrToPtr* maps, const KEPPolyCell* cell)
{
    return *static_cast<const KEPMapOfIntToInt*>(maps->GetOr(cell));
}

void ExpectSameFaces(const KEPPolyBody& source, const KEPPolyBody& copy,
                     const KEPPolyBodyCopierIndicesObserver& indices)
{
    const KEPMapOfPtrToPtr *vertices = nullptr, *triangles = nullptr;
    ASSERT_EQ(indices.GetFaceVertexIndicesMap(vertices), S_OK);
    ASSERT_EQ(indices.GetFaceTriangleIndicesMap(triangles), S_OK);
    for (int position = 1; KEPPolyFace * face : source.GetFaces()) {
        KEPPolyFace& newFace = *copy.GetFace(position++);
        EXPECT_EQ(newFace.GetNbOrbit01(), face->GetNbOrbit01());
        for (const int triangle : KEPEach(KEPPolyTrianglesOf(MeshOf(*face)))) {
            Corners corners{}, newCorners{};
            MeshOf(*face).GetTriangle(triangle, corners.data());
            ASSERT_EQ(MeshOf(newFace).GetTriangle(IndicesOf(triangles, face).GetOr(triangle), newCorners.data()), S_OK);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(IndicesOf(vertices, face).GetOr(corners[i]), newCorners[i]);
                EXPECT_EQ(::PositionOf(MeshOf(newFace), newCorners[i]), ::PositionOf(MeshOf(*face), corners[i]));
            }
        }
    }
}

TEST(BodyCopier, CopiesEveryKindOfBody)
{
    for (const auto implementation : Implementations) {
        for (const auto& source :
             {MakeCubeBody(), MakeGridBody(3), MakeThreeFacesOnOneEdgeBody(), MakeFaceWithHoleBody(),
              MakeTwoFacesOnOneMeshBody(), MakeWireBody(), MakeWireBody(3, true), MakeFacesOnlyBody()}) {
            KEPRef<KEPPolyBody> copy;
            KEPPolyBodyCopierIndicesObserver indices;
            ASSERT_EQ(KEPPolyBodyCopier(implementation).Copy(*source, nullptr, copy.Out(), &indices), S_OK);
            ASSERT_TRUE(IsSoundBody(*copy));
            EXPECT_TRUE(IsGeometryTogether(*copy));
            ASSERT_EQ(copy->GetNbCells(), source->GetNbCells());
            ExpectSameFaces(*source, *copy, indices);
            for (int i = 1; i <= source->GetNbVertices(); ++i) {
                EXPECT_EQ(PositionOf(copy->GetVertex(i)), PositionOf(source->GetVertex(i)));
                // The vertex of a wire is copied onto a free point, which is a fan of its own.
                if (source->GetNbFaces() != 0) {
                    EXPECT_EQ(copy->GetVertex(i)->GetNbOrbits(), source->GetVertex(i)->GetNbOrbits());
                }
            }
            for (int i = 1; i <= source->GetNbEdges(); ++i)
                EXPECT_EQ(copy->GetEdge(i)->GetNbOrbits(), source->GetEdge(i)->GetNbOrbits());
            EXPECT_EQ(KEPPolyBodyComparator().Compare(*source, *copy), 0);
            EXPECT_EQ(KEPPolyIsValid(*copy), KEPPolyIsValid(*source));
            EXPECT_EQ(KEPPolyIsTopologicallyWatertight(*copy), KEPPolyIsTopologicallyWatertight(*source));
        }
    }
}

TEST(BodyCopier, ReportsFacesThenVerticesThenEdgesAndWhatItLeftOut)
{
    const auto source = MakeGridBody(1);
    const auto traceOf = [&](const KEPPolyCell* excluded) {
        BodyEventRecorder recorder;
        KEPPolyBodyUnaryObserverProxy proxy(recorder);
        Excluding filter(excluded);
        KEPRef<KEPPolyBody> copy;
        EXPECT_EQ(KEPPolyBodyCopier().Copy(*source, nullptr, copy.Out(), &proxy, &filter), S_OK);
        EXPECT_TRUE(IsSoundBody(*copy));
        return recorder.trace;
    };
    EXPECT_EQ(traceOf(nullptr), "(fFuVuVuVuVueEueEueEueEuR)");
    EXPECT_EQ(traceOf(source->GetVertex(1)), "(fFuVuVuVueEeEueEueER)");
    EXPECT_EQ(traceOf(source->GetFace(1)), "(VVVVeEeEeEeER)");
}

TEST(BodyCopier, PlacesAndTexturesAFaceWithALoneVertex)
{
    const auto mesh = KEPAdopt(KEPPolyCompactMesh::New(6, 2, false, false));
    mesh->AddVertexTextureCoordLayer(1, KEPPolyDefaultTextureSet);
    FillMesh(*mesh, {{9, 9, 9}, {5, 5, 5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{3, 4, 5}});
    KEPRef<KEPIPolySurfaceVertexTextureCoordLayer> texture;
    ASSERT_EQ(mesh->GetVertexTextureCoordLayer(texture.Out()), S_OK);
    texture->SetCoords(3, 0.5, 0);
    const auto source = KEPAdopt(KEPPolyBody::NewNative());
    source->MakeFaceVertex(*source->MakeFace(*mesh), *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 2)));
    const auto shift = KEPMathTransformation::Translation({1, 2, 3});

    for (const auto implementation : Implementations) {
        KEPRef<KEPPolyBody> copy;
        KEPMapOfPtrToPtr cells;
        ASSERT_EQ(KEPPolyBodyCopier(implementation).Copy(*source, copy.Out(), &cells, &shift), S_OK);
        EXPECT_EQ(cells.GetOr(source->GetVertex(1)), copy->GetVertex(1));
        EXPECT_EQ(PositionOf(copy->GetVertex(1)), KEPMathPoint(6, 7, 8));
        KEPIPolyMesh& newMesh = MeshOf(*copy->GetFace(1));
        EXPECT_EQ(newMesh.GetNbVertices(), 4);
        double u = 0, v = 0;
        ASSERT_EQ(newMesh.GetVertexTextureCoordLayer(texture.Out()), S_OK);
        texture->GetCoords(1, u, v);
        EXPECT_EQ(u, 0.5);
    }
}

TEST(BodyCopier, CopiesAnEdgeThatRunsAlongItsFaceThreeTimes)
{
    // Three sides of one edge follow each other round the face, so that the neighbour of a side is the edge itself.
    const auto source = KEPAdopt(KEPPolyBody::NewNative());
    const auto mesh = MakeMesh();
    FillGrid(*mesh, 2, 1);
    KEPPolyFace& face = *source->MakeFace(*mesh);
    KEPPolyVertex& start = *source->MakeFaceVertex(face, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 1)));
    KEPPolyVertex& end = *source->MakeFaceVertex(face, *KEPAdopt(KEPPolySurfaceVertex::New(*mesh, 3)));
    KEPPolyEdge* edge = source->MakeFaceEdge(face, start, nullptr, end, nullptr, *MakeLineOn(*mesh, {1, 2, 3}));
    ASSERT_TRUE(edge);
    ASSERT_EQ(source->FaceAddEdge(face, nullptr, *edge, edge, *MakeLineOn(*mesh, {1, 5, 3}), nullptr), S_OK);
    ASSERT_EQ(source->FaceAddEdge(face, edge, *edge, nullptr, *MakeLineOn(*mesh, {1, 4, 6, 3}), nullptr), S_OK);
    ASSERT_TRUE(IsSoundBody(*source));

    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(KEPPolyBodyCopier().Copy(*source, copy.Out()), S_OK);
    ASSERT_TRUE(IsSoundBody(*copy));
    EXPECT_EQ(copy->GetEdge(1)->GetNbOrbits(), 3u);
    EXPECT_EQ(copy->GetFace(1)->GetNbOrbit01(), face.GetNbOrbit01());
    // The copy lists the sides the other way round.
    KEPRef<KEPPolyBody> copyOfCopy;
    ASSERT_EQ(KEPPolyBodyCopier().Copy(*copy, copyOfCopy.Out()), S_OK);
    ASSERT_TRUE(IsSoundBody(*copyOfCopy));
    EXPECT_EQ(copyOfCopy->GetFace(1)->GetNbOrbit01(), face.GetNbOrbit01());
}

TEST(BodyCopier, TakesPositionsFromAFrame)
{
    const auto source = MakeFacesOnlyBody(1);
    const auto frames = KEPMake<KEPPolyBodyPreAllocatedFrameLayers>();
    KEPRef<KEPIPolySurfaceVertexPositionLayer> positions;
    ASSERT_EQ(frames->GetVertexPositionLayer(source->GetFace(1), 2, positions.Out()), S_OK);
    for (int vertex = 1; vertex <= 4; ++vertex)
        positions->Set(vertex, 0, 0, 7);
    KEPRef<KEPPolyBody> copy;
    ASSERT_EQ(KEPPolyBodyCopier().Copy(*source, *frames, 2, copy.Out()), S_OK);
    EXPECT_EQ(::PositionOf(MeshOf(*copy->GetFace(1)), 3), KEPMathPoint(0, 0, 7));
}

TEST(BodyCopier, AddsToABodyOnlyWhenItHasDefaultAttributes)
{
    const auto source = MakeCubeBody();
    KEPPolyBody* target = source.Get();
    EXPECT_EQ(KEPPolyBodyCopier().Copy(*source, target), S_OK);
    EXPECT_EQ(source->GetNbFaces(), 12);
    EXPECT_TRUE(IsSoundBody(*source));

    const auto bare = KEPAdopt(KEPPolyBody::New());
    KEPPolyBodyCopierIndicesObserver indices;
    EXPECT_EQ(KEPPolyBodyCopier().Copy(*source, nullptr, target = bare.Get(), &indices), E_FAIL);
    EXPECT_EQ(bare->GetNbCells(), 0u);
    KEPMapOfPtrToPtr cells;
    EXPECT_EQ(indices.GetCellMap(cells), E_FAIL);
}

TEST(BodyCopier, IsFollowedByTheRecordFacilityWhoseObserverItDeletes)
{
    static std::string trace;
    struct Follower final : KEPPolyBodyCopierObserver {
        ~Follower() override { trace += "freed"; }
        void ReactToInput(const KEPPolyBody&) override { trace += "input "; }
        void ReactToOutput(KEPPolyBody*) override { trace += "output "; }
        void ReactToSettings(KEPPolyBodyCopier::MeshImplementation) override { trace += "settings "; }
        void ReactToCreation() override { trace = "made "; }
        void ReactToCopyStart() override { trace += "start "; }
        void ReactToCopyEnd() override { trace += "end "; }
        void ReactToDeletion() override { trace += "deleted "; }
    };
    struct Facility final : KEPechHandle::Handler {
        int IsMonitoringEnabled(const KEPString&, KEPechCode) override { return 0; }
        void ManageBehavior(const KEPString&, KEPechCode, void* object, KEPechExt*, void*) override
        {
            static_cast<KEPPolyBodyCopier*>(object)->SetObserver(new Follower);
        }
    } facility;

    KEPRef<KEPPolyBody> copy;
    KEPechHandle::SetHandler(&facility);
    KEPPolyBodyCopier().Copy(*MakeWireBody(), copy.Out());
    KEPechHandle::SetHandler(nullptr);
    EXPECT_EQ(trace, "made settings input start output end deleted freed");
}

} // namespace

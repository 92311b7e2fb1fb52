/*
 * Checks how a body stores answers about itself, how long they last and what a reset clears. The
 * cases plant flags, findings or surface certificates directly, then ask through the queries,
 * which shows the stored value that an answer comes from. UnsetFlags is the pivot of the longer
 * cases: verdicts recorded before it have to be forgotten, on the body and on the surfaces of its
 * faces alike. S_OK is zero and stands for yes, S_FALSE for no, so an answer has to be compared
 * and can't serve as a condition.
 */
#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"
#include "gorvik/body/attributes/KEPPolyBodyQueries.h"
#include "gorvik/geometry/copy/KEPPolyMeshCopier.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMesh.h"
#include "gorvik/geometry/meshes/compact/KEPPolyCompactMeshConst.h"
#include "gorvik/geometry/meshes/views/KEPPolyRawBuffersMesh.h"
#include "gorvik/geometry/meshes/views/KEPPolySubMesh.h"

#include "tests/support/Bodies.h"

#include <functional>
#include <random>

namespace {

using enum KEPPolyBodyFlags::Flag;
using Helper = KEPPolyBodyGeoServicesHelper;

// Reaches the raw flags, so that a case can plant an answer without running a check. The pointer
// is dereferenced untested, so the body must have native attributes.
KEPPolyBodyFlags& FlagsOf(KEPPolyBody& body)
{
    return Helper::GetFlags(*body.GetNativeAttributes());
}

TEST(BodyFlags, KeepTheLayoutThatStreamsStore)
{
    KEPPolyBodyFlags flags;
    flags.SetValidityFlag(eTrue);
    flags.SetGeometryWatertightness(eFalse);
    flags.SetGeoValidityFlag(eFalse);
    flags.SetDomainDimension(KEPPolyBodyFlags::eSkin, eTrue);
    flags.SetSelfIntersectionsFlag(eError);
    flags.SetCheckerVersion(0x85);
    // Each term is one field at its bit offset: eTrue is 1, eFalse 2 and eError 3, as in 2u << 5
    // for the geometric validity. Watertightness takes three bits from bit 2, and an open geometry
    // reads 5 there. The checker version 0x85 comes out as 5, so its top bit is not kept. Moving a
    // field would make flags already written to a stream read wrongly.
    EXPECT_EQ(flags.GetFlags(), 1u | 5u << 2 | 2u << 5 | 1u << 10 | 3u << 12 | 5u << 18);
}

TEST(BodyFlags, NeverHoldABodyClosedByItsEdgesYetOpenByItsPositions)
{
    // The fixed seed gives the same 500 steps on each run, so a failure can be repeated.
    std::mt19937 random(1);
    KEPPolyBodyFlags flags;
    for (int step = 0; step < 500; ++step) {
        const auto answer = random() % 2 ? eTrue : eFalse;
        if (random() % 2) {
            flags.SetTopologyWatertightness(answer);
            ASSERT_EQ(flags.GetTopologyWatertightness(), answer);
        } else {
            flags.SetGeometryWatertightness(answer);
            ASSERT_EQ(flags.GetGeometryWatertightness(), answer);
        }
        // The two answers depend on each other: storing a closed topology has to make the geometry
        // closed too, and storing an open geometry has to withdraw a closed topology. The check
        // runs after each step because either setter could break the rule.
        ASSERT_FALSE(flags.GetTopologyWatertightness() == eTrue && flags.GetGeometryWatertightness() != eTrue);
        // 0x1C covers bits 2 to 4, the field that both answers share. A bit outside it would mean
        // that a setter had spilled into a neighbour.
        ASSERT_EQ(flags.GetFlags() & ~0x1Cu, 0u);
    }
}

TEST(BodyAttributes, AnswerFromTheCacheUntilItIsReset)
{
    const auto body = MakeCubeBody();
    KEPPolyBodyNativeAttributes& attributes = *body->GetNativeAttributes();
    attributes.SetDomainDimension(KEPPolyBodyFlags::eSolid, true);
    FlagsOf(*body).SetValidityFlag(eFalse);
    FlagsOf(*body).SetGeometryWatertightness(eFalse);
    KEPPolyGetDiagnosis(*body)->LogError(body->GetFace(1), KEPPolyBodyDiagnosis::eBadFace_BadTriangles);
    KEPIPolySurface& surface = body->GetFace(2)->GetSurface();
    ASSERT_EQ(Helper::UpdateOrPutCertificate(surface, 3, Poly::eGeoValidOrigin), S_OK);

    EXPECT_EQ(attributes.IsValid(), S_FALSE);
    // Just the geometric answer was planted. The topological one follows from it, since a body
    // open by its positions can't be closed by its edges.
    EXPECT_EQ(attributes.IsTopologicallyWatertight(), S_FALSE);
    EXPECT_EQ(Helper::IsGeoValid(surface), S_OK);
    // A second write shows that the query reads the flags anew: eError comes back as E_FAIL, not
    // as a plain no.
    FlagsOf(*body).SetValidityFlag(eError);
    EXPECT_EQ(attributes.IsValid(), E_FAIL);

    // One call has to clear the flags, the logged findings and the certificate on the face's
    // surface. A leftover in any of the three would outlive the reset as a stale verdict.
    ASSERT_EQ(Helper::UnsetFlags(*body), S_OK);
    EXPECT_EQ(FlagsOf(*body).GetValidityFlag(), eUnknown);
    EXPECT_EQ(FlagsOf(*body).GetTopologyWatertightness(), eUnknown);
    EXPECT_EQ(FlagsOf(*body).GetGeometryWatertightness(), eUnknown);
    EXPECT_EQ(KEPPolyGetDiagnosis(*body)->GetNbCellErrors(), 0);
    EXPECT_EQ(Helper::IsGeoValid(surface), S_FALSE);
    // The domain dimension set at the start survives, since it describes what the body is made of
    // and is not the outcome of a check.
    EXPECT_EQ(KEPPolyIsSolidBody(*body), S_OK);
}

/// A caller's own mesh, which keeps its certificate outside any container of the library and shows it when told.
class CallerMesh final : public KEPPolyRawBuffersMesh {
public:
    explicit CallerMesh(KEPRef<KEPPolySurfaceFlagLayer> certificate)
        : KEPPolyRawBuffersMesh(nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr,
                                0, nullptr, nullptr, 0, nullptr, false),
          _certificate(std::move(certificate))
    {}

    // The certificate is handed out while the switch is on and its own layer is asked for. Other
    // requests, and all requests while the switch is off, go to the base class.
    KEPStatus GetLayer(const _GUID& classID, KEPIPolyLayer*& layer) const override
    {
        if (shows && classID == KEPPolySurfaceFlagLayer::GetFlagLayerID())
            return KEPHandOut(_certificate.Get(), layer);
        return KEPPolyRawBuffersMesh::GetLayer(classID, layer);
    }

    // A plain field: setting it calls nothing, so the body gets no notice that a label has
    // appeared.
    bool shows = false;

private:
    KEPRef<KEPPolySurfaceFlagLayer> _certificate;
};

/// An empty read-only compact mesh and its builder, which the caller finalizes.
std::pair<KEPRef<KEPPolyCompactMeshConst>, KEPPolyCompactMesh*> MakeUnfinishedMesh()
{
    // The builder belongs with this very mesh and has to go back to its Finalize. Until then,
    // layers added to the builder are not yet the mesh's own, which is the gap that two of the
    // arrivals use.
    auto mesh = KEPAdopt(KEPPolyCompactMeshConst::New());
    KEPPolyCompactMesh* builder = mesh->Initialize(KEPIPolyObject::eFloatPrecision, 0, 0, false, false);
    return {std::move(mesh), builder};
}

TEST(BodyAttributes, AResetReachesEveryFaceWhateverCameOnItsSurfaceSinceTheLastOne)
{
    using Arrival = std::function<void(KEPPolyBody&, KEPIPolySurface&)>;
    // Makes a new labelled layer on each call, so that no two arrivals share one.
    const auto verdict = [] { return KEPMake<KEPPolySurfaceFlagLayer>(3, Poly::eGeoValidOrigin); };
    const std::vector<std::pair<const char*, Arrival>> arrivals = {
        {"a label written",
         [](KEPPolyBody&, KEPIPolySurface& surface) {
             Helper::UpdateOrPutCertificate(surface, 3, Poly::eGeoValidOrigin);
         }},
        {"a certificate copied",
         [&](KEPPolyBody&, KEPIPolySurface& surface) {
             const auto layer = KEPMake<KEPPolySurfaceFlagLayer>();
             // The layer goes on the surface while it is still blank. The label arrives later
             // through the layer itself, with no call on the surface.
             surface.AddLayer(*layer, nullptr);
             Helper::UnsetFlags(*KEPAdopt(KEPPolyBody::NewNative())); // a reset elsewhere changes nothing
             layer->CopyCertificate(*verdict());
         }},
        {"a labelled layer added",
         [&](KEPPolyBody& body, KEPIPolySurface& surface) {
             const auto layer = verdict();
             // The reset comes before the layer is added, so it finds no label on this body. The
             // next reset has to look again and not rely on that result.
             Helper::UnsetFlags(body);
             surface.AddLayer(*layer, nullptr);
         }},
        {"a newer layer that hid the label removed",
         [&](KEPPolyBody& body, KEPIPolySurface& surface) {
             surface.AddLayer(*verdict(), nullptr);
             const auto hiding = KEPMake<KEPPolySurfaceFlagLayer>();
             surface.AddLayer(*hiding, nullptr);
             // At this reset the blank layer hides the labelled one. Removing the blank layer
             // brings the label back into view, so a hidden label is not cleared and must still be
             // reachable afterwards.
             Helper::UnsetFlags(body);
             surface.RemoveLayer(*hiding);
         }},
        {"a face made on a labelled surface",
         [&](KEPPolyBody& body, KEPIPolySurface&) {
             const auto mesh = KEPAdopt(KEPPolyMeshImpl::New());
             mesh->AddLayer(*verdict(), nullptr);
             Helper::UnsetFlags(body);
             body.MakeFace(*mesh);
         }},
        {"a builder's layers taken over at Finalize",
         [&](KEPPolyBody& body, KEPIPolySurface&) {
             auto [mesh, builder] = MakeUnfinishedMesh();
             builder->AddLayer(*verdict(), nullptr);
             // The face is made and the body reset while the label still sits on the builder.
             // Finalize then moves it to the mesh without touching the body.
             body.MakeFace(*mesh);
             Helper::UnsetFlags(body);
             ASSERT_EQ(mesh->Finalize(builder), S_OK);
         }},
        {"a view of a mesh whose builder's layers are taken over",
         [&](KEPPolyBody& body, KEPIPolySurface&) {
             auto [mesh, builder] = MakeUnfinishedMesh();
             builder->AddLayer(*verdict(), nullptr);
             // The face knows the view alone, so the label reaches it through one more step, from
             // builder to mesh to view.
             body.MakeFace(*KEPAdopt(KEPPolySubMesh::New(*mesh)));
             Helper::UnsetFlags(body);
             ASSERT_EQ(mesh->Finalize(builder), S_OK);
         }},
        {"a face made on a view of a labelled mesh",
         [&](KEPPolyBody& body, KEPIPolySurface&) {
             const auto mesh = KEPAdopt(KEPPolyMeshImpl::New());
             mesh->AddLayer(*verdict(), nullptr);
             const auto view = KEPAdopt(KEPPolySubMesh::New(*mesh));
             Helper::UnsetFlags(body);
             body.MakeFace(*view);
         }},
        {"a certificate copied in place",
         [&](KEPPolyBody&, KEPIPolySurface& surface) {
             const auto source = KEPAdopt(KEPPolyMeshImpl::New());
             source->AddLayer(*verdict(), nullptr);
             KEPMapOfIntToInt sameVertices;
             sameVertices[1] = 1;
             KEPPolyMeshCopier::CopyDataLayers(*source, nullptr, surface, sameVertices);
         }},
        {"a caller's surface that starts to show a labelled layer",
         [&](KEPPolyBody& body, KEPIPolySurface&) {
             const auto mesh = KEPMake<CallerMesh>(verdict());
             body.MakeFace(*mesh);
             Helper::UnsetFlags(body);
             mesh->shows = true;
         }},
    };
    for (const auto& [name, arrive] : arrivals) {
        SCOPED_TRACE(name);
        const auto body = MakeFacesOnlyBody(3);
        ASSERT_EQ(Helper::UnsetFlags(*body), S_OK);
        arrive(*body, body->GetFace(2)->GetSurface());
        const auto labelled = [&] {
            return std::ranges::count_if(
                body->GetFaces(), [](KEPPolyFace* face) { return Helper::IsGeoValid(face->GetSurface()) == S_OK; });
        };
        // Exactly one face must show the label before the second reset. Without this check, the
        // zero that follows would prove nothing if the label had never arrived.
        ASSERT_EQ(labelled(), 1);
        ASSERT_EQ(Helper::UnsetFlags(*body), S_OK);
        EXPECT_EQ(labelled(), 0);
    }
}

TEST(BodyAttributes, AGeometricVerdictHoldsForItsToleranceOnly)
{
    const auto body = MakeFacesOnlyBody();
    unsigned char mustCheck = 0;
    EXPECT_EQ(Helper::IsGeoValid(*body, 0.1, mustCheck), S_OK);
    // With no verdict stored the answer is still S_OK, so a caller has to look at mustCheck before
    // believing it.
    EXPECT_TRUE(mustCheck);

    FlagsOf(*body).SetGeoValidityFlag(eFalse);
    KEPPolyGetGeoDiagnosis(*body)->SetToleranceUsed(0.1);
    // The stored verdict was reached at 0.1. It answers for that tolerance and also for -1.0, a
    // negative value that matches whichever tolerance was used.
    for (const double tolerance : {0.1, -1.0}) {
        EXPECT_EQ(Helper::IsGeoValid(*body, tolerance, mustCheck), S_FALSE);
        EXPECT_FALSE(mustCheck);
    }
    EXPECT_EQ(Helper::IsGeoValid(*body, 0.2, mustCheck), S_OK);
    EXPECT_TRUE(mustCheck);
}

TEST(BodyAttributes, ABodyIsOfOneDimensionOnlyWhenItHasNoOther)
{
    const auto body = MakeWireBody();
    // The answer comes from the stored dimensions and not from the cells, so it is no until eWire
    // is set.
    EXPECT_EQ(KEPPolyIsWireBody(*body), S_FALSE);
    body->GetNativeAttributes()->SetDomainDimension(KEPPolyBodyFlags::eWire, true);
    EXPECT_EQ(KEPPolyIsWireBody(*body), S_OK);
    EXPECT_EQ(KEPPolyIsSkinBody(*body), S_FALSE);
    body->GetNativeAttributes()->SetDomainDimension(KEPPolyBodyFlags::ePoint, true);
    EXPECT_EQ(KEPPolyIsWireBody(*body), S_FALSE);
}

TEST(BodyAttributes, ABodyWithoutThemAnswersNothing)
{
    const auto body = KEPAdopt(KEPPolyBody::New());
    // The 7 shows that the output is left untouched when there is no ID to give.
    unsigned int id = 7;
    EXPECT_EQ(KEPPolyGetID(*body, id), S_FALSE);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(KEPPolyGetDiagnosis(*body), nullptr);
    EXPECT_EQ(Helper::UnsetFlags(*body), E_INVALIDARG);
}

TEST(BodyDiagnosis, JoinsTheCodesOfACellAndForgetsADeletedOne)
{
    using Diagnosis = KEPPolyBodyDiagnosis;
    using GeoDiagnosis = KEPPolyBodyGeoDiagnosis;
    const auto body = MakeFacesOnlyBody(3);
    KEPPolyFace* first = body->GetFace(1);
    KEPPolyFace* second = body->GetFace(2);
    KEPPolyFace* third = body->GetFace(3);

    Diagnosis& diagnosis = *KEPPolyGetDiagnosis(*body);
    diagnosis.LogError(first, Diagnosis::eBadFace_BadTriangles);
    diagnosis.LogError(second, Diagnosis::eBadFace_BadTriangles);
    diagnosis.LogError(second, Diagnosis::eBadFace_DuplicateTriangles);
    GeoDiagnosis& geoDiagnosis = *KEPPolyGetGeoDiagnosis(*body);
    geoDiagnosis.LogError(first, second, GeoDiagnosis::eBadFaceFaceContact);
    // The pair is logged in both orders and still counts once, so the three calls make two
    // entries.
    geoDiagnosis.LogError(third, second, GeoDiagnosis::eBadFaceFaceContact);
    geoDiagnosis.LogError(second, third, GeoDiagnosis::eBadFaceFaceIntersection);
    EXPECT_EQ(geoDiagnosis.GetNbCellErrors(), 2);

    // Deleting the face has to drop its own finding and the pair that names it. The second face
    // keeps both of its codes, joined into one value.
    ASSERT_EQ(body->DeleteFace(first), S_OK);
    Diagnosis::Iterator finding(diagnosis);
    EXPECT_EQ(diagnosis.GetNbCellErrors(), 1);
    EXPECT_EQ(finding.GetCell(), second);
    EXPECT_EQ(finding.GetError(), 0x500042);
    EXPECT_EQ(geoDiagnosis.GetNbCellErrors(), 1);
    EXPECT_EQ(geoDiagnosis.GetError(third, second), 0xC0106);
}

} // namespace

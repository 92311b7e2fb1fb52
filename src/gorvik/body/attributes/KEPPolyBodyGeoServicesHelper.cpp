/*
 * Reads, writes and resets what is remembered about the checks of a body and of the surfaces of
 * its faces. A body's certificate lives in its attributes, while a surface's is kept in a flag
 * layer that is added on first use. The functions that take a body need base attributes and give
 * E_INVALIDARG without them. Resetting a body also reaches the surfaces of its faces.
 */
#include "gorvik/body/attributes/KEPPolyBodyGeoServicesHelper.h"

#include "gorvik/body/cells/KEPPolyBody.h"
#include "gorvik/body/cells/KEPPolyFace.h"
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"
#include "gorvik/platform/interfaces/KEPIPolySurface.h"

namespace {

using enum KEPPolyBodyFlags::Flag;

KEPPolyBodyBaseAttributes* BaseAttributesOf(const KEPPolyBody& body)
{
    // Starts at null because the status of GetAttributes is not looked at; Cast passes the null
    // on.
    KEPIPolyBodyAttributes* attributes = nullptr;
    body.GetAttributes(attributes);
    return KEPPolyBodyBaseAttributes::Cast(attributes);
}

/// S_FALSE, with null, when the surface has none.
KEPStatus FindFlagLayer(const KEPIPolySurface& surface, KEPRef<KEPPolySurfaceFlagLayer>& flags)
{
    KEPRef<KEPIPolyLayer> layer;
    KEP_TRY(surface.GetLayer(KEPPolySurfaceFlagLayer::GetFlagLayerID(), layer.Out()));
    // A layer with the right id but another type counts as none.
    return KEPHandOut(dynamic_cast<KEPPolySurfaceFlagLayer*>(layer.Get()), flags.Out());
}

} // namespace

KEPStatus KEPPolyBodyGeoServicesHelper::UnsetFlags(KEPPolyBody& body)
{
    KEPPolyBodyBaseAttributes* attributes = BaseAttributesOf(body);
    if (!attributes)
        return E_INVALIDARG;

    // The fields are reset one at a time because the word also holds the domain dimensions and the
    // reserved bits, which must stay.
    KEPPolyBodyFlags& flags = attributes->_flags;
    flags.SetValidityFlag(eUnknown);
    flags.SetGeoValidityFlag(eUnknown);
    // Both watertightness calls are needed. From state 7, both true, the first leaves a geometric
    // true in state 2 and the second brings it to 0.
    flags.SetTopologyWatertightness(eUnknown);
    flags.SetGeometryWatertightness(eUnknown);
    flags.SetSelfIntersectionsFlag(eUnknown);
    flags.SetCheckerVersion(0);
    attributes->_diagnosis.Clear();
    attributes->_geoDiagnosis.Clear();

    // While no flag layer anywhere holds a label, every face's certificate already shows 0, whatever its surface.
    if (KEPPolySurfaceFlagLayer::GetNbLabelledLayers() != 0) {
        for (KEPPolyFace* face : body.GetFaces())
            UnsetCertificate(face->GetSurface());
    }
    // The certificate is shared with copies of these attributes, so they see it reset too.
    return UpdateOrPutCertificate(body, nullptr, Poly::eNoOriginLabel, eKEPUnknownScale);
}

KEPStatus KEPPolyBodyGeoServicesHelper::GetCertificate(KEPIPolySurface& surface, int& checkerVersion, int& originLabel)
{
    KEPRef<KEPPolySurfaceFlagLayer> layer;
    const KEPStatus status = FindFlagLayer(surface, layer);
    // Both results are written even when the search fails, so the caller never reads stale values.
    checkerVersion = layer ? layer->GetCheckerVersion() : 0;
    originLabel = layer ? layer->GetOriginLabel() : 0;
    return status;
}

KEPStatus KEPPolyBodyGeoServicesHelper::GetCertificate(KEPPolyBody& body, KEPSoftwareConfiguration*& configuration,
                                                       int& originLabel, KEPZOLScaleCategory& scale)
{
    // The outputs get their defaults before the attributes are looked up, so they are defined on
    // E_INVALIDARG too.
    configuration = nullptr;
    originLabel = 0;
    scale = eKEPStandardScale;
    const KEPPolyBodyBaseAttributes* attributes = BaseAttributesOf(body);
    if (!attributes)
        return E_INVALIDARG;

    const KEPPolyBodyCertificate& certificate = attributes->GetCertificate();
    // Comes with a reference that the caller has to release.
    configuration = certificate.GetSoftwareConfiguration();
    originLabel = certificate.GetOriginLabel();
    scale = certificate.GetScaleCategory();
    return S_OK;
}

KEPStatus KEPPolyBodyGeoServicesHelper::IsGeoValid(KEPIPolySurface& surface)
{
    int checkerVersion = 0;
    int originLabel = 0;
    KEP_TRY(GetCertificate(surface, checkerVersion, originLabel));
    // The label word holds more than the verdict, so the other bits are masked off before the
    // comparison.
    return (originLabel & Poly::OriginVerdictMask) == Poly::eGeoValidOrigin ? S_OK : S_FALSE;
}

// Read mustCheck before the status: with mustCheck at 1, S_OK only says that the caller has to run
// the check, not that the body is valid.
KEPStatus KEPPolyBodyGeoServicesHelper::IsGeoValid(const KEPPolyBody& body, double tolerance, unsigned char& mustCheck)
{
    mustCheck = 0;
    KEPPolyBodyBaseAttributes* attributes = BaseAttributesOf(body);
    if (!attributes)
        return E_INVALIDARG;

    const KEPPolyBodyFlags::Flag known = attributes->_flags.GetGeoValidityFlag();
    if (known == eError)
        return E_FAIL;
    if (known != eUnknown) {
        // A tolerance of zero or less, or NaN, accepts the remembered answer whatever tolerance it
        // was found with. Otherwise the match must be exact: an answer found with 0.01 does not
        // serve a request for 0.02.
        if (!(tolerance > 0) || tolerance == attributes->_geoDiagnosis.GetToleranceUsed())
            return known == eTrue ? S_OK : S_FALSE;
        // This also puts the used tolerance back to -1, so requests with a positive tolerance keep
        // asking for a check until SetToleranceUsed records a new one.
        attributes->_geoDiagnosis.Clear();
    }
    mustCheck = 1;
    return S_OK;
}

KEPStatus KEPPolyBodyGeoServicesHelper::UpdateOrPutCertificate(KEPIPolySurface& surface, int version,
                                                               Poly::OriginLabel label)
{
    KEPRef<KEPPolySurfaceFlagLayer> layer;
    KEP_TRY(FindFlagLayer(surface, layer));
    if (layer)
        return UpdateOrPutCertificate(*layer, version, label);

    layer = KEPMake<KEPPolySurfaceFlagLayer>();
    // Filled before it is added, so the surface never holds a layer without its certificate.
    UpdateOrPutCertificate(*layer, version, label);
    return surface.AddLayer(*layer, nullptr);
}

KEPStatus KEPPolyBodyGeoServicesHelper::UpdateOrPutCertificate(KEPPolyBody& body,
                                                               KEPSoftwareConfiguration* configuration,
                                                               Poly::OriginLabel label, KEPZOLScaleCategory scale)
{
    const KEPPolyBodyBaseAttributes* attributes = BaseAttributesOf(body);
    if (!attributes)
        return E_INVALIDARG;

    KEPPolyBodyCertificate& certificate = attributes->GetCertificate();
    certificate.SetSoftwareConfiguration(configuration);
    certificate.SetOriginLabel(label);
    certificate.SetScaleCategory(scale);
    return S_OK;
}

KEPStatus KEPPolyBodyGeoServicesHelper::UpdateOrPutCertificate(KEPPolySurfaceFlagLayer& layer, int version,
                                                               Poly::OriginLabel label)
{
    layer.UpdateOrPutCertificate(version, label);
    return S_OK;
}

void KEPPolyBodyGeoServicesHelper::UnsetCertificate(KEPIPolySurface& surface)
{
    // Only resets a layer that is already there; a surface without one is left alone instead of
    // being given an empty one.
    if (KEPRef<KEPPolySurfaceFlagLayer> layer; FindFlagLayer(surface, layer) == S_OK)
        layer->UpdateOrPutCertificate(0, Poly::eNoOriginLabel);
}

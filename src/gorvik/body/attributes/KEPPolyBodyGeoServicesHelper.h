#pragma once

#include "gorvik/body/attributes/KEPPolyBodyAttributes.h"

class KEPPolySurfaceFlagLayer;

/// Reads and resets the cached check results and the certificates of bodies and surfaces.
/// Every operation on a body answers E_INVALIDARG when the body has no base attributes.
class KEP_EXPORT KEPPolyBodyGeoServicesHelper {
public:
    /// Forgets every cached answer, diagnosis and certificate label, as an edit must. The domain dimensions stay.
    static KEPStatus UnsetFlags(KEPPolyBody& body);

    /// Zeros and S_FALSE for a surface without a certificate.
    static KEPStatus GetCertificate(KEPIPolySurface& surface, int& checkerVersion, int& originLabel);
    /// The configuration, which may be null, comes with a reference for the caller.
    static KEPStatus GetCertificate(KEPPolyBody& body, KEPSoftwareConfiguration*& configuration, int& originLabel,
                                    KEPZOLScaleCategory& scale);

    /// S_OK when the surface's certificate says that it is geometrically valid, else S_FALSE.
    static KEPStatus IsGeoValid(KEPIPolySurface& surface);
    /// The cached answer. It is S_OK with mustCheck set when there is none, or none for that (positive) tolerance.
    static KEPStatus IsGeoValid(const KEPPolyBody& body, double tolerance, unsigned char& mustCheck);

    // For the checkers and streamers that keep their results in the attributes.

    static KEPStatus UpdateOrPutCertificate(KEPIPolySurface& surface, int version, Poly::OriginLabel label);
    static KEPStatus UpdateOrPutCertificate(KEPPolyBody& body, KEPSoftwareConfiguration* configuration,
                                            Poly::OriginLabel label, KEPZOLScaleCategory scale);
    static KEPStatus UpdateOrPutCertificate(KEPPolySurfaceFlagLayer& layer, int version, Poly::OriginLabel label);
    static KEPPolyBodyFlags& GetFlags(const KEPPolyBodyBaseAttributes& attributes) { return attributes._flags; }

private:
    static void UnsetCertificate(KEPIPolySurface& surface);
};

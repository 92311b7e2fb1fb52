#pragma once

#include "gorvik/geometry/layers/data/KEPPolyOriginLabel.h"
#include "gorvik/platform/interfaces/KEPIPolyLayer.h"

/// The certificate that the checker leaves on a surface.
class KEP_EXPORT KEPPolySurfaceFlagLayer final : public KEPIPolyLayer {
public:
    KEPPolySurfaceFlagLayer() = default;
    KEPPolySurfaceFlagLayer(int checkerVersion, int originLabel)
        : _checkerVersion(checkerVersion), _originLabel(originLabel)
    {}

    static const _GUID& GetFlagLayerID();
    const _GUID& GetClassID() const override { return GetFlagLayerID(); }

    int GetCheckerVersion() const { return _checkerVersion; }
    int GetOriginLabel() const { return _originLabel; }
    /// Takes over the other layer's certificate as it stands.
    void CopyCertificate(const KEPPolySurfaceFlagLayer& other);

private:
    friend class KEPPolyBodyGeoServicesHelper;

    /// Keeps the later of the two versions and merges the label.
    void UpdateOrPutCertificate(int version, Poly::OriginLabel label);

    int _checkerVersion = 0;
    int _originLabel = 0;
};

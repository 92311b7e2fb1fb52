#pragma once

#include "gorvik/geometry/layers/data/KEPPolyOriginLabel.h"
#include "gorvik/platform/interfaces/KEPIPolyLayer.h"

#include <cstdint>

/// The certificate that the checker leaves on a surface.
class KEP_EXPORT KEPPolySurfaceFlagLayer final : public KEPIPolyLayer {
public:
    KEPPolySurfaceFlagLayer() = default;
    KEPPolySurfaceFlagLayer(int checkerVersion, int originLabel) : _checkerVersion(checkerVersion)
    {
        SetOriginLabel(originLabel);
    }
    ~KEPPolySurfaceFlagLayer() override;

    static const _GUID& GetFlagLayerID();
    const _GUID& GetClassID() const override { return GetFlagLayerID(); }

    int GetCheckerVersion() const { return _checkerVersion; }
    int GetOriginLabel() const { return _originLabel; }
    /// Takes over the other layer's certificate as it stands.
    void CopyCertificate(const KEPPolySurfaceFlagLayer& other);

    /// The number of layers of this class, in the whole process, whose origin label is not 0. While it is 0, every
    /// surface's certificate shows the label 0, however its layers came to it.
    static std::uint64_t GetNbLabelledLayers();

private:
    friend class KEPPolyBodyGeoServicesHelper;

    /// Keeps the later of the two versions and merges the label.
    void UpdateOrPutCertificate(int version, Poly::OriginLabel label);

    /// Every write of the label goes through here, which keeps the count of labelled layers.
    void SetOriginLabel(int label);

    int _checkerVersion = 0;
    int _originLabel = 0;
};

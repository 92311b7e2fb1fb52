#pragma once

#include "gorvik/geometry/layers/data/KEPPolyOriginLabel.h"
#include "gorvik/platform/interfaces/KEPIPolyLayer.h"

#include <cstdint>

/// The certificate that the checker leaves on a surface.
class KEP_EXPORT KEPPolySurfaceFlagLayer final : public KEPIPolyLayer {
public:
    KEPPolySurfaceFlagLayer() = default;
    KEPPolySurfaceFlagLayer(int checkerVersion, int originLabel)
        : _checkerVersion(checkerVersion), _originLabel(originLabel)
    {
        NoteLabel();
    }

    static const _GUID& GetFlagLayerID();
    const _GUID& GetClassID() const override { return GetFlagLayerID(); }

    int GetCheckerVersion() const { return _checkerVersion; }
    int GetOriginLabel() const { return _originLabel; }
    /// Takes over the other layer's certificate as it stands.
    void CopyCertificate(const KEPPolySurfaceFlagLayer& other);

    /// Grows whenever some surface may have come to show an origin label other than 0: when a label is written, when a
    /// layer of this class id comes onto a surface or leaves one, and when a body face comes to lie on a surface.
    /// Whoever has seen the labels of some surfaces at 0 knows that they still are while the count stays the same.
    static std::uint64_t GetNbLabelArrivals();
    static void NoteLabelArrival();
    /// Notes an arrival when the layer, which has come onto a surface or left one, has the class id of this class.
    static void NoteLayerMoved(const KEPIPolyLayer& layer);

private:
    friend class KEPPolyBodyGeoServicesHelper;

    /// Keeps the later of the two versions and merges the label.
    void UpdateOrPutCertificate(int version, Poly::OriginLabel label);

    void NoteLabel() const;

    int _checkerVersion = 0;
    int _originLabel = 0;
};

#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"

#include <algorithm>

const _GUID& KEPPolySurfaceFlagLayer::GetFlagLayerID()
{
    static constexpr _GUID ID = {0x67CCBB08, 0xE2E2, 0x4586, {0x8C, 0xEA, 0x21, 0xDC, 0xF3, 0xCD, 0x34, 0x90}};
    return ID;
}

void KEPPolySurfaceFlagLayer::CopyCertificate(const KEPPolySurfaceFlagLayer& other)
{
    _checkerVersion = other._checkerVersion;
    _originLabel = other._originLabel;
}

void KEPPolySurfaceFlagLayer::UpdateOrPutCertificate(int version, Poly::OriginLabel label)
{
    _checkerVersion = std::max(_checkerVersion, version);
    KEPPolySetOriginLabel(_originLabel, label);
}

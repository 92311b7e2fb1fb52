#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::uint64_t> nbLabelArrivals = 0;

} // namespace

const _GUID& KEPPolySurfaceFlagLayer::GetFlagLayerID()
{
    static constexpr _GUID ID = {0x67CCBB08, 0xE2E2, 0x4586, {0x8C, 0xEA, 0x21, 0xDC, 0xF3, 0xCD, 0x34, 0x90}};
    return ID;
}

void KEPPolySurfaceFlagLayer::CopyCertificate(const KEPPolySurfaceFlagLayer& other)
{
    _checkerVersion = other._checkerVersion;
    _originLabel = other._originLabel;
    NoteLabel();
}

void KEPPolySurfaceFlagLayer::UpdateOrPutCertificate(int version, Poly::OriginLabel label)
{
    _checkerVersion = std::max(_checkerVersion, version);
    KEPPolySetOriginLabel(_originLabel, label);
    NoteLabel();
}

std::uint64_t KEPPolySurfaceFlagLayer::GetNbLabelArrivals()
{
    return nbLabelArrivals.load(std::memory_order_relaxed);
}

void KEPPolySurfaceFlagLayer::NoteLabelArrival()
{
    nbLabelArrivals.fetch_add(1, std::memory_order_relaxed);
}

void KEPPolySurfaceFlagLayer::NoteLayerMoved(const KEPIPolyLayer& layer)
{
    if (layer.GetClassID() == GetFlagLayerID())
        NoteLabelArrival();
}

void KEPPolySurfaceFlagLayer::NoteLabel() const
{
    if (_originLabel != 0)
        NoteLabelArrival();
}

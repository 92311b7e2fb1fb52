/*
 * Stores a checker version and an origin label, and shares one process-wide count of labelled
 * layers. Label changes pass through SetOriginLabel, which touches the count only when a label
 * goes from 0 to another value or back.
 */
#include "gorvik/geometry/layers/data/KEPPolySurfaceFlagLayer.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<std::uint64_t> nbLabelledLayers = 0;

} // namespace

const _GUID& KEPPolySurfaceFlagLayer::GetFlagLayerID()
{
    static constexpr _GUID ID = {0x67CCBB08, 0xE2E2, 0x4586, {0x8C, 0xEA, 0x21, 0xDC, 0xF3, 0xCD, 0x34, 0x90}};
    return ID;
}

KEPPolySurfaceFlagLayer::~KEPPolySurfaceFlagLayer()
{
    // Takes a labelled layer out of the count, which could not return to 0 otherwise.
    SetOriginLabel(0);
}

void KEPPolySurfaceFlagLayer::CopyCertificate(const KEPPolySurfaceFlagLayer& other)
{
    _checkerVersion = other._checkerVersion;
    SetOriginLabel(other._originLabel);
}

std::uint64_t KEPPolySurfaceFlagLayer::GetNbLabelledLayers()
{
    return nbLabelledLayers.load(std::memory_order_relaxed);
}

void KEPPolySurfaceFlagLayer::UpdateOrPutCertificate(int version, Poly::OriginLabel label)
{
    _checkerVersion = std::max(_checkerVersion, version);
    int word = _originLabel;
    // A word of 0x35 merged with label 1 becomes 0x30 | 1 = 0x31, while label 240 replaces it
    // whole.
    KEPPolySetOriginLabel(word, label);
    SetOriginLabel(word);
}

void KEPPolySurfaceFlagLayer::SetOriginLabel(int label)
{
    const bool wasLabelled = _originLabel != 0;
    const bool isLabelled = label != 0;
    _originLabel = label;
    if (isLabelled && !wasLabelled)
        nbLabelledLayers.fetch_add(1, std::memory_order_relaxed);
    else if (wasLabelled && !isLabelled)
        nbLabelledLayers.fetch_sub(1, std::memory_order_relaxed);
}

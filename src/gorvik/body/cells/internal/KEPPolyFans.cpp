#include "gorvik/body/cells/internal/KEPPolyFans.h"

namespace KEPPolyFans {

namespace {

bool IsEnd(const KEPPolyDart& dart)
{
    return dart.IsFree1() || dart.IsFree2();
}

/// The fan that an end of a fan belongs to, found without a walk; no cell when that is not known.
KEPPolyPseudoManifoldVertex FanOfEnd(const KEPPolyDart& end)
{
    const KEPPolyVertex& vertex = *end.GetVertex();
    for (const KEPPolyDart* representative : {&end, static_cast<const KEPPolyDart*>(KEPPolyDartAccess::FanEnd(end))}) {
        if (const auto fan = representative ? KEPPolyDartAccess::FanRepresentedBy(vertex, *representative)
                                            : KEPPolyPseudoManifoldVertex{};
            fan.cell)
            return fan;
    }
    return {};
}

} // namespace

bool IsSurelyInFan(const KEPPolyDart& dart, const KEPPolyVertex& vertex)
{
    return dart.GetVertex() == &vertex && FanOfEnd(dart).cell;
}

KEPPolyPseudoManifoldVertex FanOf(const KEPPolyDart& dart)
{
    // A vertex of one fan, and so the last one, needs no search.
    if (!dart.GetVertex()->HasMultipleOrbits())
        return KEPPolyPseudoManifoldVertex::FirstOf(*dart.GetVertex());
    if (const auto fan = FanOfEnd(dart); fan.cell)
        return fan;
    auto fan = KEPPolyPseudoManifoldVertex::FirstOf(*dart.GetVertex());
    // The last fan needs no search.
    for (; fan.Next().cell; fan = fan.Next()) {
        for (const KEPPolyDart* member : KEPEach(KEPPolyOrbit12Iterator(fan.GetDart()))) {
            if (member == &dart)
                return fan;
        }
    }
    return fan;
}

void Reanchor(const KEPPolyPseudoManifoldVertex& fan)
{
    // From an end, the walk reaches the other one.
    if (KEPPolyDart* otherEnd = fan.GetDart() ? KEPPolyDartAccess::FanEnd(*fan.GetDart()) : nullptr) {
        fan.SetDart(*otherEnd);
        return;
    }
    KEPPolyDart* last = nullptr;
    for (KEPPolyDart* dart : KEPEach(KEPPolyOrbit12Iterator(fan.GetDart())))
        last = dart;
    if (last && IsEnd(*last))
        fan.SetDart(*last);
}

void Extend(KEPPolyDart& end, KEPPolyDart& newDart)
{
    const KEPPolyPseudoManifoldVertex fan = FanOf(end);
    KEPPolyDart::Sew1(end, newDart);
    Reanchor(fan);
}

void Sew2(KEPPolyDart& dart, KEPPolyDart& partner)
{
    KEPPolyVertex& vertex = *dart.GetVertex();
    KEPPolyDart* representative = FanOf(dart).GetDart();
    const bool joinsFans = representative != FanOf(partner).GetDart();
    if (joinsFans)
        vertex.RemovePseudoManifoldVertex(*representative);
    // Once sewn inside the joined fan, the partner walks through its old fan first, to that fan's far end.
    KEPPolyDart* partnerFar = KEPPolyDartAccess::FanEnd(partner);
    KEPPolyDart::Sew2(dart, partner);
    // Every fan of the vertex is re-anchored, but only those of more than one dart can change.
    KEPPolyDartAccess::ForEachWideFan(vertex, [&](const KEPPolyPseudoManifoldVertex& fan) {
        if (joinsFans && partnerFar && fan.GetDart() == &partner && !partner.IsFree1())
            fan.SetDart(*partnerFar);
        else
            Reanchor(fan);
    });
}

void Cut1(KEPPolyDart& dart)
{
    const KEPPolyPseudoManifoldVertex fan = FanOf(dart);
    const bool wasOpen = IsEnd(*fan.GetDart());
    KEPPolyDart& mate = *dart.GetAlpha1();
    KEPPolyDart::Unsew1(dart, mate);
    fan.SetDart(dart);
    if (wasOpen)
        dart.GetVertex()->AddPseudoManifoldVertex(mate);
}

bool Isolate(KEPPolyDart& dart)
{
    const KEPPolyPseudoManifoldVertex fan = FanOf(dart);
    const bool fanSplits = IsEnd(*fan.GetDart()) && !dart.IsFree2();
    // Without an alpha1 mate, the dart is its own heir.
    KEPPolyDart& heir = *dart.GetAlpha1();

    if (!dart.IsFree2())
        fan.SetDart(*dart.GetAlpha2());
    else if (fan.GetDart() == &dart)
        fan.SetDart(heir);
    KEPPolyDart::Unsew2(dart, *dart.GetAlpha2());
    KEPPolyDart::Unsew1(dart, heir);
    if (fanSplits)
        dart.GetVertex()->AddPseudoManifoldVertex(heir);
    return &heir != &dart;
}

} // namespace KEPPolyFans

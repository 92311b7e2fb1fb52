#include "gorvik/body/cells/internal/KEPPolyFans.h"

namespace KEPPolyFans {

namespace {

bool IsEnd(const KEPPolyDart& dart)
{
    return dart.IsFree1() || dart.IsFree2();
}

} // namespace

KEPPolyPseudoManifoldVertex FanOf(const KEPPolyDart& dart)
{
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
    if (representative != FanOf(partner).GetDart())
        vertex.RemovePseudoManifoldVertex(*representative);
    KEPPolyDart::Sew2(dart, partner);
    for (auto fan = KEPPolyPseudoManifoldVertex::FirstOf(vertex); fan.cell; fan = fan.Next())
        Reanchor(fan);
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

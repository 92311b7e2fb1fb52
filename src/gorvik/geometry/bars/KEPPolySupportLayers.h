#pragma once

#include "gorvik/geometry/containers/KEPPolyPagedArray.h"
#include "gorvik/platform/base/KEPRefCounted.h"
#include "gorvik/platform/interfaces/KEPPolyForward.h"

class KEPPolyBars;
class KEPZOLOutput;

/// A support id for each element from 1 to the largest that was set; those in between have 0. Others give E_FAIL.
class KEP_EXPORT KEPPolySupportLayer : public KEPPolyRefCounted {
public:
    KEPPolySupportLayer(const KEPPolySupportLayer&) = delete;
    KEPPolySupportLayer& operator=(const KEPPolySupportLayer&) = delete;

protected:
    KEPPolySupportLayer() = default;

    KEPStatus Get(int element, int& value) const;
    KEPStatus Set(int element, int value);
    void PrintLine(KEPZOLOutput& output, const char* kind, int element) const;

private:
    KEPPolyPagedArray<int> _values;
};

/// The support ids of the bars that a set defines. It holds no reference on the set.
class KEP_EXPORT KEPPolyBarsBarSupportLayer final : public KEPPolySupportLayer {
public:
    explicit KEPPolyBarsBarSupportLayer(const KEPPolyBars& bars) : _bars(bars) {}

    KEPStatus Get(int bar, int& value) const;
    KEPStatus Set(int bar, int value);
    void Print(KEPZOLOutput& output) const;

private:
    const KEPPolyBars& _bars;
};

/// The support ids of the facets of a surface. It holds no reference on the surface.
class KEP_EXPORT KEPPolySurfaceFacetSupportLayer final : public KEPPolySupportLayer {
public:
    explicit KEPPolySurfaceFacetSupportLayer(const KEPIPolySurface& surface) : _surface(surface) {}

    using KEPPolySupportLayer::Get;
    using KEPPolySupportLayer::Set;
    void Print(KEPZOLOutput& output) const;

private:
    const KEPIPolySurface& _surface;
};

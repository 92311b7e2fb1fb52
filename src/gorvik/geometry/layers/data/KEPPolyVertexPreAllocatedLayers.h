#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

// Both layers store floats, with room made ahead for a number of vertices. They know the vertices from 1 to the highest
// that was set, zero until set themselves, and give E_FAIL for the others.

class KEP_EXPORT KEPPolyVertexPositionPreAllocatedLayer final : public KEPIPolySurfaceVertexPositionLayer {
public:
    explicit KEPPolyVertexPositionPreAllocatedLayer(int nbVertices);

    using KEPIPolySurfaceVertexPositionLayer::Get;
    using KEPIPolySurfaceVertexPositionLayer::Set;
    KEPStatus Get(int vertex, KEPMathPoint& position) const override;
    KEPStatus Set(int vertex, double x, double y, double z) override;

private:
    std::vector<KEPMathPointf> _positions;
};

class KEP_EXPORT KEPPolyVertexNormalPreAllocatedLayer final : public KEPIPolySurfaceVertexNormalLayer {
public:
    explicit KEPPolyVertexNormalPreAllocatedLayer(int nbVertices) : _tips(nbVertices) {}

    using KEPIPolySurfaceVertexNormalLayer::Get;
    KEPStatus Get(int vertex, KEPMathVector& normal) const override;
    KEPStatus Set(int vertex, const KEPMathVector& normal) override { return _tips.Set(vertex, KEPMathPoint(normal)); }

private:
    KEPPolyVertexPositionPreAllocatedLayer _tips; ///< Where each normal leads from the origin.
};

#pragma once

#include "gorvik/platform/interfaces/KEPIPolyLayer.h"
#include "gorvik/platform/math/KEPMathPoint.h"

/// The position of each vertex. A vertex that has none gives E_FAIL.
class KEP_EXPORT KEPIPolyVertexPositionConstLayer : public KEPIPolyLayer {
public:
    static const _GUID& ClassID();
    const _GUID& GetClassID() const override { return ClassID(); }

    virtual KEPStatus Get(int vertex, KEPMathPoint& position) const = 0;
    virtual KEPStatus Get(int vertex, double& x, double& y, double& z) const;
};

class KEP_EXPORT KEPIPolySurfaceVertexPositionConstLayer : public KEPIPolyVertexPositionConstLayer {};

class KEP_EXPORT KEPIPolySurfaceVertexPositionLayer : public KEPIPolySurfaceVertexPositionConstLayer {
public:
    virtual KEPStatus Set(int vertex, double x, double y, double z) = 0;
    KEPStatus Set(int vertex, const KEPMathPoint& position) { return Set(vertex, position.x, position.y, position.z); }
};

class KEP_EXPORT KEPIPolyCurveVertexPositionConstLayer : public KEPIPolyVertexPositionConstLayer {};

class KEP_EXPORT KEPIPolyCurveVertexPositionLayer : public KEPIPolyCurveVertexPositionConstLayer {
public:
    virtual KEPStatus Set(int vertex, double x, double y, double z) = 0;
    KEPStatus Set(int vertex, const KEPMathPoint& position) { return Set(vertex, position.x, position.y, position.z); }
};

/// The position of a point, seen as a layer whose vertices are all that point.
class KEP_EXPORT KEPIPolyPointPositionConstLayer : public KEPIPolyVertexPositionConstLayer {
public:
    using KEPIPolyVertexPositionConstLayer::Get;
    KEPStatus Get(int, KEPMathPoint& position) const override { return Get(position); }
    virtual KEPStatus Get(KEPMathPoint& position) const = 0;
    KEPStatus Get(double& x, double& y, double& z) const { return Get(0, x, y, z); }
};

/// The positions of an object that stores them in single precision.
class KEP_EXPORT KEPIPolyVertexFloatPositionConstLayer : public KEPIPolyLayer {
public:
    static const _GUID& ClassID();
    const _GUID& GetClassID() const override { return ClassID(); }

    virtual KEPStatus Get(int vertex, float& x, float& y, float& z) const = 0;
};

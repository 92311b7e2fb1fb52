/*
 * Two layers that answer the same stored normal whatever vertex is asked for, one in double and
 * one in single precision. In both, Get drops the vertex and goes through HasUniqueNormal, so a
 * caller that asks once for the unique normal gets what each vertex would give.
 */
#pragma once

#include "gorvik/platform/interfaces/KEPIPolySurfaceLayers.h"

/// One normal for every vertex, as on a planar mesh. It cannot be written: Set answers E_FAIL.
class KEP_EXPORT KEPPolySurfaceVertexUniqueNormalLayer : public KEPIPolySurfaceVertexNormalLayer {
public:
    // The components are not scaled to length 1 here, so the caller chooses the length.
    KEPPolySurfaceVertexUniqueNormalLayer(double x, double y, double z) : _normal(x, y, z) {}
    // The base is built afresh and not copied: the new layer takes over the normal alone.
    KEPPolySurfaceVertexUniqueNormalLayer(const KEPPolySurfaceVertexUniqueNormalLayer& other)
        : KEPIPolySurfaceVertexNormalLayer(), _normal(other._normal)
    {}
    KEPPolySurfaceVertexUniqueNormalLayer& operator=(const KEPPolySurfaceVertexUniqueNormalLayer& other)
    {
        _normal = other._normal;
        return *this;
    }

    using KEPIPolySurfaceVertexNormalLayer::Get;
    // The id is not checked, so even 0 gets the normal and S_OK.
    KEPStatus Get(int /*vertex*/, KEPMathVector& normal) const override { return HasUniqueNormal(normal); }
    KEPStatus HasUniqueNormal(KEPMathVector& normal) const override
    {
        normal = _normal;
        return S_OK;
    }
    KEPStatus Set(int /*vertex*/, const KEPMathVector& /*normal*/) override { return E_FAIL; }

private:
    KEPMathVector _normal;
};

/// The same in single precision.
class KEP_EXPORT KEPPolyVertexUniqueFloatNormalConstLayer : public KEPIPolyVertexFloatNormalConstLayer {
public:
    KEPPolyVertexUniqueFloatNormalConstLayer(float x, float y, float z) : _normal(x, y, z) {}
    KEPPolyVertexUniqueFloatNormalConstLayer(const KEPPolyVertexUniqueFloatNormalConstLayer& other)
        : KEPIPolyVertexFloatNormalConstLayer(), _normal(other._normal)
    {}
    KEPPolyVertexUniqueFloatNormalConstLayer& operator=(const KEPPolyVertexUniqueFloatNormalConstLayer& other)
    {
        // Only the normal is assigned, and the base part of this layer stays as it was.
        _normal = other._normal;
        return *this;
    }

    KEPStatus Get(int /*vertex*/, float& x, float& y, float& z) const override { return HasUniqueNormal(x, y, z); }
    KEPStatus HasUniqueNormal(float& x, float& y, float& z) const override
    {
        x = _normal.x;
        y = _normal.y;
        z = _normal.z;
        return S_OK;
    }

private:
    KEPMathPointf _normal;
};

#pragma once

#include "gorvik/platform/base/KEPRef.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"
#include "gorvik/platform/math/shapes/KEPPolyMathSurfaces.h"

/// The rectangle of a surface's parameters that a four-sided face covers. There is none while uMax is below uMin.
struct KEPPolyIsoparLimits {
    double uMin = 1;
    double uMax = -1;
    double vMin = 1;
    double vMax = -1;
};

/// The plane, cylinder, sphere, torus or cone that a mesh stands for. Copies share it.
class KEP_EXPORT KEPPolyMathSurfaceSupport final : public KEPIPolySurfaceSupport {
public:
    /// Takes over the caller's reference.
    explicit KEPPolyMathSurfaceSupport(KEPPolyMathSurface* surface = nullptr) : _surface(KEPAdopt(surface)) {}

    /// The same, null for a null surface. When the mesh is a rectangular face of a body on a plane or a cylinder, the
    /// support gets its limits and its orientation; the surface's base axes may be turned to fit.
    static KEPPolyMathSurfaceSupport* New(const KEPIPolySurface& mesh, KEPPolyMathSurface* surface);

    Type GetType() const override { return eMathSurface; }
    KEPStatus GetID(unsigned int& id) const override;
    KEPStatus GetMathSurface(KEPPolyMathSurface*& surface) override
    {
        return std::as_const(*this).GetMathSurface(surface);
    }
    KEPStatus GetMathSurface(KEPPolyMathSurface*& surface) const override;
    /// Null when GetNewMathSurface fails.
    KEPPolyMathSurfaceSupport* Clone() const override;
    /// E_OUTOFMEMORY for a surface of any other kind than the five.
    KEPStatus GetNewMathSurface(KEPPolyMathSurface*& surface) const override;
    KEPPolyMathSurfaceSupport* CastAsMathSurface() override { return this; }
    const KEPPolyMathSurfaceSupport* CastAsMathSurface() const override { return this; }
    int GetOrientation() const override { return _orientation; }

    KEPPolyMathSurface* GetSurface() { return _surface.Get(); }
    const KEPPolyMathSurface* GetSurface() const { return _surface.Get(); }
    unsigned int GetID() const { return _id; }
    void SetID(unsigned int id) { _id = id; }
    void SetOrientation(int orientation) { _orientation = orientation; }

    bool HasIsoparLimits() const { return _limits.uMax >= _limits.uMin; }
    /// S_FALSE, with the outputs untouched, without limits.
    KEPStatus GetIsoparLimits(double& uMin, double& uMax, double& vMin, double& vMax) const;
    void SetIsoparLimits(double uMin, double uMax, double vMin, double vMax) { _limits = {uMin, uMax, vMin, vMax}; }

private:
    ~KEPPolyMathSurfaceSupport() override = default;

    void ComputeIsoparLimits(const KEPIPolySurface& surface);

    KEPRef<KEPPolyMathSurface> _surface;
    unsigned int _id = 0;
    int _orientation = 0;
    KEPPolyIsoparLimits _limits;
};

/// A new support, with that orientation, on a copy of another's math surface; null when that gives none.
KEPRef<KEPPolyMathSurfaceSupport> KEPPolyWrapMathSurface(const KEPIPolySurfaceSupport& source, int orientation);

/// The limits of a cylinder's support, with u as an angle in radians. Zeros and S_FALSE for any other support.
KEP_EXPORT KEPStatus KEPPolyGetCylinderLimits(const KEPPolyMathSurfaceSupport& support, double& uMin, double& uMax,
                                              double& vMin, double& vMax);

/// Whether two lengths are equal within the default tolerance.
KEP_EXPORT bool KEPPolyIsEqualWithTolerance(double left, double right);

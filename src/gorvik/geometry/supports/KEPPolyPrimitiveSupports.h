/*
 * Wraps a box, a sphere, a piece of a cylinder and a conic capsule as primitive supports. Each
 * class pairs a type tag with the cast of the same kind, so code that holds only the base
 * interface can read GetType, call the matching cast and then reach the geometry. No method here
 * changes a support once it is built, and the getters that return references point into the
 * support itself.
 */
#pragma once

#include "gorvik/platform/base/KEPCloned.h"
#include "gorvik/platform/interfaces/KEPIPolySupport.h"
#include "gorvik/platform/math/KEPMathOBB.h"
#include "gorvik/platform/math/shapes/KEPPolyMathSurfaces.h"

// The simple solids that a body can stand for. Each keeps a copy of its own of the shape it is given.

class KEP_EXPORT KEPPolyBoxSupport final : public KEPIPolyPrimitiveSupport {
public:
    // Both constructors end in a KEPMathOBB, so GetOBB has one form of answer whichever kind of
    // box came in.
    explicit KEPPolyBoxSupport(const KEPMathBox& box) : _box(box) {}
    explicit KEPPolyBoxSupport(const KEPMathOBB& box) : _box(box) {}

    Type GetType() const override { return eBox; }
    const KEPPolyBoxSupport* CastAsBoxSupport() const override { return this; }

    const KEPMathOBB& GetOBB() const { return _box; }

private:
    KEPMathOBB _box;
};

class KEP_EXPORT KEPPolySphereSupport final : public KEPIPolyPrimitiveSupport {
public:
    KEPPolySphereSupport(const KEPMathPoint& center, double radius)
        : _sphere(KEPMake<KEPPolyMathSphereSurface>(center, radius))
    {}
    // The address only serves to hand the sphere to KEPCloned; the support does not go on pointing
    // at the caller's object.
    explicit KEPPolySphereSupport(const KEPPolyMathSphereSurface& sphere) : _sphere(&sphere) {}

    Type GetType() const override { return eSphere; }
    const KEPPolySphereSupport* CastAsSphereSupport() const override { return this; }

    const KEPPolyMathSphereSurface& GetSphereSurface() const { return *_sphere; }
    // Center and radius are read from the surface on each call, so there is no second copy that
    // could disagree with it.
    const KEPMathPoint& GetCenter() const { return _sphere->GetCenter(); }
    double GetRadius() const { return _sphere->GetRadius(); }

private:
    KEPCloned<KEPPolyMathSphereSurface> _sphere;
};

/// The piece of a cylinder between two heights along its axis.
class KEP_EXPORT KEPPolyCylinderSupport final : public KEPIPolyPrimitiveSupport {
public:
    // The heights are stored as given, neither swapped nor checked, so the smaller one must come
    // first.
    KEPPolyCylinderSupport(const KEPPolyMathCylinderSurface& cylinder, double minHeight, double maxHeight)
        : _CylinderSurface(&cylinder), _minHeight(minHeight), _maxHeight(maxHeight)
    {}

    Type GetType() const override { return eCylinder; }
    const KEPPolyCylinderSupport* CastAsCylinderSupport() const override { return this; }

    // The surface alone does not tell where the piece ends; read it together with the two heights.
    const KEPPolyMathCylinderSurface& GetCylinderSurface() const { return *_CylinderSurface; }
    const KEPMathPoint& GetOrigin() const { return _CylinderSurface->GetOrigin(); }
    const KEPMathVector& GetAxis() const { return _CylinderSurface->GetAxis(); }
    double GetRadius() const { return _CylinderSurface->GetRadius(); }
    double GetMinHeight() const { return _minHeight; }
    double GetMaxHeight() const { return _maxHeight; }

private:
    KEPCloned<KEPPolyMathCylinderSurface> _CylinderSurface;
    double _minHeight;
    double _maxHeight;
};

/// The hull of two spheres.
class KEP_EXPORT KEPPolyConicCapsuleSupport final : public KEPIPolyPrimitiveSupport {
public:
    // Both origins come before both radii. The compiler accepts swapped radii without a word, so
    // keep firstRadius with firstOrigin.
    KEPPolyConicCapsuleSupport(const KEPMathPoint& firstOrigin, const KEPMathPoint& secondOrigin, double firstRadius,
                               double secondRadius)
        : _firstOrigin(firstOrigin), _secondOrigin(secondOrigin), _firstRadius(firstRadius), _secondRadius(secondRadius)
    {}

    Type GetType() const override { return eConicCapsule; }
    const KEPPolyConicCapsuleSupport* CastAsConicCapsuleSupport() const override { return this; }

    const KEPMathPoint& GetFirstOrigin() const { return _firstOrigin; }
    const KEPMathPoint& GetSecondOrigin() const { return _secondOrigin; }
    double GetFirstRadius() const { return _firstRadius; }
    double GetSecondRadius() const { return _secondRadius; }

    /// A capsule is given by its spheres alone: its frame and its height are zero.
    KEPMathVector GetU() const { return {}; }
    KEPMathVector GetV() const { return {}; }
    KEPMathVector GetW() const { return {}; }
    // Zero even when the spheres lie apart: origins (0, 0, 0) and (0, 0, 5) still give 0. A length
    // has to be worked out from the two origins.
    double GetHeight() const { return 0; }

private:
    KEPMathPoint _firstOrigin;
    KEPMathPoint _secondOrigin;
    double _firstRadius;
    double _secondRadius;
};

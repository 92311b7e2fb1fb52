#pragma once

#include "gorvik/platform/math/KEPMathBox.h"
#include "gorvik/platform/math/KEPMathTransformation.h"

/// An oriented box: a center, three orthonormal axes and the half size along each. It starts empty.
class KEP_EXPORT KEPMathOBB {
public:
    KEPMathOBB() = default;
    explicit KEPMathOBB(const KEPMathBox& box);
    KEPMathOBB(const KEPMathVector& u, const KEPMathVector& v, const KEPMathVector& w, const KEPMathVector& halfSizes,
               const KEPMathPoint& center)
        : _axes(u, v, w), _halfSizes(halfSizes), _center(center)
    {}

    bool IsEmpty() const { return _halfSizes.x < 0; }
    const KEPMathVector& U() const { return _axes.Column(0); }
    const KEPMathVector& V() const { return _axes.Column(1); }
    const KEPMathVector& W() const { return _axes.Column(2); }
    const KEPMathPoint& Center() const { return _center; }
    /// The half sizes along U, V and W.
    const KEPMathVector& Diagonal() const { return _halfSizes; }

    /// The box in its own frame, around the origin.
    KEPMathBox GetLocalBox() const;
    /// The map from the box's own frame to space.
    KEPMathTransformation GetFrame() const { return KEPMathTransformation(_axes, _center.ToVector()); }

    bool IsContaining(const KEPMathPoint& point, double tolerance = 0) const;
    /// Moves every side outward. An empty box stays empty.
    void Inflate(double distance);

private:
    KEPMath3x3Matrix _axes;
    KEPMathVector _halfSizes = {-1, -1, -1};
    KEPMathPoint _center;
};

using KEPMathOBBBase = KEPMathOBB;

/// An oriented box around the image of the box: the image itself, unless the map shears it.
KEP_EXPORT KEPMathOBB operator*(const KEPMathTransformation& transformation, const KEPMathOBB& box);

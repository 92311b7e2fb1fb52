#pragma once

#include "gorvik/platform/math/KEPMathPoint.h"

/// A linear map of space, the identity by default.
class KEP_EXPORT KEPMath3x3Matrix {
public:
    constexpr KEPMath3x3Matrix() = default;
    /// The matrix with these columns: the images of the three axes.
    constexpr KEPMath3x3Matrix(const KEPMathVector& first, const KEPMathVector& second, const KEPMathVector& third)
        : _columns{first, second, third}
    {}

    constexpr const KEPMathVector& Column(int column) const { return _columns[column]; }

    constexpr KEPMathVector operator*(const KEPMathVector& vector) const
    {
        return _columns[0] * vector.x + _columns[1] * vector.y + _columns[2] * vector.z;
    }
    constexpr KEPMath3x3Matrix operator*(const KEPMath3x3Matrix& right) const
    {
        return {*this * right._columns[0], *this * right._columns[1], *this * right._columns[2]};
    }
    constexpr bool operator==(const KEPMath3x3Matrix&) const = default;

    constexpr double Determinant() const { return _columns[0].Dot(_columns[1].Cross(_columns[2])); }
    KEPMath3x3Matrix Transposed() const;
    /// False, with the result untouched, for a singular matrix.
    bool ComputeInverse(KEPMath3x3Matrix& inverse) const;
    /// The orthonormal, right-handed eigenvectors of a symmetric matrix, as columns, by decreasing eigenvalue.
    KEPMath3x3Matrix GetEigenvectors() const;
    /// The largest factor by which the map lengthens a vector.
    double GetLargestStretch() const;

private:
    KEPMathVector _columns[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

/// An affine map of space: a matrix, then a translation. The identity by default.
class KEP_EXPORT KEPMathTransformation {
public:
    constexpr KEPMathTransformation() = default;
    constexpr explicit KEPMathTransformation(const KEPMath3x3Matrix& matrix, const KEPMathVector& translation = {})
        : _matrix(matrix), _translation(translation)
    {}

    static KEPMathTransformation Translation(const KEPMathVector& translation);
    /// About an axis through the origin, counter-clockwise in radians.
    static KEPMathTransformation Rotation(const KEPMathVector& axis, double angle);
    static KEPMathTransformation Scaling(double alongX, double alongY, double alongZ);

    constexpr const KEPMath3x3Matrix& GetMatrix() const { return _matrix; }
    constexpr bool IsIdentity() const { return *this == KEPMathTransformation(); }

    constexpr KEPMathPoint operator*(const KEPMathPoint& point) const
    {
        return KEPMathPoint(_matrix * point.ToVector() + _translation);
    }
    /// A vector is not translated.
    constexpr KEPMathVector operator*(const KEPMathVector& vector) const { return _matrix * vector; }
    /// The map that applies the right one first.
    constexpr KEPMathTransformation operator*(const KEPMathTransformation& right) const
    {
        return KEPMathTransformation(_matrix * right._matrix, _matrix * right._translation + _translation);
    }
    constexpr bool operator==(const KEPMathTransformation&) const = default;

    /// False, with the result untouched, when the map cannot be inverted.
    bool ComputeInverse(KEPMathTransformation& inverse) const;
    /// Inverts the map in place, when it can.
    bool Inverse() { return ComputeInverse(*this); }

private:
    KEPMath3x3Matrix _matrix;
    KEPMathVector _translation;
};

/// The image of a point or a vector under an optional placement.
template <class Value>
constexpr Value KEPPlace(const KEPMathTransformation* placement, const Value& value)
{
    return placement ? *placement * value : value;
}

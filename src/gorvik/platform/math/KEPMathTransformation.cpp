/*
 * Provides inverses, eigenvectors and the largest stretch of matrices stored by columns, and
 * builds and inverts affine maps. Eigenvectors come from repeated plane rotations, and the largest
 * stretch is derived from them. Both inverses write their result only on success.
 */
#include "gorvik/platform/math/KEPMathTransformation.h"

#include <algorithm>
#include <cmath>

namespace {

/// One step of Jacobi's method: the plane rotation that zeroes element (p, q), applied to the matrix and to its axes.
void RotateAway(KEPMathVector (&matrix)[3], KEPMathVector (&axes)[3], int p, int q)
{
    // Element (p, q) must not be zero, which the caller's threshold ensures. With 2 and 2 on the
    // diagonal and 1 beside them, the ratio is 0, the tangent 1, and the diagonal becomes 1 and 3.
    const double ratio = (matrix[q][q] - matrix[p][p]) / (2 * matrix[p][q]);
    // This is the smaller of the two possible tangents, so the turn is at most 45 degrees.
    // copysign yields 1 for a ratio of 0, where a sign of 0 would give no rotation.
    const double tangent = std::copysign(1.0, ratio) / (std::abs(ratio) + std::sqrt(ratio * ratio + 1));
    const double cosine = 1 / std::sqrt(tangent * tangent + 1);
    const double sine = tangent * cosine;
    const auto rotate = [&](auto& first, auto& second) {
        const auto rotatedFirst = cosine * first - sine * second;
        second = sine * first + cosine * second;
        first = rotatedFirst;
    };
    // Rotating both rows and columns keeps the matrix symmetric; the axes take the same turn, so
    // that axes[i] stays paired with diagonal element i.
    rotate(matrix[p], matrix[q]);
    for (KEPMathVector& column : matrix)
        rotate(column[p], column[q]);
    rotate(axes[p], axes[q]);
}

} // namespace

KEPMath3x3Matrix KEPMath3x3Matrix::Transposed() const
{
    const auto row = [&](int axis) { return KEPMathVector(_columns[0][axis], _columns[1][axis], _columns[2][axis]); };
    return {row(0), row(1), row(2)};
}

bool KEPMath3x3Matrix::ComputeInverse(KEPMath3x3Matrix& inverse) const
{
    const auto& [u, v, w] = _columns;
    const double determinant = Determinant();
    // The limit is relative to the column lengths, so a uniform scaling by 1e-6 still inverts
    // although its determinant is 1e-18. The negated comparison also rejects NaN.
    if (!(std::abs(determinant) > 1e-15 * u.Norm() * v.Norm() * w.Norm()))
        return false;
    // The cross products are the rows of the inverse, hence the transposition. The result is
    // complete before it is assigned, so the argument may be this matrix.
    inverse =
        KEPMath3x3Matrix(v.Cross(w) / determinant, w.Cross(u) / determinant, u.Cross(v) / determinant).Transposed();
    return true;
}

KEPMath3x3Matrix KEPMath3x3Matrix::GetEigenvectors() const
{
    constexpr int MaxSweeps = 16;
    KEPMathVector matrix[3] = {_columns[0], _columns[1], _columns[2]};
    KEPMathVector axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    bool rotated = true;
    // A rotation can disturb an element zeroed before it, so sweeps repeat until one finds nothing
    // to rotate, or the cap is reached.
    for (int sweep = 0; rotated && sweep < MaxSweeps; ++sweep) {
        rotated = false;
        for (const auto& [p, q] : {std::pair(0, 1), std::pair(0, 2), std::pair(1, 2)}) {
            if (std::abs(matrix[p][q]) > 1e-14 * (std::abs(matrix[p][p]) + std::abs(matrix[q][q]))) {
                RotateAway(matrix, axes, p, q);
                rotated = true;
            }
        }
    }

    int order[3] = {0, 1, 2};
    // Three compare-and-swap steps sort three values: 1, 2, 3 becomes 2, 1, 3, then 2, 3, 1, then
    // 3, 2, 1.
    for (const int i : {0, 1, 0}) {
        if (matrix[order[i]][order[i]] < matrix[order[i + 1]][order[i + 1]])
            std::swap(order[i], order[i + 1]);
    }
    // Reordering may leave a left-handed set; taking the third axis as a cross product makes it
    // right-handed.
    return {axes[order[0]], axes[order[1]], axes[order[0]].Cross(axes[order[1]])};
}

double KEPMath3x3Matrix::GetLargestStretch() const
{
    // The transposed matrix times the matrix is symmetric, and its eigenvalues are the squared
    // stretches; column 0 is the direction lengthened most.
    return (*this * (Transposed() * *this).GetEigenvectors().Column(0)).Norm();
}

KEPMathTransformation KEPMathTransformation::Translation(const KEPMathVector& translation)
{
    return KEPMathTransformation({}, translation);
}

KEPMathTransformation KEPMathTransformation::Rotation(const KEPMathVector& axis, double angle)
{
    const KEPMathVector unit = axis.Normalized();
    const auto rotate = [&](const KEPMathVector& vector) {
        // The part along the axis stays fixed, and only the rest turns.
        const KEPMathVector along = unit * unit.Dot(vector);
        return along + (vector - along) * std::cos(angle) + unit.Cross(vector) * std::sin(angle);
    };
    return KEPMathTransformation({rotate({1, 0, 0}), rotate({0, 1, 0}), rotate({0, 0, 1})});
}

KEPMathTransformation KEPMathTransformation::Scaling(double alongX, double alongY, double alongZ)
{
    return KEPMathTransformation({{alongX, 0, 0}, {0, alongY, 0}, {0, 0, alongZ}});
}

bool KEPMathTransformation::ComputeInverse(KEPMathTransformation& inverse) const
{
    KEPMath3x3Matrix matrix;
    if (!_matrix.ComputeInverse(matrix))
        return false;
    // Undoing x -> 2x + 6 gives 0.5x - 3: the translation must pass through the inverse matrix. It
    // is read before the assignment, which lets Inverse pass the map itself.
    inverse = KEPMathTransformation(matrix, -(matrix * _translation));
    return true;
}

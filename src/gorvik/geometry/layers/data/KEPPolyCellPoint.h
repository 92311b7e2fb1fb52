#pragma once

#include "gorvik/platform/interfaces/KEPPolyForward.h"

#include <array>

/// A point on a body cell, as a weighted sum of up to three vertices of the cell's geometry.
struct KEPPolyCellPoint {
    KEPPolyCell* cell = nullptr;      ///< Not owned.
    std::array<int, 3> vertices = {}; ///< 0 for none.
    int triangle = 0;
    std::array<double, 3> weights = {};

    void Clear() { *this = {}; }

    void Set(KEPPolyCell* onCell) { cell = onCell; }
    void Set(int vertex) { Set(vertex, 0, 0, 1, 0, 0); }
    /// A point on a bar, which is stored from its smaller vertex.
    void Set(int a, int b, double weightA, double weightB)
    {
        if (a < b)
            Set(a, b, 0, weightA, weightB, 0);
        else
            Set(b, a, 0, weightB, weightA, 0);
    }
    void Set(int a, int b, int c, double weightA, double weightB, double weightC)
    {
        vertices = {a, b, c};
        weights = {weightA, weightB, weightC};
    }

    void SetTriangle(int onTriangle) { triangle = onTriangle; }
    int GetTriangle() const { return triangle; }

    bool operator==(const KEPPolyCellPoint&) const = default;
};

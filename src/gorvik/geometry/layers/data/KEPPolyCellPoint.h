#pragma once

#include "gorvik/platform/interfaces/KEPPolyForward.h"

#include <array>
#include <tuple>

namespace KEPPoly {
/// What spans a cell point: its cell alone, or one, two or three vertices.
enum EntityType : int { eCellEntity = 0, eVertexEntity = 1, eBarEntity = 2, eTriangleEntity = 3 };
} // namespace KEPPoly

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

    /// Ranks run from 0 to 2; any other gives 0.
    int GetVertex(unsigned int rank) const { return rank < vertices.size() ? vertices[rank] : 0; }
    double GetBarycentricCoordinate(unsigned int rank) const { return rank < weights.size() ? weights[rank] : 0; }
    void GetVertices(int& a, int& b, int& c) const { std::tie(a, b, c) = std::tuple_cat(vertices); }
    void GetBarycentricCoordinates(double& a, double& b, double& c) const
    {
        std::tie(a, b, c) = std::tuple_cat(weights);
    }

    KEPPoly::EntityType GetType() const
    {
        if (vertices[2] != 0)
            return KEPPoly::eTriangleEntity;
        if (vertices[1] != 0)
            return KEPPoly::eBarEntity;
        return vertices[0] != 0 ? KEPPoly::eVertexEntity : KEPPoly::eCellEntity;
    }

    bool operator==(const KEPPolyCellPoint&) const = default;
};

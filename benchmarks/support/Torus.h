#pragma once

#include "gorvik/platform/interfaces/KEPIPolyMesh.h"

#include "benchmarks/support/Budget.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

/// The closed torus that budgets speak of: 1000 x 500 vertices and a million triangles, or a quarter of that.
/// It is computed beforehand, so that filling a mesh costs the mesh's own calls and no more.
struct Torus {
    static constexpr double MajorRadius = 100;
    static constexpr double MinorRadius = 30;

    explicit Torus(const benchmark::State& state) : Torus(ScaledSide(state, 1000), ScaledSide(state, 500)) {}
    Torus(int nbAround, int nbAcross) : around(nbAround), across(nbAcross)
    {
        for (int i = 0; i < around; ++i) {
            for (int j = 0; j < across; ++j) {
                const double u = 2 * std::numbers::pi * i / around;
                const double v = 2 * std::numbers::pi * j / across;
                const double radius = MajorRadius + MinorRadius * std::cos(v);
                points.emplace_back(radius * std::cos(u), radius * std::sin(u), MinorRadius * std::sin(v));
                triangles.push_back({Vertex(i, j), Vertex(i + 1, j), Vertex(i + 1, j + 1)});
                triangles.push_back({Vertex(i, j), Vertex(i + 1, j + 1), Vertex(i, j + 1)});
            }
        }
    }

    /// The id of a vertex of the grid, which wraps round both ways.
    int Vertex(int i, int j) const { return 1 + (i % around) * across + j % across; }

    /// Fills an empty mesh that numbers from 1, with one call for each vertex and each triangle.
    void Fill(KEPIPolyMesh& mesh) const
    {
        int id = 0;
        for (const KEPMathPoint& point : points)
            mesh.AddVertex(point, id);
        for (const auto& corners : triangles)
            mesh.AddTriangle(corners.data(), id);
    }

    int around;
    int across;
    std::vector<KEPMathPoint> points;
    std::vector<std::array<int, 3>> triangles;
};

inline void FillTorus(KEPIPolyMesh& mesh, const benchmark::State& state)
{
    Torus(state).Fill(mesh);
}
